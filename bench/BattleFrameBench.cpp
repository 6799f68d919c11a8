// One logic frame of the seeded battle of walking, fighting units (two
// teams of soldiers, heroes and towers on a 40 x 40 grid with walls, tests/
// common/MovingBattle.h): last positions, bullets and the team manager's
// world step with every unit's behaviour, vision, target lock, path
// following and separation.
//  - BM_Frame/150 with the unit grid beside BM_FramePlainScan/150, the same
//    frame with the plain scans (the answers are the same; a seeded test
//    proves it);
//  - both from 100 to 800 units, for the growth.
// The battle keeps running from iteration to iteration; heavy hit points keep
// its units alive for the whole measurement. The first 30 frames (units
// leaving their spawn strips, first path searches) are run before timing.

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
    for (auto _ : state) {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["living"] = battle.Living();
    HotFix_Common::GameData::g_troopManager->m_bSpatialIndex = true;
}

void BM_Frame(benchmark::State& state) { Frames(state, true); }
void BM_FramePlainScan(benchmark::State& state) { Frames(state, false); }

BENCHMARK(BM_Frame)->Arg(150)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePlainScan)->Arg(150)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace
