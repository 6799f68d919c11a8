// One logic frame of the seeded battle of walking, fighting units (two
// teams of soldiers, heroes and towers on a 40 x 40 grid with walls, tests/
// common/MovingBattle.h): last positions, bullets and the team manager's
// world step with every unit's behaviour, vision, target lock, path
// following and separation.
//  - BM_Frame/150 with the unit grid beside BM_FramePlainScan/150, the same
//    frame with the plain scans (the answers are the same; a seeded test
//    proves it);
//  - both from 100 to 800 units on the one map, for the growth: the units
//    crowd 8 times as densely at 800, so every unit has 8 times as many
//    neighbours to separate from and to test;
//  - BM_FrameSpread, the same battle on a map whose area grows with the
//    units (40 x 40 cells at 150), so that the density stays the same: the
//    growth of the work per unit that the queries add.
// The battle keeps running from iteration to iteration, for a fixed number of
// frames per size; heavy hit points keep most units alive. The first 30 frames (units
// leaving their spawn strips, first path searches) are run before timing.
// "allocs/frame" counts the calls to operator new in the timed frames, per
// frame (tests/common/AllocationCounter.cpp replaces it in this binary).

#include "AllocationCounter.h"
#include "MovingBattle.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void Frames(benchmark::State& state, bool grid, std::int32_t side = 40)
{
    const auto units = static_cast<std::int32_t>(state.range(0));
    MovingBattle::Battle battle(units, 0xBA77E5ULL, 4000, side);
    HotFix_Common::GameData::g_troopManager->m_bSpatialIndex = grid;
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    const std::uint64_t allocationsBefore = TestCommon::AllocationCount();
    for (auto _ : state) {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    const std::uint64_t allocations = TestCommon::AllocationCount() - allocationsBefore;
    state.counters["living"] = battle.Living();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    HotFix_Common::GameData::g_troopManager->m_bSpatialIndex = true;
}

void BM_Frame(benchmark::State& state) { Frames(state, true); }
void BM_FramePlainScan(benchmark::State& state) { Frames(state, false); }

// The side of a map with the density of 150 units on 40 x 40 cells, even.
std::int32_t SideFor(std::int64_t units)
{
    return 2 * static_cast<std::int32_t>(std::lround(20.0 * std::sqrt(static_cast<double>(units) / 150.0)));
}
void BM_FrameSpread(benchmark::State& state)
{
    Frames(state, true, SideFor(state.range(0)));
    state.counters["side"] = SideFor(state.range(0));
}

// A fixed number of frames per size: the cost of a frame changes as the
// battle goes on (the sides meet, units die), so every run, indexed or plain,
// times the same frames of the same battle.
void Sizes(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_Frame)->Arg(150)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(100)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(200)->Iterations(1500)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(400)->Iterations(800)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(800)->Iterations(400)->Apply(Sizes);
// The spread battles take longer to meet: the same 600 frames for each.
BENCHMARK(BM_FrameSpread)->Arg(100)->Iterations(600)->Apply(Sizes);
BENCHMARK(BM_FrameSpread)->Arg(150)->Iterations(600)->Apply(Sizes);
BENCHMARK(BM_FrameSpread)->Arg(200)->Iterations(600)->Apply(Sizes);
BENCHMARK(BM_FrameSpread)->Arg(400)->Iterations(600)->Apply(Sizes);
BENCHMARK(BM_FrameSpread)->Arg(800)->Iterations(600)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(150)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(100)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(200)->Iterations(1500)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(400)->Iterations(800)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(800)->Iterations(400)->Apply(Sizes);

} // namespace
