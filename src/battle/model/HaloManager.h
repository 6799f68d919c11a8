#pragma once
// The live halos of a battle, in the least form the team manager's per-frame
// step needs. The halos of the battle model replace it.

#include "lockstep/Fix64.h"

namespace HotFix_Common {

class HaloManager {
public:
    // Advances every live halo.
    void updateLogic(LockStep::Fix64 dt);
};

} // namespace HotFix_Common
