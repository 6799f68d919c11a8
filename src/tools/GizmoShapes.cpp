/*
 * Breaks a box and a sphere down into single drawLine calls. Both shapes compute their points from
 * an index, so no vertex list is stored, and the colour is left to the caller.
 */
#include "tools/GizmoShapes.h"

#include "engine/Gizmos.h"

#include <cmath>

namespace HotFix_Common {

void GizmoShapes::WireCube(Engine::Gizmos& gizmos, const Engine::Vector3& centre, const Engine::Vector3& size)
{
    const Engine::Vector3 h = size * 0.5f;
    // Bits 1, 2 and 4 of the index choose the positive side on x, y and z: corner 5 is +x, -y, +z.
    // The loops below join a corner to another only where the bit is clear, so each edge is drawn
    // once.
    const auto corner = [&](int i) {
        return Engine::Vector3{centre.x + ((i & 1) ? h.x : -h.x), centre.y + ((i & 2) ? h.y : -h.y),
                               centre.z + ((i & 4) ? h.z : -h.z)};
    };
    // The 12 edges: pairs of corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                gizmos.drawLine(corner(i), corner(i | bit));
}

void GizmoShapes::WireSphere(Engine::Gizmos& gizmos, const Engine::Vector3& centre, float radius)
{
    constexpr int kSegments = 16;
    const Engine::Vector3& c = centre;
    const auto at = [&](int axis, int k) {
        const double angle = 6.283185307179586 * k / kSegments;
        const float u = radius * static_cast<float>(std::cos(angle));
        const float v = radius * static_cast<float>(std::sin(angle));
        return axis == 0 ? Engine::Vector3{c.x, c.y + u, c.z + v}
            : axis == 1  ? Engine::Vector3{c.x + u, c.y, c.z + v}
                         : Engine::Vector3{c.x + u, c.y + v, c.z};
    };
    // The last segment runs to k = 16, a full turn, which closes the circle.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < kSegments; ++k)
            gizmos.drawLine(at(axis, k), at(axis, k + 1));
}

} // namespace HotFix_Common
