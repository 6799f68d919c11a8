/*
 * Holds the registered colliders and bodies, advances the bodies and reports trigger changes. In
 * step all bodies move first, then each trigger is compared with the other colliders; m_inside
 * remembers the overlapping pairs between steps, so a callback runs when a pair changes, not while
 * it lasts. Raycast reads the same collider list but passes over triggers.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine {

namespace {

// Exceptions end here as log entries, so one failing callback does not keep the remaining pairs
// from being handled.
void callGuarded(const Collider::TriggerCallback& callback, Collider& other, const char* what)
{
    if (!callback)
        return;
    try {
        callback(other);
    } catch (const std::exception& e) {
        Log::error(std::string("Trigger ") + what + " callback failed: " + e.what());
    } catch (...) {
        Log::error(std::string("Trigger ") + what + " callback failed: an exception of unknown type");
    }
}

} // namespace

std::uint64_t PhysicsScene::add(Collider& collider)
{
    m_colliders.push_back(&collider);
    // Ids count up and are not handed out again on removal, so a pair in m_inside cannot be
    // mistaken for one with a later collider.
    return m_nextId++;
}

void PhysicsScene::remove(Collider& collider)
{
    std::erase(m_colliders, &collider);
    const std::uint64_t id = collider.colliderId();
    // Forgets the pairs on either side of the collider. No exit callback runs for them.
    std::erase_if(m_inside, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsScene::remove(Rigidbody& body) { std::erase(m_bodies, &body); }

void PhysicsScene::step(float dt)
{
    // Iterates over a copy, so that changes to m_bodies during integration do not invalidate the
    // loop.
    const std::vector<Rigidbody*> bodies = m_bodies;
    for (Rigidbody* body : bodies)
        if (body->isActiveAndEnabled())
            body->integrate(gravity, dt);

    // Callbacks may add or destroy colliders: work on the list as it was and
    // check that each is still registered before calling it.
    const std::vector<Collider*> colliders = m_colliders;
    const auto registered = [this](const Collider* c) {
        return std::find(m_colliders.begin(), m_colliders.end(), c) != m_colliders.end();
    };
    for (Collider* trigger : colliders) {
        if (!trigger->isTrigger || !registered(trigger))
            continue;
        // A disabled trigger is still processed: its pairs then count as outside, which sends the
        // exits that are due.
        const bool running = trigger->isActiveAndEnabled();
        for (Collider* other : colliders) {
            // Checked again for each pair, as the callback just before may have removed either
            // collider.
            if (other == trigger || !registered(other) || !registered(trigger))
                continue;
            // The trigger comes first, so two triggers overlapping each other make two separate
            // pairs, each with its own callbacks.
            const std::pair key{trigger->colliderId(), other->colliderId()};
            const bool wasInside = m_inside.count(key) > 0;
            const bool inside = running && other->isActiveAndEnabled() &&
                &other->gameObject() != &trigger->gameObject() &&
                (trigger->triggerLayerMask & RayCaster::LayerBit(other->gameObject().layer())) != 0 &&
                trigger->overlaps(*other);
            if (inside && !wasInside) {
                // Recorded before the callback runs: if that destroys one of the two, remove can
                // still find the pair and drop it.
                m_inside.insert(key);
                callGuarded(trigger->onTriggerEnter, *other, "enter");
            } else if (!inside && wasInside) {
                m_inside.erase(key);
                callGuarded(trigger->onTriggerExit, *other, "exit");
            }
        }
    }
}

std::optional<RaycastHit> PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask) const
{
    // Collider::raycast needs a unit direction, and t is then a distance comparable with
    // maxDistance.
    const Vector3 dir = normalizedOrZero(direction);
    if (dir == Vector3{})
        return std::nullopt;
    std::optional<RaycastHit> best;
    for (const Collider* c : m_colliders) {
        if (c->isTrigger || !c->isActiveAndEnabled())
            continue;
        const int layer = c->gameObject().layer();
        if ((layerMask & RayCaster::LayerBit(layer)) == 0)
            continue;
        Vector3 normal;
        const float t = c->raycast(origin, dir, normal);
        // Strictly nearer only: of two at one distance the earlier collider wins.
        if (t < 0.0f || t > maxDistance || (best && t >= best->distance))
            continue;
        best = RaycastHit{origin + dir * t, normal, t, layer};
    }
    return best;
}

} // namespace Engine
