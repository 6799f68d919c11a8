// One logic frame of the seeded battle of walking, fighting units (two
// teams of soldiers, heroes and towers on a 40 x 40 grid with walls, tests/
// common/MovingBattle.h): last positions, bullets and the team manager's
// world step with every unit's behaviour, vision, target lock, path
// following and separation.
//  - BM_Frame/150 with the unit grid beside BM_FramePlainScan/150, the same
//    frame with the plain scans (the answers are the same; a seeded test
//    proves it);
//  - both from 100 to 800 units, for the growth.
// The battle keeps running from iteration to iteration, for a fixed number of
// frames per size; heavy hit points keep most units alive. The first 30 frames (units
// leaving their spawn strips, first path searches) are run before timing.
// "allocs/frame" counts the calls to operator new in the timed frames, per
// frame (tests/common/AllocationCounter.cpp replaces it in this binary).

#include "AllocationCounter.h"
#include "MovingBattle.h"

#include <benchmark/benchmark.h>

namespace {

void Frames(benchmark::State& state, bool grid)
{
    const auto units = static_cast<std::int32_t>(state.range(0));
    MovingBattle::Battle battle(units, 0xBA77E5ULL);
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

// A fixed number of frames per size: the cost of a frame changes as the
// battle goes on (the sides meet, units die), so every run, indexed or plain,
// times the same frames of the same battle.
void Sizes(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_Frame)->Arg(150)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(100)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(200)->Iterations(1500)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(400)->Iterations(800)->Apply(Sizes);
BENCHMARK(BM_Frame)->Arg(800)->Iterations(400)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(150)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(100)->Iterations(2000)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(200)->Iterations(1500)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(400)->Iterations(800)->Apply(Sizes);
BENCHMARK(BM_FramePlainScan)->Arg(800)->Iterations(400)->Apply(Sizes);

} // namespace
