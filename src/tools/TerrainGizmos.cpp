/*
 * Draws a terrain's bounds, its cells and its last path in that order, converting fixed-point
 * positions to engine vectors on the way.
 */
#include "tools/TerrainGizmos.h"

#include "battle/model/nav/Node.h"
#include "battle/model/nav/Terrain.h"
#include "engine/Gizmos.h"

namespace HotFix_Common {

namespace {

Engine::Vector3 toView(const LockStep::FixVector3& v) { return v.ToVector3<Engine::Vector3>(); }

} // namespace

void TerrainGizmos::OnDrawGizmos(const Terrain& terrain, Engine::Gizmos& gizmos)
{
    // Returns before the colour is touched, so there is nothing to restore.
    if (!terrain.displayGridGizmos || terrain.grid.empty())
        return;
    const Engine::Color before = gizmos.color();
    gizmos.setColor({1, 1, 1, 1});
    gizmos.drawWireCube(terrain.position,
                        {static_cast<float>(terrain.gridWidth), 1.0f, static_cast<float>(terrain.gridHeight)});
    // The 0.1 taken off makes each cube smaller than its cell: a diameter of 1 gives an edge of
    // 0.9.
    const float edge = static_cast<float>(terrain.nodeDiameter) - 0.1f;
    for (const Node& n : terrain.grid) {
        gizmos.setColor(n.walkable ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 0, 0, 1});
        gizmos.drawWireCube(toView(n.worldPosition) + Engine::Vector3{0, 5, 0}, {edge, edge, edge});
    }
    gizmos.setColor({0, 0, 0, 1});
    // The path holds plain node pointers that are followed without a test, so they must be
    // non-null and still alive when this draws.
    for (const Node* n : terrain.m_path)
        gizmos.drawWireCube(toView(n->worldPosition) + Engine::Vector3{0, 1, 0}, {0.6f, 0.6f, 0.6f});
    gizmos.setColor(before);
}

} // namespace HotFix_Common
