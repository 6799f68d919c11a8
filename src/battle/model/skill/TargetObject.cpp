/*
 * Works out how far a point lies from a unit's rim; the constructor that is given two units stores
 * that figure as its distance, and the static routine can also be used without making a target.
 */
#include "battle/model/skill/TargetObject.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/UnitWidthUtils.h"

namespace HotFix_Common {

TargetObject::TargetObject(const BattleUnitObject* unit, BattleUnitObject* target)
    : m_targetType(TargetType::Unit), m_target(target)
{
    if (unit && target)
        m_distance = EdgeDistance(unit->m_fixv3LogicPosition, *target);
}

LockStep::Fix64 TargetObject::EdgeDistance(LockStep::FixVector3 origin, const BattleUnitObject& target)
{
    const LockStep::FixVector2 polar = UnitWidthUtils::PolarCoordinate(origin, target.m_fixv3LogicPosition);
    const UnitBase* row = target.m_unitBase.get();
    if (!row)
        return polar.x;
    // Not clamped: a distance of 1, a width of 2 and a factor of 1 give -1.
    return polar.x - row->m_unitWidth * UnitWidthUtils::WidthScale(polar, row->m_unitType);
}

} // namespace HotFix_Common
