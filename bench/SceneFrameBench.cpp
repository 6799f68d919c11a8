// The presentation of a rendered frame of the battle scene beside the logic
// frame, in the same run: the seeded battle of walking, fighting units
// (tests/common/MovingBattle.h) with a unit view per unit (an animated
// skeleton in its side's skin, its bars, its state machine) and the battle
// camera over them.
//  - BM_LogicFrame/150: one logic frame of the battle;
//  - BM_RenderedFrame/150: one rendered frame of the scene: every unit's
//    view moved between its logic positions (TroopManager::updateRenderPosition),
//    the engine frame with the scene's updates and the camera step, and the
//    headless renderer's draw list (no GL). The goal is at most 2 ms at 150
//    units on one core.
//  - BM_LogicFrameBullets/150 and BM_RenderedFrameBullets/150: the same with
//    the towers and one soldier card shooting bullets, each shown by a pooled
//    bullet view (its mover flying in the fixed steps, its flash and hit).
// The hits' floating numbers are part of the rendered frame (their templates
// made in memory).
// A logic frame runs between the timed rendered frames (untimed), so the
// views follow moving units.

#include "MovingBattle.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scene/bullet/ProjectileMover.h"
#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/flow/SceneViews.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/UnitView.h"
#include "scene/text/FloatText.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/DieView.h"
#include "scene/unit/SoldierController.h"
#include "scene/world/CameraFollow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::uint64_t kSeed = 0x5CE4E5ULL;

// A unit's view object as the pool builds it from the unit template: the
// skeleton in its holder, the bar canvas with both sliders, the points.
Engine::GameObject* ViewObject(Engine::Runtime& rt, const std::shared_ptr<const Engine::SkeletonData>& data)
{
    Engine::GameObject* view = rt.createObject("soldier");
    auto* record = view->addComponent<HotFix_Common::UnitView>();
    view->addComponent<HotFix_Common::DieView>();
    Engine::GameObject* canvas = rt.createObject("Canvas", &view->transform());
    canvas->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 24.0F});
    canvas->addComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
    canvas->transform().setLocalScale({0.01F, 0.01F, 0.01F});
    Engine::GameObject* list = rt.createObject("pnlSliderList", &canvas->transform());
    list->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 24.0F});
    for (const char* name : {"sliderHp", "sliderDuration"}) {
        Engine::GameObject* slider = rt.createObject(name, &list->transform());
        slider->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 12.0F});
        slider->addComponent<Engine::Slider>()->setValueWithoutNotify(1.0F);
    }
    rt.createObject("MiniMapBox", &view->transform())
        ->addComponent<Engine::MeshRenderer>()
        ->setMesh(Engine::MeshRenderer::Primitive("Quad"));
    rt.createObject("HitPoint", &view->transform());
    rt.createObject("BulletFlashPoint", &view->transform());
    Engine::GameObject* holder = rt.createObject("soldier", &view->transform());
    Engine::GameObject* drawn = rt.createObject("soldier", &holder->transform());
    drawn->addComponent<Engine::SkeletonAnimation>()->setSkeletonData(data);
    record->Animation = drawn;
    return view;
}

// The bullet, flash and hit templates as the kit makes them: a box on a free
// body with its mover, a glow, a glow with the hit's mark.
class BulletTemplates final : public HotFix_Common::PoolLoader {
public:
    explicit BulletTemplates(Engine::Runtime& runtime) : m_runtime(runtime) {}
    void Instantiate(const std::string&, const std::string& name, Callback callback) override
    {
        Engine::GameObject* o = m_runtime.createObject(name);
        if (name.starts_with("FloatText")) {
            // A floating number: its body and its text.
            o->addComponent<Engine::Rigidbody>()->isKinematic = true;
            o->addComponent<HotFix_Common::FloatText>();
            Engine::GameObject* canvas = m_runtime.createObject("Canvas", &o->transform());
            m_runtime.createObject("Text", &canvas->transform())->addComponent<Engine::Text>();
            callback(o);
            return;
        }
        o->addComponent<Engine::MeshRenderer>()->setMesh(Engine::MeshRenderer::Primitive("Cube"));
        if (name.ends_with("_hit")) {
            o->addComponent<HotFix_Common::BulletHitViewCache>();
        } else if (!name.ends_with("_flash")) {
            auto* body = o->addComponent<Engine::Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            auto* mover = o->addComponent<HotFix_Common::ProjectileMover>();
            mover->hit = name + "_hit";
            mover->flash = name + "_flash";
        }
        callback(o);
    }
    void CreateSkeleton(const std::string&, const std::string&, Callback callback) override { callback(nullptr); }

private:
    Engine::Runtime& m_runtime;
};

