/*
 * Checks the grid search, the walks along a direction and the path types built on them. Small
 * drawn grids state their waypoints by hand, while larger seeded ones are compared with
 * LiteralSearch, a slow and plain version of the same search kept in this file. A seeded run is
 * also folded into one pinned hash, so a change in any hashed result shows up. Searches keep their
 * costs, parents and heap slots in the grid's own nodes, which is why compared searches get a grid
 * each and why some tests search one grid repeatedly. Coordinates are raw fixed-point values, 4096
 * to the unit.
 */
#include "PathfindingTestGrid.h"
#include "StateHasher.h"

#include "battle/model/nav/AStarPath.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using HotFix_Common::AStarPath;
using HotFix_Common::Node;
using HotFix_Common::Pathfinding;
using HotFix_Common::PathRequest;
using HotFix_Common::PathResult;
using HotFix_Common::Terrain;
using LockStep::Fix64;
using LockStep::FixVector3;

Fix64 raw(std::int64_t r) { return Fix64::FromRaw(r); }
FixVector3 rawVec(std::int64_t x, std::int64_t y, std::int64_t z) { return FixVector3(raw(x), raw(y), raw(z)); }

// A point inside the cell but off its centre, to tell pathEnd from the centre.
FixVector3 offCentre(const Node& n) { return n.worldPosition + rawVec(300, 0, -200); }

// Turns waypoints back into cell coordinates. The grid must be built, since the node found for a
// point is used without a null check.
std::vector<std::pair<int, int>> cellsOf(Terrain& t, const std::vector<FixVector3>& points)
{
    std::vector<std::pair<int, int>> cells;
    for (const FixVector3& p : points) {
        const Node* n = t.NodeFromWorldPoint(p);
        cells.emplace_back(n->gridX, n->gridY);
    }
    return cells;
}

// The expected cells begin with the first cell entered after the start, not with the start itself,
// and end with the goal's cell.
struct GridCase {
    const char* name;
    std::vector<std::string> rows; // rows[0] is y = 0; see PathfindingTestGrid.h
    bool success;
    std::vector<std::pair<int, int>> cells; // waypoint cells, before pathEnd
};

// Finds start and goal by their letters: capitals stand on walkable cells, small letters on cells
// that are not. A drawing without a goal letter uses the start as its goal.
void runCase(const GridCase& c)
{
    SCOPED_TRACE(c.name);
    auto t = PathTest::makeTerrain(c.rows);
    ASSERT_TRUE(t->IsGridBuilt());
    Pathfinding search(*t);
    auto s = PathTest::find(c.rows, 'S');
    if (s.first < 0)
        s = PathTest::find(c.rows, 's');
    auto g = PathTest::find(c.rows, 'G');
    if (g.first < 0)
        g = PathTest::find(c.rows, 'g');
    if (g.first < 0)
        g = s;
    PathRequest request;
    // Both ends lie off their cell centres, so a path that ended at the goal's centre instead of
    // the requested point would fail.
    request.pathStart = offCentre(*t->NodeFormXY(s.first, s.second));
    request.pathEnd = offCentre(*t->NodeFormXY(g.first, g.second));
    const PathResult result = search.FindPath(request);
    EXPECT_EQ(result.success, c.success);
    if (!c.success) {
        EXPECT_TRUE(result.path.empty());
        return;
    }
    // One more than the listed cells, because the exact end position follows the goal's cell.
    ASSERT_EQ(result.path.size(), c.cells.size() + 1);
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        EXPECT_EQ(result.path[i], t->NodeFormXY(c.cells[i].first, c.cells[i].second)->worldPosition)
            << "cell " << c.cells[i].first << "," << c.cells[i].second;
    }
    EXPECT_EQ(result.path.back(), request.pathEnd);
}

TEST(Pathfinding, SmallGridsGiveTheirWaypoints)
{
    // A waypoint is kept where the direction changes. In "corner cells are waypoints" the route
    // enters (1,0), (2,0), (3,1), (3,2), (3,3). The steps turn at (2,0) and (3,1) but run straight
    // through (3,2), so that cell is dropped. A route of one cell lists it twice, as first and as
    // last.
    const GridCase cases[] = {
        {"straight along one row", {".....", "S...G", "....."}, true, {{1, 1}, {4, 1}}},
        {"corner cells are waypoints", {"S...", "###.", "###.", "###G"}, true, {{1, 0}, {2, 0}, {3, 1}, {3, 3}}},
        {"start and goal in one cell", {"...", ".S.", "..."}, true, {{1, 1}, {1, 1}}},
        {"goal next to the start", {"SG.", "..."}, true, {{1, 0}, {1, 0}}},
        {"diagonal between two wall corners", {"S#", "#G"}, true, {{1, 1}, {1, 1}}},
        {"goal enclosed by walls", {"S....", "..###", "..#G#", "..###"}, false, {}},
        {"start not walkable", {"s...G"}, false, {}},
        {"goal not walkable", {"S...g"}, false, {}},
        {"no way through", {"S.#..", "..#..", "..#.G"}, false, {}},
        {"detour round a wall",
         {"......", ".####.", "S#..#G", ".#..#.", "..#..."},
         true,
         {{0, 1}, {1, 0}, {4, 0}, {5, 1}, {5, 2}}},
    };
    for (const GridCase& c : cases)
        runCase(c);
}

