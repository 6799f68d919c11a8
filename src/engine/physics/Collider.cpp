/*
 * Gives boxes and spheres their world-space shape, ray test and overlap test. Each collider
 * registers with the runtime's physics scene in awake and leaves it in onDestroy; in between, the
 * scene calls raycast for its ray casts and overlaps for its triggers. Shapes are worked out from
 * the transform on every call, so a moved or rescaled object needs no update here.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

Vector3 absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Clamping the centre to the box gives the box's nearest point. For a box from 0 to 1 on each axis
// and a centre at (3, 0.5, 0.5) that is (1, 0.5, 0.5), so the result is 4; a centre inside gives
// 0.
float boxSphereDistanceSquared(const Bounds& box, const Vector3& c)
{
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    const Vector3 closest{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y), std::clamp(c.z, lo.z, hi.z)};
    const Vector3 d = c - closest;
    return dot(d, d);
}

} // namespace

void Collider::awake() { m_id = gameObject().runtime().physics().add(*this); }
void Collider::onDestroy() { gameObject().runtime().physics().remove(*this); }

// Squared distances avoid a square root, and shapes that just touch count as overlapping. A
// collider that is not a sphere is represented by its world bounds.
bool Collider::overlaps(const Collider& other) const
{
    const auto* s1 = dynamic_cast<const SphereCollider*>(this);
    const auto* s2 = dynamic_cast<const SphereCollider*>(&other);
    if (s1 && s2) {
        const Vector3 d = s1->worldCenter() - s2->worldCenter();
        const float r = s1->worldRadius() + s2->worldRadius();
        return dot(d, d) <= r * r;
    }
    if (s1 || s2) {
        const SphereCollider& s = s1 ? *s1 : *s2;
        const Collider& box = s1 ? other : *this;
        const float r = s.worldRadius();
        return boxSphereDistanceSquared(box.worldBounds(), s.worldCenter()) <= r * r;
    }
    const Bounds a = worldBounds();
    const Bounds b = other.worldBounds();
    const Vector3 d = absolute(a.center - b.center);
    const Vector3 e = a.extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds BoxCollider::worldBounds() const
{
    const Transform& t = transform();
    // The absolute value keeps the extents positive under a mirroring (negative) scale.
    return {t.localToWorldMatrix().multiplyPoint(center), absolute(scale(size, t.lossyScale())) * 0.5f};
}

// Slab test: the ray is inside the box while it is between the two faces of all three axes, so the
// entry is the latest of the near crossings and the exit the earliest of the far ones. From (0, 0,
// -5) along +z, a unit box at the origin is entered at 4.5, with normal (0, 0, -1).
float BoxCollider::raycast(const Vector3& origin, const Vector3& direction, Vector3& normal) const
{
    const Bounds b = worldBounds();
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float mn[3] = {lo.x, lo.y, lo.z};
    const float mx[3] = {hi.x, hi.y, hi.z};
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses when outside them,
        // otherwise the axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i])
                return -1.0f;
            continue;
        }
        float t1 = (mn[i] - o[i]) / d[i];
        float t2 = (mx[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return -1.0f;
    }
    // A negative entry also covers a box that lies wholly behind the origin.
    if (axis < 0 || tNear < 0.0f)
        return -1.0f; // no slab entered, or the ray starts inside
    normal = {};
    (&normal.x)[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return tNear;
}

Vector3 SphereCollider::worldCenter() const { return transform().localToWorldMatrix().multiplyPoint(center); }

float SphereCollider::worldRadius() const
{
    const Vector3 s = absolute(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::worldBounds() const
{
    const float r = worldRadius();
    return {worldCenter(), {r, r, r}};
}

// Solves the quadratic for the nearer crossing, in a form that holds for a unit direction. With a
// sphere of radius 1 centred 5 ahead, b is -5, cc is 24 and disc is 1, so t = 5 - 1 = 4.
float SphereCollider::raycast(const Vector3& origin, const Vector3& direction, Vector3& normal) const
{
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    const Vector3 m = origin - c;
    const float cc = dot(m, m) - r * r;
    if (cc <= 0.0f)
        return -1.0f; // starts inside
    const float b = dot(m, direction);
    const float disc = b * b - cc;
    // Since the origin is outside here, a positive b means the ray is heading away from the
    // sphere.
    if (b > 0.0f || disc < 0.0f)
        return -1.0f;
    const float t = -b - std::sqrt(disc);
    normal = normalizedOrZero(origin + direction * t - c);
    return t;
}

} // namespace Engine
