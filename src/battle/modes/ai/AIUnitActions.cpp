/*
 * Forwards each call to the unit or hero itself and adds no rules of its own. What it does add is
 * the shared data some calls need, such as the list of locking unit ids, and the conversion from
 * references to the pointers the units take.
 */
#include "battle/modes/ai/AIUnitActions.h"

#include "battle/core/GameData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"

namespace HotFix_Common::AIUnit {

using LockStep::Fix64;
using LockStep::FixVector3;

bool CanMove(const BattleUnitObject& unit) { return unit.CanMove(); }

MoveResult MoveToTarget(BattleUnitObject& unit, BattleUnitObject& target, Fix64 threshold, bool forceMove)
{
    // The target comes in as a reference, so the unit's movement is never handed a null target
    // from here.
    return unit.MoveToTarget(&target, threshold, forceMove);
}

MoveResult MoveToPosition(BattleUnitObject& unit, FixVector3 position, Fix64 threshold, Fix64 correctOffset)
{
    return unit.MoveToPosition(position, threshold, correctOffset);
}

bool Attack(BattleUnitObject& unit, bool skill) { return unit.Attack(skill); }

std::int32_t CheckLockedByUnit(const UnitHero& hero, const BattleUnitObject* target)
{
    return hero.CheckLockedByUnit(GameData::g_listCheckLockUnit, target);
}

bool CheckTreasureInList(const UnitHero& hero, const BattleUnitObject& treasure)
{
    // A unit that is not a treasure becomes null here, so the hero's own test receives null for
    // it.
    return hero.CheckTreasureInList(dynamic_cast<const UnitTreasure*>(&treasure));
}

Fix64 CumulativeHurtInLimit2(const UnitHero& hero) { return hero.m_fixCumulativeHurtInLimit2; }

Fix64 CumulativeHurtInLimit3(const UnitHero& hero) { return hero.m_fixCumulativeHurtInLimit3; }

} // namespace HotFix_Common::AIUnit
