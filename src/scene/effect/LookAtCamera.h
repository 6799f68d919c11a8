#pragma once
// Turns its object every rendered frame to look at the main camera's world
// position; nothing without a main camera. Main thread.

#include "engine/Component.h"

namespace HotFix_Common {

class LookAtCamera : public Engine::Component {
protected:
    void lateUpdate() override;
};

} // namespace HotFix_Common
