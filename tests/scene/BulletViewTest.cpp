// Bullet views: the pool hands out the first free view of a skin in creation
// order and builds one per request while none is free; a view shows a frame
// after its start, flies to the target's hit point (arriving within one step
// when closer than a step's travel) and leaves its hit effect there only when
// the target is on screen and out of the fog; the colour index follows the
// maker's attack bonus. The views read the battle and never change it.

#include "SkillTestWorld.h"

#include "battle/core/GameData.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/bullet/BulletChangeColor.h"
#include "scene/bullet/ProjectileMover.h"
#include "scene/bullet/SceneBulletController.h"
#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/flow/SceneViews.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/unit/SkillTargetHitViewUtils.h"
#include "scene/unit/SoldierController.h"
#include "scene/world/HideInFogCustom.h"
#include "scene/world/SceneFogWar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::BulletController;
using HotFix_Common::ProjectileMover;
using HotFix_Common::SceneBulletController;
using HotFix_Common::SceneBulletViewManager;
using LockStep::Fix64;

// Bullet templates made on request: a skin gets a free body and a mover
// whose flash and hit are "<skin>_flash" and "<skin>_hit"; a hit carries its
// cache mark. Deferred, arrivals wait for Arrive().
class TemplateLoader final : public HotFix_Common::PoolLoader {
public:
    // With deferred false the callback runs inside Instantiate; with true the request only queues,
    // so a test can look at the state while loads are out.
    TemplateLoader(Engine::Runtime& runtime, bool deferred) : m_runtime(runtime), m_deferred(deferred) {}
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // Logged in both modes and before any answer, so the length of the list is the number of
        // loads asked for.
        requests.push_back(bundle + "/" + name);
        if (m_deferred)
            m_waiting.emplace_back(name, std::move(callback));
        else
            callback(Make(name));
    }
    // Answers null at once, even when deferred, and leaves no entry in requests.
    void CreateSkeleton(const std::string&, const std::string&, Callback callback) override { callback(nullptr); }
    void Arrive()
    {
        // The queue is moved out before the callbacks run: a callback may ask for another load,
        // which would otherwise grow the vector being walked. Such a load waits for the next
        // Arrive().
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto& [name, callback] : waiting)
            callback(Make(name));
    }
    std::vector<std::string> requests;

private:
    Engine::GameObject* Make(const std::string& name)
    {
        Engine::GameObject* o = m_runtime.createObject(name);
        // The choice goes by suffix alone: "arrow_hit" gets the cache mark, "arrow_flash" stays
        // bare, and any other name gets a body and a mover, including a hit skin such as "spark".
        if (name.ends_with("_hit")) {
            o->addComponent<HotFix_Common::BulletHitViewCache>();
        } else if (!name.ends_with("_flash")) {
            auto* body = o->addComponent<Engine::Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            body->collisionDetectionMode = Engine::Rigidbody::CollisionDetectionMode::ContinuousSpeculative;
            auto* mover = o->addComponent<ProjectileMover>();
            mover->hit = name + "_hit";
            mover->flash = name + "_flash";
        }
        return o;
    }
    Engine::Runtime& m_runtime;
    bool m_deferred;
    std::vector<std::pair<std::string, Callback>> m_waiting;
};

// Connects a battle world to a real bullet pool whose templates come from TemplateLoader, so a
// bullet made by the battle's factory gets a scene view without any asset bundle.
class BulletViewTest : public ::testing::Test {
protected:
    void SetUp() override { UseLoader(false); }
    // The installed set points at the views member, so it is withdrawn here, before the fixture's
    // members are destroyed.
    void TearDown() override { HotFix_Common::BattleViews::Clear(); }

    // Runs once from SetUp and again in tests that want deferred loads. The pool is made only the
    // first time; later calls just give it the new loader, whose request log starts empty.
    void UseLoader(bool deferred)
    {
        loader = std::make_shared<TemplateLoader>(engine.runtime, deferred);
        if (!pool)
            pool = engine.runtime.createObject("pool")->addComponent<SceneBulletViewManager>();
        pool->SetLoader(loader);
        HotFix_Common::BattleViews::Install({.bullets = &views.bullets});
    }

