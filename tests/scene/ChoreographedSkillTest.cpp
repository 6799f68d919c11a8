// The choreographed skill view controllers: the charge loop holds the
// unit's "attack1" between its loop events until the action, the puppet
// flies out and back in 0.5 / attack speed seconds each way with a wait
// between, and the werewolf swaps in its transformed skeleton, loops part
// of "skill0" and plays the tail on the action or, failing one, 1 s before
// the skill's end, once per run. They change nothing in the model.

#include "InstalledViews.h"
#include "SkillTestWorld.h"

#include "battle/core/GameData.h"
#include "battle/model/skill/SkillData.h"
#include "battle/view/SkillViews.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/effect/WolfCache.h"
#include "scene/skill/IceElementAttackController.h"
#include "scene/skill/PuppeterAttackController.h"
#include "scene/skill/WolfAttackController.h"
#include "scene/unit/SoldierController.h"
#include "services/media/SkeletonAnimUtils.h"

#include <gtest/gtest.h>

#include <deque>
#include <typeinfo>

namespace {

using namespace SkillTest;
using HotFix_Common::IceElementAttackController;
using HotFix_Common::PuppeterAttackController;
using HotFix_Common::SkillControllerBase;
using HotFix_Common::WolfAttackController;
using SkillRows::Node;
using SkillRows::Skill;

// "attack1" (0.6 s) with the loop events 1 at 0.1 s and 2 at 0.2 s;
// "skill0" of `skill0Length` s with a loop event at 0.957 s; "stand".
std::shared_ptr<const Engine::SkeletonData> UnitSkeletonData(const char* name, float skill0Length)
{
    // The three skins give "body" widths 10, 20 and 30, so a wrong skin is a visible difference.
    // `skill0Length` moves the last rotation key and nothing else: at 0.8 the loop event lies past
    // that key, at 1.4 it leaves a tail of 1.4 - 0.957 = 0.443 s.
    const std::string text = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "skins": {"default": {"body": {"body": {"width": 10, "height": 10}}},
                  "blue": {"body": {"body": {"width": 20, "height": 10}}},
                  "red": {"body": {"body": {"width": 30, "height": 10}}}},
        "events": {"loop": {"int": 0}},
        "animations": {
          "attack1": {"bones": {"arm": {"rotate": [[0, 0], [0.2, 70], [0.35, -80], [0.6, 0]]}},
                      "events": [[0.1, "loop", 1], [0.2, "loop", 2]]},
          "skill0": {"bones": {"arm": {"rotate": [[0, 0], [)" +
        std::to_string(skill0Length) + R"(, 90]]}},
                     "events": [[0.957, "loop", 0]]},
          "stand": {"bones": {"arm": {"rotate": [[0, 0], [1, 0]]}}}}})";
    return Engine::SkeletonData::parse(text, name, 1.0F);
}

// Holds every load until the test answers it.
class HeldLoader final : public HotFix_Common::EffectLoader {
public:
    // Keeps a reference, so the runtime has to outlive the loader's last `Arrive`.
    explicit HeldLoader(Engine::Runtime& r) : runtime(r) {}
    // Records the request as "bundle/name" and parks the callback, so a test can look at the
    // controller before its asset exists.
    void CreateSkeleton(const std::string& bundle, const std::string& name, SkeletonCallback callback) override
    {
        requests.push_back(bundle + "/" + name);
        skeletons.push_back(std::move(callback));
    }
    void LoadMaterial(const std::string& bundle, const std::string& name, MaterialCallback callback) override
    {
        requests.push_back(bundle + "/" + name);
        materials.push_back(std::move(callback));
    }
    // Texture requests are neither recorded nor answered: they do not show up in `requests`.
    void LoadTexture(const std::string&, const std::string&, TextureCallback) override {}
    // `Arrive` leaves these callbacks waiting. The wolf test takes them from `datas` itself,
    // because it chooses the asset to hand over.
    void LoadSkeletonData(const std::string& bundle, const std::string& name, DataCallback callback) override
    {
        requests.push_back(bundle + "/" + name);
        datas.push_back(std::move(callback));
    }
    // Answers the waiting skeletons and materials.
    void Arrive()
    {
        // The callback is moved out and popped before it is called. One that asks for another
        // skeleton can then append to the queue and is answered by this same loop.
        while (!skeletons.empty()) {
            auto callback = std::move(skeletons.front());
            skeletons.pop_front();
            // A new object for each answer, so two controllers never share a skeleton component.
            Engine::GameObject* o = runtime.createObject("jiaren-skeleton");
            auto* s = o->addComponent<Engine::SkeletonAnimation>();
            s->setSkeletonData(UnitSkeletonData("jiaren", 0.8F));
            callback(s);
        }
        // Runs after the skeletons, so a material requested from a skeleton's callback is still
        // answered in the same call.
        while (!materials.empty()) {
            auto callback = std::move(materials.front());
            materials.pop_front();
            callback(std::make_shared<Engine::Material>("Sprites/Default"));
        }
    }
    Engine::Runtime& runtime;
    // Skeleton, material and skeleton data requests in the order they were made. Tests compare it
    // whole or count entries, so it is not cleared between the cases of a test.
    std::vector<std::string> requests;
    std::deque<SkeletonCallback> skeletons;
    std::deque<MaterialCallback> materials;
    std::deque<DataCallback> datas;
};

// Joins a stepped scene runtime with a battle world. `Unit` makes a model unit with its view,
// `Controller` binds a skill controller to both, and the tests then call the controller's hooks
// directly or let the model drive them.
class ChoreographedSkillTest : public ::testing::Test {
protected:
    // `engine` is declared before `loader`, so its runtime exists when the loader takes the
    // reference.
    ChoreographedSkillTest() : loader(std::make_shared<HeldLoader>(engine.runtime)) {}
    ~ChoreographedSkillTest() override
    {
        // The flag is static and outlives the fixture; without this the wolf test's replay mode
        // would leak into the tests that run after it.
        GameData::g_bReplayMode = savedReplay;
        // The views belong to the scene objects in `engine`, not to the units. The links are cut
        // here, before the members go, so `world` is torn down with no unit from `Unit` pointing
        // at a view.
        for (BattleUnitObject* u : units)
            u->m_viewController = nullptr;
    }

    // A unit with one skill of `length` s (action at 0.5 s) and a scene
    // view whose skeleton plays the test skeleton.
    BattleUnitObject& Unit(const char* name, double length = 2.0, bool team1 = true, double action = 0.5)
    {
        UnitSetup setup;
        setup.name = name;
        // Key 2 of the node is the action time and key 5 of the row the skill's length. An
        // `action` greater than `length` gives a skill whose action never comes.
        setup.skills = {Skill(31, json::array({Node({{1, 3}, {2, action}})}), {{5, length}})};
        // Units of both teams stand at the origin, so a target's coordinates are also its offset
        // from the unit.
        BattleUnitObject& unit = world.unit(team1 ? world.team1() : world.team2(), At(0, 0), setup);
        Engine::GameObject* root = engine.runtime.createObject(std::string("unit-") + name);
        auto* soldier = root->addComponent<HotFix_Common::SoldierController>();
        soldier->SetUnit(unit);
        // The skeleton sits on a child object, apart from the `SoldierController` on the root, so
        // a `WolfCache` added to the skeleton's object is not on the root.
        Engine::GameObject* animation = engine.runtime.createObject("animation", &root->transform());
        auto* skeleton = animation->addComponent<Engine::SkeletonAnimation>();
        skeleton->setSkeletonData(UnitSkeletonData(name, 0.8F));
        // The file scale rides on the skeleton's scale, the facing on its sign.
        skeleton->skeleton()->scaleX = -0.01F;
        skeleton->skeleton()->scaleY = 0.01F;
        // A definite order for the puppet test to compare with: the puppet has to sort above it.
        skeleton->setSortingOrder(1500);
        // Has to be set before a controller is bound, and `SkeletonOf` reads it as well.
        soldier->skeletonAnimation = skeleton;
        unit.m_viewController = soldier;
        // Remembered so that the destructor can clear the view link. Targets made straight through
        // `world.unit` get no view here and are not listed.
        units.push_back(&unit);
        return unit;
    }
    // Valid only for units made by `Unit`: the result of the cast is dereferenced without a check,
    // and other units have no `SoldierController` set by this fixture.
    static HotFix_Common::SoldierController& View(BattleUnitObject& unit)
    {
        return *dynamic_cast<HotFix_Common::SoldierController*>(unit.m_viewController);
    }
    static Engine::SkeletonAnimation& SkeletonOf(BattleUnitObject& unit) { return *View(unit).skeletonAnimation.get(); }
    template <class T>
    T& Controller(BattleUnitObject& unit)
    {
        // The holder is a child of the unit's view, as its name and parent are what the tests rely
        // on to place the controller beside its unit.
        Engine::GameObject* holder = engine.runtime.createObject("[skill]31", &View(unit).transform());
        holder->setLayer(15); // the battle views' layer
        auto* c = holder->addComponent<T>();
        // Compiled in only for controller types that have a `loader` member, so one helper serves
        // all three. It has to come before `Init`, which already sends the load requests.
        if constexpr (requires { c->loader; })
            c->loader = loader;
        c->Init(*unit.m_normalAttack, &View(unit));
        return *c;
    }
    // Steps the scene only, not the battle logic. At the default 0.02 s, 12 frames are 0.24 s and
    // 50 frames are 1 s.
    void Frames(int n, double dt = 0.02)
    {
        for (int i = 0; i < n; ++i)
            engine.step(dt);
    }

    Engine::SteppedRuntime engine;
    World world;
    std::shared_ptr<HeldLoader> loader;
    std::vector<BattleUnitObject*> units;
    bool savedReplay = GameData::g_bReplayMode;
};

TEST_F(ChoreographedSkillTest, TheThreeAreMadeByTheirClassNames)
{
    struct Case {
        const char* name;
        const std::type_info& type;
    };
    const Case cases[]{
        {"HotFix_BattleView.IceElementAttackController", typeid(IceElementAttackController)},
        {"HotFix_BattleView.PuppeterAttackController", typeid(PuppeterAttackController)},
        {"HotFix_BattleView.WolfAttackController", typeid(WolfAttackController)},
    };
    // A new object for each name, so a controller left by an earlier case cannot be mistaken for
    // the new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SkillControllerBase::Known(c.name));
        SkillControllerBase* made = SkillControllerBase::AddByName(*engine.runtime.createObject("[skill]9"), c.name);
        ASSERT_NE(made, nullptr);
        // `typeid` on the dereferenced pointer gives the dynamic type, so a name mapped to the
        // wrong class fails even though the pointer is of the base type.
        EXPECT_EQ(typeid(*made), c.type);
    }
}

TEST_F(ChoreographedSkillTest, TheChargeLoopHoldsTheWindUpUntilTheAction)
{
    BattleUnitObject& unit = Unit("ice");
    auto& ice = Controller<IceElementAttackController>(unit);
    Engine::AnimationState& state = *SkeletonOf(unit).state();
    ice.OnStart(nullptr);
    ASSERT_TRUE(ice.Subscribed());
    ASSERT_EQ(state.current(0)->animationName(), "attack1");
    EXPECT_TRUE(state.current(0)->loop);
    // Through both events, then a second of holding: the pose stays in the wind-up.
    Frames(12);
    // An event is noticed in the frame that passes it, so the recorded time may be up to one 0.02
    // s step away from the key; the tolerance is that step and a little for rounding.
    EXPECT_NEAR(ice.m_fStartTime, 0.1F, 0.021F);
    EXPECT_NEAR(ice.m_fLoopTime, 0.2F, 0.021F);
    EXPECT_FLOAT_EQ(ice.m_fEndTime, 0.6F);
    // One second is about ten rounds of the 0.1 s window, enough to show that the wrap does not
    // drift out of it.
    for (int f = 0; f < 50; ++f) {
        engine.step(0.02);
        // Fetched anew in every frame, since starting an animation replaces the track's entry.
        const Engine::TrackEntry& e = *state.current(0);
        ASSERT_EQ(e.animationName(), "attack1");
        EXPECT_FLOAT_EQ(e.animationStart, ice.m_fStartTime);
        EXPECT_FLOAT_EQ(e.animationEnd, ice.m_fLoopTime);
        // The margin of 1e-5 absorbs float rounding where the time wraps at the ends of the
        // window.
        EXPECT_GE(e.animationTime(), ice.m_fStartTime - 1e-5F);
        EXPECT_LE(e.animationTime(), ice.m_fLoopTime + 1e-5F);
    }
    // The action: the release from the loop point to the end, once.
    ice.Attack({});
    EXPECT_FALSE(ice.Subscribed());
    const Engine::TrackEntry& release = *state.current(0);
    EXPECT_FALSE(release.loop);
    // The release begins where the window ended, so the arm goes on from the held wind-up and does
    // not swing up again.
    EXPECT_FLOAT_EQ(release.animationStart, ice.m_fLoopTime);
    EXPECT_FLOAT_EQ(release.animationEnd, 0.6F);
    // Copied before the second run, which could overwrite the field.
    const float loopTime = ice.m_fLoopTime;

    // A second run loops again, and keeps the loop point of the first.
    ice.OnStart(nullptr);
    EXPECT_TRUE(ice.Subscribed());
    Frames(20);
    EXPECT_FLOAT_EQ(ice.m_fLoopTime, loopTime);
    // Compares the length of the window: wherever it starts, it has to span the same loop time
    // minus start time as in the first run.
    EXPECT_FLOAT_EQ(state.current(0)->animationEnd, state.current(0)->animationStart + (loopTime - ice.m_fStartTime));
}

TEST_F(ChoreographedSkillTest, AnInterruptedChargeNeverReleasesAndLetsGoOfTheEvents)
{
    BattleUnitObject& unit = Unit("ice");
    auto& ice = Controller<IceElementAttackController>(unit);
    Engine::AnimationState& state = *SkeletonOf(unit).state();
    ice.OnStart(nullptr);
    // 0.06 s, short of the first event at 0.1 s, so no loop window exists yet when the charge is
    // stopped.
    Frames(3); // before the events
    ice.Stop();
    // The second call checks that stopping an already stopped charge is harmless.
    ice.Stop();
    EXPECT_FALSE(ice.Subscribed());
    // Another skill's "attack1" plays whole: no listener narrows it.
    state.setAnimation(0, "attack1", false);
    // 0.4 s carries the track past both events; a listener left behind would have narrowed the
    // range checked below.
    Frames(20);
    EXPECT_FLOAT_EQ(state.current(0)->animationStart, 0.0F);
    EXPECT_FLOAT_EQ(state.current(0)->animationEnd, 0.6F);
    // Stopping does not retire the controller: a later start subscribes again.
    ice.OnStart(nullptr);
    EXPECT_TRUE(ice.Subscribed());
}

TEST_F(ChoreographedSkillTest, AnActionBeforeTheLoopEventsPlaysTheWholeAttack)
{
    BattleUnitObject& unit = Unit("ice");
    auto& ice = Controller<IceElementAttackController>(unit);
    ice.OnStart(nullptr);
    // No frame has run, so no loop point of this run is known and the release has to fall back to
    // the start of the animation.
    ice.Attack({});
    const Engine::TrackEntry& e = *SkeletonOf(unit).state()->current(0);
    EXPECT_FLOAT_EQ(e.animationStart, 0.0F);
    EXPECT_FLOAT_EQ(e.animationEnd, 0.6F);
}

TEST_F(ChoreographedSkillTest, ThePuppetFliesOutWaitsAndComesBackInTheTimesOfTheAttackSpeed)
{
    struct Case {
        double speed;
        float out; // seconds each leg takes
    };
    int n = 0;
    // Each leg takes 0.5 / speed seconds: 0.5 / 2.0 = 0.25 and 0.5 / 0.5 = 1.0. One speed on
    // either side of 1 catches a multiplication in place of the division.
    for (const Case c : {Case{1.0, 0.5F}, Case{2.0, 0.25F}, Case{0.5, 1.0F}}) {
        SCOPED_TRACE(c.speed);
        const std::string name = "puppeteer" + std::to_string(n++);
        BattleUnitObject& unit = Unit(name.c_str());
        // `Fix64` counts in 1/4096, so speed 2.0 is raw 8192 and 0.5 is raw 2048; all three speeds
        // are exact.
        unit.m_fixAttackSpeed = Fix64::FromRaw(static_cast<std::int64_t>(c.speed * 4096.0));
        UnitSetup t;
        t.name = name + "-target";
        // Different offsets on the two ground axes (x 3, z 4) make swapped axes show.
        BattleUnitObject& target = world.unit(world.team2(), At(3, 4), t);
        auto& puppeteer = Controller<PuppeterAttackController>(unit);
        ASSERT_NE(puppeteer.Puppet(), nullptr);
        // Answers the skeleton and the material before the start, so the checks below see a
        // complete puppet and line.
        loader->Arrive();
        Engine::GameObject& puppet = *puppeteer.Puppet();
        EXPECT_FALSE(puppet.activeSelf());
        ASSERT_NE(puppeteer.Line(), nullptr);
        EXPECT_FALSE(puppeteer.LineEnabled());
        EXPECT_FLOAT_EQ(puppeteer.Line()->startWidth, 0.1F);
        EXPECT_FLOAT_EQ(puppeteer.Line()->endWidth, 0.2F);

        puppeteer.OnStart(&target);
        EXPECT_TRUE(puppet.activeSelf());
        EXPECT_TRUE(puppeteer.LineEnabled());
        EXPECT_EQ(SkeletonOf(unit).state()->current(0)->animationName(), "attack1");
        auto* puppetSkeleton = puppet.child(0)->getComponent<Engine::SkeletonAnimation>();
        ASSERT_NE(puppetSkeleton, nullptr);
        // The puppet has to take over the unit's signed scale, which carries both the size and the
        // facing.
        EXPECT_FLOAT_EQ(puppetSkeleton->skeleton()->scaleX, -0.01F);
        EXPECT_FLOAT_EQ(puppetSkeleton->skeleton()->scaleY, 0.01F);
        EXPECT_EQ(puppetSkeleton->gameObject().layer(), puppeteer.gameObject().layer());
        EXPECT_GT(puppetSkeleton->sortingOrder(), SkeletonOf(unit).sortingOrder());
        EXPECT_FLOAT_EQ(puppetSkeleton->state()->current(0)->timeScale, static_cast<float>(c.speed));

        const double step = 0.01;
        const auto runTo = [&](double seconds) {
            // The 1e-9 keeps the rounding of the summed steps from adding a frame: 0.5 s is meant
            // to be 50 steps of 0.01 s.
            for (double t = 0.0; t < seconds - 1e-9; t += step)
                engine.step(step);
        };
        // A frame of no length runs the updates once without using up any time of the first leg.
        engine.step(0.0);
        runTo(c.out);
        EXPECT_NEAR(puppet.transform().localPosition().x, 3.0F, 0.08F) << "out";
        EXPECT_NEAR(puppet.transform().localPosition().z, 4.0F, 0.08F);
        // The clock now stands at 1.9 legs. The wait covers the second leg, so the puppet must
        // still be exactly at the target.
        runTo(c.out * 0.9);
        EXPECT_NEAR(puppet.transform().localPosition().x, 3.0F, 1e-4F) << "waiting";
        // Completes 1 + 0.9 + 1.1 = 3 legs and adds 0.02 s for frame rounding. At speed 1 that is
        // 0.5 + 0.45 + 0.57 = 1.52 s against a flight of 1.5 s.
        runTo(c.out * 1.1 + 0.02);
        EXPECT_NEAR(puppet.transform().localPosition().x, 0.0F, 1e-4F) << "back after three legs";
        EXPECT_NEAR(puppet.transform().localPosition().z, 0.0F, 1e-4F);
        // The string runs from the unit to the puppet, 0.3 up.
        ASSERT_EQ(puppeteer.Line()->positionCount(), 2U);
        EXPECT_NEAR(puppeteer.Line()->positions()[0].y, puppeteer.transform().position().y + 0.3F, 1e-5F);

        // Called by hand in place of the animation's own completion, so the clean-up is checked
        // apart from the animation's timing.
        puppeteer.state_Complete(*SkeletonOf(unit).state()->current(0));
        EXPECT_FALSE(puppet.activeSelf());
        EXPECT_FALSE(puppeteer.LineEnabled());
        EXPECT_FALSE(puppeteer.Line()->enabled());
    }
    // One load per controller over the three cases: starting the skill loads no further puppet.
    EXPECT_EQ(std::count(loader->requests.begin(), loader->requests.end(), "ani/bullets/jiaren"), 3);
}

TEST_F(ChoreographedSkillTest, ThePuppetStaysHomeForAKilledOrMissingTarget)
{
    BattleUnitObject& unit = Unit("puppeteer");
    auto& puppeteer = Controller<PuppeterAttackController>(unit);
    loader->Arrive();
    UnitSetup t;
    t.name = "dead";
    BattleUnitObject& dead = world.unit(world.team2(), At(3, 0), t);
    dead.m_bKilled = true;
    // The cast gives both list elements the same type, which the braced list needs. Both cases run
    // on one controller, so the refused first start must not leave the puppet or line on for the
    // second.
    for (BattleUnitObject* target : {static_cast<BattleUnitObject*>(nullptr), &dead}) {
        puppeteer.OnStart(target);
        EXPECT_FALSE(puppeteer.Puppet()->activeSelf());
        EXPECT_FALSE(puppeteer.LineEnabled());
    }
    // A pooled view bound again loads nothing twice.
    puppeteer.Init(*unit.m_normalAttack, &View(unit));
    // The whole list is compared, so it fixes the order of the two requests as well as their
    // number.
    EXPECT_EQ(loader->requests, (std::vector<std::string>{"ani/bullets/jiaren", "materials/PuppeterLineMaterial"}));
}

TEST_F(ChoreographedSkillTest, AWolfTransformsLoopsAndPlaysItsTailOnTheAction)
{
    GameData::g_bReplayMode = true; // team 1 is blue, team 2 red
    struct Case {
        bool team1;
        const char* skin;
    };
    for (const Case c : {Case{true, "blue"}, Case{false, "red"}}) {
        SCOPED_TRACE(c.skin);
        // The skin's name doubles as the unit's name. The skin itself has to follow from the team,
        // which is what `GetSkin` is checked for.
        BattleUnitObject& unit = Unit(c.skin, 2.0, c.team1);
        // Set before the data arrives, because the transformation on arrival depends on the unit
        // being in battle.
        unit.m_bInBattle = true;
        // Held from before the swap, to check that the cache remembers the unit's own data and not
        // the transformed one.
        const auto own = SkeletonOf(unit).player().skeletonData();
        auto& wolf = Controller<WolfAttackController>(unit);
        ASSERT_EQ(loader->datas.size(), 1U);
        ASSERT_NE(wolf.Cache(), nullptr);
        EXPECT_EQ(wolf.Cache()->orignal->skeletonData, own);
        EXPECT_EQ(wolf.GetSkin(), c.skin);
        // The transformed skeleton arrives while the unit is in battle: it transforms at once.
        auto plus = std::make_shared<SkeletonDataAsset>();
        plus->skeletonData = UnitSkeletonData("Wolf_plus", 1.4F);
        auto arrived = std::move(loader->datas.front());
        // Taken off the queue before the call, so the second case again finds exactly one request
        // waiting.
        loader->datas.pop_front();
        arrived(plus);
        Engine::SkeletonAnimation& skeleton = SkeletonOf(unit);
        EXPECT_EQ(skeleton.player().skeletonData(), plus->skeletonData);
        ASSERT_NE(skeleton.skeleton()->skin(), nullptr);
        EXPECT_EQ(skeleton.skeleton()->skin()->name, c.skin);
        EXPECT_FLOAT_EQ(skeleton.skeleton()->scaleX, -0.01F) << "the facing stays";
        EXPECT_EQ(skeleton.state()->current(0)->animationName(), "skill0");
        // The end comes from the transformed skeleton's "skill0" (1.4 s), not from the unit's own,
        // whose rotation ends at 0.8 s.
        EXPECT_FLOAT_EQ(wolf.m_fAnimationEnd, 1.4F);

        // Past the loop event the transformation loops 0.264 to 0.957 s.
        Frames(60);
        // 1.2 s have passed: beyond the loop event at 0.957 s, but short of the 1.4 s end, so the
        // narrowed range can only come from the event.
        const Engine::TrackEntry& looping = *skeleton.state()->current(0);
        EXPECT_FLOAT_EQ(looping.animationStart, 0.264F);
        EXPECT_FLOAT_EQ(looping.animationEnd, 0.957F);
        EXPECT_LE(looping.animationTime(), 0.957F + 1e-5F);
        // The action: the tail, once.
        wolf.Attack({});
        EXPECT_TRUE(wolf.m_bAttacked);
        const Engine::TrackEntry& tail = *skeleton.state()->current(0);
        EXPECT_FLOAT_EQ(tail.animationStart, 0.957F);
        EXPECT_FLOAT_EQ(tail.animationEnd, 1.4F);
        // 0.6 s is longer than the tail of 0.443 s, so the tail has run out and a loop that was
        // still armed would have had time to show.
        Frames(30);
        EXPECT_FLOAT_EQ(skeleton.state()->current(0)->animationStart, 0.957F) << "no loop after the action";
    }
}

TEST_F(ChoreographedSkillTest, AWolfWithoutAnActionPlaysTheTailOneSecondBeforeTheEndOfEveryRun)
{
    // The action at 5 s lies beyond the skill's length of 2 s, so only the fallback can play the
    // tail.
    BattleUnitObject& unit = Unit("wolf", 2.0, true, 5.0); // the action never comes
    // Filled before the controller is bound, so that binding finds the transformed skeleton and
    // asks the loader for nothing.
    HotFix_Common::WolfCache* cache = SkeletonOf(unit).gameObject().addComponent<HotFix_Common::WolfCache>();
    cache->plus = std::make_shared<SkeletonDataAsset>();
    cache->plus->skeletonData = UnitSkeletonData("Wolf_plus", 1.4F);
    // Built by hand because `Controller` would call `Init` itself; here the binding has to come
    // from `InitSkillController`.
    Engine::GameObject* holder = engine.runtime.createObject("[skill]31", &View(unit).transform());
    auto* wolf = holder->addComponent<WolfAttackController>();
    wolf->loader = loader;
    SkillData& skill = *unit.m_normalAttack;

    // Bound as the skill's controller; the model drives it.
    struct OneController final : HotFix_Common::SkillViews {
        explicit OneController(HotFix_Common::SkillController* c) : controller(c) {}
        HotFix_Common::SkillController* BindSkillController(HotFix_Common::SkillData&, const std::string&,
                                                            const std::string&) override
        {
            return controller;
        }
        HotFix_Common::SkillController* controller;
    } views(wolf);
    // `views` is declared first and therefore outlives this registration, which is undone at the
    // end of the test.
    const TestCommon::InstalledViews installed({.skills = &views});
    ASSERT_EQ(skill.InitSkillController(), wolf);
    EXPECT_TRUE(loader->requests.empty()) << "the transformed skeleton is cached: no load";

    // The second run shows that `OnStart` clears `m_bAttacked`; left set, it would keep the tail
    // from being noticed again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        wolf->OnStart(nullptr);
        EXPECT_FALSE(wolf->m_bAttacked);
        skill.start(nullptr, nullptr);
        // Stays negative if the tail never fires, which then fails the lower bound below.
        double fired = -1.0;
        // The cap of 60 logic frames ends the loop even if the skill never completes.
        for (int f = 0; f < 60 && !skill.Completed(); ++f) {
            const bool before = wolf->m_bAttacked;
            skill.updateLogic(GameData::g_fixFrameLen);
            // Records the logic time of the one frame in which the flag changes, not of the frames
            // after it.
            if (!before && wolf->m_bAttacked)
                fired = static_cast<double>(skill.fixAccumilatedTime());
        }
        EXPECT_TRUE(wolf->m_bAttacked);
        EXPECT_GT(fired, 1.0);
        // The skill lasts 2 s, so the tail is due at 2 - 1 = 1 s and must come within one logic
        // frame of that; 1e-3 allows for fixed-point rounding.
        EXPECT_LT(fired, 1.0 + static_cast<double>(GameData::g_fixFrameLen) + 1e-3);
        // The scene is not stepped in this test, so the tail's range is set by the logic updates
        // alone.
        EXPECT_FLOAT_EQ(SkeletonOf(unit).state()->current(0)->animationStart, 0.957F);
        EXPECT_FLOAT_EQ(SkeletonOf(unit).state()->current(0)->animationEnd, 1.4F);
    }
}

} // namespace
