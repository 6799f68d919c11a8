/*
 * Checks how a Terrain grid is sized, built, queried, edited and saved, comparing against cells
 * and raw fixed-point positions worked out by hand. The order of calls is Init, which computes the
 * sizes and drops old cells, then StartBuild, then StepCreateGrid until it returns false; only
 * after that do the look-ups have their final answers. Cells come either from data bytes, one
 * column per resumption, or from downward rays, all in the first resumption. The random queries
 * draw from the static SRandom stream, so tests that depend on the draws seed it first. A
 * LogCapture has to exist before the call whose error lines are to be counted.
 */
#include "PathfindingTestGrid.h"

#include "battle/model/nav/Terrain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/testing/FakeRayCaster.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using HotFix_Common::Node;
using HotFix_Common::Terrain;
using LockStep::Fix64;
using LockStep::FixVector3;

// One world unit is 4096 raw steps, so units(-3) is raw -12288. The value is widened to 64 bits
// before multiplying, which keeps large inputs from overflowing 32-bit arithmetic.
Fix64 units(std::int32_t v) { return Fix64::FromRaw(std::int64_t{v} * 4096); }
Fix64 raw(std::int64_t r) { return Fix64::FromRaw(r); }
// Takes raw steps, not units, so a case can sit a single step beside a cell edge; the height is
// left at zero.
FixVector3 point(std::int64_t rawX, std::int64_t rawZ) { return FixVector3(raw(rawX), Fix64(), raw(rawZ)); }

TEST(Terrain, DataFileBytesGiveWalkableBuildableAndPenalty)
{
    struct Case {
        std::uint8_t byte;
        bool walkable;
        bool buildable;
        int penalty;
    };
    // Odd bytes here are walkable, and buildable needs the next bit as well: 1 gives walkable
    // only, 3 and 255 give both. That next bit alone counts for nothing, so 2 and 254 end up like
    // 0, with the penalty of 10 that goes with an unwalkable cell.
    const Case cases[] = {{0, false, false, 10}, {1, true, false, 0},  {2, false, false, 10},
                          {3, true, true, 0},    {255, true, true, 0}, {254, false, false, 10}};
    std::vector<std::uint8_t> data;
    for (const Case& c : cases)
        data.push_back(c.byte);
    // One row with a cell per case, so the index of a case is also its gridX.
    const auto t = PathTest::makeTerrain(static_cast<int>(data.size()), 1, data);
    ASSERT_TRUE(t->IsGridBuilt());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("byte " + std::to_string(cases[i].byte));
        const Node* n = t->NodeFormXY(static_cast<int>(i), 0);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->walkable, cases[i].walkable);
        EXPECT_EQ(n->buildable, cases[i].buildable);
        EXPECT_EQ(n->movementPenalty, cases[i].penalty);
        EXPECT_EQ(n->gridX, static_cast<int>(i));
        EXPECT_EQ(n->gridY, 0);
    }
}

TEST(Terrain, DataRowsRunAlongXFromLowZAndExtraBytesAreIgnored)
{
    // 3 x 2: row 0 = bytes 0..2, row 1 = bytes 3..5; byte 6 lies past the grid.
    const auto t = PathTest::makeTerrain(3, 2, {3, 0, 0, 0, 0, 1, 3});
    EXPECT_TRUE(t->NodeFormXY(0, 0)->walkable);
    EXPECT_FALSE(t->NodeFormXY(1, 0)->walkable);
    // Cell (2, 1) reads byte 2 + 1 * 3 = 5, which is 1: walkable but not buildable. If the rows
    // were read along z instead, the 1 would not be the only byte to land elsewhere.
    EXPECT_TRUE(t->NodeFormXY(2, 1)->walkable);
    EXPECT_FALSE(t->NodeFormXY(2, 1)->buildable);
    EXPECT_EQ(t->grid.size(), 6u);
}

TEST(Terrain, ShortDataFileIsReportedAndItsMissingCellsAreUnwalkable)
{
    // Created before makeTerrain because the shortage is reported while the grid is being built.
    LogCapture log;
    const auto t = PathTest::makeTerrain(4, 2, {3, 3, 3, 3, 3});
    ASSERT_TRUE(t->IsGridBuilt());
    EXPECT_EQ(log.count(LogLevel::Error, "TestMap"), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "holds 5 bytes"), 1);
    // Five bytes for eight cells: index 4 is cell (0, 1), the last one present, and the cells (1,
    // 1) to (3, 1) have no byte. They must come out exactly like cells with byte 0, penalty
    // included.
    EXPECT_TRUE(t->NodeFormXY(0, 1)->walkable) << "the bytes present are used";
    for (int x = 1; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(t->NodeFormXY(x, 1)->walkable);
        EXPECT_FALSE(t->NodeFormXY(x, 1)->buildable);
        EXPECT_EQ(t->NodeFormXY(x, 1)->movementPenalty, 10);
    }
}

