/*
 * Casts a ray from the point toward +x and flips the answer at each edge it crosses.
 */
#include "engine/physics/Polygon2D.h"

namespace Engine {

bool polygonContains(const std::vector<Vector2>& polygon, Vector2 point) noexcept
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[j];
        // Ends on different sides of point.y rule out horizontal edges, so the divisor is never
        // zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace Engine
