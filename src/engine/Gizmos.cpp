/*
 * Turns cubes and spheres into line segments, moves them to world space with the current matrix
 * and hands them to the sink. Matrix and colour are shared state that drawFrame() resets before
 * each drawer and again after the last, so one drawer's settings don't leak into the next.
 */
#include "engine/Gizmos.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::size_t GizmoRecorder::count(GizmoShape kind) const noexcept
{
    return static_cast<std::size_t>(
        std::count_if(m_shapes.begin(), m_shapes.end(), [kind](const Shape& s) { return s.kind == kind; }));
}

void Gizmos::drawLine(const Vector3& from, const Vector3& to)
{
    if (m_sink)
        m_sink->line(m_matrix.multiplyPoint(from), m_matrix.multiplyPoint(to), m_color);
}

void Gizmos::drawWireCube(const Vector3& centre, const Vector3& size)
{
    if (!m_sink)
        return;
    m_sink->shape(GizmoShape::Cube, m_matrix.multiplyPoint(centre), size, m_color);
    // Corners stay in local space because drawLine() applies the matrix; transforming them here
    // would apply it twice. Bits 0, 1 and 2 of the index choose the side in x, y and z, so corner
    // 5 is +x, -y, +z.
    const Vector3 h = size * 0.5f;
    const auto corner = [&](int i) {
        return Vector3{centre.x + ((i & 1) ? h.x : -h.x), centre.y + ((i & 2) ? h.y : -h.y),
                       centre.z + ((i & 4) ? h.z : -h.z)};
    };
    // The 12 edges: pairs of corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                drawLine(corner(i), corner(i | bit));
}

void Gizmos::drawWireSphere(const Vector3& centre, float radius)
{
    if (!m_sink)
        return;
    m_sink->shape(GizmoShape::Sphere, m_matrix.multiplyPoint(centre), {radius, radius, radius}, m_color);
    constexpr int kSegments = 16;
    const Vector3& c = centre;
    const auto at = [&](int axis, int k) {
        // The double constant comes first, so k / kSegments is never an integer division: k = 4
        // gives a quarter turn, with u near 0 and v near the radius.
        const double angle = 6.283185307179586 * k / kSegments;
        const float u = radius * static_cast<float>(std::cos(angle));
        const float v = radius * static_cast<float>(std::sin(angle));
        return axis == 0 ? Vector3{c.x, c.y + u, c.z + v}
            : axis == 1  ? Vector3{c.x + u, c.y, c.z + v}
                         : Vector3{c.x + u, c.y + v, c.z};
    };
    // The last segment ends at k = 16, a full turn, which closes the circle.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < kSegments; ++k)
            drawLine(at(axis, k), at(axis, k + 1));
}

int Gizmos::addDrawer(Drawer drawer)
{
    // Ids start at 1 and only count up, so removing a drawer doesn't free its id for another.
    const int id = m_nextId++;
    m_drawers.push_back({id, std::move(drawer)});
    return id;
}

void Gizmos::removeDrawer(int id)
{
    std::erase_if(m_drawers, [id](const Entry& e) { return e.id == id; });
}

void Gizmos::drawFrame()
{
    if (!m_sink)
        return;
    // A drawer may add or remove drawers: run a copy of the list as it was.
    const std::vector<Entry> drawers = m_drawers;
    // The copy also keeps a drawer's function alive when it removes itself. A drawer added during
    // the pass first runs in the next one.
    for (const Entry& entry : drawers) {
        // One removed by a drawer before it runs is not run.
        if (std::none_of(m_drawers.begin(), m_drawers.end(), [&](const Entry& e) { return e.id == entry.id; }))
            continue;
        m_matrix = Matrix4x4{};
        m_color = {1.0f, 1.0f, 1.0f, 1.0f};
        if (entry.draw)
            entry.draw(*this);
    }
    m_matrix = Matrix4x4{};
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace Engine
