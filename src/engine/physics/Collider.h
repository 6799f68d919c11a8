#pragma once
// Colliders of scene objects, for ray casts and triggers. A box is
// axis-aligned in world space (its centre follows the transform, its size
// the lossy scale; rotation is not followed); a sphere's radius follows the
// largest axis of the lossy scale. A trigger reports the colliders whose
// object layer is in its layer mask when they start and stop overlapping it,
// once per fixed step after the bodies have moved (PhysicsScene). Colliders
// of the trigger's own object are not reported. Main thread only.

#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Collider : public Component {
public:
    using TriggerCallback = std::function<void(Collider& other)>;

    bool isTrigger = false;
    std::uint32_t triggerLayerMask = 0xFFFFFFFFu; // layers a trigger reports
    Vector3 center;                               // local offset of the shape
    TriggerCallback onTriggerEnter;
    TriggerCallback onTriggerExit;

    [[nodiscard]] std::uint64_t colliderId() const noexcept { return m_id; }
    [[nodiscard]] virtual Bounds worldBounds() const = 0;
    // The distance along a unit `direction` to the shape's surface from
    // outside it, or a negative value when the ray misses or starts inside.
    [[nodiscard]] virtual float raycast(const Vector3& origin, const Vector3& direction, Vector3& normal) const = 0;
    [[nodiscard]] bool overlaps(const Collider& other) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::uint64_t m_id = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f, 1.0f, 1.0f};
    [[nodiscard]] Bounds worldBounds() const override;
    [[nodiscard]] float raycast(const Vector3& origin, const Vector3& direction, Vector3& normal) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    [[nodiscard]] Vector3 worldCenter() const;
    [[nodiscard]] float worldRadius() const;
    [[nodiscard]] Bounds worldBounds() const override;
    [[nodiscard]] float raycast(const Vector3& origin, const Vector3& direction, Vector3& normal) const override;
};

} // namespace Engine
