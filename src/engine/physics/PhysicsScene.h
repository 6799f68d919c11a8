#pragma once
// The runtime's bodies and colliders. step() runs once per fixed step after
// fixedUpdate: every running body integrates (in creation order), then every
// running trigger compares what it overlaps with the step before and calls
// its enter callbacks (new overlaps) and exit callbacks (ended ones), triggers
// in creation order and the others in creation order for each. A collider
// destroyed while inside a trigger is dropped without an exit. Raycast tests
// the running colliders that are not triggers. Main thread only.

#include "engine/physics/RayCaster.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsScene final : public RayCaster {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    void step(float dt);
    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    std::uint32_t layerMask) const override;

    [[nodiscard]] const std::vector<Collider*>& colliders() const noexcept { return m_colliders; }
    [[nodiscard]] std::size_t bodyCount() const noexcept { return m_bodies.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    std::uint64_t add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body) { m_bodies.push_back(&body); }
    void remove(Rigidbody& body);

    std::vector<Rigidbody*> m_bodies;
    std::vector<Collider*> m_colliders;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_inside; // (trigger id, other id)
    std::uint64_t m_nextId = 1;
};

} // namespace Engine