// Routes of equal cost: which one is walked follows from the neighbour order
// and the heap's sift rules (an equal item never displaces another), not from
// any queue that merely orders by cost.
TEST(Pathfinding, EqualRoutesAreDecidedByTheHeapMechanics)
{
    const GridCase cases[] = {
        // Round the wall by (0, 1) or by (1, 0), both 34: (0, 1) is met first and
        // stays on top of its equal.
        {"round a centre wall", {"S..", ".#.", "..G"}, true, {{0, 1}, {1, 2}, {2, 2}}},
        // Diagonal first or straight first, both 24: equal fCost, and the
        // diagonal's cell is nearer the goal.
        {"lower hCost first", {"S..", "..G", "..."}, true, {{1, 1}, {2, 1}}},
        // Backwards (1, 2) and (2, 1) tie; (1, 2) is met first (column offset
        // -1 comes first), so the route is not the mirror of the first.
        {"round a centre wall, backwards", {"G..", ".#.", "..S"}, true, {{1, 2}, {0, 1}, {0, 0}}},
    };
    for (const GridCase& c : cases)
        runCase(c);
}

// The shorter of the two offsets is covered diagonally and the rest straight. From (0,0) to (3,1)
// that is one diagonal and two straight steps, 14 + 20 = 34; from (4,1) to (0,0) it is 14 + 30 =
// 44.
TEST(Pathfinding, GetDistanceIsTenStraightAndFourteenDiagonal)
{
    const auto t = PathTest::makeTerrain(5, 5, std::vector<std::uint8_t>(25, 3));
    EXPECT_EQ(Pathfinding::GetDistance(*t->NodeFormXY(0, 0), *t->NodeFormXY(3, 1)), 34);
    EXPECT_EQ(Pathfinding::GetDistance(*t->NodeFormXY(0, 0), *t->NodeFormXY(2, 2)), 28);
    EXPECT_EQ(Pathfinding::GetDistance(*t->NodeFormXY(4, 1), *t->NodeFormXY(0, 0)), 44);
    EXPECT_EQ(Pathfinding::GetDistance(*t->NodeFormXY(2, 2), *t->NodeFormXY(2, 2)), 0);
}

TEST(Pathfinding, PenaltiesOfEnteredCellsCount)
{
    // A cell of the file that was not walkable keeps penalty 10 once a tower
    // frees it: 10 + 10 + 10 through it loses to 14 + 14 round it, while a
    // cell that was always walkable is crossed straight (20).
    auto open = PathTest::makeTerrain({"S.G", "..."});
    auto freed = PathTest::makeTerrain({"S#G", "..."});
    freed->SetWalkable(freed->NodeFormXY(1, 0)->worldPosition, 0, 0, true);
    ASSERT_TRUE(freed->NodeFormXY(1, 0)->walkable);
    ASSERT_EQ(freed->NodeFormXY(1, 0)->movementPenalty, 10);
    using Cells = std::vector<std::pair<int, int>>;
    for (auto* t : {open.get(), freed.get()}) {
        Pathfinding search(*t);
        const PathResult r =
            search.FindPath({t->NodeFormXY(0, 0)->worldPosition, t->NodeFormXY(2, 0)->worldPosition, nullptr});
        ASSERT_TRUE(r.success);
        // (2, 0) comes twice because the requested end is the centre of the goal's cell, so the
        // last cell and the end position fall together.
        EXPECT_EQ(cellsOf(*t, r.path),
                  t == open.get() ? (Cells{{1, 0}, {2, 0}, {2, 0}}) : (Cells{{1, 1}, {2, 0}, {2, 0}}));
    }
}