    // A scene view for `unit` with its hit and flash points, on screen.
    HotFix_Common::SoldierController* View(BattleUnitObject& unit)
    {
        Engine::Runtime& rt = engine.runtime;
        Engine::GameObject* object = rt.createObject(unit.m_strUniqueId);
        auto* controller = object->addComponent<HotFix_Common::SoldierController>();
        controller->SetUnit(unit);
        // The battle unit and its scene side are linked both ways, as the bullet views reach the
        // hit and flash points through the unit's controller.
        unit.m_sceneObject = object;
        unit.m_viewController = controller;
        Engine::GameObject* view = rt.createObject("View", &object->transform());
        // Both points are in place before InitView is given the view.
        rt.createObject("HitPoint", &view->transform());
        rt.createObject("BulletFlashPoint", &view->transform());
        controller->InitView(*view);
        view->setActive(true);
        // A hit effect needs a target that is on screen, so the trigger starts as visible; the
        // off-screen case switches it off again.
        auto* trigger = view->addComponent<HotFix_Common::VisibleTrigger>();
        trigger->bIsVisible = true;
        controller->vt = trigger;
        return controller;
    }

    // A caster whose attack fires "arrow" bullets at speed 3 at an enemy 3 to its right.
    void Fighters()
    {
        // Each call adds a fresh pair to the world and repoints the four members, so the tests
        // that loop over cases can call it once per case.
        SkillTest::UnitSetup setup = SkillTest::NamedUnit("caster");
        setup.skills = {SkillRows::Skill(
            50,
            nlohmann::json::array({SkillRows::Node(
                {{5, SkillRows::Effects({{1, -20}})}, {8, 225}, {9, R"({"skin": "arrow"})"}, {20, 1}})}),
            {{9, 750}})};
        caster = &world.unit(world.team1(), SkillTest::At(0, 0), setup);
        enemy = &world.unit(world.team2(), SkillTest::At(3, 0), SkillTest::NamedUnit("enemy"));
        casterView = View(*caster);
        enemyView = View(*enemy);
    }
    void Fire()
    {
        // The bullet is made straight through the factory with a single target, so no attack
        // timing has to run first.
        HotFix_Common::SkillTargetData& node = *caster->m_normalAttack->getMainTarget();
        std::vector<HotFix_Common::TargetObject> list;
        list.emplace_back(caster, enemy);
        HotFix_Common::BulletFactory::CreateBullet(
            node, caster, list, HotFix_Common::SkillFix::makeHurtObject(node, node.Effects(), nullptr));
    }
    static void Pass()
    {
        // Moves the battle's bullets on by one logic frame. The engine does not step here, so
        // pictures stand still until a test calls engine.step.
        HotFix_Common::GameData::g_bulletFactory->updateLogic(HotFix_Common::GameData::g_fixFrameLen);
    }
    [[nodiscard]] SceneBulletController* Shown() const
    {
        // Looks only at the oldest live bullet, which is why looping tests clear the factory
        // first. Null means that there is no bullet or that its controller is not a scene one.
        const auto& bullets = HotFix_Common::BulletFactory::g_listBullets;
        return bullets.empty() ? nullptr : dynamic_cast<SceneBulletController*>(bullets.front()->Controller());
    }

    // Declared first and so destroyed last: the world, the views and the loader, which refer to
    // its runtime or objects, go before it.
    Engine::SteppedRuntime engine;
    SkillTest::World world;
    HotFix_Common::SceneViews views;
    std::shared_ptr<TemplateLoader> loader;
    SceneBulletViewManager* pool = nullptr;
    BattleUnitObject* caster = nullptr;
    BattleUnitObject* enemy = nullptr;
    HotFix_Common::SoldierController* casterView = nullptr;
    HotFix_Common::SoldierController* enemyView = nullptr;
};

