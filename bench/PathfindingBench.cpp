// Grid A* on a battle-sized grid: 1,000 seeded random queries between
// walkable cells of a 200 x 200 grid with walls, each timed on its own;
// median and 99th percentile per query. Baseline on the same queries,
// interleaved with them query by query: a plain textbook A* (std::priority_queue with lazy deletion,
// hash-map costs and parents, a hash-set closed set, a fresh search state per
// query). Both use the same costs, so their routes cost the same; the setup
// checks that before timing.
//
// Scenes:
//   Battle  a river across the middle with three bridges, rocks and fences:
//           about a tenth of the cells blocked, most routes cross the river.
//   Maze    400 fences of 4 to 40 cells: a sixth of the cells blocked, many
//           dead ends, the worst a map designer could draw.

#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using HotFix_Common::Node;
using HotFix_Common::Pathfinding;
using HotFix_Common::PathRequest;
using HotFix_Common::Terrain;

constexpr int kSize = 200;
constexpr int kQueries = 1000;

enum Scene { kBattle = 0, kMaze = 1, kSceneCount = 2 };

struct Lcg {
    std::uint64_t state;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

void block(std::vector<std::uint8_t>& data, int x, int y) { data[static_cast<std::size_t>(x + y * kSize)] = 0; }

// Straight fences of 4 to 40 cells along x or z, with a gap now and then.
void fences(std::vector<std::uint8_t>& data, Lcg& rng, int count)
{
    for (int run = 0; run < count; ++run) {
        int x = rng.below(kSize), y = rng.below(kSize);
        const bool alongX = rng.below(2) == 0;
        const int length = 4 + rng.below(37);
        for (int k = 0; k < length && x < kSize && y < kSize; ++k) {
            if (rng.below(12) != 0)
                block(data, x, y);
            (alongX ? x : y) += 1;
        }
    }
}

std::vector<std::uint8_t> sceneData(Scene scene, Lcg& rng)
{
    std::vector<std::uint8_t> data(kSize * kSize, 3);
    if (scene == kMaze) {
        fences(data, rng, 400);
        return data;
    }
    for (int y = 94; y < 106; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!((x >= 28 && x < 40) || (x >= 94 && x < 106) || (x >= 160 && x < 172)))
                block(data, x, y);
    for (int rock = 0; rock < 70; ++rock) {
        const int w = 2 + rng.below(7), h = 2 + rng.below(7);
        const int x0 = rng.below(kSize - w), y0 = rng.below(kSize - h);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                block(data, x, y);
    }
    fences(data, rng, 60);
    return data;
}

struct World {
    std::unique_ptr<Terrain> terrain = std::make_unique<Terrain>();
    std::vector<std::pair<int, int>> queries; // cell indices, start and goal
};

World& world(Scene scene)
{
    static std::array<std::unique_ptr<World>, kSceneCount> worlds;
    std::unique_ptr<World>& w = worlds[scene];
    if (w)
        return *w;
    w = std::make_unique<World>();
    Lcg rng{20240404u + static_cast<unsigned>(scene)};
    w->terrain->nodeRadius = 0.5f;
    w->terrain->gridWorldSize = {static_cast<float>(kSize), static_cast<float>(kSize)};
    w->terrain->data = sceneData(scene, rng);
    if (!w->terrain->Init())
        std::abort();
    w->terrain->StartBuild(nullptr);
    while (w->terrain->StepCreateGrid()) {
    }
    const auto walkableCell = [&] {
        for (;;) {
            const int i = rng.below(kSize * kSize);
            if (w->terrain->grid[static_cast<std::size_t>(i)].walkable)
                return i;
        }
    };
    for (int q = 0; q < kQueries; ++q) {
        const int s = walkableCell();
        const int g = walkableCell();
        w->queries.emplace_back(s, g);
    }
    return *w;
}

// ---- The textbook baseline ---------------------------------------------------

struct TextbookAStar {
    explicit TextbookAStar(const Terrain& t) : width(t.gridSizeX), height(t.gridSizeY)
    {
        for (const Node& n : t.grid) {
            walkable.push_back(n.walkable);
            penalty.push_back(n.movementPenalty);
        }
    }

    static int distance(int ax, int ay, int bx, int by)
    {
        const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
        return dx > dy ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
    }

    // Returns the route's cost (-1: none) and fills the cells, goal first.
    int find(int start, int goal, std::vector<int>& route) const
    {
        route.clear();
        if (!walkable[static_cast<std::size_t>(start)] || !walkable[static_cast<std::size_t>(goal)])
            return -1;
        struct Entry {
            int f, h, cell;
            bool operator<(const Entry& o) const { return f != o.f ? f > o.f : h > o.h; }
        };
        std::priority_queue<Entry> open;
        std::unordered_map<int, int> g;
        std::unordered_map<int, int> parent;
        std::unordered_set<int> closed;
        const int gx = goal % width, gy = goal / width;
        g[start] = 0;
        open.push({distance(start % width, start / width, gx, gy), 0, start});
        while (!open.empty()) {
            const Entry e = open.top();
            open.pop();
            if (!closed.insert(e.cell).second)
                continue;
            if (e.cell == goal) {
                for (int c = goal; c != start; c = parent[c])
                    route.push_back(c);
                return g[goal];
            }
            const int cx = e.cell % width, cy = e.cell / width;
            const int cg = g[e.cell];
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const int x = cx + dx, y = cy + dy;
                    if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    const int n = x + y * width;
                    if (!walkable[static_cast<std::size_t>(n)] || closed.count(n))
                        continue;
                    const int cost = cg + (dx != 0 && dy != 0 ? 14 : 10) + penalty[static_cast<std::size_t>(n)];
                    const auto it = g.find(n);
                    if (it != g.end() && it->second <= cost)
                        continue;
                    g[n] = cost;
                    parent[n] = e.cell;
                    const int h = distance(x, y, gx, gy);
                    open.push({cost + h, h, n});
                }
            }
        }
        return -1;
    }

    int width, height;
    std::vector<bool> walkable;
    std::vector<int> penalty;
};

// Cost of the route a search left in the grid's m_path (goal first).
int routeCost(const Terrain& t, const Node* start)
{
    int cost = 0;
    const Node* prev = start;
    for (auto it = t.m_path.rbegin(); it != t.m_path.rend(); ++it) {
        const Node* n = *it;
        if (n == start)
            break;
        cost += (n->gridX != prev->gridX && n->gridY != prev->gridY ? 14 : 10) + n->movementPenalty;
        prev = n;
    }
    return cost;
}

struct Stats {
    double median = 0, p99 = 0;
};

Stats summarise(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    s.median = samples[samples.size() / 2];
    s.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return s;
}

// Both searches on every query, interleaved query by query (which one goes
// first alternates), so that both see the same machine at the same moment:
// the speed-up is the ratio of the per-query medians, and the median of the
// per-query ratios beside it.
void BM_GridAStarVsTextbook(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto scene = static_cast<Scene>(state.range(0));
    World& w = world(scene);
    Terrain& t = *w.terrain;
    Pathfinding search(t);
    // Same costs as the baseline on every query, or the comparison is void.
    const TextbookAStar astar(t);
    std::vector<int> route;
    int found = 0;
    for (const auto& [s, g] : w.queries) {
        const Node& a = t.grid[static_cast<std::size_t>(s)];
        const Node& b = t.grid[static_cast<std::size_t>(g)];
        const bool ok = search.FindPath({a.worldPosition, b.worldPosition, nullptr}).success;
        const int expected = astar.find(s, g, route);
        if (ok != (expected >= 0) || (ok && routeCost(t, &a) != expected)) {
            state.SkipWithError("the grid search and the baseline disagree on a route's cost");
            return;
        }
        found += ok ? 1 : 0;
    }
    std::vector<PathRequest> requests;
    for (const auto& [s, g] : w.queries)
        requests.push_back({t.grid[static_cast<std::size_t>(s)].worldPosition,
                            t.grid[static_cast<std::size_t>(g)].worldPosition, nullptr});
    std::vector<double> grid;
    std::vector<double> textbook;
    std::vector<double> ratios;
    grid.reserve(static_cast<std::size_t>(kQueries) * 16);
    textbook.reserve(grid.capacity());
    ratios.reserve(grid.capacity());
    std::size_t turn = 0;
    const auto timeGrid = [&](const PathRequest& r) {
        const auto t0 = Clock::now();
        auto result = search.FindPath(r);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(result);
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    };
    const auto timeTextbook = [&](int s, int g) {
        const auto t0 = Clock::now();
        const int cost = astar.find(s, g, route);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(cost);
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    };
    for (auto _ : state) {
        for (std::size_t q = 0; q < requests.size(); ++q, ++turn) {
            const auto [s, g] = w.queries[q];
            double ours = 0;
            double theirs = 0;
            if (turn % 2 == 0) {
                ours = timeGrid(requests[q]);
                theirs = timeTextbook(s, g);
            } else {
                theirs = timeTextbook(s, g);
                ours = timeGrid(requests[q]);
            }
            grid.push_back(ours);
            textbook.push_back(theirs);
            ratios.push_back(ours > 0 ? theirs / ours : 0);
        }
    }
    const Stats ours = summarise(grid);
    const Stats theirs = summarise(textbook);
    const Stats ratio = summarise(ratios);
    state.counters["median_us"] = ours.median;
    state.counters["p99_us"] = ours.p99;
    state.counters["textbook_median_us"] = theirs.median;
    state.counters["textbook_p99_us"] = theirs.p99;
    state.counters["median_speedup"] = theirs.median / ours.median;
    state.counters["p99_speedup"] = theirs.p99 / ours.p99;
    state.counters["query_speedup_median"] = ratio.median;
    state.counters["found"] = found;
}

} // namespace

// Argument: 0 the battle map, 1 the maze. The time is both searches'.
BENCHMARK(BM_GridAStarVsTextbook)
    ->ArgName("scene")
    ->Arg(kBattle)
    ->Arg(kMaze)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
