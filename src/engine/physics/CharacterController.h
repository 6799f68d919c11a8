#pragma once
// A walking character without a body: simpleMove sets the velocity it walks
// at along x and z (y ignored), kept until the next call, and every fixed
// step it walks that far, stopped short of the colliders in its way, and
// falls under the physics scene's gravity until its feet meet a collider
// below them. Its shape is an upright capsule of `height` and `radius`
// around `center` (local offset); it is no collider itself, so its rays and
// other objects' rays pass through it. Template fields: "height", "radius",
// "stepOffset", "center" ([x, y, z]). Main thread only.

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace Engine {

class CharacterController : public Component {
public:
    float height = 2.0f;     // world units, the capsule's full height
    float radius = 0.5f;     // world units
    float stepOffset = 0.3f; // highest ground step it walks onto
    Vector3 center;          // local offset of the capsule's centre

    // The walking velocity in world units per second; y is ignored (the
    // engine applies gravity). Throws std::invalid_argument when not finite.
    void simpleMove(const Vector3& speed);
    [[nodiscard]] const Vector3& walkVelocity() const noexcept { return m_walk; }
    // The velocity of the last step, the fall included.
    [[nodiscard]] const Vector3& velocity() const noexcept { return m_velocity; }
    // Its feet stood on a collider at the end of the last step.
    [[nodiscard]] bool isGrounded() const noexcept { return m_grounded; }

    // One step of `dt` seconds under `gravity` (the fixed step does this).
    void step(const Vector3& gravity, float dt);

    void deserialize(const nlohmann::json& fields) override;

protected:
    void fixedUpdate() override;

private:
    Vector3 m_walk;
    Vector3 m_velocity;
    float m_fallSpeed = 0.0f; // world units per second, downward negative
    bool m_grounded = false;
};

} // namespace Engine