TEST(Pathfinding, TheLastRouteIsKeptOnTheGridGoalFirst)
{
    auto t = PathTest::makeTerrain({"S...", "###.", "###G"});
    Pathfinding search(*t);
    ASSERT_TRUE(
        search.FindPath({t->NodeFormXY(0, 0)->worldPosition, t->NodeFormXY(3, 2)->worldPosition, nullptr}).success);
    std::vector<std::pair<int, int>> route;
    // The kept route has every cell entered, including those without a turn, and leaves out the
    // start cell (0, 0).
    for (const Node* n : t->m_path)
        route.emplace_back(n->gridX, n->gridY);
    EXPECT_EQ(route, (std::vector<std::pair<int, int>>{{3, 2}, {3, 1}, {2, 0}, {1, 0}}));
}

// ---- The rules as written, for comparison -----------------------------------
// A plain rendering of the search: the open set emptied by removing its items
// one by one, membership by slot alone, a closed set made per search, the
// grid's neighbour list. The fast search must find exactly its routes.

class LiteralSearch {
public:
    // One slot per cell is enough, since a cell is in the open set at most once. The slots begin
    // as null, so a cell that was never added, with index 0, does not count as contained.
    explicit LiteralSearch(Terrain& grid) : m_grid(grid), m_items(static_cast<std::size_t>(grid.MaxSize()), nullptr) {}

    PathResult FindPath(const PathRequest& request)
    {
        // A search that found its goal leaves cells in the open set. Taking them out one by one
        // puts their heap index back to 0, which Contains relies on in the next search.
        while (m_count > 0)
            (void)RemoveFirst();
        PathResult result;
        Node* start = m_grid.NodeFromWorldPoint(request.pathStart);
        Node* target = m_grid.NodeFromWorldPoint(request.pathEnd);
        start->parent = start;
        // The start's hCost may be left from an earlier search. That has no effect, as the start
        // is alone in the open set when it is added and is taken out at once.
        start->gCost = 0;
        if (!start->walkable || !target->walkable)
            return result;
        std::vector<bool> closed(m_grid.grid.size(), false);
        std::vector<Node*> neighbours;
        Add(start);
        while (m_count > 0) {
            Node* current = RemoveFirst();
            closed[index(current)] = true;
            if (current == target) {
                result.path = Retrace(start, target, request.pathEnd);
                result.success = !result.path.empty();
                return result;
            }
            m_grid.GetNeighbours(*current, neighbours);
            for (Node* n : neighbours) {
                if (!n->walkable || closed[index(n)])
                    continue;
                // The penalty is that of the cell being entered, so the start's own penalty is
                // never paid.
                const int cost = current->gCost + Pathfinding::GetDistance(*current, *n) + n->movementPenalty;
                // Costs from earlier searches are not cleared. A cell outside the open set
                // therefore takes the new cost whatever its old gCost says, and the comparison
                // matters only for cells already waiting.
                if (cost < n->gCost || !Contains(n)) {
                    n->gCost = cost;
                    n->hCost = Pathfinding::GetDistance(*n, *target);
                    n->parent = current;
                    // A waiting cell can only have become cheaper here, its hCost being the same
                    // for the same target, so moving it up is enough.
                    if (!Contains(n))
                        Add(n);
                    else
                        SortUp(n);
                }
            }
        }
        return result;
    }

private:
    std::size_t index(const Node* n) const { return static_cast<std::size_t>(n - m_grid.grid.data()); }

    // Follows the parents from goal to start, turns the list round and keeps the first cell, each
    // turn and the last cell, then adds the requested end. The parents must lead back to start, or
    // the loop does not end.
    std::vector<FixVector3> Retrace(Node* start, Node* end, const FixVector3& pathEnd)
    {
        std::vector<Node*> path;
        // The loop below adds nothing when start and goal are one cell. Without this line the list
        // would be empty and cells.front() invalid.
        if (start == end)
            path.push_back(start);
        for (Node* c = end; c != start; c = c->parent)
            path.push_back(c);
        std::vector<Node*> cells(path.rbegin(), path.rend());
        std::vector<FixVector3> waypoints{cells.front()->worldPosition};
        // Compares the step into a cell with the step out of it, for cells strictly between the
        // first and the last. The start is not in the list, so a turn made right at the first cell
        // after it is not seen as one; that cell is a waypoint anyway.
        for (std::size_t k = 1; k + 1 < cells.size(); ++k) {
            const int inX = cells[k]->gridX - cells[k - 1]->gridX, inY = cells[k]->gridY - cells[k - 1]->gridY;
            const int outX = cells[k + 1]->gridX - cells[k]->gridX, outY = cells[k + 1]->gridY - cells[k]->gridY;
            if (inX != outX || inY != outY)
                waypoints.push_back(cells[k]->worldPosition);
        }
        waypoints.push_back(cells.back()->worldPosition);
        waypoints.push_back(pathEnd);
        return waypoints;
    }

