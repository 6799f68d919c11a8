#pragma once
// An axis-aligned box in world space: centre and half sizes.

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

#include <algorithm>
#include <array>

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size on each axis

    [[nodiscard]] Vector3 min() const noexcept { return center - extents; }
    [[nodiscard]] Vector3 max() const noexcept { return center + extents; }
    [[nodiscard]] Vector3 size() const noexcept { return extents * 2.0f; }
    [[nodiscard]] std::array<Vector3, 8> corners() const noexcept
    {
        const Vector3 a = min();
        const Vector3 b = max();
        return {Vector3{a.x, a.y, a.z}, Vector3{b.x, a.y, a.z}, Vector3{a.x, b.y, a.z}, Vector3{b.x, b.y, a.z},
                Vector3{a.x, a.y, b.z}, Vector3{b.x, a.y, b.z}, Vector3{a.x, b.y, b.z}, Vector3{b.x, b.y, b.z}};
    }
    // The box around this one moved by `m`.
    [[nodiscard]] Bounds transformed(const Matrix4x4& m) const noexcept
    {
        const auto points = corners();
        Vector3 lo = m.multiplyPoint(points[0]);
        Vector3 hi = lo;
        for (const Vector3& p : points) {
            const Vector3 q = m.multiplyPoint(p);
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

} // namespace Engine
