/*
 * Saves each frame's starting logic position and forwards render updates to the view controller,
 * which is optional, so a unit without one skips the render step.
 */
#include "battle/model/BattleUnitObject.h"

#include "battle/view/UnitController.h"

namespace HotFix_Common {

void BattleUnitObject::recordLastPos() { m_fixv3LastLogicPosition = m_fixv3LogicPosition; }

void BattleUnitObject::updateRenderPosition(RenderFraction interpolation)
{
    if (m_viewController)
        m_viewController->UpdateRenderPosition(*this, interpolation);
}

void BattleUnitObject::updateLogic(LockStep::Fix64) {}

void BattleUnitObject::AdjustPositionPrepare() {}

void BattleUnitObject::AdjustPositionMove() {}

} // namespace HotFix_Common
