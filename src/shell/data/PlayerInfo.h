#pragma once
// One player's card on a loading or result screen, filled by the hot-fix
// screens and read by the player cards. Plain data; main thread.

#include <cstdint>
#include <string>

struct PlayerInfo {
    std::int32_t PlayerId = 0; // result rows are matched by it
    std::string NickName;
    std::string Avatar;           // head picture name
    std::int32_t Frame = 0;       // head picture frame number
    std::int32_t ArenaLadder = 0; // tier: title picture "t_" + number
    std::int32_t ArenaLevel = 0;  // rank, shown when above 0
    std::int32_t Adventure = 0;
    std::int32_t Win = 0; // 1: the winner on a replay result card
    std::int32_t KillTimes = 0;
    std::int32_t DieTimes = 0;
    std::int32_t DestroyTowerTimes = 0;
};