void LogicFrame(benchmark::State& state, bool shooters)
{
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed, 4000, 40, shooters);
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    for (auto _ : state) {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["living"] = battle.Living();
}

void BM_LogicFrame(benchmark::State& state) { LogicFrame(state, false); }
void BM_LogicFrameBullets(benchmark::State& state) { LogicFrame(state, true); }

void RenderedFrame(benchmark::State& state, bool shooters)
{
    Engine::SteppedRuntime engine;
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed, 4000, 40, shooters);
    HotFix_Common::SceneViews sceneViews;
    const std::shared_ptr<HotFix_Common::IMapObject> previousMap = HotFix_Common::GameData::g_map;
    // The hits' numbers float over a map, from templates made in memory.
    auto templates = std::make_shared<BulletTemplates>(engine.runtime);
    auto map = std::make_shared<HotFix_Common::MapObject>();
    map->sceneObject = engine.runtime.createObject("map");
    HotFix_Common::GameData::g_map = map;
    HotFix_Common::FloatTextUtils::SetLoaders(templates, nullptr);
    if (shooters) {
        auto* pool = engine.runtime.createObject("BulletViewManager", &map->sceneObject->transform())
                         ->addComponent<HotFix_Common::SceneBulletViewManager>();
        pool->SetLoader(templates);
        HotFix_Common::BattleViews::Install({.bullets = &sceneViews.bullets});
    }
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
    const std::shared_ptr<const Engine::SkeletonData> data =
        Engine::SkeletonData::load(CLIENT_SOURCE_DIR "/tests/engine/fixtures/soldier.skeleton.json", 0.01F);
    if (!data) {
        state.SkipWithError("the soldier fixture did not load");
        return;
    }
    std::int32_t views = 0;
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                Engine::GameObject* object = engine.runtime.createObject(unit->m_strUniqueId);
                auto* view = object->addComponent<HotFix_Common::SoldierController>();
                view->SetUnit(*unit);
                unit->m_viewController = view;
                unit->m_sceneObject = object;
                Engine::GameObject* viewObject = ViewObject(engine.runtime, data);
                viewObject->transform().setParent(&object->transform(), false);
                viewObject->setName("View");
                view->InitView(*viewObject);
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
    if (const HotFix_Common::SceneBulletViewManager* pool = HotFix_Common::SceneBulletViewManager::getInstance())
        if (const auto found = pool->Cached().find("arrow"); found != pool->Cached().end())
            state.counters["bullet views"] = static_cast<double>(found->second.size());
    std::int32_t shown = 0; // views still on screen at the end (the dead have left)
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                shown += unit->m_viewController ? 1 : 0;
    state.counters["shown"] = shown;
    if (const auto* headless = dynamic_cast<const Engine::HeadlessRenderer*>(&engine.runtime.renderer()))
        state.counters["draw items"] = static_cast<double>(headless->lastDrawList().size());
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                unit->m_viewController = nullptr;
                unit->m_sceneObject = nullptr;
            }
    // The bullets let go of their views before the runtime takes them.
    HotFix_Common::GameData::g_bulletFactory->Clear();
    HotFix_Common::BattleViews::Clear();
    HotFix_Common::FloatTextUtils::Clear();
    HotFix_Common::FloatTextUtils::SetLoaders(nullptr, nullptr);
    HotFix_Common::GameData::g_map = previousMap;
}

void BM_RenderedFrame(benchmark::State& state) { RenderedFrame(state, false); }
void BM_RenderedFrameBullets(benchmark::State& state) { RenderedFrame(state, true); }

BENCHMARK(BM_LogicFrame)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrame)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameBullets)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrameBullets)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace
