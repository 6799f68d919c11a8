// The target queries and the world step of the battle model, on the seeded
// 200-unit world of the model's scenarios (two teams of soldiers on a
// 40 x 40 map, vision 6).
//  - the nearest enemy in vision for every unit, with the distance prefilter,
//    beside the plain scan that computes every distance (the answers are the
//    same; a seeded test proves it);
//  - one full world step of the team manager (every unit's update, which asks
//    that query once, the halos, both separation passes, the end of frame),
//    beside the 200 vision queries alone.

#include "ModelScenario.h"

#include "battle/model/troop/TroopManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace HotFix_Common;

constexpr std::int32_t kUnits = 200;
constexpr std::uint64_t kSeed = 0xB0A7ULL;

std::vector<BattleUnitObject*> Units()
{
    std::vector<BattleUnitObject*> units;
    for (const Troop* troop : GameData::g_troopManager->listTroops())
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                units.push_back(unit.get());
    return units;
}

void VisionQueries(benchmark::State& state, bool prefilter)
{
    ModelScenario::MakeWorld(kUnits, kSeed);
    TroopManager& tm = *GameData::g_troopManager;
    tm.m_bPrefilter = prefilter;
    const std::vector<BattleUnitObject*> units = Units();
    for (BattleUnitObject* u : units) // warm the team caches
        benchmark::DoNotOptimize(tm.getNearestTargetInVision(*u, LockStep::Fix64::Zero));
    for (auto _ : state)
        for (BattleUnitObject* u : units)
            benchmark::DoNotOptimize(tm.getNearestTargetInVision(*u, LockStep::Fix64::Zero));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units.size()));
    tm.m_bPrefilter = true;
    tm.Clear();
}

void BM_NearestTargetInVision(benchmark::State& state) { VisionQueries(state, true); }
void BM_NearestTargetInVisionPlainScan(benchmark::State& state) { VisionQueries(state, false); }

void BM_WorldStep(benchmark::State& state)
{
    ModelScenario::MakeWorld(kUnits, kSeed);
    TroopManager& tm = *GameData::g_troopManager;
    Packet::SingleFramePacket frame;
    for (auto _ : state) {
        tm.updateLogic(GameData::g_fixFrameLen, &frame);
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
    }
    tm.Clear();
}

BENCHMARK(BM_NearestTargetInVision);
BENCHMARK(BM_NearestTargetInVisionPlainScan);
BENCHMARK(BM_WorldStep);

} // namespace
