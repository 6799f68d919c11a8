#pragma once
// Scales a range circle to an attack distance: local scale distance ×
// BaseScale on all three axes. On building models. Main thread.

#include "engine/Component.h"
#include "engine/Transform.h"
#include "lockstep/Fix64.h"

namespace HotFix_Common {

class UpdateAttackDistance : public Engine::Component {
public:
    void SetAttackDistance(LockStep::Fix64 value)
    {
        const float s = static_cast<float>(value) * BaseScale;
        transform().setLocalScale({s, s, s});
    }

    float BaseScale = 0.2F;
};

} // namespace HotFix_Common
