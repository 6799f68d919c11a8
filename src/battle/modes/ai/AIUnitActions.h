#pragma once
// The unit operations the computer player steers its hero with: the unit
// movement's move-to-unit and move-to-point steps, the attack start, the
// move test, and the hero's lock and hurt-window readings. The computer
// player calls only these, so that it meets the unit rules in one place.
//
// The unit rules do not offer most of these operations yet; the forms here
// walk one frame straight toward the goal (sliding along blocked axes), start
// the unit's special skill or normal attack as the attack rule says, read the
// hero lock from the enemies' marked counter records, take a treasure within
// the move threshold of the hero's rim as near, and read no hurt window (0).
// When the unit rules gain them, these forward to them.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>

namespace HotFix_Common {

class BattleUnitObject;
class UnitHero;

namespace AIUnit {

// Results of the movement steps.
enum class MoveResult : std::int32_t { FAILURE = 0, SUCCESS = 1, ARRIVED = 2 };

// Not delayed, not move-disabled or frozen, and with a move speed.
[[nodiscard]] bool CanMove(const BattleUnitObject& unit);
// One frame toward `target`: ARRIVED within `threshold` of its rim (the
// owner of a computer player's hero is told through OnMovePositionFinish),
// FAILURE when blocked, else SUCCESS; SUCCESS without a step when the unit
// cannot move. `forceMove` is the movement's forced mode.
MoveResult MoveToTarget(BattleUnitObject& unit, BattleUnitObject& target, LockStep::Fix64 threshold, bool forceMove);
// One frame toward `position`, ARRIVED within `threshold`.
MoveResult MoveToPosition(BattleUnitObject& unit, LockStep::FixVector3 position, LockStep::Fix64 threshold,
                          LockStep::Fix64 correctOffset);
// True when a skill runs or one starts now: with `skill`, the special
// skill (the second) first, then the normal attack.
bool Attack(BattleUnitObject& unit, bool skill);
// The first id of GameData::g_listCheckLockUnit whose living enemy unit
// (treasure team aside) has the hero as its locked attack target and a
// counter record marked 1; 0 for none, and 0 at once on reaching the id of
// `target` when it is given.
[[nodiscard]] std::int32_t CheckLockedByUnit(const UnitHero& hero, const BattleUnitObject* target = nullptr);
// The treasure is among those the hero stands next to (its rims within the
// move threshold of each other).
[[nodiscard]] bool CheckTreasureInList(const UnitHero& hero, const BattleUnitObject& treasure);
// The damage of the hero's recent-frame windows 2 and 3.
[[nodiscard]] LockStep::Fix64 CumulativeHurtInLimit2(const UnitHero& hero);
[[nodiscard]] LockStep::Fix64 CumulativeHurtInLimit3(const UnitHero& hero);

} // namespace AIUnit

} // namespace HotFix_Common
