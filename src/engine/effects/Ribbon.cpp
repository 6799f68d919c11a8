/*
 * Turns a list of points into one stretched quad per segment and computes a box around the same
 * points. Both functions work from their arguments alone and keep no state.
 */
#include "engine/effects/Ribbon.h"

#include "engine/effects/Curves.h"
#include "engine/physics/PhysicsMath.h"

#include <algorithm>
#include <limits>

namespace Engine {

// Appends to `out` and leaves its contents in place. Fewer than two points, or a zero normal, add
// nothing.
void appendRibbon(std::vector<DrawItem>& out, const DrawItem& base, const std::vector<RibbonPoint>& points,
                  const Vector3& normal)
{
    const Vector3 n = normalizedOrZero(normal);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const RibbonPoint& a = points[i - 1];
        const RibbonPoint& b = points[i];
        const Vector3 along = b.position - a.position;
        // At right angles to both the normal and the segment, so the width lies in the ribbon's
        // plane.
        Vector3 side = normalizedOrZero(cross(n, along));
        if (side == Vector3{})
            continue; // a zero-length segment, or one along the normal: nothing to see
        side = side * ((a.width + b.width) * 0.5f);
        const Vector3 centre = (a.position + b.position) * 0.5f;
        DrawItem item = base;
        item.kind = DrawItem::Kind::Quad;
        Matrix4x4 m;
        // The columns are the quad's axes. `along` keeps its full length, so the unit quad spans
        // the segment: points at x = 0 and 4 with widths 1 and 3 give a quad 4 long and 2 wide,
        // centred on 2.
        m.at(0, 0) = along.x;
        m.at(1, 0) = along.y;
        m.at(2, 0) = along.z;
        m.at(0, 1) = side.x;
        m.at(1, 1) = side.y;
        m.at(2, 1) = side.z;
        m.at(0, 2) = n.x;
        m.at(1, 2) = n.y;
        m.at(2, 2) = n.z;
        m.at(0, 3) = centre.x;
        m.at(1, 3) = centre.y;
        m.at(2, 3) = centre.z;
        item.model = m;
        item.quad = {-0.5f, -0.5f, 1.0f, 1.0f};
        item.uv = {a.u, 0.0f, b.u - a.u, 1.0f};
        item.color = multiply(base.color, lerp(a.color, b.color, 0.5f));
        out.push_back(std::move(item));
    }
}

Bounds ribbonBounds(const std::vector<RibbonPoint>& points)
{
    if (points.empty())
        return {};
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 lo{big, big, big};
    Vector3 hi{-big, -big, -big};
    for (const RibbonPoint& p : points) {
        // Half the width is added on all axes, since the ribbon's normal is not known here.
        const float r = p.width * 0.5f;
        lo = {std::min(lo.x, p.position.x - r), std::min(lo.y, p.position.y - r), std::min(lo.z, p.position.z - r)};
        hi = {std::max(hi.x, p.position.x + r), std::max(hi.y, p.position.y + r), std::max(hi.z, p.position.z + r)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace Engine
