#pragma once
// The unit operations the computer player steers its hero with: the unit
// movement's move-to-unit and move-to-point steps, the attack start, the
// move test, and the hero's lock, nearby-treasure and hurt-window readings.
// The computer player calls only these, so that it meets the unit rules in
// one place; each forwards to the unit's own operation.

#include "battle/model/unit/MoveResult.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>

namespace HotFix_Common {

class BattleUnitObject;
class UnitHero;

namespace AIUnit {

// Results of the movement steps.
using MoveResult = HotFix_Common::MoveResult;

// The unit's own move test (BattleUnitObject::CanMove).
[[nodiscard]] bool CanMove(const BattleUnitObject& unit);
// The unit's walk toward `target` for one frame (BattleUnitObject::MoveToTarget).
MoveResult MoveToTarget(BattleUnitObject& unit, BattleUnitObject& target, LockStep::Fix64 threshold, bool forceMove);
// The unit's walk toward `position` for one frame (BattleUnitObject::MoveToPosition).
MoveResult MoveToPosition(BattleUnitObject& unit, LockStep::FixVector3 position, LockStep::Fix64 threshold,
                          LockStep::Fix64 correctOffset);
// The unit's attack start (BattleUnitObject::Attack): true while a skill runs
// or when one starts now.
bool Attack(BattleUnitObject& unit, bool skill);
// The first id of GameData::g_listCheckLockUnit whose living enemy unit
// holds the hero with its counter record on top; 0 for none, and 0 at once
// on reaching the id of `target` when it is given (UnitHero::CheckLockedByUnit).
[[nodiscard]] std::int32_t CheckLockedByUnit(const UnitHero& hero, const BattleUnitObject* target = nullptr);
// The treasure is among those the hero stands next to (UnitHero::CheckTreasureInList).
[[nodiscard]] bool CheckTreasureInList(const UnitHero& hero, const BattleUnitObject& treasure);
// The damage of the hero's recent-frame windows 2 and 3.
[[nodiscard]] LockStep::Fix64 CumulativeHurtInLimit2(const UnitHero& hero);
[[nodiscard]] LockStep::Fix64 CumulativeHurtInLimit3(const UnitHero& hero);

} // namespace AIUnit

} // namespace HotFix_Common