// ---- The pool ---------------------------------------------------------------------------

// A flying view's picture draws one above the order of its depth, every
// frame; a picture whose particle system is replaced keeps the rule.
TEST(SceneBulletControllerOrder, ThePicturesParticlesDrawAboveTheViewsDepth)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* root = engine.runtime.createObject("bullet");
    auto* view = root->addComponent<SceneBulletController>();
    Engine::GameObject* picture = engine.runtime.createObject("arrow", &root->transform());
    auto* first = picture->addComponent<Engine::ParticleSystem>();
    view->projectileParticle = picture;
    // Marked as in use by hand, since no BulletStart runs in this test.
    view->m_bFree = false;
    // Computed from the root's depth at the time of the call, so each check follows the latest
    // position.
    const auto order = [&] { return HotFix_Common::ZOrderUtils::GetOrder(root->transform().position().z) + 1; };
    for (const float z : {3.0F, -4.0F}) {
        SCOPED_TRACE(z);
        root->transform().setPosition({0.0F, 0.0F, z});
        engine.step(0.02);
        EXPECT_EQ(first->sortingOrder(), order());
    }
    // The step lets the destruction take effect and runs one frame with no particle system on the
    // picture; first must not be read after it.
    first->destroy();
    engine.step(0.02);
    auto* second = picture->addComponent<Engine::ParticleSystem>();
    root->transform().setPosition({0.0F, 0.0F, 1.0F});
    engine.step(0.02);
    EXPECT_EQ(second->sortingOrder(), order());
}

TEST_F(BulletViewTest, TwoLiveBulletsUseTwoViewsAndTheNextTwoReuseThemInCreationOrder)
{
    std::vector<BulletController*> handed;
    // BulletStart in the callback is what takes the view out of the free ones. Without it the
    // second request would be given the first view again. The loader answers at once, so handed is
    // filled when take returns.
    const auto take = [&] {
        pool->GetBullet("arrow", [&](BulletController& view) {
            handed.push_back(&view);
            view.BulletStart(); // in use
        });
    };
    take();
    take();
    ASSERT_EQ(handed.size(), 2U);
    EXPECT_NE(handed[0], handed[1]);
    // Released in reverse order on purpose: the next two requests still get view 0 and then view
    // 1, so creation order decides and not the order of release.
    handed[1]->OnEnd(nullptr);
    handed[0]->OnEnd(nullptr);
    take();
    take();
    ASSERT_EQ(handed.size(), 4U);
    EXPECT_EQ(handed[2], handed[0]);
    EXPECT_EQ(handed[3], handed[1]);
    // Four requests to the pool, but only two loads: the last two were served by the views already
    // built.
    EXPECT_EQ(loader->requests, (std::vector<std::string>{"prefab/battle/arrow", "prefab/battle/arrow"}));
    ASSERT_EQ(pool->Cached().at("arrow").size(), 2U);
    // Each view: root "arrow" under the pool, its "view", the instance under that.
    Engine::GameObject& root = *handed[0]->SceneObject();
    EXPECT_EQ(root.name(), "arrow");
    EXPECT_EQ(root.transform().parent(), &pool->transform());
    Engine::Transform* view = root.transform().findChild("view");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->gameObject().childCount(), 1U);
    EXPECT_EQ(view->gameObject().child(0)->name(), "arrow");
}

TEST_F(BulletViewTest, RequestsWhileTheLoadsAreOutEachBuildAViewAndAFreeViewIsHandedOutInstead)
{
    UseLoader(true);
    // A null callback is accepted: the view is built and nobody is told. As nothing starts these
    // views, they arrive free and hidden.
    for (int i = 0; i < 3; ++i)
        pool->GetBullet("spear", nullptr);
    EXPECT_EQ(loader->requests.size(), 3U);
    loader->Arrive();
    ASSERT_EQ(pool->Cached().at("spear").size(), 3U);
    for (const auto& view : pool->Cached().at("spear")) {
        EXPECT_TRUE(view->Free());
        EXPECT_FALSE(view->gameObject().activeSelf());
    }
    // The same loader is still deferred, so a fourth build would show up in its log at once.
    pool->GetBullet("spear", nullptr);
    EXPECT_EQ(loader->requests.size(), 3U) << "a free view exists: nothing is built";
}

