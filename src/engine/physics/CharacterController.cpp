/*
 * Moves a character by ray casts instead of as a simulated body. simpleMove stores a horizontal
 * velocity, and fixedUpdate passes the scene's gravity and the fixed time step to step. That walks
 * first and settles the feet second, so ground is looked for where the walk ended. The fall speed
 * carries over from step to step until the downward ray finds ground.
 */
#include "engine/physics/CharacterController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Kept between the capsule and what it touches, so that the next step's
// rays start outside it.
constexpr float kSkin = 0.01f;

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void CharacterController::simpleMove(const Vector3& speed)
{
    if (!finite(speed))
        throw std::invalid_argument("CharacterController::simpleMove: a speed that is not finite");
    m_walk = {speed.x, 0.0f, speed.z};
}

void CharacterController::fixedUpdate()
{
    step(gameObject().runtime().physics().gravity, gameObject().runtime().time().fixedDeltaTime);
}

void CharacterController::step(const Vector3& gravity, float dt)
{
    // Written as a negation so that NaN is refused too; dt divides the displacement at the end.
    if (!(dt > 0.0f))
        return;
    const PhysicsScene& physics = gameObject().runtime().physics();
    Transform& at = transform();
    Vector3 position = at.position();
    const Vector3 start = position;
    // A capsule lower than it is wide counts as a sphere: height 0.6 with radius 0.5 gives 0.5,
    // not 0.3.
    const float half = std::max(height * 0.5f, radius);

    // Walk: stop short of a collider in the way at mid-height.
    Vector3 walk = m_walk * dt;
    const float along = std::sqrt(walk.x * walk.x + walk.z * walk.z);
    if (along > 0.0f) {
        const Vector3 direction = walk / along;
        const Vector3 from = position + center;
        if (const auto hit = physics.Raycast(from, direction, along + radius, kAllLayers)) {
            // With radius 0.5 and a step of 0.1 the ray is 0.6 long; a hit at 0.55 leaves 0.55 -
            // 0.5 - 0.01 = 0.04 to walk. A hit nearer than radius plus skin gives 0, never a push
            // backwards.
            const float free = std::max(0.0f, hit->distance - radius - kSkin);
            walk = direction * std::min(along, free);
        }
        position += walk;
    }

    // Fall: gravity gathers while nothing is under the feet.
    m_fallSpeed += gravity.y * dt;
    const float drop = std::max(0.0f, -m_fallSpeed * dt);
    const Vector3 centre = position + center;
    const float feet = centre.y - half;
    // From the centre down past the feet by the step height and this step's fall.
    const float reach = half + stepOffset + drop;
    m_grounded = false;
    if (const auto hit = physics.Raycast(centre, {0.0f, -1.0f, 0.0f}, reach, kAllLayers)) {
        // Puts the feet exactly on the hit, up or down: feet at 0.2 over ground at 0 move by -0.2.
        position.y += hit->point.y - feet;
        m_grounded = true;
        m_fallSpeed = 0.0f;
    } else {
        position.y -= drop;
    }
    at.setPosition(position);
    // Taken from the real displacement, so a blocked walk and the snap to the ground both show in
    // it.
    m_velocity = (position - start) / dt;
}

void CharacterController::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    height = fields.value("height", height);
    radius = fields.value("radius", radius);
    stepOffset = fields.value("stepOffset", stepOffset);
    // A centre that is missing or not a three-element array leaves the current one in place.
    if (const auto it = fields.find("center"); it != fields.end() && it->is_array() && it->size() == 3)
        center = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    if (!(height >= 0.0f) || !(radius >= 0.0f) || !(stepOffset >= 0.0f))
        throw std::invalid_argument("CharacterController: height, radius and stepOffset must be 0 or more");
}

} // namespace Engine