// Drives the routine by hand to pin its rhythm: ten resumptions build one column each, and an
// eleventh finds nothing left, marks the grid built and returns false.
TEST(Terrain, BuildsOneColumnPerResumptionAndReportsItsShare)
{
    Terrain t;
    t.nodeRadius = 0.5f;
    t.gridWorldSize = {10, 3};
    t.data.assign(30, 3);
    ASSERT_TRUE(t.Init());
    std::vector<float> reports;
    t.StartBuild([&](float share) { reports.push_back(share); });
    EXPECT_TRUE(reports.empty()) << "nothing before the first resumption";
    int resumptions = 0;
    bool more = true;
    while (more) {
        more = t.StepCreateGrid();
        ++resumptions;
        // The eleventh resumption must not report again, hence the cap at 10.
        ASSERT_EQ(reports.size(), static_cast<std::size_t>(std::min(resumptions, 10)));
        // The column just reported is built, the next one not yet.
        if (resumptions <= 10) {
            EXPECT_TRUE(t.NodeFormXY(resumptions - 1, 2)->walkable);
        }
        // The look-up already succeeds for a column not yet built, because the whole array exists
        // from the first resumption; its cells are just unwalkable until their turn. Code that
        // reads a grid half way through a build therefore sees blocked cells, not null.
        if (resumptions < 10) {
            EXPECT_FALSE(t.NodeFormXY(resumptions, 2)->walkable);
        }
    }
    EXPECT_EQ(resumptions, 11);
    EXPECT_TRUE(t.IsGridBuilt());
    ASSERT_EQ(reports.size(), 10u);
    // The share is column / columns, so the reports run from 0.0 to 0.9 and 1.0 is never sent. A
    // progress display has to take the end from IsGridBuilt or from the routine finishing.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(reports[static_cast<std::size_t>(i)], static_cast<float>(i) / 10.0f) << i;
    EXPECT_FALSE(t.StepCreateGrid()) << "a finished routine stays finished";
}

TEST(Terrain, RunsAsARoutineOneColumnPerRenderedFrameAroundItsTransform)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* astar = engine.runtime.createObject("AStar");
    // Placed before Init, so that the corner checked at the end is computed from this position and
    // not from the origin.
    astar->transform().setPosition({10.0f, 2.0f, -4.0f});
    Terrain* t = astar->addComponent<Terrain>();
    t->nodeRadius = 0.5f;
    t->gridWorldSize = {10, 12};
    t->data.assign(120, 3);
    ASSERT_TRUE(t->Init());
    std::vector<float> reports;
    // Starting the routine already runs it up to its first suspension, so column 0 is reported
    // before any frame is stepped.
    const Engine::RoutineHandle routine = t->startRoutine(t->CreateGrid([&](float s) { reports.push_back(s); }));
    EXPECT_EQ(reports, std::vector<float>{0.0f}) << "the first column at once";
    // Nine frames build columns 1 to 9. All ten columns then exist, yet the routine is still
    // suspended after the last one, so the grid does not count as built until one more frame.
    for (int frame = 1; frame < 10; ++frame) {
        engine.step();
        ASSERT_EQ(reports.size(), static_cast<std::size_t>(frame + 1));
        EXPECT_FALSE(routine.done());
    }
    EXPECT_FALSE(t->IsGridBuilt());
    engine.step();
    EXPECT_TRUE(routine.done()) << "ends on the eleventh resumption";
    EXPECT_TRUE(t->IsGridBuilt());
    EXPECT_EQ(reports.size(), 10u);
    // The grid is centred on the object: low corner (10 - 5, 2, -4 - 6).
    EXPECT_EQ(t->NodeFormXY(0, 0)->worldPosition, FixVector3(raw(5 * 4096 + 2048), units(2), raw(-10 * 4096 + 2048)));
}

TEST(Terrain, TakesItsSettingsFromTheTemplateFields)
{
    Terrain t;
    t.deserialize(nlohmann::json::parse(
        R"({"displayGridGizmos": true, "editable": true, "gridWorldSize": [30.5, 20], "nodeRadius": 0.25, "other": 1})"));
    EXPECT_TRUE(t.displayGridGizmos);
    EXPECT_TRUE(t.editable);
    EXPECT_EQ(t.gridWorldSize.x, 30.5f);
    EXPECT_EQ(t.gridWorldSize.y, 20.0f);
    EXPECT_EQ(t.nodeRadius, 0.25f);
    // A second call only overwrites the keys it contains, so settings can be layered. The unknown
    // key "other" in the first call was passed over without an error.
    t.deserialize(nlohmann::json::parse(R"({"nodeRadius": 0.5})"));
    EXPECT_TRUE(t.editable) << "fields not given keep their values";
    // A value of the wrong type and an array that is too short both surface as the JSON library's
    // own exception, so a caller can catch one base type for either.
    EXPECT_THROW(t.deserialize(nlohmann::json::parse(R"({"nodeRadius": "big"})")), nlohmann::json::exception);
    EXPECT_THROW(t.deserialize(nlohmann::json::parse(R"({"gridWorldSize": [1]})")), nlohmann::json::exception);
}

// Each bad setting must make Init return false with a single error line that names the map and the
// offending field, and must leave a Terrain on which building and look-ups still end harmlessly
// with no cells.
TEST(Terrain, InitRejectsBadSizesWithAClearError)
{
    struct Case {
        const char* name;
        float radius;
        float sizeX;
        float sizeY;
        // Name of the setting that the error line has to contain.
        const char* field;
    };
    // Some of these pass a naive check. NaN compares false with everything, so a test for "radius
    // <= 0" lets it through. A radius of 1e-5 is about 0.04 raw steps and becomes zero in fixed
    // point. A world of 0.4 with cells 1 wide rounds to 0 cells. The last one asks for around 50
    // million cells a side, whose product no 32-bit int can hold.
    const Case cases[] = {
        {"zero radius", 0.0f, 10, 10, "nodeRadius"},
        {"negative radius", -0.5f, 10, 10, "nodeRadius"},
        {"NaN radius", std::numeric_limits<float>::quiet_NaN(), 10, 10, "nodeRadius"},
        {"radius below the fixed-point step", 1e-5f, 10, 10, "nodeRadius"},
        {"empty world along x", 0.5f, 0, 10, "gridWorldSize"},
        {"empty world along z", 0.5f, 10, -1, "gridWorldSize"},
        {"world smaller than half a cell", 0.5f, 0.4f, 10, "gridWorldSize"},
        {"absurdly many cells", 0.001f, 100000, 100000, "gridWorldSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case so that the counts start from zero.
        LogCapture log;
        Terrain t;
        t.mapName = "AStarMap7";
        t.nodeRadius = c.radius;
        t.gridWorldSize = {c.sizeX, c.sizeY};
        EXPECT_FALSE(t.Init());
        EXPECT_EQ(log.count(LogLevel::Error, "AStarMap7"), 1);
        EXPECT_EQ(log.count(LogLevel::Error, c.field), 1);
        EXPECT_EQ(t.MaxSize(), 0);
        // Data is supplied so that the empty result below comes from the rejected sizes and not
        // from a lack of bytes.
        t.data.assign(4, 3);
        t.StartBuild(nullptr);
        while (t.StepCreateGrid()) {
        }
        EXPECT_TRUE(t.grid.empty());
        EXPECT_EQ(t.NodeFromWorldPoint(FixVector3()), nullptr);
    }
}

TEST(Terrain, SizesRoundTheCellCountAndCentresFollowThePosition)
{
    Terrain t;
    t.nodeRadius = 0.5f;
    t.gridWorldSize = {10.5f, 11.5f}; // 10.5 and 11.5 cells: ties go to the even count
    // Without a game object the centre comes from this field.
    t.position = {10.0f, 2.0f, -4.0f};
    // More bytes than the 10 * 12 = 120 cells need, which is allowed; the surplus is ignored.
    t.data.assign(200, 3);
    ASSERT_TRUE(t.Init());
    EXPECT_EQ(t.nodeDiameter, units(1));
    EXPECT_EQ(t.gridSizeX, 10);
    EXPECT_EQ(t.gridSizeY, 12);
    // The width is the cell count times the diameter, 10 units, and no longer the 10.5 that was
    // configured. The low corner below follows from this rounded size.
    EXPECT_EQ(t.gridWidth, units(10));
    EXPECT_EQ(t.gridHeight, units(12));
    t.StartBuild(nullptr);
    while (t.StepCreateGrid()) {
    }
    // Low corner (10 - 5, 2, -4 - 6); centres half a cell in.
    EXPECT_EQ(t.NodeFormXY(0, 0)->worldPosition, FixVector3(raw(5 * 4096 + 2048), units(2), raw(-10 * 4096 + 2048)));
    // x is 5 + 9 + 0.5 = 14.5 and z is -10 + 11 + 0.5 = 1.5, written as raw steps with 2048 for
    // the half.
    EXPECT_EQ(t.NodeFormXY(9, 11)->worldPosition, FixVector3(raw(14 * 4096 + 2048), units(2), raw(1 * 4096 + 2048)));
}

// Init on a built grid must invalidate everything tied to the old cells, also when the new
// settings are refused. Otherwise the old array would be indexed with the new sizes.
TEST(Terrain, InitAgainDropsTheOldCellsAndStartsANewGridVersion)
{
    struct Case {
        const char* name;
        float sizeX; // world units; cells are 1 unit wide
        float sizeY;
        bool ok;
    };
    const Case cases[] = {
        {"a bigger map", 12, 9, true},
        {"a smaller map", 2, 2, true},
        {"broken settings", 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto t = PathTest::makeTerrain(4, 3, std::vector<std::uint8_t>(12, 3));
        ASSERT_TRUE(t->IsGridBuilt());
        const std::uint32_t built = t->GridVersion();
        // The path holds pointers into the cell array, so it has to be emptied together with that
        // array or its entries would dangle.
        t->setPath({t->NodeFormXY(1, 1)});
        t->gridWorldSize = {c.sizeX, c.sizeY};
        EXPECT_EQ(t->Init(), c.ok);
        EXPECT_TRUE(t->grid.empty());
        EXPECT_TRUE(t->m_path.empty());
        EXPECT_FALSE(t->IsGridBuilt());
        // The version changes on a failed Init too, so anyone who remembered the old number can
        // tell that their cells are gone.
        EXPECT_NE(t->GridVersion(), built);
        // No cell of the old array is handed out under the new sizes.
        EXPECT_EQ(t->NodeFromWorldPoint(FixVector3(units(5), Fix64(), units(4))), nullptr);
        // (3, 2) was the last cell of the old 4 x 3 grid.
        EXPECT_EQ(t->NodeFormXY(3, 2), nullptr);
        if (!c.ok)
            continue;
        // Built again, the grid has the new sizes.
        t->data.assign(static_cast<std::size_t>(t->MaxSize()), 1);
        t->StartBuild(nullptr);
        while (t->StepCreateGrid()) {
        }
        EXPECT_EQ(t->grid.size(), static_cast<std::size_t>(c.sizeX * c.sizeY));
        // Far outside every size used here, so the clamp returns the last cell, which shows the
        // new column and row counts. For the 12 x 9 map that is (11, 8).
        const Node* far = t->NodeFromWorldPoint(FixVector3(units(50), Fix64(), units(50)));
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(far->gridX, static_cast<int>(c.sizeX) - 1);
        EXPECT_EQ(far->gridY, static_cast<int>(c.sizeY) - 1);
        // The rebuild uses byte 1 where the first grid had 3, so a leftover old cell would show up
        // as buildable.
        EXPECT_FALSE(far->buildable);
    }
}

TEST(Terrain, NodeFromWorldPointClampsToTheEdgesAndIgnoresHeight)
{
    const auto t = PathTest::makeTerrain(10, 6, std::vector<std::uint8_t>(60, 3));
    struct Case {
        const char* name;
        FixVector3 p;
        int x;
        int y;
    };
    // The grid is centred on the origin and covers x from -5 to 5 and z from -3 to 3. For the last
    // case, x = 2: (2 + 5) / 10 is 2867.2 raw steps, kept as 2867; times 10 that is 28670, just
    // short of the 28672 that make 7, so the column is 6.
    const Case cases[] = {
        {"centre of cell (0, 0)", point(-4 * 4096 - 2048, -2 * 4096 - 2048), 0, 0},
        {"beyond the low-x edge", point(-100 * 4096, 0), 0, 3},
        {"exactly at x = gridWidth / 2", point(5 * 4096, 0), 9, 3},
        {"beyond the high corner", point(50 * 4096, 50 * 4096), 9, 5},
        {"just right of the origin", point(1, 1), 5, 3},
        {"just left of the origin", point(-1, -1), 4, 2},
        {"height is ignored", FixVector3(raw(9216), units(-30), raw(5120)), 7, 4},
        // (x + 5) / 10 truncates below 0.7, so a point on a cell's low edge
        // falls into the cell below it.
        {"on the edge between columns 6 and 7", point(2 * 4096, 0), 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Node* n = t->NodeFromWorldPoint(c.p);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->gridX, c.x);
        EXPECT_EQ(n->gridY, c.y);
    }
    // Unlike the look-up by position, the one by index does not clamp: one step outside on any
    // side gives null, and callers must check for it.
    EXPECT_EQ(t->NodeFormXY(-1, 0), nullptr);
    EXPECT_EQ(t->NodeFormXY(10, 0), nullptr);
    EXPECT_EQ(t->NodeFormXY(0, 6), nullptr);
    EXPECT_EQ(t->NodeFormXY(0, -1), nullptr);
    EXPECT_NE(t->NodeFormXY(9, 5), nullptr);
}

// The same cell arithmetic without the clamp: a point is on the grid when its
// cell is one of the grid's (x from -5 up to 5, z from -3 up to 3 here).
TEST(Terrain, HoldsThePointsWhoseCellIsOneOfTheGrids)
{
    const auto t = PathTest::makeTerrain(10, 6, std::vector<std::uint8_t>(60, 3));
    struct Case {
        const char* name;
        FixVector3 p;
        bool holds;
    };
    // The low edges belong to the grid and the high edges do not. The case beyond the low edge
    // uses 41 raw steps, about 0.01 units, because a single step is lost in the division: -1 / 10
    // truncates to 0 and still counts as column 0, while -41 / 10 leaves -4.
    const Case cases[] = {
        {"centre of cell (0, 0)", point(-4 * 4096 - 2048, -2 * 4096 - 2048), true},
        {"exactly at x = -gridWidth / 2", point(-5 * 4096, 0), true},
        // The division truncates toward zero; a hundredth beyond the edge is off it.
        {"a hundredth beyond the low-x edge", point(-5 * 4096 - 41, 0), false},
        {"exactly at x = gridWidth / 2", point(5 * 4096, 0), false},
        {"exactly at z = gridHeight / 2", point(0, 3 * 4096), false},
        {"beyond the low-z edge", point(0, -100 * 4096), false},
        {"beyond the high corner", point(50 * 4096, 50 * 4096), false},
        {"height is ignored", FixVector3(raw(9216), units(-30), raw(5120)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t->Holds(c.p), c.holds);
    }
    EXPECT_FALSE(Terrain().Holds(FixVector3())) << "no cells, no point";
}

// One cell look-up for a walking step: the clamped cell is walkable and, when
// asked, the point is on the grid. Swept over points in and around a grid
// with blocked cells on its edges, against the two queries it stands for.
TEST(Terrain, OpenStepIsTheWalkableCellAndWhenAskedOnTheGrid)
{
    // The first string is row 0, at low z. The grid covers x from -2 to 2 and z from -1.5 to 1.5.
    const auto t = PathTest::makeTerrain({"#...", "..#.", "...#"});
    int refusedOnlyOffTheGrid = 0;
    // The sweep goes past the grid on all sides. The odd strides, 1031 and 1029 raw steps, keep
    // shifting the points against the cell edges, so they fall at many different places inside the
    // cells.
    for (std::int64_t x = -4 * 4096; x <= 4 * 4096; x += 1024 + 7)
        for (std::int64_t z = -3 * 4096; z <= 3 * 4096; z += 1024 + 5)
            for (const bool mustHold : {false, true}) {
                const FixVector3 p = point(x, z);
                // No null check is needed: on a built grid the look-up clamps and always finds a
                // cell.
                const bool expected = t->NodeFromWorldPoint(p)->walkable && (!mustHold || t->Holds(p));
                ASSERT_EQ(t->OpenStep(p, mustHold), expected) << x << ", " << z << (mustHold ? " on the grid" : "");
                // Counts the points refused solely for lying off the grid, their clamped cell
                // being walkable. Without at least one of them the mustHold flag would not really
                // have been exercised.
                refusedOnlyOffTheGrid += mustHold && !expected && t->NodeFromWorldPoint(p)->walkable ? 1 : 0;
            }
    EXPECT_GT(refusedOnlyOffTheGrid, 0) << "the sweep reaches beyond the edges";
    EXPECT_FALSE(t->OpenStep(point(-2048 - 4096, -4096), false)) << "the blocked cell (0, 0)";
    // z is one raw step below 1, and the point lies in cell (2, 2), inside the grid and open.
    EXPECT_TRUE(t->OpenStep(point(2048, 4096 - 1), true));
    EXPECT_FALSE(Terrain().OpenStep(FixVector3(), false)) << "no cells";
}

// Pins the order as well as the set, since code that walks the list can depend on which neighbour
// comes first. Every cell here is unwalkable, so the list is evidently not filtered; that is left
// to the caller.
TEST(Terrain, NeighboursComeColumnOffsetOuterRowOffsetInner)
{
    const auto t = PathTest::makeTerrain(4, 4, std::vector<std::uint8_t>(16, 0));
    const auto cells = [&](int x, int y) {
        std::vector<Node*> list{t->NodeFormXY(0, 0)}; // replaced, not appended to
        t->GetNeighbours(*t->NodeFormXY(x, y), list);
        std::vector<std::pair<int, int>> out;
        for (const Node* n : list)
            out.emplace_back(n->gridX, n->gridY);
        return out;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(cells(1, 1), (P{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(cells(0, 0), (P{{0, 1}, {1, 0}, {1, 1}}));
    // Column 3 is the last one, so the offset +1 in x is dropped and five neighbours remain.
    EXPECT_EQ(cells(3, 2), (P{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 3}}));
}

TEST(Terrain, SetWalkableChangesABlockCutAtTheEdges)
{
    auto t = PathTest::makeTerrain(5, 5, std::vector<std::uint8_t>(25, 1));
    // The two numbers are reaches to either side, not sizes: 1 and 1 would block 3 x 3 cells, and
    // the grid corner cuts that to the 2 x 2 cells (0..1, 0..1).
    t->SetWalkable(t->NodeFormXY(0, 0)->worldPosition, 1, 1, false);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const Node* n = t->NodeFormXY(x, y);
            EXPECT_EQ(n->walkable, !(x <= 1 && y <= 1));
            EXPECT_FALSE(n->buildable);
            EXPECT_EQ(n->movementPenalty, 0) << "the penalty stays";
        }
    }
    // Rows and columns are separate: 1 row and 2 columns around (2, 2).
    t->SetWalkable(t->NodeFormXY(2, 2)->worldPosition, 1, 2, false);
    int blocked = 0;
    for (const Node& n : t->grid)
        blocked += n.walkable ? 0 : 1;
    EXPECT_EQ(blocked, 4 + 15 - 2) << "(0..4) x (1..3) overlaps the corner block in (0..1, 1)";
    // Opening works on the same block of rows 1 to 3. Cell (0, 0) is in row 0, outside it, and so
    // stays blocked from the first call.
    t->SetWalkable(t->NodeFormXY(2, 2)->worldPosition, 1, 2, true);
    EXPECT_TRUE(t->NodeFormXY(4, 3)->walkable);
    EXPECT_FALSE(t->NodeFormXY(0, 0)->walkable);
}

// The number and order of the draws are part of the behaviour: in a lockstep simulation, peers
// that drew differently would disagree on every later random value.
TEST(Terrain, RandomWalkableCellDrawsColumnThenRowUntilWalkable)
{
    // Only column 2 is walkable: every draw is checked against the stream.
    const std::vector<std::string> rows(6, "##.###");
    const auto t = PathTest::makeTerrain(rows);
    for (std::uint32_t seed : {1u, 77u, 123456u}) {
        SCOPED_TRACE(seed);
        LockStep::SRandom::seed(seed);
        const FixVector3 got = t->GetRandomWalkablePosition();
        // The next number serves as a fingerprint of where the query left the stream; it is
        // compared below with the stream after the hand-written draws.
        const std::uint32_t after = LockStep::SRandom::Next();
        LockStep::SRandom::seed(seed);
        const Node* expected = nullptr;
        while (!expected) {
            const int x = LockStep::SRandom::Range(0, 6);
            // The row is drawn even when the column is already a miss. Skipping it would shift all
            // later draws and the comparison would fail.
            const int y = LockStep::SRandom::Range(0, 6);
            if (x == 2)
                expected = t->NodeFormXY(x, y);
        }
        EXPECT_EQ(got, expected->worldPosition);
        EXPECT_EQ(after, LockStep::SRandom::Next()) << "no draw more, no draw less";
    }
}

TEST(Terrain, ZonesDrawFromTheirThirdsOfTheGrid)
{
    const auto t = PathTest::makeTerrain(30, 30, std::vector<std::uint8_t>(900, 3));
    struct Case {
        // Zone row and column count from 1; the other four are the inclusive bounds of the cells
        // expected. The row selects y and the column selects x, so zone (3, 2) is x 10..19 and y
        // 20..29.
        int row, col, x0, x1, y0, y1;
    };
    const Case cases[] = {{1, 1, 0, 9, 0, 9}, {3, 2, 10, 19, 20, 29}, {2, 3, 20, 29, 10, 19}};
    LockStep::SRandom::seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE("zone " + std::to_string(c.row) + "," + std::to_string(c.col));
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        // Enough draws to meet both ends of each range: missing one given column out of ten 400
        // times in a row has a chance of about 0.9^400, below 1e-18. The fixed seed makes the
        // outcome repeatable anyway.
        for (int i = 0; i < 400; ++i) {
            const Node* n = t->NodeFromWorldPoint(t->GetRandomWalkablePositionInZone(c.row, c.col));
            minX = std::min(minX, n->gridX), maxX = std::max(maxX, n->gridX);
            minY = std::min(minY, n->gridY), maxY = std::max(maxY, n->gridY);
        }
        EXPECT_EQ(minX, c.x0);
        EXPECT_EQ(maxX, c.x1);
        EXPECT_EQ(minY, c.y0);
        EXPECT_EQ(maxY, c.y1);
    }
    // A zone number outside 1 to 3 is a caller's mistake and throws, whereas a valid zone with
    // nothing to find only logs and returns zero.
    EXPECT_THROW((void)t->GetRandomWalkablePositionInZone(0, 1), std::invalid_argument);
    EXPECT_THROW((void)t->GetRandomWalkablePositionInZone(1, 4), std::invalid_argument);
}

TEST(Terrain, ZonesLeaveTheLeftoverHighEdgesOut)
{
    // 31 x 32: zones are 10 columns and 10 rows; column 30 and rows 30, 31
    // belong to none. Only those cells are walkable here.
    std::vector<std::uint8_t> data(31 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 31; ++x)
            if (x == 30 || y >= 30)
                data[static_cast<std::size_t>(x + y * 31)] = 3;
    const auto t = PathTest::makeTerrain(31, 32, data);
    LogCapture log;
    // Zone (3, 3) ends at column 29 and row 29, as 31 / 3 and 32 / 3 are both 10. The walkable
    // cells beside it must not be used to fill the gap.
    EXPECT_EQ(t->GetRandomWalkablePositionInZone(3, 3), FixVector3());
    EXPECT_EQ(log.count(LogLevel::Error, "zone (3, 3)"), 1);
}

TEST(Terrain, RandomQueriesWithNothingToFindReturnZeroAndLogInsteadOfLooping)
{
    struct Case {
        const char* name;
        int width;
        int height;
        std::uint8_t fill;
        bool zone;
        const char* says;
    };
    // Two ways to find nothing: cells exist but none is walkable, or a side of 2 cells gives 2 / 3
    // = 0 per zone and the zone is empty. Plain redrawing would never end in the first, so the
    // query has to notice it.
    const Case cases[] = {
        {"grid without a walkable cell", 8, 8, 2, false, "none of its cells is walkable"},
        {"zone without a walkable cell", 9, 9, 0, true, "none of its cells is walkable"},
        {"grid too narrow for zones", 2, 9, 3, true, "it holds no cell"},
        {"grid too low for zones", 9, 2, 3, true, "it holds no cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = PathTest::makeTerrain(
            c.width, c.height, std::vector<std::uint8_t>(static_cast<std::size_t>(c.width * c.height), c.fill));
        LogCapture log;
        const FixVector3 p = c.zone ? t->GetRandomWalkablePositionInZone(2, 2) : t->GetRandomWalkablePosition();
        EXPECT_EQ(p, FixVector3());
        EXPECT_EQ(log.count(LogLevel::Error, c.says), 1);
        EXPECT_EQ(log.count(LogLevel::Error, "TestMap"), 1);
    }
    // One walkable cell among many is still found.
    std::vector<std::uint8_t> data(40 * 40, 0);
    // Index 40 * 17 + 23 is cell (23, 17), one in 1600. A query that gave up after a few misses
    // would wrongly return zero here.
    data[40 * 17 + 23] = 1;
    const auto t = PathTest::makeTerrain(40, 40, data);
    LockStep::SRandom::seed(5);
    EXPECT_EQ(t->GetRandomWalkablePosition(), t->NodeFormXY(23, 17)->worldPosition);
}

// Gives each test its own empty folder and removes it afterwards.
class TerrainSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() /
            ("terrain_save_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an aborted run may still be there.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Binary mode returns the bytes unaltered; a file that cannot be opened yields an empty
    // vector, which then fails the comparison.
    static std::vector<std::uint8_t> read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_dir;
};

TEST_F(TerrainSave, WritesZeroOneOrThreePerCellReplacingTheOldFile)
{
    auto t = PathTest::makeTerrain(3, 2, {0, 1, 2, 3, 255, 7});
    t->dataFolder = m_dir.string();
    {
        // Longer than the six bytes to be saved, so overwriting in place without truncating would
        // leave a tail behind.
        std::ofstream old(m_dir / "level1.bytes", std::ios::binary);
        old << "an older and longer grid file";
    }
    t->setNodeWalkable(*t->NodeFormXY(0, 0), true); // walkable and now buildable
    EXPECT_TRUE(t->NodeFormXY(0, 0)->buildable);
    t->setNodeWalkable(*t->NodeFormXY(1, 0), false);
    LogCapture log;
    EXPECT_TRUE(t->save());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // Cell 0 was opened and cell 1 blocked by the edits above. Byte 2 was never walkable and is
    // saved as 0, while 255 and 7 are reduced to 3.
    EXPECT_EQ(read(m_dir / "level1.bytes"), (std::vector<std::uint8_t>{3, 0, 0, 3, 3, 3}));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "level1.bytes.tmp"));
    // What was saved builds the same grid again.
    const auto again = PathTest::makeTerrain(3, 2, read(m_dir / "level1.bytes"));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(again->grid[i].walkable, t->grid[i].walkable) << i;
        // An unwalkable cell is stored as 0 whatever its buildable flag says, so only the
        // combination of both flags survives the round trip.
        EXPECT_EQ(again->grid[i].buildable, t->grid[i].walkable && t->grid[i].buildable) << i;
    }
}

TEST_F(TerrainSave, AFailedWriteIsAnErrorLineAndLeavesNoFileBehind)
{
    auto t = PathTest::makeTerrain(2, 2, {3, 3, 3, 0});
    t->dataFolder = (m_dir / "missing" / "folder").string();
    LogCapture log;
    EXPECT_FALSE(t->save());
    EXPECT_EQ(log.count(LogLevel::Error, "level1.bytes"), 1);
    EXPECT_TRUE(t->NodeFormXY(0, 0)->walkable) << "the grid is unchanged";
    // The target is a folder: the rename fails, the temporary file goes.
    std::filesystem::create_directories(m_dir / "level1.bytes" / "x");
    // Forgets the line of the first failure, so that the count below belongs to the second alone.
    log.clear();
    EXPECT_FALSE(Terrain::Createfile(m_dir.string(), "level1.bytes", {1, 2}));
    EXPECT_EQ(log.count(LogLevel::Error, "level1.bytes"), 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "level1.bytes.tmp"));
}

// ---- Building by scanning -----------------------------------------------------

std::unique_ptr<Terrain> scanTerrain(const Engine::RayCaster* rays, int width, int height)
{
    auto t = std::make_unique<Terrain>();
    t->mapName = "ScanMap";
    t->nodeRadius = 0.5f;
    t->gridWorldSize = {static_cast<float>(width), static_cast<float>(height)};
    t->rayCaster = rays;
    return t;
}

