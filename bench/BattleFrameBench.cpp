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
//
// BM_ShippedBattle/<mode>: the shipped seed-1 battle of each mode of
// `client battle` (recorded once, then replayed whole per iteration through
// the runner), timing only the battle loop's steps: what the client really
// runs, with its halos, buffs, treasures, computer players and waves. Beside
// it BM_ShippedBattlePlainScan, the same replay with the plain scans.
// "us/frame" is the step time per logic frame, "allocs/frame" the calls to
// operator new per logic frame after the first 300 (the set-up and the first
// fights), "frames" the battle's length, "halos" and "buffs" the most live
// halos and buffs on units after a step (looked at outside the timed and
// counted part): every mode's battle has buffs, and all but 3v3 halos (2v2
// and 3v3-treasure up to 200, one per cast of a halo skill).

#include "AllocationCounter.h"
#include "MovingBattle.h"

#include "battle/core/GameData.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "runner/BattleRunner.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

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

// ---- The shipped battles ------------------------------------------------------

const char* const kModes[] = {"1v1", "2v2", "3v3", "3v3-treasure", "td"};
constexpr std::int32_t kWarmFrames = 300;

// The recordings of this process, removed at its exit.
struct Recordings {
    Recordings() = default;
    Recordings(const Recordings&) = delete;
    Recordings& operator=(const Recordings&) = delete;
    ~Recordings()
    {
        std::error_code ec;
        for (const auto& [mode, file] : files)
            if (!file.empty())
                std::filesystem::remove(file, ec);
    }
    std::map<std::string, std::string> files;
};

// The recording of the mode's seed-1 battle, made once per process.
const std::string& Recording(const std::string& mode)
{
    static Recordings recordings;
    auto [it, made] = recordings.files.try_emplace(mode);
    if (made) {
        it->second = (std::filesystem::temp_directory_path() /
                      ("bench-shipped-" + mode + "-" + std::to_string(::getpid()) + ".replay"))
                         .string();
        BattleRunner::Options record;
        record.seed = 1;
        record.quiet = true;
        record.mode = mode;
        record.recordFile = it->second;
        std::ostringstream out;
        std::ostringstream err;
        if (BattleRunner::RunBattle(record, out, err) != BattleRunner::kExitOk)
            it->second.clear();
    }
    return it->second;
}

void Shipped(benchmark::State& state, bool grid)
{
    const std::string mode = kModes[state.range(0)];
    state.SetLabel(mode);
    const std::string& file = Recording(mode);
    if (file.empty()) {
        state.SkipWithError("the battle could not be recorded");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double stepSeconds = 0.0;
    std::int64_t frames = 0;
    std::uint64_t warmAllocations = 0;
    std::int64_t warmFrames = 0;
    std::size_t halos = 0;
    std::size_t buffs = 0;
    for (auto _ : state) {
        BattleRunner::Options replay;
        replay.replayFile = file;
        replay.quiet = true;
        replay.mode = mode;
        Clock::time_point start;
        std::int32_t frameBefore = 0;
        std::uint64_t allocationsBefore = 0;
        bool endedBefore = false;
        double seconds = 0.0;
        replay.aroundStep = [&](bool after) {
            if (!after) {
                HotFix_Common::GameData::g_troopManager->m_bSpatialIndex = grid;
                frameBefore = HotFix_Common::GameData::g_uGameLogicFrame;
                endedBefore = HotFix_Common::GameData::g_bBattleEnd.load();
                allocationsBefore = TestCommon::AllocationCount();
                start = Clock::now();
                return;
            }
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            const std::int32_t ran = HotFix_Common::GameData::g_uGameLogicFrame - frameBefore;
            frames += ran;
            // The frame the battle ends in (its result records) is left out.
            const bool ending = !endedBefore && HotFix_Common::GameData::g_bBattleEnd.load();
            if (ran > 0 && frameBefore > kWarmFrames && !ending) {
                warmFrames += ran;
                warmAllocations += TestCommon::AllocationCount() - allocationsBefore;
            }
            const HotFix_Common::TroopManager& troops = *HotFix_Common::GameData::g_troopManager;
            halos = std::max(halos, troops.m_haloManager->m_listHalos.size());
            std::size_t onUnits = 0;
            for (const HotFix_Common::Troop* troop : troops.listTroops())
                for (const auto& player : troop->listPlayer())
                    for (const auto& unit : player->m_listUnits)
                        onUnits += unit->m_listBuff.size();
            buffs = std::max(buffs, onUnits);
        };
        std::ostringstream out;
        std::ostringstream err;
        if (BattleRunner::RunBattle(replay, out, err) != BattleRunner::kExitOk) {
            state.SkipWithError("the replay failed");
            return;
        }
        state.SetIterationTime(seconds);
        stepSeconds += seconds;
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["us/frame"] = frames > 0 ? stepSeconds * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["halos"] = static_cast<double>(halos);
    state.counters["buffs"] = static_cast<double>(buffs);
    state.counters["allocs/frame"] =
        warmFrames > 0 ? static_cast<double>(warmAllocations) / static_cast<double>(warmFrames) : 0.0;
}

void BM_ShippedBattle(benchmark::State& state) { Shipped(state, true); }
void BM_ShippedBattlePlainScan(benchmark::State& state) { Shipped(state, false); }

void Modes(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10); }

// Each mode beside its baseline, so that both see the same machine.
BENCHMARK(BM_ShippedBattle)->Arg(0)->Apply(Modes);
BENCHMARK(BM_ShippedBattlePlainScan)->Arg(0)->Apply(Modes);
BENCHMARK(BM_ShippedBattle)->Arg(1)->Apply(Modes);
BENCHMARK(BM_ShippedBattlePlainScan)->Arg(1)->Apply(Modes);
BENCHMARK(BM_ShippedBattle)->Arg(2)->Apply(Modes);
BENCHMARK(BM_ShippedBattlePlainScan)->Arg(2)->Apply(Modes);
BENCHMARK(BM_ShippedBattle)->Arg(3)->Apply(Modes);
BENCHMARK(BM_ShippedBattlePlainScan)->Arg(3)->Apply(Modes);
BENCHMARK(BM_ShippedBattle)->Arg(4)->Apply(Modes);
BENCHMARK(BM_ShippedBattlePlainScan)->Arg(4)->Apply(Modes);

} // namespace
