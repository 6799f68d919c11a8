#include "tools/PathGizmos.h"

#include "battle/model/nav/AStarPath.h"
#include "engine/Gizmos.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace HotFix_Common {

namespace {

// Three circles of 16 segments, one about each axis.
void drawWireSphere(Engine::Gizmos& g, const Engine::Vector3& c, float radius)
{
    constexpr int kSegments = 16;
    const auto at = [&](int axis, int k) {
        const double angle = 6.283185307179586 * k / kSegments;
        const float u = radius * static_cast<float>(std::cos(angle));
        const float v = radius * static_cast<float>(std::sin(angle));
        return axis == 0 ? Engine::Vector3{c.x, c.y + u, c.z + v}
            : axis == 1  ? Engine::Vector3{c.x + u, c.y, c.z + v}
                         : Engine::Vector3{c.x + u, c.y + v, c.z};
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < kSegments; ++k)
            g.drawLine(at(axis, k), at(axis, k + 1));
}

} // namespace

void PathGizmos::DrawWithGizmos(const AStarPath& path, Engine::Gizmos& gizmos)
{
    const std::vector<LockStep::FixVector3>& points = path.lookPoints;
    const Engine::Color before = gizmos.color();
    const Engine::Vector3 lift{0, 2, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Engine::Color colour = i == 0 ? Engine::Color{0, 0, 1, 1}
            : i + 1 == points.size()        ? Engine::Color{1, 0, 0, 1}
                                            : Engine::Color{1, 0.92156863f, 0.015686275f, 1};
        gizmos.setColor(colour);
        const Engine::Vector3 p = points[i].ToVector3<Engine::Vector3>() + lift;
        drawWireSphere(gizmos, p, 0.3f);
        if (i > 0)
            gizmos.drawLine(points[i - 1].ToVector3<Engine::Vector3>() + lift, p);
    }
    gizmos.setColor(before);
}

} // namespace HotFix_Common