TEST(TerrainScan, ProbesCentreThenFourCornersDownwardOnLayers9And10AllAtOnce)
{
    Engine::FakeRayCaster rays;
    // Every ray reports flat ground at the same distance, so no cell is refused early and all five
    // rays per cell are cast.
    rays.SetResponder([](const Engine::FakeRayCaster::Cast&) {
        Engine::RaycastHit hit;
        hit.distance = 9.0f;
        hit.layer = 9;
        hit.normal = {0, 1, 0};
        return std::optional<Engine::RaycastHit>(hit);
    });
    const auto owned = scanTerrain(&rays, 2, 1);
    Terrain& t = *owned;
    ASSERT_TRUE(t.Init());
    bool called = false;
    t.StartBuild([&](float) { called = true; });
    EXPECT_FALSE(t.StepCreateGrid()) << "done in the first resumption";
    EXPECT_FALSE(called) << "no progress while scanning";
    // Two cells with five rays each.
    ASSERT_EQ(rays.Casts().size(), 10u);
    // Cell (0, 0) has its centre at (-0.5, 0, 0).
    const Engine::Vector3 expected[5] = {
        {-0.5f, 10, 0}, {0, 10, 0.5f}, {-1, 10, 0.5f}, {-1, 10, -0.5f}, {0, 10, -0.5f}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& cast = rays.Casts()[static_cast<std::size_t>(i)];
        EXPECT_EQ(cast.origin, expected[i]);
        EXPECT_EQ(cast.direction, Engine::kDown);
        // From height 10, a ray of length 20 reaches down to -10.
        EXPECT_EQ(cast.maxDistance, 20.0f);
        // 1536 is (1 << 9) + (1 << 10), that is 512 + 1024.
        EXPECT_EQ(cast.layerMask, 1536u);
    }
    EXPECT_EQ(rays.Casts()[5].origin, (Engine::Vector3{0.5f, 10, 0}));
    EXPECT_TRUE(t.IsGridBuilt());
    EXPECT_TRUE(t.NodeFormXY(0, 0)->walkable);
    EXPECT_TRUE(t.NodeFormXY(0, 0)->buildable);
}

