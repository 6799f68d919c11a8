// The presentation of a rendered frame of the battle scene beside the logic
// frame, in the same run: the seeded battle of walking, fighting units
// (tests/common/MovingBattle.h) with a marker view per unit and the battle
// camera over them.
//  - BM_LogicFrame/150: one logic frame of the battle;
//  - BM_RenderedFrame/150: one rendered frame of the scene: every unit's
//    view moved between its logic positions (TroopManager::updateRenderPosition),
//    the engine frame with the scene's updates and the camera step, and the
//    headless renderer's draw list (no GL). The goal is at most 2 ms at 150
//    units on one core.
// A logic frame runs between the timed rendered frames (untimed), so the
// views follow moving units.

#include "MovingBattle.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "engine/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/unit/SoldierController.h"
#include "scene/world/CameraFollow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::uint64_t kSeed = 0x5CE4E5ULL;

void BM_LogicFrame(benchmark::State& state)
{
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed);
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    for (auto _ : state) {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["living"] = battle.Living();
}

void BM_RenderedFrame(benchmark::State& state)
{
    Engine::SteppedRuntime engine;
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed);
    Engine::GameObject* rig = engine.runtime.createObject("CameraRig");
    Engine::GameObject* eye = engine.runtime.createObject("Main Camera", &rig->transform());
    eye->transform().setLocalPosition({0.0F, 10.0F, -8.4F});
    eye->transform().setLocalRotation(Engine::Quaternion::euler(50.0F, 0.0F, 0.0F));
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setOrthographic(true);
    eye->addComponent<HotFix_Common::CameraFollow>()->Init();
    camera->setOrthographicSize(12.0F); // the whole 40 x 40 map in view
    engine.runtime.screen().setSize(1280, 720);
    std::int32_t views = 0;
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                Engine::GameObject* object = engine.runtime.createObject(unit->m_strUniqueId);
                auto* view = object->addComponent<HotFix_Common::SoldierController>();
                view->SetUnit(*unit);
                unit->m_viewController = view;
                ++views;
            }
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    engine.step(1.0 / 60.0);
    for (auto _ : state) {
        state.PauseTiming();
        battle.Frame();
        state.ResumeTiming();
        HotFix_Common::GameData::g_troopManager->updateRenderPosition(0.5F);
        engine.step(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.counters["views"] = views;
    if (const auto* headless = dynamic_cast<const Engine::HeadlessRenderer*>(&engine.runtime.renderer()))
        state.counters["draw items"] = static_cast<double>(headless->lastDrawList().size());
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                unit->m_viewController = nullptr;
}

BENCHMARK(BM_LogicFrame)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrame)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace
