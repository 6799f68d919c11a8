#pragma once
// The live halos of a battle, in the least form the team manager's per-frame
// step and the units need. The halos of the battle model replace it.

#include "lockstep/Fix64.h"

namespace HotFix_Common {

class BattleUnitObject;

class HaloManager {
public:
    // Advances every live halo.
    void updateLogic(LockStep::Fix64 dt);
    // Every live halo re-examines the unit.
    void ResetUnit(BattleUnitObject& unit);
};

} // namespace HotFix_Common
