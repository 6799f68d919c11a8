#include "battle/modes/ai/AIMap.h"

#include "battle/core/GameData.h"
#include "battle/core/MapObject.h"
#include "battle/modes/ai/AIStateManager.h"

namespace HotFix_Common {

std::unique_ptr<AIStateManager> AIMap::CreateAIStateManager(PlayerAI& player)
{
    return std::make_unique<AIStateManager>(player);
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
