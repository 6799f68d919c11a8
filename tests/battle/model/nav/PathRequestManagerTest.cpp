/*
 * Tests the static facade through which battle code asks for paths, cell lookups and walks. Its
 * static calls go to the one registered PathRequestManager, which passes them to its Pathfinding
 * and so to the Terrain. While the facade, the search or the cells are absent, the same calls give
 * fixed defaults, which expectNoGridDefaults checks in each of those states. A path asked for with
 * a callback is held until the next Update, so the tests count deliveries frame by frame. They
 * also check that destroying the facade unregisters it and drops what it still had queued.
 */
#include "PathfindingTestGrid.h"

#include "battle/detail/LogOnce.h"
#include "battle/model/nav/PathRequestManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using HotFix_Common::Pathfinding;
using HotFix_Common::PathRequest;
using HotFix_Common::PathRequestManager;
using HotFix_Common::PathResult;
using HotFix_Common::Terrain;
using LockStep::Fix64;
using LockStep::FixVector3;

// Takes raw fixed-point values, where 4096 is one unit; half a unit, the length of one walking
// step, is 2048.
FixVector3 rawVec(std::int64_t x, std::int64_t y, std::int64_t z)
{
    return FixVector3(Fix64::FromRaw(x), Fix64::FromRaw(y), Fix64::FromRaw(z));
}

// A facade on a built grid, as the battle scene sets it up.
struct Battle {
    explicit Battle(const std::vector<std::string>& rows) : terrain(PathTest::makeTerrain(rows))
    {
        facade = std::make_unique<PathRequestManager>();
        facade->SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    }
    FixVector3 at(int x, int y) const { return terrain->NodeFormXY(x, y)->worldPosition; }

    // Declared before the facade so that it is destroyed after it: the facade's search refers to
    // this grid.
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<PathRequestManager> facade;
};

// Must be called while there is no grid with cells. The text names the state under test in failure
// messages.
void expectNoGridDefaults(const char* when)
{
    SCOPED_TRACE(when);
    const FixVector3 p = rawVec(5000, 300, -7000);
    EXPECT_TRUE(PathRequestManager::CheckWalkable(p));
    EXPECT_EQ(PathRequestManager::GetNodeRadius(), Fix64());
    EXPECT_EQ(PathRequestManager::NodeFormXY(0, 0), nullptr);
    EXPECT_EQ(PathRequestManager::NodeFromWorldPoint(p), nullptr);
    // Both walks hand back their start, so a unit on a map without a grid stays where it is.
    EXPECT_EQ(PathRequestManager::GetNewPosition(p, rawVec(4096, 0, 0), Fix64(3)), p);
    EXPECT_EQ(PathRequestManager::GetNewPosition2(p, rawVec(4096, 0, 0), Fix64(3)), p);
    EXPECT_EQ(PathRequestManager::GetRandomPosition(), FixVector3());
    EXPECT_EQ(PathRequestManager::GetRandomWalkablePositionInZone(2, 2), FixVector3());
    PathRequestManager::SetWalkable(p, 1, 1, false); // nothing happens

    bool called = false;
    PathRequest request{p, rawVec(0, 0, 0), [&](const std::vector<FixVector3>&, bool, Fix64) { called = true; }};
    PathRequestManager::RequestPath(request);
    // As the first ask of a battle: the line is written once a battle.
    HotFix_Common::detail::LogOnce::EndBattle();
    // Capturing starts after the RequestPath above, so the count covers just the two synchronous
    // requests. They fail alike but write one error line between them.
    LogCapture log;
    const PathResult sync = PathRequestManager::RequestPathSync(request);
    EXPECT_FALSE(sync.success);
    EXPECT_TRUE(sync.path.empty());
    EXPECT_FALSE(PathRequestManager::RequestPathSync(request).success);
    EXPECT_EQ(log.count(LogLevel::Error, "PathRequestManager"), 1);
    // The first state tested has no facade, so Instance can be null here.
    if (PathRequestManager* facade = PathRequestManager::Instance())
        facade->Update();
    EXPECT_FALSE(called) << "no search ran, nothing is delivered";
}

TEST(PathRequestManager, AnswersItsDefaultsWhileThereIsNoGrid)
{
    // A facade left registered by an earlier test would answer in place of the defaults, so the
    // test stops here if there is one.
    ASSERT_EQ(PathRequestManager::Instance(), nullptr);
    expectNoGridDefaults("no facade");
    {
        PathRequestManager facade;
        EXPECT_EQ(PathRequestManager::Instance(), &facade);
        expectNoGridDefaults("a facade without a search");
        // Declared after the facade and so destroyed before it. The search that refers to it is
        // therefore dropped with SetPathfinding(nullptr) before the scope ends.
        Terrain unbuilt;
        facade.SetPathfinding(std::make_unique<Pathfinding>(unbuilt));
        expectNoGridDefaults("a facade whose grid has no cells");
        facade.SetPathfinding(nullptr);
    }
    EXPECT_EQ(PathRequestManager::Instance(), nullptr);
}

TEST(PathRequestManager, ForwardsToTheGridOnceItExists)
{
    Battle b({"S..#", "....", "...G"});
    EXPECT_FALSE(PathRequestManager::CheckWalkable(b.at(3, 0)));
    EXPECT_TRUE(PathRequestManager::CheckWalkable(b.at(0, 0)));
    EXPECT_EQ(PathRequestManager::GetNodeRadius(), Fix64::FromRaw(2048));
    EXPECT_EQ(PathRequestManager::NodeFormXY(2, 1), b.terrain->NodeFormXY(2, 1));
    EXPECT_EQ(PathRequestManager::NodeFromWorldPoint(b.at(1, 2)), b.terrain->NodeFormXY(1, 2));
    // The rows are four cells wide, so x runs from 0 to 3 and 4 is the first column outside.
    EXPECT_EQ(PathRequestManager::NodeFormXY(4, 0), nullptr);
    PathRequestManager::SetWalkable(b.at(1, 1), 0, 0, false);
    EXPECT_FALSE(b.terrain->NodeFormXY(1, 1)->walkable);

    const PathRequest request{b.at(0, 0), b.at(3, 2), nullptr};
    const PathResult viaFacade = PathRequestManager::RequestPathSync(request);
    // Runs on the grid the facade has just searched, with cell (1, 1) now blocked for both. Equal
    // paths also need the first search to leave nothing behind that changes the second.
    Pathfinding direct(*b.terrain);
    EXPECT_TRUE(viaFacade.success);
    EXPECT_EQ(viaFacade.path, direct.FindPath(request).path);
}

TEST(PathRequestManager, AllWalkableGroundMovesTheFullDistanceAlongXAndZ)
{
    Battle b({"......", "......", "......", "......"});
    // The grid spans -3 to 3 in x and -2 to 2 in z. The walk goes from x -2, z -1 to raw -2052 and
    // 4094, so it stays inside, and y keeps its 4096 although the direction has a y part.
    const FixVector3 start = rawVec(-2 * 4096, 4096, -4096);
    const FixVector3 direction = rawVec(2457, 999, 3276); // (0.6, y, 0.8)
    // 5 steps of 0.5: each adds 0.6 x 0.5 (raw 1228) and 0.8 x 0.5 (raw 1638).
    EXPECT_EQ(PathRequestManager::GetNewPosition(start, direction, Fix64::FromRaw(5 * 2048)),
              rawVec(-2 * 4096 + 5 * 1228, 4096, -4096 + 5 * 1638));
}

TEST(PathRequestManager, QueuedResultsArriveOnTheNextFrameInRequestOrder)
{
    Battle b({"S....", ".....", "....G"});
    std::vector<std::string> delivered;
    // Builds a callback that notes its name, the outcome and the number of waypoints, such as
    // "first:found:4". The name is captured by value because the parameter is gone once record
    // returns.
    const auto record = [&](std::string name) {
        return [&delivered, name](const std::vector<FixVector3>& waypoints, bool success, Fix64 zero) {
            EXPECT_EQ(zero, Fix64());
            delivered.push_back(name + (success ? ":found:" : ":failed:") + std::to_string(waypoints.size()));
        };
    };
    PathRequestManager::RequestPath({b.at(0, 0), b.at(4, 2), record("first")});
    // Start and goal share a cell here, which still gives three waypoints: that cell as the first
    // and as the last of the route, then the end position.
    PathRequestManager::RequestPath({b.at(0, 0), b.at(0, 0), record("second")});
    EXPECT_TRUE(delivered.empty()) << "nothing during the request";
    b.facade->Update();
    EXPECT_EQ(delivered, (std::vector<std::string>{"first:found:4", "second:found:3"}));
    b.facade->Update();
    EXPECT_EQ(delivered.size(), 2u) << "each result is delivered once";
}

