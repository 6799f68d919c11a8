/*
 * Walks the teams and lends every player in turn to a temporary PlayerGizmos, so that selection
 * drawing serves the whole battle. Install hooks this walk into the runtime's drawers.
 */
#include "tools/gizmos/BattleGizmos.h"

#include "tools/gizmos/PlayerGizmos.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/PlayerAI.h"
#include "engine/Gizmos.h"

namespace HotFix_Common {

void BattleGizmos::Draw(const TroopManager* troops, Engine::Gizmos& gizmos)
{
    if (!troops)
        return;
    // OnDrawGizmosSelected overwrites this id for each player it draws, so it is saved here and
    // put back after the loops.
    const std::int32_t traced = Player::s_nDebugPlayer;
    for (const Troop* troop : troops->listTroops()) {
        if (!troop || troop->troopId() == TroopManager::TreasureTroopId)
            continue;
        const Engine::Color color = troop->troopId() == 1 ? kBlue : kRed;
        for (const std::unique_ptr<Player>& player : troop->listPlayer()) {
            if (!player)
                continue;
            PlayerGizmos selected;
            selected.player = player.get();
            selected.color = color;
            gizmos.setColor(color);
            selected.OnDrawGizmosSelected(gizmos);
            if (auto* ai = player->m_bAiOpen ? dynamic_cast<PlayerAI*>(player.get()) : nullptr)
                (void)PlayerGizmos::DrawOrders(*ai, gizmos, color);
        }
    }
    Player::s_nDebugPlayer = traced;
    // White again, so drawers that run later do not inherit a team colour.
    gizmos.setColor({1.0F, 1.0F, 1.0F, 1.0F});
}

int BattleGizmos::Install(Engine::Gizmos& gizmos, const std::shared_ptr<const void>& owner)
{
    // The weak reference does not prolong the owner's life, and the global is read at each
    // drawing, so a later battle is picked up.
    return gizmos.addDrawer([held = std::weak_ptr<const void>(owner)](Engine::Gizmos& g) {
        if (!held.expired())
            Draw(GameData::g_troopManager, g);
    });
}

} // namespace HotFix_Common
