#pragma once
// Whether a player a view holds is still one of the running battle's: the
// battle canvas and the pooled views can outlive their battle (they stay up
// while the next one is set up), and a view lets go of a player that is
// gone. The one check of the scene; it compares addresses only and never
// reads the player, which may have been freed.

#include "battle/core/GameData.h"
#include "battle/model/troop/TroopManager.h"

#include <algorithm>
#include <vector>

namespace HotFix_Common {

[[nodiscard]] inline bool IsBattlePlayer(const Player* player)
{
    if (!player)
        return false;
    const std::vector<Player*>& players = GameData::g_troopManager->getAllPlayer();
    return std::find(players.begin(), players.end(), player) != players.end();
}

} // namespace HotFix_Common
