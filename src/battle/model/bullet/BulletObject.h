#pragma once
// One bullet, in the least form the bullet factory's per-frame step needs: its
// per-frame hook and its killed flag. The bullets of the battle model replace it.

#include "lockstep/Fix64.h"

namespace HotFix_Common {

class BulletObject {
public:
    virtual ~BulletObject() = default;
    virtual void OnLogic(LockStep::Fix64 dt);
    // Destroys the bullet's view, when it has one.
    virtual void DestroyView() {}

    bool m_bKilled = false;
};

} // namespace HotFix_Common
