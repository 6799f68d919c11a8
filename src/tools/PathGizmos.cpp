/*
 * Draws a path's look points in order as coloured spheres joined by lines, with all of it raised
 * by the same offset. An empty path draws nothing.
 */
#include "tools/PathGizmos.h"

#include "battle/model/nav/AStarPath.h"
#include "engine/Gizmos.h"

#include <cstddef>
#include <vector>

namespace HotFix_Common {

void PathGizmos::DrawWithGizmos(const AStarPath& path, Engine::Gizmos& gizmos)
{
    const auto& points = path.lookPoints;
    const Engine::Color before = gizmos.color();
    const Engine::Vector3 lift{0, 2, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point is tested before the last, so a path of a single point is blue.
        const Engine::Color colour = i == 0 ? Engine::Color{0, 0, 1, 1}
            : i + 1 == points.size()        ? Engine::Color{1, 0, 0, 1}
                                            : Engine::Color{1, 0.92156863f, 0.015686275f, 1};
        // Set before both the sphere and the line, so the line back to the previous point has this
        // point's colour.
        gizmos.setColor(colour);
        const Engine::Vector3 p = points[i].ToVector3<Engine::Vector3>() + lift;
        gizmos.drawWireSphere(p, 0.3f);
        if (i > 0)
            gizmos.drawLine(points[i - 1].ToVector3<Engine::Vector3>() + lift, p);
    }
    gizmos.setColor(before);
}

} // namespace HotFix_Common
