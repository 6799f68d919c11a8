#pragma once
// A body moved by the physics step of every fixed step (PhysicsScene), after
// the components' fixedUpdate: velocity from gravity, forces and drag, then
// the position. A kinematic body ignores forces and gravity and moves only
// where movePosition sends it, at the next step. Main thread only.

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <optional>

namespace Engine {

class Rigidbody : public Component {
public:
    enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

    Vector3 velocity;  // world units per second
    float mass = 1.0f; // above 0
    float drag = 0.0f; // velocity lost per second, as a fraction, 0 or more
    bool useGravity = true;
    bool isKinematic = false;

    // Throws std::invalid_argument for a non-finite force.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void movePosition(const Vector3& worldPosition) { m_target = worldPosition; }

    // The physics step; `gravity` in world units per second squared.
    void integrate(const Vector3& gravity, float dt);

protected:
    void awake() override;
    void onDestroy() override;

private:
    Vector3 m_acceleration; // from forces this step
    Vector3 m_velocityChange;
    std::optional<Vector3> m_target;
};

} // namespace Engine
