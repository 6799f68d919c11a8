// Laser and line views: a beam reaches for its target's hit point within its
// reach, hides when the maker cannot attack, the target is killed or out of
// reach, and stays hidden until the next target; its texture tiling follows
// the beam length through a registry shader that reads it. A line view
// redraws at its interval, not every frame. The tower's and the healer's
// beam controllers aim the beam as their skills run.

#include "InstalledViews.h"
#include "SkillTestWorld.h"

#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/LaserBeamEffect.h"
#include "scene/effect/LineView.h"
#include "scene/skill/LaserControllers.h"
#include "scene/skill/SkillControllerBase.h"

#include <gtest/gtest.h>

#include <deque>
#include <typeinfo>

namespace {

using HotFix_Common::LaserBeamEffect;
using HotFix_Common::LineView;
using SkillTest::BattleUnitObject;

// A unit view whose hit point stands where the test puts it.
class HitPointView final : public HotFix_Common::UnitController {
public:
    // ViewPosition and HitPoint answer from the same field, so assigning `at` moves the target
    // whichever of the two the beam asks for.
    std::optional<Engine::Vector3> ViewPosition() const override { return at; }
    // Does nothing, so a render update cannot overwrite the position a test has chosen.
    void UpdateRenderPosition(const BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    std::optional<Engine::Vector3> HitPoint() const override { return at; }
    bool HasHitPoint() const override { return true; }
    Engine::Vector3 at{};
};

// Builds a holder with a "Beam" child that carries the line renderer and the effect. Nothing is
// moved from the origin, so the distance to a target is simply the length of targetView.at.
class LaserBeamTest : public ::testing::Test {
protected:
    LaserBeamTest()
    {
        maker = std::make_shared<BattleUnitObject>();
        target = std::make_shared<BattleUnitObject>();
        // The view belongs to the fixture, not to the unit, so the destructor has to take this
        // pointer back.
        target->m_viewController = &targetView;
        holder = engine.runtime.createObject("bantizan_attack");
        Engine::GameObject* beamObject = engine.runtime.createObject("Beam", &holder->transform());
        beamObject->addComponent<Engine::LineRenderer>();
        beam = beamObject->addComponent<LaserBeamEffect>();
        // Nothing here assigns beam->HitEffect, though the tests read it. The child therefore
        // exists, under this name and below the beam, before the step that ends the constructor.
        engine.runtime.createObject("HitEffect", &beamObject->transform());
        beam->HitOffset = 0.25F;
        // The two texture lengths differ so that a mix-up shows: a beam of length 4 gives 2 x 4 =
        // 8 for the main texture and 0.5 x 4 = 2 for the noise.
        beam->MainTextureLength = 2.0F;
        beam->NoiseTextureLength = 0.5F;
        beam->AttackDistance = 5.0F;
        engine.step(1.0 / 60.0);
    }
    // The body runs before any member is destroyed, so the unit drops its view pointer while both
    // still exist.
    ~LaserBeamTest() override { target->m_viewController = nullptr; }

    // A hidden beam is an inactive object. That is separate from Line().enabled(), which
    // DisablePrepare turns off while the object may stay active.
    [[nodiscard]] bool Shown() const { return beam->gameObject().activeSelf(); }
    [[nodiscard]] Engine::LineRenderer& Line() const { return *beam->Laser.get(); }

