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
    // How the body is swept between steps. The step integrates every mode
    // alike; the flag is kept for the scripts that switch on it (a bullet in
    // ContinuousSpeculative mode turns kinematic when it hits).
    enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

    Vector3 velocity;  // world units per second
    float mass = 1.0f; // above 0
    float drag = 0.0f; // velocity lost per second, as a fraction, 0 or more
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // Throws std::invalid_argument for a non-finite force.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void movePosition(const Vector3& worldPosition) { m_target = worldPosition; }

    // Template fields: "mass", "drag", "useGravity", "isKinematic",
    // "collisionDetectionMode" (0 to 3 in the enum's order; throws
    // std::invalid_argument outside it).
    void deserialize(const nlohmann::json& fields) override;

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
