#include "tools/TerrainGizmos.h"

#include "battle/model/nav/Node.h"
#include "battle/model/nav/Terrain.h"
#include "engine/Gizmos.h"

namespace HotFix_Common {

namespace {

void drawWireCube(Engine::Gizmos& g, const Engine::Vector3& c, const Engine::Vector3& size)
{
    const Engine::Vector3 h = size * 0.5f;
    const auto corner = [&](int i) {
        return Engine::Vector3{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                               c.z + ((i & 4) ? h.z : -h.z)};
    };
    // The 12 edges: pairs of corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                g.drawLine(corner(i), corner(i | bit));
}

Engine::Vector3 toView(const LockStep::FixVector3& v) { return v.ToVector3<Engine::Vector3>(); }

} // namespace

void TerrainGizmos::OnDrawGizmos(const Terrain& terrain, Engine::Gizmos& gizmos)
{
    if (!terrain.displayGridGizmos || terrain.grid.empty())
        return;
    const Engine::Color before = gizmos.color();
    gizmos.setColor({1, 1, 1, 1});
    drawWireCube(gizmos, terrain.position,
                 {static_cast<float>(terrain.gridWidth), 1.0f, static_cast<float>(terrain.gridHeight)});
    const float edge = static_cast<float>(terrain.nodeDiameter) - 0.1f;
    for (const Node& n : terrain.grid) {
        gizmos.setColor(n.walkable ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 0, 0, 1});
        drawWireCube(gizmos, toView(n.worldPosition) + Engine::Vector3{0, 5, 0}, {edge, edge, edge});
    }
    gizmos.setColor({0, 0, 0, 1});
    for (const Node* n : terrain.m_path)
        drawWireCube(gizmos, toView(n->worldPosition) + Engine::Vector3{0, 1, 0}, {0.6f, 0.6f, 0.6f});
    gizmos.setColor(before);
}

} // namespace HotFix_Common
