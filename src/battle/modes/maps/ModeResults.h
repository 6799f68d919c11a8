#pragma once
// The result rows the team modes share: one score row per player with the
// counters and scores of the battle, and the best player of each team.

#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace HotFix_Common {

class Player;
class Troop;

namespace ModeResults {

// The row of `p` of `troop`: counters, race, scores (x10, truncated toward
// zero; an infinite score gives the smallest int), names and frame. `win`
// and mvp 0; `towers` goes to DestroyTowerTimes, `rounds` to TdRounds.
[[nodiscard]] MapObject::PlayerScorePacket Row(const Player& p, const Troop& troop, std::int32_t win,
                                               std::int32_t towers, std::int32_t rounds);

// Marks the best of `players` (rows rows[first + k] for players[k]): the
// highest Score, on equal Score a later player only when its hero has
// strictly more hit points; the earlier keeps the place on a full tie.
void MarkBest(std::vector<MapObject::PlayerScorePacket>& rows, std::size_t first,
              const std::vector<const Player*>& players);

// Players of troop `troopId` whose hero is missing or killed.
[[nodiscard]] std::int32_t DeadHeroes(std::int32_t troopId);

// The result of the crystal modes: a row per player of every team but the
// treasure team, the crystal players left out, with the player's destroyed
// towers, `rounds` and the win `win` gives it; each team's best player marked.
[[nodiscard]] std::vector<MapObject::PlayerScorePacket> CrystalResult(
    const std::function<std::int32_t(const Player&, const Troop&)>& win, std::int32_t rounds);

// The dead-hero result of the two-team modes: team 2 wins with fewer dead
// heroes than team 1, else team 1; a row per player of every team but the
// treasure team, with each team's best player marked.
[[nodiscard]] std::vector<MapObject::PlayerScorePacket> DeadHeroResult();

} // namespace ModeResults

} // namespace HotFix_Common
