/*
 * Gathers forces between physics steps and turns them into motion in integrate. Forces given to
 * addForce add up in two sums, one scaled by the step's dt and one applied whole, and integrate
 * clears both along with any movePosition target. The body joins the runtime's physics scene in
 * awake and leaves it in onDestroy.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

void Rigidbody::awake() { gameObject().runtime().physics().add(*this); }
void Rigidbody::onDestroy() { gameObject().runtime().physics().remove(*this); }

void Rigidbody::addForce(const Vector3& force, ForceMode mode)
{
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z))
        throw std::invalid_argument("Rigidbody::addForce: a force that is not finite");
    // mass is a public field, so a value of 0 or less can get here; it counts as 1 and the
    // division stays finite.
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force:
        m_acceleration += force / m;
        break;
    case ForceMode::Acceleration:
        m_acceleration += force;
        break;
    case ForceMode::Impulse:
        // No dt is applied later: an impulse of 10 on mass 2 adds 5 to the velocity, while the
        // same Force over a 0.02 step adds 0.1.
        m_velocityChange += force / m;
        break;
    case ForceMode::VelocityChange:
        m_velocityChange += force;
        break;
    }
}

void Rigidbody::deserialize(const nlohmann::json& fields)
{
    const float m = fields.value("mass", mass);
    // Written as a negation so that NaN is refused too.
    if (!(m > 0.0f))
        throw std::invalid_argument("mass " + std::to_string(m));
    mass = m;
    drag = std::max(0.0f, fields.value("drag", drag));
    useGravity = fields.value("useGravity", useGravity);
    isKinematic = fields.value("isKinematic", isKinematic);
    if (fields.contains("collisionDetectionMode")) {
        const int mode = fields.at("collisionDetectionMode").get<int>();
        if (mode < 0 || mode > static_cast<int>(CollisionDetectionMode::ContinuousSpeculative))
            throw std::invalid_argument("collisionDetectionMode " + std::to_string(mode));
        collisionDetectionMode = static_cast<CollisionDetectionMode>(mode);
    }
}

void Rigidbody::integrate(const Vector3& gravity, float dt)
{
    Transform& t = transform();
    if (isKinematic) {
        if (m_target) {
            // The velocity reported is the one that covers the move in this step; with dt 0 the
            // old value stays, yet the body still moves.
            if (dt > 0.0f)
                velocity = (*m_target - t.position()) / dt;
            t.setPosition(*m_target);
            m_target.reset();
        } else {
            velocity = {};
        }
        // Forces are dropped here so they don't burst out if the body later stops being kinematic.
        m_acceleration = {};
        m_velocityChange = {};
        return;
    }
    Vector3 a = m_acceleration;
    if (useGravity)
        a += gravity;
    velocity += m_velocityChange + a * dt;
    // Dividing keeps the factor above 0 however large drag is, so drag cannot reverse the motion:
    // drag 50 with dt 0.02 halves the velocity.
    if (drag > 0.0f)
        velocity = velocity * (1.0f / (1.0f + drag * dt));
    m_acceleration = {};
    m_velocityChange = {};
    m_target.reset();
    // Uses the velocity just updated, not the one from before the step.
    t.setPosition(t.position() + velocity * dt);
}

} // namespace Engine
