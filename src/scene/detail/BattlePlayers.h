#pragma once
// Whether a player a view holds is still one of the running battle's: the
// battle canvas and the pooled views can outlive their battle (they stay up
// while the next one is set up), and a view lets go of a player that is
// gone. The one check of the scene; it compares addresses only and never
// reads the player, which may have been freed.

#include "battle/core/GameData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"

#include <memory>

namespace HotFix_Common {

[[nodiscard]] inline bool IsBattlePlayer(const Player* player)
{
    if (!player)
        return false;
    // The teams' own lists, not TroopManager::getAllPlayer: that one fills
    // its cache on first use, and a view asking while the seats are still
    // being added would freeze the battle's list at the players so far.
    for (const Troop* troop : GameData::g_troopManager->listTroops())
        for (const std::unique_ptr<Player>& each : troop->listPlayer())
            if (each.get() == player)
                return true;
    return false;
}

} // namespace HotFix_Common
