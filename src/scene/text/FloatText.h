#pragma once
// A floating number (scene component on the floating-number templates, which
// carry a rigid body and a text at "Canvas/Text"): it jumps up and a little
// sideways from where it is shown, falls while it grows, and is parked off
// the map to be reused. Main thread.

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <cstdint>

namespace HotFix_Common {

class FloatText : public Engine::Component {
public:
    // Where parked objects wait (GameConfig::InvalidPosition).
    static constexpr Engine::Vector3 kRestPosition{1000.0F, 0.0F, 1000.0F};

    [[nodiscard]] bool Free() const noexcept { return m_bFree; }
    // Shows `amount` at the world point `position` and starts the jump.
    void Fly(std::int32_t amount, const Engine::Vector3& position);
    // Parks it: at the rest position, free, its body kinematic.
    void FlyEnd();

    // The scatter of the jump: three engine random numbers in [-0.3, 0.3],
    // [1, 1.1] and [-0.1, 0.4], times 200, as a force.
    [[nodiscard]] static Engine::Vector3 RandomForce();

private:
    bool m_bFree = true;
};

} // namespace HotFix_Common
