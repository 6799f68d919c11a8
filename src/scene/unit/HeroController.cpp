#include "scene/unit/HeroController.h"

#include "scene/unit/StateType.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"

namespace HotFix_Common {

void HeroController::OnRenderPositionUpdate()
{
    const auto* hero = dynamic_cast<const UnitHero*>(Unit());
    if (GameData::g_bReplayMode || !hero || !hero->m_player || !hero->m_player->m_bLocal) {
        UnitControllerBase::OnRenderPositionUpdate();
        return;
    }
    if (hero->m_currentSkill)
        return;
    const bool moved = hero->RenderPosition() != hero->LastRenderPosition();
    FSMControlSetState(static_cast<std::int32_t>(moved ? StateType::MOVE : StateType::IDLE), false);
}

} // namespace HotFix_Common
