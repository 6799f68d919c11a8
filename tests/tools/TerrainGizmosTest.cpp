/*
 * Builds a grid of two cells and checks the wire cubes drawn for it through a recording sink. A
 * helper runs the terrain's whole build first, since the drawing reads its finished cells. Nothing
 * is drawn until the display flag is set; then the bounding box, the cells and the path cells
 * follow in that order, told apart by colour.
 */
#include "tools/TerrainGizmos.h"
#include "battle/model/nav/Terrain.h"
#include "engine/Gizmos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using HotFix_Common::Terrain;
using HotFix_Common::TerrainGizmos;

// A built grid of one row: a walkable cell and a blocked one, 1 unit wide,
// centred on the origin.
std::unique_ptr<Terrain> makeTwoCellTerrain()
{
    auto t = std::make_unique<Terrain>();
    t->mapName = "TestMap";
    t->nodeRadius = 0.5f;
    // Two units by one, divided by the cell width 2 * 0.5 = 1, gives two cells in one row. The
    // data needs one entry for each.
    t->gridWorldSize = {2.0f, 1.0f};
    t->data = {3, 0};
    EXPECT_TRUE(t->Init());
    t->StartBuild(nullptr);
    // A step returns true while work remains, so the empty loop completes the build in one go.
    while (t->StepCreateGrid()) {
    }
    return t;
}

TEST(TerrainGizmos, DrawsTheGridForTheEditor)
{
    auto t = makeTwoCellTerrain();
    ASSERT_EQ(t->grid.size(), 2u);
    // Cell (0, 0) goes on the path as well, so it is drawn twice: first as a cell, then in the
    // path's colour.
    t->m_path = {t->NodeFormXY(0, 0)};
    Engine::Gizmos gizmos;
    auto lines = std::make_shared<Engine::GizmoRecorder>();
    gizmos.setSink(lines);
    gizmos.setColor({0.5f, 0.5f, 0.5f, 1});
    TerrainGizmos::OnDrawGizmos(*t, gizmos);
    EXPECT_TRUE(lines->lines().empty()) << "only with displayGridGizmos";
    t->displayGridGizmos = true;
    TerrainGizmos::OnDrawGizmos(*t, gizmos);
    // Box, two cells, one path cell: 12 edges each.
    ASSERT_EQ(lines->lines().size(), 48u);
    const auto& l = lines->lines();
    EXPECT_EQ(l[0].color, (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(l[12].color, (Engine::Color{1, 1, 1, 1})) << "walkable cell";
    EXPECT_EQ(l[24].color, (Engine::Color{1, 0, 0, 1})) << "blocked cell";
    EXPECT_EQ(l[36].color, (Engine::Color{0, 0, 0, 1})) << "path cell";
    // The walkable cell's cube: edge 0.9 around (-0.5, 5, 0).
    float minX = 99, maxX = -99, minY = 99;
    // Segments 12 to 23 are the second cube, the walkable cell. Both ends of its edges are
    // scanned, so the result does not depend on their direction.
    for (int i = 12; i < 24; ++i) {
        minX = std::min({minX, l[static_cast<std::size_t>(i)].from.x, l[static_cast<std::size_t>(i)].to.x});
        maxX = std::max({maxX, l[static_cast<std::size_t>(i)].from.x, l[static_cast<std::size_t>(i)].to.x});
        minY = std::min({minY, l[static_cast<std::size_t>(i)].from.y, l[static_cast<std::size_t>(i)].to.y});
    }
    // Half an edge is 0.45, so x runs from -0.5 - 0.45 = -0.95 to -0.5 + 0.45 = -0.05, and the
    // lowest y is 5 - 0.45 = 4.55.
    EXPECT_FLOAT_EQ(minX, -0.95f);
    EXPECT_FLOAT_EQ(maxX, -0.05f);
    EXPECT_FLOAT_EQ(minY, 4.55f);
    EXPECT_EQ(gizmos.color(), (Engine::Color{0.5f, 0.5f, 0.5f, 1})) << "the colour in force is restored";
}

} // namespace
