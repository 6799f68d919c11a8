#include "battle/modes/ai/AIMap.h"

#include "battle/core/GameData.h"
#include "battle/core/MapObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/AIStateManager.h"

namespace HotFix_Common {

std::unique_ptr<AIStateManager> AIMap::CreateAIStateManager(PlayerAI& player)
{
    return std::make_unique<AIStateManager>(player);
}

Player* AIMap::TreasurePlayer()
{
    const Troop* troop = GameData::g_troopManager->GetTreasureTroop();
    return troop && !troop->m_listPlayer.empty() ? troop->m_listPlayer.front().get() : nullptr;
}

AIMap& AIMap::Current()
{
    // The defaults hold no state: one shared instance serves every battle.
    static AIMap defaults;
    if (auto* map = dynamic_cast<AIMap*>(GameData::g_map.get()))
        return *map;
    return defaults;
}

} // namespace HotFix_Common