TEST(PathRequestManager, AResultQueuedWhileDeliveringWaitsForTheNextFrame)
{
    Battle b({"S...", "...G"});
    int calls = 0;
    // The callback is assigned afterwards because it refers to the request itself in order to ask
    // again.
    PathRequest again{b.at(0, 0), b.at(3, 1), nullptr};
    again.callback = [&](const std::vector<FixVector3>&, bool, Fix64) {
        ++calls;
        if (calls == 1)
            PathRequestManager::RequestPath(again); // asks again from inside its delivery
    };
    PathRequestManager::RequestPath(again);
    b.facade->Update();
    EXPECT_EQ(calls, 1);
    // The request made inside the first delivery arrives here. Had Update also delivered results
    // added while it ran, calls would have been 2 a frame earlier.
    b.facade->Update();
    EXPECT_EQ(calls, 2);
    b.facade->Update();
    EXPECT_EQ(calls, 2);
}

TEST(PathRequestManager, TheFacadeOfAFinishedBattleNeverDangles)
{
    // Held by pointer so that the test can end the battle at a chosen moment, with a request still
    // waiting.
    auto first = std::make_unique<Battle>(std::vector<std::string>{"S.#", "..."});
    {
        // A second facade while the first lives does not take its place.
        PathRequestManager other;
        EXPECT_EQ(PathRequestManager::Instance(), first->facade.get());
    }
    EXPECT_EQ(PathRequestManager::Instance(), first->facade.get());
    bool late = false;
    PathRequestManager::RequestPath({first->at(0, 0), first->at(1, 1), [&](auto&&...) { late = true; }});
    first.reset(); // the battle ends with a result still queued
    EXPECT_EQ(PathRequestManager::Instance(), nullptr);
    EXPECT_FALSE(late);
    expectNoGridDefaults("after the battle");

    Battle next({"S..", "..#"});
    EXPECT_EQ(PathRequestManager::Instance(), next.facade.get());
    EXPECT_FALSE(PathRequestManager::CheckWalkable(next.at(2, 1)));
    next.facade->Update();
    EXPECT_FALSE(late) << "the old battle's results went with it";
}

TEST(PathRequestManager, AsAComponentDeliversOnTheNextFrameAndLeavesWithItsObject)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* astar = engine.runtime.createObject("AStar");
    Terrain* terrain = astar->addComponent<Terrain>();
    terrain->nodeRadius = 0.5f;
    // With a cell one unit wide this makes 4 by 2 cells, which must match the two rows of four
    // given as data.
    terrain->gridWorldSize = {4, 2};
    terrain->data = PathTest::bytesOf({"S..#", "...G"});
    ASSERT_TRUE(terrain->Init());
    const Engine::RoutineHandle build = terrain->startRoutine(terrain->CreateGrid(nullptr));
    // The grid is built over several frames as a routine, so frames are stepped until it ends. The
    // search is attached only after that.
    while (!build.done())
        engine.step();
    auto* facade = astar->addComponent<PathRequestManager>();
    facade->SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    ASSERT_EQ(PathRequestManager::Instance(), facade);

    std::vector<bool> delivered;
    PathRequestManager::RequestPath({terrain->NodeFormXY(0, 0)->worldPosition, terrain->NodeFormXY(3, 1)->worldPosition,
                                     [&](const std::vector<FixVector3>&, bool ok, Fix64) { delivered.push_back(ok); }});
    EXPECT_TRUE(delivered.empty());
    // No call to Update here: as a component the facade is updated by the engine's own frame.
    engine.step();
    EXPECT_EQ(delivered, std::vector<bool>{true});
    EXPECT_FALSE(PathRequestManager::CheckWalkable(terrain->NodeFormXY(3, 0)->worldPosition));

    astar->destroy();
    engine.step();
    EXPECT_EQ(PathRequestManager::Instance(), nullptr);
    expectNoGridDefaults("after the grid object is gone");
}

} // namespace