// Walks through the decisions for a single cell: the centre hit, then its slope, then each
// corner's height against the centre's. The first failure ends the probing, which the number of
// casts makes visible.
TEST(TerrainScan, SlopeHeightStepsAndMissesDecideEachCell)
{
    struct Case {
        const char* name;
        // centre hit: none when layer < 0
        int layer;
        float distance;
        Engine::Vector3 normal;
        float cornerDistance; // every corner; < 0: corners hit nothing
        bool walkable;
        int penalty;
        std::size_t casts;
    };
    // Slope depends on the normal's direction, not its length: (1, 0.9) has an upward share of
    // about 0.67 and is refused, (0.5, 3) about 0.99 and passes. A ground height is 10 minus the
    // distance, so corners at 8.25 against 8.0 step by 0.25. On layer 10 the centre counts as 0
    // whatever its distance: corners at 10.0 match it, corners at 9.5 stand 0.5 above it. Only a
    // missing centre hit leaves the penalty at 0 on an unwalkable cell.
    const Case cases[] = {
        {"nothing below", -1, 0, {0, 1, 0}, 9.0f, false, 0, 1},
        {"flat ground", 9, 8.0f, {0, 1, 0}, 8.0f, true, 0, 5},
        {"steep ground", 9, 8.0f, {1, 0.9f, 0}, 8.0f, false, 10, 1},
        {"gentle slope, long normal", 9, 8.0f, {0.5f, 3.0f, 0}, 8.0f, true, 0, 5},
        {"degenerate normal", 9, 8.0f, {0, 0.000001f, 0}, 8.0f, false, 10, 1},
        {"corner step within 0.2", 9, 8.0f, {0, 1, 0}, 8.19f, true, 0, 5},
        {"corner step over 0.2", 9, 8.0f, {0, 1, 0}, 8.25f, false, 10, 2},
        {"corners over nothing", 9, 8.0f, {0, 1, 0}, -1, true, 0, 5},
        {"other layer counts as height 0", 10, 3.0f, {0, 1, 0}, 10.0f, true, 0, 5},
        {"other layer against raised corners", 10, 3.0f, {0, 1, 0}, 9.5f, false, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::FakeRayCaster rays;
        rays.SetResponder([&](const Engine::FakeRayCaster::Cast& cast) -> std::optional<Engine::RaycastHit> {
            // The only cell is centred on the origin and its corners lie at 0.5 to each side, so x
            // = z = 0 identifies the centre ray.
            const bool centre = cast.origin.x == 0.0f && cast.origin.z == 0.0f;
            Engine::RaycastHit hit;
            if (centre) {
                if (c.layer < 0)
                    return std::nullopt;
                hit.layer = c.layer;
                hit.distance = c.distance;
                hit.normal = c.normal;
                return hit;
            }
            if (c.cornerDistance < 0)
                return std::nullopt;
            hit.layer = 9;
            hit.distance = c.cornerDistance;
            hit.normal = {0, 1, 0};
            return hit;
        });
        const auto owned = scanTerrain(&rays, 1, 1);
        Terrain& t = *owned;
        ASSERT_TRUE(t.Init());
        t.StartBuild(nullptr);
        (void)t.StepCreateGrid();
        const Node* n = t.NodeFormXY(0, 0);
        EXPECT_EQ(n->walkable, c.walkable);
        EXPECT_EQ(n->movementPenalty, c.penalty);
        // Scanning leaves buildable set even on cells it finds unwalkable, unlike building from
        // data bytes.
        EXPECT_TRUE(n->buildable);
        EXPECT_EQ(rays.Casts().size(), c.casts);
    }
}

TEST(TerrainScan, ScansTheCollidersOfTheScene)
{
    // Ground on layer 9 at height 0 under the whole grid, a box 1 high on
    // layer 9 around the origin, and a tall box on layer 12 (not probed) over
    // cell (0, 0).
    Engine::CollisionWorld world;
    Engine::HeightField ground;
    ground.originX = -3;
    ground.originZ = -2;
    ground.spacing = 1;
    // 7 x 5 height samples at spacing 1 span exactly the 6 x 4 units of the grid.
    ground.countX = 7;
    ground.countZ = 5;
    ground.heights.assign(35, 0.0f);
    world.AddHeightField(ground, 9);
    world.AddBox({-0.5f + 0.01f, 0, -0.5f + 0.01f}, {0.5f - 0.01f, 1, 0.5f - 0.01f}, 9);
    world.AddBox({-3, 0, -2}, {-2, 5, -1}, 12);
    const auto owned = scanTerrain(&world, 6, 4);
    Terrain& t = *owned;
    ASSERT_TRUE(t.Init());
    t.StartBuild(nullptr);
    (void)t.StepCreateGrid();
    // The box covers -0.49..0.49 around the origin: no centre ray meets it,
    // but one corner ray of each of the four cells around the origin does.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // The four cells that share the corner at the origin. Their ray there meets the box
            // top at height 1, a step far above 0.2. Cell (0, 0) stays walkable because the layer
            // mask leaves out the tall box over it.
            const bool nearBox = (x == 2 || x == 3) && (y == 1 || y == 2);
            EXPECT_EQ(t.NodeFormXY(x, y)->walkable, !nearBox);
            EXPECT_EQ(t.NodeFormXY(x, y)->movementPenalty, nearBox ? 10 : 0);
        }
    }
}

TEST(TerrainScan, WithoutCollidersEveryCellIsUnwalkableAndSaysSo)
{
    LogCapture log;
    const auto owned = scanTerrain(nullptr, 3, 3);
    Terrain& t = *owned;
    ASSERT_TRUE(t.Init());
    t.StartBuild(nullptr);
    (void)t.StepCreateGrid();
    ASSERT_EQ(t.grid.size(), 9u);
    for (const Node& n : t.grid)
        EXPECT_FALSE(n.walkable);
    // One line for the whole build, not one for each of the nine cells.
    EXPECT_EQ(log.count(LogLevel::Error, "ScanMap"), 1);
}

} // namespace