    // Declared first and so destroyed last: the game objects behind holder and beam, which are
    // plain pointers into this runtime, outlive the other members.
    Engine::SteppedRuntime engine;
    HitPointView targetView;
    std::shared_ptr<BattleUnitObject> maker;
    std::shared_ptr<BattleUnitObject> target;
    Engine::GameObject* holder = nullptr;
    LaserBeamEffect* beam = nullptr;
};

TEST_F(LaserBeamTest, ABeamOutOfReachHidesUntilTheNextTarget)
{
    targetView.at = {3.0F, 0.0F, 4.0F}; // 5 from the beam: just within reach
    beam->Target(target.get());
    engine.step(1.0 / 60.0);
    ASSERT_TRUE(Shown());
    // Point 1 is the far end and must equal the target's hit point. Distance is measured in the
    // ground plane here: 3 and 4 give sqrt(9 + 16) = 5, which equals AttackDistance and still
    // counts as within reach.
    ASSERT_EQ(Line().positionCount(), 2u);
    EXPECT_FLOAT_EQ(Line().positions()[1].x, 3.0F);
    EXPECT_FLOAT_EQ(Line().positions()[1].z, 4.0F);
    Engine::GameObject* hit = beam->HitEffect.get();
    ASSERT_NE(hit, nullptr);
    // The effect stands HitOffset above the hit point: 0 + 0.25.
    EXPECT_FLOAT_EQ(hit->transform().position().y, 0.25F);
    EXPECT_TRUE(Line().enabled());

    // The rows run in order on one beam, each starting from the state the last one left. Row two
    // is only 1 away yet stays hidden, because coming back into reach does not show the beam; only
    // a new Target() call does.
    const struct {
        const char* name;
        Engine::Vector3 at;
        bool retarget;
        bool shown;
    } steps[]{
        {"the target walks out of reach", {6.0F, 0.0F, 0.0F}, false, false},
        {"back within reach: a hidden beam does not look", {1.0F, 0.0F, 0.0F}, false, false},
        {"the next target shows it again", {1.0F, 0.0F, 0.0F}, true, true},
        {"still within reach", {0.0F, 0.0F, 4.9F}, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The point moves before Target() and the step, so the frame being checked measures the
        // new distance.
        targetView.at = s.at;
        if (s.retarget)
            beam->Target(target.get());
        engine.step(1.0 / 60.0);
        EXPECT_EQ(Shown(), s.shown);
    }
}

// Every particle system of the hit effect's tree takes the draw order of
// the hit's depth, frame after frame as the target moves.
TEST_F(LaserBeamTest, TheHitEffectsSystemsTakeTheOrderOfTheHitsDepth)
{
    Engine::GameObject* hit = beam->HitEffect.get();
    ASSERT_NE(hit, nullptr);
    // One system sits on the hit effect itself and one on a child, so an order applied only to the
    // root, or only to the children, fails. Both are added after the fixture's first frame but
    // before a target is set.
    auto* own = hit->addComponent<Engine::ParticleSystem>();
    auto* below = engine.runtime.createObject("Spark", &hit->transform())->addComponent<Engine::ParticleSystem>();
    beam->Target(target.get());
    // All three depths lie within the reach of 5, so the beam stays shown. They give different
    // orders, 1370, 1970 and 1620, so a value kept from the frame before would be caught.
    for (const float z : {4.0F, -2.0F, 1.5F}) {
        SCOPED_TRACE(z);
        targetView.at = {0.0F, 0.0F, z};
        engine.step(1.0 / 60.0);
        ASSERT_TRUE(Shown());
        // The expected order comes from where the effect really stands, not from the target's z,
        // so the test makes no assumption about how the two relate.
        const int order = HotFix_Common::ZOrderUtils::GetOrder(hit->transform().position().z);
        EXPECT_EQ(own->sortingOrder(), order);
        EXPECT_EQ(below->sortingOrder(), order);
    }
}

TEST_F(LaserBeamTest, AMakerThatCannotAttackOrAKilledTargetHidesTheBeam)
{
    targetView.at = {1.0F, 0.0F, 0.0F};
    maker->m_nDelayToAttack = 3; // cannot attack yet
    // Without a maker the beam never asks.
    beam->Target(target.get());
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(Shown());
    // Setting the maker is what brings its attack delay into play; the next frame then hides the
    // beam.
    beam->Maker(maker.get());
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(Shown());
    maker->m_nDelayToAttack = 0;
    // Ending the delay is not enough by itself: the beam is hidden by now and needs a new Target()
    // call before it looks at its maker again.
    beam->Target(target.get());
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(Shown());
    // The beam checks the target again on each shown frame, so a kill after aiming hides it
    // without any further call.
    target->m_bKilled = true;
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(Shown());
    target->m_bKilled = false;
    beam->Target(nullptr);
    EXPECT_FALSE(Shown()) << "no target hides the beam";
}

// Within a frame the tiling is written from the stored length before the new length is measured.
// Two steps are needed: after one, the material would still carry the tiling from before this
// target.
TEST_F(LaserBeamTest, TheTilingFollowsTheBeamLengthOfThePreviousFrame)
{
    targetView.at = {0.0F, 0.0F, 4.0F};
    beam->Target(target.get());
    engine.step(1.0 / 60.0); // lengths of 4 computed
    engine.step(1.0 / 60.0); // and applied
    const Engine::Material& material = *Line().material();
    ASSERT_NE(material.shader(), nullptr);
    EXPECT_TRUE(material.shader()->has(Engine::Shader::kTiling));
    // By the usual _ST layout the first two components are the tiling and the last two the offset.
    // Only component 0, along the beam, grows with length; component 1 stays at 1.
    const Engine::Vector4 main = material.properties().getVector("_MainTex_ST");
    const Engine::Vector4 noise = material.properties().getVector("_Noise_ST");
    EXPECT_FLOAT_EQ(main[0], 2.0F * 4.0F);
    EXPECT_FLOAT_EQ(main[1], 1.0F);
    EXPECT_FLOAT_EQ(noise[0], 0.5F * 4.0F);
    // Length keeps both tilings in one vector: the main texture's at index 0, the noise's at index
    // 2.
    EXPECT_FLOAT_EQ(beam->Length[0], 8.0F);
    EXPECT_FLOAT_EQ(beam->Length[2], 2.0F);
    // Frozen: only the tiling runs.
    beam->DisablePrepare();
    targetView.at = {0.0F, 0.0F, 1.0F};
    engine.step(1.0 / 60.0);
    // The target now stands at 1 but the end point still reads 4, so the frozen frame neither
    // redrew the line nor switched it back on.
    EXPECT_FALSE(Line().enabled());
    EXPECT_FLOAT_EQ(Line().positions()[1].z, 4.0F);
}

// ---- The line view -----------------------------------------------------------------------

TEST(LineViewTest, RedrawsAtItsIntervalAndKeepsTheLineWhilePaused)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("string");
    auto* line = object->addComponent<LineView>();
    ASSERT_NE(line->LineRender(), nullptr) << "the line renderer comes with it";
    Engine::GameObject* start = engine.runtime.createObject("start");
    line->StartPosition = &start->transform();
    line->yOffset = 0.3F;
    // At 60 frames a second 0.05 s is three frames' worth, right on the edge. The bounds below
    // expect a fourth frame before each redraw.
    line->interval = 0.05F;
    std::vector<int> redraws;
    for (int frame = 1; frame <= 60; ++frame) {
        // The start's x carries the frame number. Points()[0].x equals it only if the line was
        // redrawn in this very frame, and whole numbers this small are exact in float, so == can
        // be used.
        start->transform().setPosition({static_cast<float>(frame), 0.0F, 0.0F});
        engine.step(1.0 / 60.0);
        if (!line->Points().empty() && line->Points()[0].x == static_cast<float>(frame))
            redraws.push_back(frame);
    }
    ASSERT_FALSE(redraws.empty());
    // The first once 0.05 s have been gathered, then about every fourth frame.
    EXPECT_GE(redraws.front(), 4);
    EXPECT_LE(redraws.front(), 5);
    // Sixty frames at one redraw every four give 15, at one every five give 12.
    EXPECT_GE(redraws.size(), 12u);
    EXPECT_LE(redraws.size(), 15u);
    for (std::size_t i = 1; i < redraws.size(); ++i)
        EXPECT_GE(redraws[i] - redraws[i - 1], 4);
    ASSERT_EQ(line->Points().size(), 2u);
    EXPECT_FLOAT_EQ(line->Points()[0].y, 0.3F);
    EXPECT_FLOAT_EQ(line->Points()[1].y, 0.0F) << "no end transform: the origin, without offset";
    EXPECT_EQ(line->LineRender()->positionCount(), 2u);

    // Paused: the old line stays.
    const float drawn = line->Points()[0].x;
    engine.runtime.setTimeScale(0.0F);
    for (int frame = 0; frame < 10; ++frame) {
        // 100 lies outside the frame numbers 1 to 60, so a redraw could not be mistaken for the
        // kept line. Ten frames are about 0.17 s, over three intervals, if unscaled time were
        // counted.
        start->transform().setPosition({100.0F, 0.0F, 0.0F});
        engine.step(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(line->Points()[0].x, drawn);
    engine.runtime.setTimeScale(1.0F);
}

// ---- The controllers ---------------------------------------------------------------------

TEST(LaserControllerNames, TheBeamControllersAreMadeByName)
{
    Engine::SteppedRuntime engine;
    struct Case {
        const char* name;
        // Held by reference because type_info cannot be copied; the object typeid yields lives
        // until the program ends.
        const std::type_info& type;
    };
    // The names start with HotFix_BattleView while the classes live in HotFix_Common, so the text
    // is a lookup key and cannot be derived from the C++ type.
    const Case cases[]{
        {"HotFix_BattleView.BartizanAttackController", typeid(HotFix_Common::BartizanAttackController)},
        {"HotFix_BattleView.DHJSAttackController", typeid(HotFix_Common::DHJSAttackController)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* object = engine.runtime.createObject("[skill]1");
        const HotFix_Common::SkillControllerBase* made = HotFix_Common::SkillControllerBase::AddByName(*object, c.name);
        ASSERT_NE(made, nullptr);
        // Dereferencing gives the dynamic type of the component. The null check has to come first,
        // since typeid on a dereferenced null pointer throws.
        EXPECT_EQ(typeid(*made), c.type);
        EXPECT_TRUE(HotFix_Common::SkillControllerBase::Known(c.name));
    }
}

// The tower's beam follows each attacked unit within the skill's reach plus
// that unit's width; the healer's beam never cuts off by distance and lets go
// once its skill time passes 0.6 s. A pooled view's next Init clears the
// target and loads nothing again.
class LaserControllerTest : public ::testing::Test {
protected:
    LaserControllerTest()
    {
        // Loader() hands out a shared slot, not a copy, so the previous loader is kept for the
        // destructor to put back.
        saved = HotFix_Common::SkillControllerBase::Loader();
        HotFix_Common::SkillControllerBase::Loader() = [this](const std::string& bundle, const std::string& name,
                                                              std::function<void(Engine::GameObject*)> arrived) {
            requests.push_back(bundle + "/" + name);
            Engine::GameObject* effect = engine.runtime.createObject(name);
            Engine::GameObject* beamObject = engine.runtime.createObject("Beam", &effect->transform());
            beamObject->addComponent<Engine::LineRenderer>();
            beamObject->addComponent<LaserBeamEffect>();
            arrived(effect);
        };
        SkillTest::UnitSetup tower = SkillTest::NamedUnit("tower");
        tower.skills = {SkillRows::Skill(20, json::array({SkillRows::Node()}), {{9, 150}})};
        unit = &world.unit(world.team1(), SkillTest::At(0, 0), tower);
        SkillTest::UnitSetup foe = SkillTest::NamedUnit("foe");
        // The width of 1 is what the tower's test later finds added to the skill's reach.
        foe.width = SkillTest::Fix64(1);
        enemy = &world.unit(world.team2(), SkillTest::At(3, 0), foe);
        enemy->m_viewController = &enemyView;
    }
    ~LaserControllerTest() override
    {
        HotFix_Common::SkillControllerBase::Loader() = saved;
        // enemyView is declared after world and so is destroyed first; without this the world's
        // unit would hold a pointer to a dead view while the world is torn down.
        enemy->m_viewController = nullptr;
    }

    template <class C>
    C* Controller()
    {
        // Each call makes a new object and binds it to the unit's normal attack, so a test starts
        // with exactly one load behind it.
        C* c = engine.runtime.createObject("[skill]20")->addComponent<C>();
        c->Init(*unit->m_normalAttack, nullptr);
        return c;
    }

    using json = nlohmann::json;
    Engine::SteppedRuntime engine;
    SkillTest::World world;
    HitPointView enemyView;
    BattleUnitObject* unit = nullptr;
    BattleUnitObject* enemy = nullptr;
    HotFix_Common::SkillControllerBase::Instantiate saved;
    std::vector<std::string> requests;
};

TEST_F(LaserControllerTest, TheTowersBeamFollowsEachAttackedUnitWithinItsReach)
{
    auto* tower = Controller<HotFix_Common::BartizanAttackController>();
    ASSERT_EQ(requests, std::vector<std::string>({"prefab/battle/bantizan_attack"}));
    LaserBeamEffect* laser = tower->Laser();
    ASSERT_NE(laser, nullptr);
    EXPECT_FALSE(laser->gameObject().activeSelf()) << "hidden until the first attack";
    // The offset sits on the loaded effect's root, the beam's parent, and not on the beam itself.
    EXPECT_FLOAT_EQ(laser->gameObject().transform().parent()->localPosition().y, 1.2F);
    const HotFix_Common::TargetObject targets[] = {HotFix_Common::TargetObject(enemy, SkillTest::Fix64(3))};
    // No engine step follows: Attack sets maker, target, reach and visibility before it returns.
    tower->Attack(targets);
    EXPECT_EQ(laser->Maker(), unit);
    EXPECT_EQ(laser->Target(), enemy);
    EXPECT_TRUE(laser->gameObject().activeSelf());
    // Read from the skill rather than written as a number, so the check follows the skill row; the
    // 1.0 added below is the foe's width.
    const float reach = static_cast<float>(unit->m_normalAttack->AttackDistance());
    EXPECT_FLOAT_EQ(laser->AttackDistance, reach + 1.0F);
    tower->End();
    EXPECT_FALSE(laser->gameObject().activeSelf());
    // A pooled view bound again: the target cleared, nothing loaded twice.
    tower->Attack(targets);
    // The Attack just before gives Init a target to clear. The request count stays at one because
    // the controller keeps the beam from its first Init.
    tower->Init(*unit->m_normalAttack, nullptr);
    EXPECT_EQ(laser->Target(), nullptr);
    EXPECT_EQ(requests.size(), 1U);
}

TEST_F(LaserControllerTest, TheHealersBeamLetsGoOnceTheSkillTimePassesSixTenths)
{
    auto* healer = Controller<HotFix_Common::DHJSAttackController>();
    LaserBeamEffect* laser = healer->Laser();
    ASSERT_NE(laser, nullptr);
    // Already set after Init, before any attack could supply a target's width.
    EXPECT_FLOAT_EQ(laser->AttackDistance, 999.0F);
    // A killed first entry is passed over; no maker is set.
    BattleUnitObject dead;
    dead.m_bKilled = true;
    const HotFix_Common::TargetObject targets[] = {HotFix_Common::TargetObject(&dead, SkillTest::Fix64(1)),
                                                   HotFix_Common::TargetObject(enemy, SkillTest::Fix64(3))};
    healer->Attack(targets);
    EXPECT_EQ(laser->Target(), enemy);
    // With no maker the beam skips the can-attack check, so the healer's attack delay cannot hide
    // it.
    EXPECT_EQ(laser->Maker(), nullptr);
    // The limit is exclusive: 0.6 still holds and 0.61 lets go. 0.6F is slightly above the double
    // 0.6, so comparing in double against 0.6 would already fail the middle row.
    const struct {
        float time;
        bool held;
    } steps[]{{0.3F, true}, {0.6F, true}, {0.61F, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        healer->OnUpdate(s.time);
        EXPECT_EQ(laser->Target() != nullptr, s.held);
    }
}

} // namespace
