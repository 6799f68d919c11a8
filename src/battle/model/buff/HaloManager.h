#pragma once
// The live halos of a battle, in the least form the team manager's per-frame
// step and the units need: the list of halos in the order raised, ended halos
// dropped at the next update. The halos of the battle model replace it.

#include "lockstep/Fix64.h"

#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Halo;

class HaloManager {
public:
    // Appends a halo; it lives as long as the list keeps it.
    void addHalo(std::shared_ptr<Halo> halo);
    // Advances every live halo; ended ones leave the list.
    void updateLogic(LockStep::Fix64 dt);
    // Every live halo re-examines the unit.
    void ResetUnit(BattleUnitObject& unit);

    std::vector<std::shared_ptr<Halo>> m_listHalos;
};

} // namespace HotFix_Common