TEST_F(BulletViewTest, ATemplateArrivingAfterThePoolWentIsDestroyedWithoutACall)
{
    UseLoader(true);
    bool called = false;
    pool->GetBullet("arrow", [&](BulletController&) { called = true; });
    // The load is still waiting in the loader, whose callback outlives the pool. The step
    // completes the destruction before the template arrives.
    pool->gameObject().destroy();
    engine.step(0.02);
    // The object behind the pointer is gone, so the fixture must not keep it.
    pool = nullptr;
    loader->Arrive();
    // Arrive() does create the "arrow" object; this second step lets its destruction take effect
    // before the search by name.
    engine.step(0.02);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine.runtime.findObject("arrow"), nullptr);
}

// ---- Hit effects kept ready ------------------------------------------------------------

// The node's link to its hit-view holder goes with the holder's object.
TEST_F(BulletViewTest, ASkillTargetForgetsAHitViewHolderThatWasDestroyed)
{
    // Deferred loads that are never answered keep the test to the link alone.
    UseLoader(true);
    SkillTest::UnitSetup setup = SkillTest::NamedUnit("thrower");
    setup.skills = {SkillRows::Skill(
        50, nlohmann::json::array({SkillRows::Node({{4, R"({"hit": "{\"skin\": \"spark\"}"})"}, {20, 7}})}), {})};
    BattleUnitObject& thrower = world.unit(world.team1(), SkillTest::At(0, 0), setup);
    HotFix_Common::SkillTargetData& node = *thrower.m_normalAttack->getMainTarget();
    Engine::GameObject* object = engine.runtime.createObject("7");
    auto* holder = object->addComponent<HotFix_Common::SkillTargetHitViewUtils>();
    holder->SetLoader(loader);
    holder->SetSkill(node);
    ASSERT_EQ(node.HitViewUtils(), holder);
    // The node belongs to the battle and outlives the holder, so a link left behind would point at
    // a destroyed component.
    object->destroy();
    engine.step(0.02);
    EXPECT_EQ(node.HitViewUtils(), nullptr);
}

TEST_F(BulletViewTest, ASkillTargetKeepsItsHitReadyAndItsSplitShotAsksForOneViewPerEntry)
{
    UseLoader(true);
    SkillTest::UnitSetup setup = SkillTest::NamedUnit("thrower");
    // The node names its hit skin "spark" in cell 4 and its bullet in cell 9, where the three
    // split entries -15, 0 and 15 lead to three "spear" requests.
    setup.skills = {
        SkillRows::Skill(50,
                         nlohmann::json::array({SkillRows::Node({{4, R"({"hit": "{\"skin\": \"spark\"}"})"},
                                                                 {5, SkillRows::Effects({{1, -20}})},
                                                                 {8, 225},
                                                                 {9, R"({"skin": "spear", "split": [-15, 0, 15]})"},
                                                                 {20, 7}})}),
                         {{9, 750}})};
    BattleUnitObject& thrower = world.unit(world.team1(), SkillTest::At(0, 0), setup);
    HotFix_Common::SkillTargetData& node = *thrower.m_normalAttack->getMainTarget();
    auto* holder = engine.runtime.createObject("7")->addComponent<HotFix_Common::SkillTargetHitViewUtils>();
    holder->SetLoader(loader);
    holder->SetSkill(node);
    EXPECT_EQ(node.HitViewUtils(), holder);
    // One ready hit, three views of the fanned shot at once (no view is
    // free while the loads are out).
    EXPECT_EQ(loader->requests,
              (std::vector<std::string>{"ani/bullets/spark", "prefab/battle/spear", "prefab/battle/spear",
                                        "prefab/battle/spear"}));
    loader->Arrive();
    ASSERT_EQ(holder->CacheHits().count("spark"), 1U);
    // Remembered before the hits below, because taking the ready hit removes it from CacheHits.
    Engine::GameObject* ready = &holder->CacheHits().at("spark")->gameObject();
    EXPECT_EQ(ready->transform().parent(), &holder->transform());
    EXPECT_FLOAT_EQ(ready->transform().position().x, 1000.0F) << "parked at the rest position";
    EXPECT_EQ(pool->Cached().at("spear").size(), 3U);
    // Two hits in quick succession: the first takes the ready one, the
    // second's own load loses to the replacement, which is kept ready.
    std::vector<Engine::GameObject*> handed;
    // The callback may run inside GetHitView or not at all, so the size of handed tells whether a
    // hit was served.
    const auto hit = [&] { holder->GetHitView("spark", [&](Engine::GameObject& o) { handed.push_back(&o); }); };
    hit();
    hit();
    // Only the first hit was served; with the cache empty the second has nothing to take until a
    // load arrives.
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0], ready);
    EXPECT_EQ(holder->CacheHits().count("spark"), 0U);
    loader->Arrive();
    // The arrivals fill the cache again and do not serve the second hit late, so its callback
    // never adds to handed.
    EXPECT_EQ(handed.size(), 1U);
    ASSERT_EQ(holder->CacheHits().count("spark"), 1U);
    // Served within the call from the replacement just kept, with no Arrive() needed.
    hit();
    EXPECT_EQ(handed.size(), 2U);
    // Binding another holder to the node while free views exist builds none;
    // a destroyed holder destroys what arrives.
    loader->requests.clear();
    auto* second = engine.runtime.createObject("7")->addComponent<HotFix_Common::SkillTargetHitViewUtils>();
    second->SetLoader(loader);
    second->SetSkill(node);
    // The three spears were never started and are all free, so only the new holder's own ready hit
    // is loaded.
    EXPECT_EQ(loader->requests, std::vector<std::string>{"ani/bullets/spark"});
    // The holder is marked as destroyed while its load is out. No frame is stepped afterwards, so
    // second can still be read below.
    second->SetDestroy();
    loader->Arrive();
    EXPECT_EQ(second->CacheHits().count("spark"), 0U);
}

// ---- Flight and hit -----------------------------------------------------------------

TEST_F(BulletViewTest, AFiredBulletShowsAFrameLaterFliesToTheHitPointAndLeavesItsHitThere)
{
    Fighters();
    Fire();
    // Taken while the bullet is alive: Shown() finds nothing once the factory's list is empty, but
    // the pooled view stays valid.
    SceneBulletController* view = Shown();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Free());
    EXPECT_FALSE(view->gameObject().activeSelf()) << "shown one frame later";
    ProjectileMover* mover = view->Mover();
    ASSERT_NE(mover, nullptr);
    // The mover follows the transform and not a copied position, so a target that moves is still
    // followed.
    EXPECT_EQ(mover->Target(), enemyView->HitPointTransform());
    ASSERT_NE(mover->FlashInstance(), nullptr);
    // The flash hangs on the caster's flash point, while the hit effect further down hangs on the
    // target's hit point.
    EXPECT_EQ(mover->FlashInstance()->transform().parent(), casterView->BulletFlashPoint.get());
    engine.step(0.02);
    EXPECT_TRUE(view->gameObject().activeSelf());
    engine.step(0.02); // the layer is set at the next frame
    EXPECT_EQ(view->gameObject().layer(), HotFix_Common::kBattleViewLayer);
    EXPECT_TRUE(mover->Flying());
    // The limit of 30 passes turns a bullet that never lands into a failed assertion instead of an
    // endless loop. Only the battle advances here, so it is the battle's bullet that ends the
    // flight, wherever the picture is.
    for (int i = 0; i < 30 && !HotFix_Common::BulletFactory::g_listBullets.empty(); ++i)
        Pass();
    ASSERT_TRUE(HotFix_Common::BulletFactory::g_listBullets.empty());
    // The view is back in the pool, hidden and with its mover stopped, yet the hit effect stays
    // visible because it now hangs on the target.
    EXPECT_TRUE(view->Free());
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(mover->Flying());
    ASSERT_NE(mover->HitInstance(), nullptr);
    EXPECT_EQ(mover->HitInstance()->transform().parent(), enemyView->HitPointTransform());
    EXPECT_EQ(mover->HitInstance()->name(), "arrow_hit");
    EXPECT_TRUE(mover->HitInstance()->activeSelf());
    // The target's view parked in the pool: its hit effect goes back under
    // the bullet view, hidden, where that view's next hit finds it.
    Engine::GameObject* hit = mover->HitInstance();
    enemyView->CacheInPool();
    EXPECT_EQ(hit->transform().parent(), &view->transform());
    EXPECT_FALSE(hit->activeSelf());
    // The parked effect is found again, so the next hit of this view can use it without a new
    // load.
    EXPECT_EQ(view->getHitView(), hit);
}

TEST_F(BulletViewTest, NoHitEffectForATargetOffScreenOrInTheFog)
{
    for (const char* where : {"off screen", "in the fog"}) {
        SCOPED_TRACE(where);
        // Drops the bullets of the previous case; otherwise Shown() could return an older one.
        HotFix_Common::GameData::g_bulletFactory->Clear();
        Fighters();
        HotFix_Common::SceneFogWar* fog = nullptr;
        // Fired while the target can still be seen: what counts is its state when the bullet
        // lands, not when it starts.
        Fire();
        SceneBulletController* view = Shown();
        ASSERT_NE(view, nullptr);
        ProjectileMover* mover = view->Mover();
        if (std::string(where) == "off screen") {
            enemyView->vt->bIsVisible = false;
        } else {
            // A fog whose grid has nothing revealed: the enemy's picture goes.
            fog = engine.runtime.createObject("FogOfWar")->addComponent<HotFix_Common::SceneFogWar>();
            // No unit reveals anything on this 40 by 40 grid, so the enemy's cell stays in the
            // fog.
            fog->Init(40, 40);
            fog->RebuildField();
            auto* hiding = enemy->m_sceneObject->addComponent<HotFix_Common::HideInFogCustom>();
            hiding->unitController = enemyView;
            hiding->fog = fog;
        }
        // Gives the component that hides units in fog a frame to act before the bullet lands.
        engine.step(0.02);
        for (int i = 0; i < 30 && !HotFix_Common::BulletFactory::g_listBullets.empty(); ++i)
            Pass();
        EXPECT_FALSE(enemyView->IsUnitInRender());
        // The bullet ends as usual and frees its view; only the effect is left out.
        EXPECT_TRUE(view->Free());
        EXPECT_EQ(mover->HitInstance(), nullptr);
        // Checked on the target as well, so an effect that the mover no longer refers to would be
        // noticed too.
        EXPECT_EQ(enemyView->HitPointTransform()->gameObject().childCount(), 0U);
        if (fog)
            fog->gameObject().destroy();
    }
}

TEST_F(BulletViewTest, AHomingPictureCloserThanOneStepArrivesExactlyInThatStep)
{
    struct Case {
        const char* name;
        float distance;
        // The lesser of the distance and 15 * 0.02 = 0.3: a target 0.1 away is reached after 0.1
        // with no overshoot, one 5.0 away leaves the picture 0.3 further on.
        float travelled; // in one fixed step of 0.02 s at speed 15
    };
    const std::vector<Case> cases = {
        {"closer than a step", 0.1F, 0.1F}, {"exactly a step", 0.3F, 0.3F}, {"farther", 5.0F, 0.3F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotFix_Common::GameData::g_bulletFactory->Clear();
        Fighters();
        Fire();
        SceneBulletController* view = Shown();
        ASSERT_NE(view, nullptr);
        ProjectileMover* mover = view->Mover();
        // Sets the speed of the picture alone; the battle's bullet keeps its own and is not
        // advanced in this test, so it cannot end the flight early.
        mover->speed = 15.0F;
        engine.step(0.02); // shown: it flies from now on
        // Measured after the frame that shows the view, so that only the next step counts as
        // travel.
        const Engine::Vector3 start = mover->transform().position();
        Engine::Transform* target = enemyView->HitPointTransform();
        // The target is placed along x from the picture itself, so the whole travel shows in x
        // while y and z must not change.
        target->setPosition({start.x + c.distance, start.y, start.z});
        mover->SetTarget(target);
        engine.step(0.02); // one fixed step
        const Engine::Vector3 now = mover->transform().position();
        EXPECT_NEAR(now.x - start.x, c.travelled, 1e-4F);
        EXPECT_NEAR(now.y - start.y, 0.0F, 1e-4F);
        EXPECT_NEAR(now.z - start.z, 0.0F, 1e-4F);
    }
}

// ---- Colours ------------------------------------------------------------------------------

TEST(BulletColourTest, TheIndexFollowsTheMakersAttackBonusAndIsClampedToTheList)
{
    struct Case {
        const char* name;
        Fix64 effect;
        // The raw index, before any clamping. The table fits the whole part, rounded down, of ten
        // times the bonus over 1: 1.25 gives 2.5 and so 2, 0.95 gives -0.5 and so -1. 1.1 has no
        // exact binary form and is expected at 0, not 1.
        std::int32_t index;
        float red; // of the start colour among 0.0, 0.1, 0.2 (the last)
    };
    const std::vector<Case> cases = {
        {"no effect 4", Fix64::NegativeInfinity, 0, 0.0F},
        {"1.25", Fix64(1.25), 2, 0.2F},
        {"1.1", Fix64(1.1), 0, 0.0F},
        {"1.15", Fix64(1.15), 1, 0.1F},
        {"below 1", Fix64(0.95), -1, 0.0F},
        {"beyond the list", Fix64(2), 10, 0.2F},
    };
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("bullet");
    auto* system = o->addComponent<Engine::ParticleSystem>();
    auto* colour = o->addComponent<HotFix_Common::BulletChangeColor>();
    colour->Colors = {{0.0F, 0.0F, 0.0F, 1.0F}, {0.1F, 0.0F, 0.0F, 1.0F}, {0.2F, 0.0F, 0.0F, 1.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t index = ProjectileMover::ColorIndex(c.effect);
        EXPECT_EQ(index, c.index);
        // SetColor does the clamping: with three colours, -1 takes the first (red 0.0) and 10
        // takes the last (red 0.2).
        colour->SetColor(index);
        EXPECT_FLOAT_EQ(system->main.startColor.color.r, c.red);
    }
    // Without colours the start colour stays.
    colour->Colors.clear();
    system->main.startColor = Engine::Color{0.5F, 0.5F, 0.5F, 1.0F};
    colour->SetColor(1);
    EXPECT_FLOAT_EQ(system->main.startColor.color.r, 0.5F);
}

TEST(BulletBodyTest, TheCollisionModeIsReadFromTheTemplateAndOutOfRangeRefused)
{
    Engine::SteppedRuntime engine;
    auto* body = engine.runtime.createObject("b")->addComponent<Engine::Rigidbody>();
    body->deserialize({{"collisionDetectionMode", 3}});
    EXPECT_EQ(body->collisionDetectionMode, Engine::Rigidbody::CollisionDetectionMode::ContinuousSpeculative);
    // 4 and -1 lie just outside the accepted numbers at either end; the template is refused with
    // an exception and not quietly given another mode.
    EXPECT_THROW(body->deserialize({{"collisionDetectionMode", 4}}), std::invalid_argument);
    EXPECT_THROW(body->deserialize({{"collisionDetectionMode", -1}}), std::invalid_argument);
}

} // namespace