    // The item must not be in the heap yet. SortUp may run before the count is raised because it
    // looks only at parents, which are below the new slot.
    void Add(Node* n)
    {
        n->heapIndex = m_count;
        m_items[static_cast<std::size_t>(m_count)] = n;
        SortUp(n);
        ++m_count;
    }
    // Needs at least one item. The count drops before SortDown, which uses it to bound the
    // children; otherwise the vacated last slot would still be read as a child. With a single item
    // the slot is copied onto itself.
    Node* RemoveFirst()
    {
        Node* first = m_items[0];
        --m_count;
        m_items[0] = m_items[static_cast<std::size_t>(m_count)];
        m_items[0]->heapIndex = 0;
        SortDown(m_items[0]);
        return first;
    }
    // Goes by the slot and not by the count. A removed item keeps index 0, where another item has
    // usually moved in, so it no longer matches. After the last item is taken out slot 0 still
    // names it, but FindPath has closed that cell and tests the closed set first.
    bool Contains(const Node* n) const { return m_items[static_cast<std::size_t>(n->heapIndex)] == n; }
    // A positive CompareTo means the item belongs above. An equal item stops below its parent. At
    // the root (0 - 1) / 2 truncates to 0, so the root is compared with itself, gives 0 and ends
    // the loop.
    void SortUp(Node* n)
    {
        for (;;) {
            Node* parent = m_items[static_cast<std::size_t>((n->heapIndex - 1) / 2)];
            if (n->CompareTo(*parent) <= 0)
                return;
            Swap(n, parent);
        }
    }
    // The right child is chosen only when it is strictly better, so the left one wins a tie, and
    // an item equal to its better child stays put. These tie rules decide between routes of equal
    // cost.
    void SortDown(Node* n)
    {
        for (;;) {
            const int l = n->heapIndex * 2 + 1, r = l + 1;
            if (l >= m_count)
                return;
            int swapIndex = l;
            if (r < m_count &&
                m_items[static_cast<std::size_t>(l)]->CompareTo(*m_items[static_cast<std::size_t>(r)]) < 0)
                swapIndex = r;
            if (n->CompareTo(*m_items[static_cast<std::size_t>(swapIndex)]) >= 0)
                return;
            Swap(n, m_items[static_cast<std::size_t>(swapIndex)]);
        }
    }
    // Both slots are written through the old indices before the indices are exchanged; the other
    // order would put each node back where it was.
    void Swap(Node* a, Node* b)
    {
        m_items[static_cast<std::size_t>(a->heapIndex)] = b;
        m_items[static_cast<std::size_t>(b->heapIndex)] = a;
        std::swap(a->heapIndex, b->heapIndex);
    }

    Terrain& m_grid;
    std::vector<Node*> m_items;
    int m_count = 0;
};

// Seeded walls and queries, shared by the comparison and the pinned hash.
struct Scenario {
    std::uint64_t state;
    // The multiplication wraps modulo 2^64, which is well defined for unsigned values. The shift
    // keeps the upper 31 bits, so the result fits without a sign bit.
    std::uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1, and n must be greater than zero. Each call uses up one draw, so adding or
    // moving a call changes everything drawn after it.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

    // Walls as straight runs, one run per `sparseness` cells, with a few gaps.
    std::vector<std::uint8_t> walls(int w, int h, int sparseness = 60)
    {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(w * h), 3);
        // Integer division: 48 x 40 cells at one run per 60 give 32 runs. With a sparseness of 1
        // << 30 it gives 0, which is how the open ground case gets no walls.
        const int runs = w * h / sparseness;
        for (int i = 0; i < runs; ++i) {
            int x = below(w), y = below(h);
            const bool alongX = below(2) == 0;
            // For a grid 48 wide this is 2 to 13 cells. A run that reaches the edge of the grid is
            // cut off there.
            const int length = 2 + below(std::max(3, w / 4));
            for (int k = 0; k < length && x < w && y < h; ++k) {
                data[static_cast<std::size_t>(x + y * w)] = below(9) == 0 ? 1 : 0;
                (alongX ? x : y) += 1;
            }
        }
        return data;
    }
    FixVector3 pointIn(const Terrain& t)
    {
        const std::int64_t wRaw = t.gridWidth.RawValue(), hRaw = t.gridHeight.RawValue();
        // Centres the draw on the origin, as the grid is. An extent of 48 cells, raw 196608, gives
        // -98304 to 98303, so the point lies within the grid.
        const auto draw = [&](std::int64_t extent) {
            return static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(extent)) - extent / 2;
        };
        const std::int64_t x = draw(wRaw); // drawn in this order on every compiler
        const std::int64_t z = draw(hRaw);
        return rawVec(x, 0, z);
    }
};

TEST(Pathfinding, FindsExactlyTheRoutesOfTheRulesAsWritten)
{
    struct Case {
        const char* name;
        std::uint64_t seed;
        int width;
        int height;
        int sparseness;
        int minFound;
        int maxFound;
    };
    // Open ground has the most routes of equal cost, so the most ties.
    const Case cases[] = {
        {"walls", 42, 48, 40, 60, 250, 399},
        {"scattered walls", 7, 40, 40, 400, 350, 400},
        {"open ground", 9, 30, 30, 1 << 30, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario{c.seed};
        const std::vector<std::uint8_t> data = scenario.walls(c.width, c.height, c.sparseness);
        // Two grids from the same bytes, because both searches write their costs and parents into
        // the nodes and would disturb each other on a shared one.
        auto fastGrid = PathTest::makeTerrain(c.width, c.height, data);
        auto literalGrid = PathTest::makeTerrain(c.width, c.height, data);
        Pathfinding fast(*fastGrid);
        LiteralSearch literal(*literalGrid);
        int found = 0;
        for (int q = 0; q < 400; ++q) {
            SCOPED_TRACE("query " + std::to_string(q));
            // True at queries 49, 99 and so on up to 399, eight times a case. Open ground is left
            // out so that all 400 of its searches must succeed.
            if (q % 50 == 49 && c.sparseness < (1 << 30)) {
                // A tower stands or falls between searches.
                const FixVector3 at = scenario.pointIn(*fastGrid);
                const bool walkable = scenario.below(2) == 0;
                // Both grids get the same change, or the two searches would no longer answer the
                // same question.
                fastGrid->SetWalkable(at, 1, 1, walkable);
                literalGrid->SetWalkable(at, 1, 1, walkable);
            }
            // Values in braces are evaluated from left to right, so the start is drawn before the
            // end.
            PathRequest request{scenario.pointIn(*fastGrid), scenario.pointIn(*fastGrid), nullptr};
            const PathResult a = fast.FindPath(request);
            const PathResult b = literal.FindPath(request);
            ASSERT_EQ(a.success, b.success);
            ASSERT_EQ(a.path, b.path);
            found += a.success ? 1 : 0;
        }
        // The bounds keep the comparison meaningful: the "walls" case needs at least 250 routes
        // found and at least one search that fails.
        EXPECT_GE(found, c.minFound);
        EXPECT_LE(found, c.maxFound);
    }
}

TEST(Pathfinding, ASearchLeavesNothingThatChangesTheNext)
{
    const std::vector<std::string> rows = {"S.....###", "..##..#E#", "..#G..###", "..###....", "........X"};
    const auto cell = [&](Terrain& t, char c) {
        const auto [x, y] = PathTest::find(rows, c);
        return t.NodeFormXY(x, y)->worldPosition;
    };
    auto fresh = PathTest::makeTerrain(rows);
    Pathfinding freshSearch(*fresh);
    // The route found on a grid nobody has searched before is the reference for the used grid
    // below.
    const PathResult expected = freshSearch.FindPath({cell(*fresh, 'X'), cell(*fresh, 'S'), nullptr});
    ASSERT_TRUE(expected.success);

    auto used = PathTest::makeTerrain(rows);
    Pathfinding search(*used);
    // A failed search that closes every reachable cell, a found one that
    // leaves cells open, one refused at once; then the route to compare.
    EXPECT_FALSE(search.FindPath({cell(*used, 'S'), cell(*used, 'E'), nullptr}).success);
    EXPECT_TRUE(search.FindPath({cell(*used, 'S'), cell(*used, 'G'), nullptr}).success);
    // Cell (2, 2) is a wall, so this search is refused before it opens any cell.
    EXPECT_FALSE(search.FindPath({cell(*used, 'S'), used->NodeFormXY(2, 2)->worldPosition, nullptr}).success);
    const PathResult again = search.FindPath({cell(*used, 'X'), cell(*used, 'S'), nullptr});
    EXPECT_TRUE(again.success);
    EXPECT_EQ(again.path, expected.path);
    // And the same search twice gives the same answer.
    EXPECT_EQ(search.FindPath({cell(*used, 'X'), cell(*used, 'S'), nullptr}).path, expected.path);
}

TEST(Pathfinding, ARebuiltGridIsSearchedAfresh)
{
    auto t = PathTest::makeTerrain({"S..", "...", "..G"});
    Pathfinding search(*t);
    ASSERT_TRUE(
        search.FindPath({t->NodeFormXY(0, 0)->worldPosition, t->NodeFormXY(2, 2)->worldPosition, nullptr}).success);
    // The same Pathfinding now meets 5 cells where it had 9, so nothing it sized or remembered for
    // the old grid may be carried over. The wall at x = 2 cuts off the goal, while (1, 0) can
    // still be reached.
    t->gridWorldSize = {5, 1};
    t->data = PathTest::bytesOf({"S.#.G"});
    ASSERT_TRUE(t->Init());
    t->StartBuild(nullptr);
    // Each step builds part of the grid and returns true while there is more to do.
    while (t->StepCreateGrid()) {
    }
    EXPECT_FALSE(
        search.FindPath({t->NodeFormXY(0, 0)->worldPosition, t->NodeFormXY(4, 0)->worldPosition, nullptr}).success);
    EXPECT_TRUE(
        search.FindPath({t->NodeFormXY(0, 0)->worldPosition, t->NodeFormXY(1, 0)->worldPosition, nullptr}).success);
}

TEST(Pathfinding, WithoutCellsEverySearchFails)
{
    Terrain t; // never initialised
    Pathfinding search(t);
    EXPECT_FALSE(search.FindPath({FixVector3(), FixVector3(), nullptr}).success);
    EXPECT_FALSE(search.CheckWalkable(FixVector3()));
    // Without cells a walk returns its start unchanged.
    EXPECT_EQ(search.GetNewPosition(rawVec(1, 2, 3), rawVec(4096, 0, 0), raw(4096)), rawVec(1, 2, 3));
    EXPECT_FALSE(search.HasCells());
}

// ---- Pinned outcome of a seeded table of searches ---------------------------

using TestCommon::StateHasher;

// The hash depends on the order of the scenario's draws as well as on the results, so a draw
// added, dropped or moved changes it even when the search is the same.
TEST(PathfindingDeterminism, SeededSearchesWalksAndDrawsGiveThePinnedHash)
{
    Scenario scenario{2024};
    auto t = PathTest::makeTerrain(64, 64, scenario.walls(64, 64, 50));
    Pathfinding search(*t);
    // The shared generator is seeded here so that the random positions below do not depend on
    // which tests ran before.
    LockStep::SRandom::seed(31337);
    StateHasher h;
    for (int q = 0; q < 300; ++q) {
        if (q % 25 == 24) {
            const FixVector3 at = scenario.pointIn(*t);
            const bool walkable = scenario.below(3) != 0;
            t->SetWalkable(at, 1, 1, walkable);
        }
        const PathResult r = search.FindPath({scenario.pointIn(*t), scenario.pointIn(*t), nullptr});
        h.add8(r.success ? 1 : 0);
        // The number of waypoints goes in before the points, which keeps the boundary between one
        // path and the next part of the hash.
        h.add64(static_cast<std::int64_t>(r.path.size()));
        for (const FixVector3& p : r.path)
            h.addVec(p);
        if (q % 6 == 0) {
            const FixVector3 start = scenario.pointIn(*t);
            // Each component lies between -4096 and 4096, that is -1 to 1. The direction is not
            // normalised, so steps of varying length are covered too.
            const int dx = scenario.below(8193) - 4096;
            const int dz = scenario.below(8193) - 4096;
            const Fix64 distance = raw(scenario.below(40 * 4096));
            const FixVector3 direction = rawVec(dx, 0, dz);
            h.addVec(search.GetNewPosition(start, direction, distance));
            h.addVec(search.GetNewPosition2(start, direction, distance));
            h.addVec(search.GetRandomWalkablePosition());
            const int zoneRow = 1 + scenario.below(3);
            const int zoneCol = 1 + scenario.below(3);
            h.addVec(search.GetRandomWalkablePositionInZone(zoneRow, zoneCol));
        }
    }
    EXPECT_EQ(h.value(), 0xa6d9f1b61a8811fbull) << "hash 0x" << std::hex << h.value();
}

// ---- Walks along a direction -------------------------------------------------

TEST(Pathfinding, GetNewPositionWalksHalfCellsWhileTheGroundIsWalkable)
{
    // 10 x 1 cells of 1 unit centred on the origin; cell k spans [k - 5, k - 4).
    auto t = PathTest::makeTerrain({"...#......"});
    Pathfinding search(*t);
    const FixVector3 right = rawVec(4096, 0, 0);
    const FixVector3 start = rawVec(-4 * 4096 - 2048, 7 * 4096, 0); // centre of cell 0, 7 up
    struct Case {
        const char* name;
        FixVector3 start;
        FixVector3 direction;
        std::int64_t distance;
        FixVector3 expected;
    };
    // The distance is walked in steps of 2048, then a shorter step for what is left. "Short of the
    // wall" asks for 4096 + 819, so two full steps and one of 819 lead from raw -18432 to -13517.
    // The y of the start is kept throughout.
    const Case cases[] = {
        // -4.0, -3.5, -3.0, -2.5 and -2.0 lie in cells 0 to 2 (a point on a
        // cell's low edge counts to the cell below); -1.5 is in the wall.
        {"stops before the wall", start, right, 10 * 4096, rawVec(-2 * 4096, 7 * 4096, 0)},
        {"short of the wall", start, right, 1 * 4096 + 819, rawVec(-4 * 4096 - 2048 + 4096 + 819, 7 * 4096, 0)},
        {"zero distance", start, right, 0, start},
        {"negative distance", start, right, -4096, start},
        {"first step into the wall", rawVec(-2 * 4096, 0, 0), right, 4096, rawVec(-2 * 4096, 0, 0)},
        {"y of the direction is ignored", start, rawVec(0, 4096, 0), 3 * 4096, start},
        // Cells are found by clamping: a walk from the grid stops at its edge
        // (-5.0 is the low edge of cell 0; -5.5 would be past it), one from
        // off the grid is not held by it.
        {"left to the grid's edge", start, rawVec(-4096, 0, 0), 3 * 4096, rawVec(-5 * 4096, 7 * 4096, 0)},
        {"from off the grid", rawVec(-6 * 4096, 0, 0), rawVec(-4096, 0, 0), 4096, rawVec(-7 * 4096, 0, 0)},
        // Each step is direction times step, truncated: 0.6 (raw 2457) x 0.5 = raw 1228.
        // (one step: the grid is one cell deep, z 0.8 would be past its edge).
        {"slanted direction", start, rawVec(2457, 0, 3276), 2048, rawVec(-4 * 4096 - 2048 + 1228, 7 * 4096, 1638)},
        {"slanted to the edge", start, rawVec(2457, 0, 3276), 4096, rawVec(-4 * 4096 - 2048 + 1228, 7 * 4096, 1638)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search.GetNewPosition(c.start, c.direction, raw(c.distance)), c.expected);
    }
}

TEST(Pathfinding, GetNewPosition2FindsTheFirstWalkablePointOnTheWay)
{
    auto t = PathTest::makeTerrain({"###......."});
    Pathfinding search(*t);
    const FixVector3 right = rawVec(4096, 0, 0);
    const FixVector3 inWall = rawVec(-4 * 4096 - 2048, 4096, 0); // centre of cell 0
    // -4.0 .. -2.0 lie in cells 0 to 2, -1.5 is the first point in cell 3.
    EXPECT_EQ(search.GetNewPosition2(inWall, right, raw(5 * 4096)), rawVec(-4096 - 2048, 4096, 0));
    // Two units are four steps, the last at -2.5, which is still in the wall. When no walkable
    // point is met the start comes back.
    EXPECT_EQ(search.GetNewPosition2(inWall, right, raw(2 * 4096)), inWall) << "nothing within 2 units";
    EXPECT_EQ(search.GetNewPosition2(inWall, right, raw(0)), inWall);
    const FixVector3 walkable = rawVec(2048, 0, 0); // centre of cell 5
    EXPECT_EQ(search.GetNewPosition2(walkable, right, raw(3 * 4096)), rawVec(4096, 0, 0))
        << "the first step's point, not the start";
    // Shorter than one step, so the only point tried is the one at the full distance.
    EXPECT_EQ(search.GetNewPosition2(walkable, right, raw(1000)), rawVec(2048 + 1000, 0, 0));
}

TEST(Pathfinding, AnAbsurdDistanceEndsTheWalkInsteadOfHoldingUpTheFrame)
{
    auto t = PathTest::makeTerrain(4, 4, std::vector<std::uint8_t>(16, 3));
    Pathfinding search(*t);
    // From off the grid (its edge does not hold the walk): only the step cap ends it.
    const FixVector3 p = search.GetNewPosition(rawVec(-3 * 4096, 0, 0), rawVec(4096, 0, 0), Fix64::MaxValue);
    // 2048 << 22 is 2^33, too large for 32 bits, hence the 64-bit constant. The grid is four cells
    // wide, so x = -3 is off it.
    EXPECT_EQ(p, rawVec(-3 * 4096 + (std::int64_t{2048} << 22), 0, 0)) << "2^22 steps of half a cell";
    auto blocked = PathTest::makeTerrain(4, 4, std::vector<std::uint8_t>(16, 0));
    Pathfinding none(*blocked);
    // With no walkable cell at all the search for one also ends, and gives back its start.
    EXPECT_EQ(none.GetNewPosition2(FixVector3(), rawVec(4096, 0, 0), Fix64::MaxValue), FixVector3());
}

TEST(Pathfinding, AllWalkableGroundMovesTheFullDistance)
{
    auto t = PathTest::makeTerrain(12, 12, std::vector<std::uint8_t>(144, 1));
    Pathfinding search(*t);
    const FixVector3 start = rawVec(-3 * 4096, 5 * 4096, -1000);
    // 15155 is seven steps of 2048 and a rest of 819, and the walk covers it to the last raw unit.
    // With a direction of exactly 4096 no step loses anything to truncation.
    EXPECT_EQ(search.GetNewPosition(start, rawVec(4096, 0, 0), raw(15155)), rawVec(-3 * 4096 + 15155, 5 * 4096, -1000));
    EXPECT_EQ(search.GetNewPosition(start, rawVec(0, 0, -4096), raw(9000)), rawVec(-3 * 4096, 5 * 4096, -10000));
    EXPECT_TRUE(search.CheckWalkable(start));
    EXPECT_EQ(search.NodeRadius(), raw(2048));
}

// ---- Results and routes being followed -----------------------------------------

TEST(PathResult, TextListsEachWaypointInBraces)
{
    PathResult r;
    EXPECT_EQ(r.ToString(), "[]");
    r.path = {rawVec(6144, 0, -2048), rawVec(4096, 8192, 1)};
    EXPECT_EQ(r.ToString(),
              "[{" + raw(6144).ToString() + "," + raw(0).ToString() + "," + raw(-2048).ToString() + "}{" +
                  raw(4096).ToString() + "," + raw(8192).ToString() + "," + raw(1).ToString() + "}]");
}

TEST(AStarPath, ThresholdZeroAppendsTheEndPosition)
{
    const std::vector<FixVector3> waypoints{rawVec(1, 0, 1), rawVec(2, 0, 2), rawVec(3, 0, 3)};
    const FixVector3 end = rawVec(9, 0, 9);
    // With threshold 0 the end is added as a fourth point and the finish index is 3. With 4096 the
    // three waypoints stay as they are and the index is 2.
    const AStarPath exact(waypoints, end, Fix64());
    ASSERT_EQ(exact.lookPoints.size(), 4u);
    EXPECT_EQ(exact.lookPoints.back(), end);
    EXPECT_EQ(exact.lookPoints[2], waypoints[2]) << "after the waypoints' own final point";
    EXPECT_EQ(exact.finishLineIndex, 3);
    const AStarPath near(waypoints, end, raw(4096));
    EXPECT_EQ(std::vector<FixVector3>(near.lookPoints.begin(), near.lookPoints.end()), waypoints);
    EXPECT_EQ(near.finishLineIndex, 2);
}

TEST(Node, OrdersByFCostThenHCostAndPrintsItsFields)
{
    Node a, b;
    // Both have f = 30, so hCost decides: 20 against 10 puts a below b. Raising b's gCost to 30
    // makes its f 40, and a then comes out above.
    a.gCost = 10, a.hCost = 20;
    b.gCost = 20, b.hCost = 10;
    EXPECT_EQ(a.CompareTo(b), -1) << "equal f, higher h: below";
    EXPECT_EQ(b.CompareTo(a), 1);
    b.gCost = 30;
    EXPECT_EQ(a.CompareTo(b), 1) << "lower f: above";
    EXPECT_EQ(a.CompareTo(a), 0);
    // The heap sorts by HeapKey: it must give exactly the order of CompareTo.
    const int values[] = {0, 1, 9, 10, 14, 1000, 1 << 20};
    for (int ag : values)
        for (int ah : values)
            for (int bg : values)
                for (int bh : values) {
                    a.gCost = ag, a.hCost = ah, b.gCost = bg, b.hCost = bh;
                    // The signs are turned round on purpose: the smaller key is the better node,
                    // for which CompareTo gives 1. The loops try all 2401 combinations of the
                    // seven values.
                    const int byKey = a.HeapKey() < b.HeapKey() ? 1 : (a.HeapKey() > b.HeapKey() ? -1 : 0);
                    ASSERT_EQ(a.CompareTo(b), byKey) << ag << " " << ah << " " << bg << " " << bh;
                }
    // The last constructor argument does not appear in the text.
    const Node n(true, false, rawVec(6144, 0, -2048), 3, 4, 0);
    EXPECT_EQ(n.ToString(),
              "walkable = True, buildable = False, worldPosition = " + n.worldPosition.ToString() +
                  ", gridX = 3, gridY = 4");
}

} // namespace
