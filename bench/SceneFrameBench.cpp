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
//  - BM_LogicFrameSkills/150 and BM_RenderedFrameSkills/150: the same with
//    the skills naming their view controllers, bound as the scene's view set
//    binds them (SceneSkillViews: the towers' and heroes' effect
//    controllers, the soldiers' plain one showing a skin each run), every
//    hero raising a friend-side halo and the soldiers of card 900 poisoning
//    their targets, each unit's BuffController showing its buffs and halos
//    through SceneBuffViews; effects, skins and buff pictures are quads made
//    in memory. Counters: skill controllers bound, buff views shown and
//    units carrying a buff or halo, averaged over the rendered frames.
// Every rendered variant also reports "logic us", the untimed logic frame
// between them with the views attached (the skill controllers are called
// from inside it).
// Seen on the shared build machine (default preset, medians of 3):
//  - rendered frame: 0.79 ms; 0.84 ms with bullets; 1.2 to 1.3 ms with
//    skills and buffs (219 skill controllers, about 110 buff views on 97
//    carriers: most units stand in a hero's halo);
//  - logic frame: 0.03 ms; 0.03 ms with bullets; 0.23 to 0.26 ms with
//    buffs and halos, the halos' reach re-tested as their heroes move;
//  - logic frame between rendered ones, views attached: 0.10 ms, 0.13 ms,
//    0.20 to 0.25 ms.
// The hits' floating numbers are part of the rendered frame (their templates
// made in memory).
// A logic frame runs between the timed rendered frames (untimed), so the
// views follow moving units.

#include "MovingBattle.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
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
#include "scene/buff/BuffController.h"
#include "scene/buff/BuffViewBase.h"
#include "scene/bullet/ProjectileMover.h"
#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/flow/SceneViews.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/UnitView.h"
#include "scene/skill/SkillControllerBase.h"
#include "scene/text/FloatText.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/DieView.h"
#include "scene/unit/SoldierController.h"
#include "scene/world/CameraFollow.h"

#include <benchmark/benchmark.h>

#include <chrono>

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
    // A skill's effect or skin, or a buff's picture: a quad with its player.
    void Effect(const std::string& name, const Callback& callback)
    {
        Engine::GameObject* o = m_runtime.createObject(name);
        o->addComponent<Engine::MeshRenderer>()->setMesh(Engine::MeshRenderer::Primitive("Quad"));
        o->addComponent<HotFix_Common::AnimationPlay>();
        callback(o);
    }

private:
    Engine::Runtime& m_runtime;
};

// Per rendered frame, summed (counted untimed, after the logic frame): the
// skill controllers bound, the buff views the last rendered frame showed, the
// units carrying a buff or a halo.
struct BuffCounts {
    double controllers = 0.0;
    double views = 0.0;
    double carriers = 0.0;
    void Count()
    {
        for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& unit : player->m_listUnits) {
                    carriers += unit->m_listBuff.empty() && unit->m_listHalo.empty() ? 0.0 : 1.0;
                    for (const auto& skill : unit->m_listSkills)
                        controllers += skill->skillController() ? 1.0 : 0.0;
                    if (unit->m_sceneObject)
                        if (const auto* buffs = unit->m_sceneObject->getComponent<HotFix_Common::BuffController>())
                            views += static_cast<double>(buffs->BuffViews().size());
                }
    }
};

// Which battle a benchmark runs: plain, with shooters, or with skill view
// controllers, buffs and halos.
enum class Kind { Plain, Bullets, Skills };

void LogicFrame(benchmark::State& state, Kind kind)
{
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed, 4000, 40, kind == Kind::Bullets,
                                kind == Kind::Skills);
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    for (auto _ : state) {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["living"] = battle.Living();
}

void BM_LogicFrame(benchmark::State& state) { LogicFrame(state, Kind::Plain); }
void BM_LogicFrameBullets(benchmark::State& state) { LogicFrame(state, Kind::Bullets); }
void BM_LogicFrameSkills(benchmark::State& state) { LogicFrame(state, Kind::Skills); }

void RenderedFrame(benchmark::State& state, Kind kind)
{
    const bool shooters = kind == Kind::Bullets;
    const bool skills = kind == Kind::Skills;
    Engine::SteppedRuntime engine;
    MovingBattle::Battle battle(static_cast<std::int32_t>(state.range(0)), kSeed, 4000, 40, shooters, skills);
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
    const HotFix_Common::SkillControllerBase::Instantiate previousEffects =
        HotFix_Common::SkillControllerBase::Loader();
    const HotFix_Common::BuffViewBase::Instantiate previousBuffs = HotFix_Common::BuffViewBase::Loader();
    if (skills) {
        // The skills' controllers and the buff views as the scene's view set
        // has them, their effects and pictures made in memory.
        const auto effect = [templates](const std::string&, const std::string& name,
                                        const std::function<void(Engine::GameObject*)>& arrived) {
            templates->Effect(name, arrived);
        };
        HotFix_Common::SkillControllerBase::Loader() = effect;
        HotFix_Common::BuffViewBase::Loader() = effect;
        HotFix_Common::BattleViews::Install({.buffs = &sceneViews.buffs, .skills = &sceneViews.skills});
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
                if (skills)
                    object->addComponent<HotFix_Common::BuffController>()->SetUnit(*unit);
                ++views;
            }
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    engine.step(1.0 / 60.0);
    double logicSeconds = 0.0; // the untimed logic frames, views attached
    BuffCounts shownBuffs;
    for (auto _ : state) {
        state.PauseTiming();
        const auto logicStart = std::chrono::steady_clock::now();
        battle.Frame();
        logicSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - logicStart).count();
        if (skills)
            shownBuffs.Count();
        state.ResumeTiming();
        HotFix_Common::GameData::g_troopManager->updateRenderPosition(0.5F);
        engine.step(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.counters["views"] = views;
    if (state.iterations() > 0)
        state.counters["logic us"] = 1e6 * logicSeconds / static_cast<double>(state.iterations());
    if (const HotFix_Common::SceneBulletViewManager* pool = HotFix_Common::SceneBulletViewManager::getInstance())
        if (const auto found = pool->Cached().find("arrow"); found != pool->Cached().end())
            state.counters["bullet views"] = static_cast<double>(found->second.size());
    std::int32_t shown = 0; // views still on screen at the end (the dead have left)
    for (const auto& troop : HotFix_Common::GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                shown += unit->m_viewController ? 1 : 0;
    state.counters["shown"] = shown;
    if (skills && state.iterations() > 0) {
        const auto frames = static_cast<double>(state.iterations());
        state.counters["skill controllers"] = shownBuffs.controllers / frames;
        state.counters["buff views"] = shownBuffs.views / frames;
        state.counters["carriers"] = shownBuffs.carriers / frames;
    }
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
    HotFix_Common::SkillControllerBase::Loader() = previousEffects;
    HotFix_Common::BuffViewBase::Loader() = previousBuffs;
    HotFix_Common::GameData::g_map = previousMap;
}

void BM_RenderedFrame(benchmark::State& state) { RenderedFrame(state, Kind::Plain); }
void BM_RenderedFrameBullets(benchmark::State& state) { RenderedFrame(state, Kind::Bullets); }
void BM_RenderedFrameSkills(benchmark::State& state) { RenderedFrame(state, Kind::Skills); }

BENCHMARK(BM_LogicFrame)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrame)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameBullets)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrameBullets)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameSkills)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrameSkills)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace
