// The small scene-effect components: timed hiding and destruction (on the
// component's own timer, so a switched-off object still goes), depth
// sorting, the card flip and float, the particle dissolve, decal and shadow
// material settings, and their registration by name.

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/AutoSortingOrder.h"
#include "scene/effect/CardFloat.h"
#include "scene/effect/CardTurn.h"
#include "scene/effect/DecalController.h"
#include "scene/effect/DelaySetActive.h"
#include "scene/effect/DestoryDelay.h"
#include "scene/effect/ForceShadowKeywords.h"
#include "scene/effect/ShadowDebug.h"
#include "scene/effect/WolfCache.h"
#include "scene/effect/drake_dissolve.h"
#include "scene/flow/BattleScene.h"
#include "scene/pool/CachedSceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using namespace HotFix_Common;

// A pooled record that counts its returns to the pool.
class CountingRecord final : public CachedSceneObject {
public:
    // Counts the call and parks nothing, so the object stays where it is and the test can switch
    // it on again for a second hide.
    void CacheBack() override { ++backs; }
    int backs = 0;
};

// The turn about the vertical axis, in degrees.
float YawOf(const Engine::Quaternion& q) { return 2.0F * std::atan2(q.y, q.w) * 180.0F / 3.14159265F; }

// GoogleTest builds a new fixture for each test, so no test sees objects or game time left by
// another. The cases inside one test do share the runtime, which is why they create their own
// objects.
class SmallEffectComponentsTest : public ::testing::Test {
protected:
    // Steps 0.05 s frames until `seconds` of game time have passed.
    void RunFor(double seconds)
    {
        // The 1e-9 keeps a sum of 0.05 steps that lands a hair below `seconds` from costing one
        // more frame. Lengths that are no multiple of 0.05 round up to a whole frame, and zero or
        // less runs nothing.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05)
            engine.step(0.05);
    }
    Engine::SteppedRuntime engine;
};

TEST_F(SmallEffectComponentsTest, TimedHidingAndDestruction)
{
    struct Case {
        const char* name;
        float delay;
        // Same as `delay` in these rows, but kept apart because it is the expectation for the -1
        // call and not an input.
        float remembered; // the delay a later AutoHideInDelay(-1) uses
        bool startActive;
        bool active; // DelaySetActive's target state
    };
    const Case cases[]{
        {"at once", 0.0F, 0.0F, true, false},
        {"after 0.3 s", 0.3F, 0.3F, true, false},
        {"switched on after 0.5 s", 0.5F, 0.5F, false, true},
        {"after 1 s", 1.0F, 1.0F, true, false},
    };
    // One runtime serves the whole table. The delays are checked from both sides: first a run that
    // stops at least a frame short, then 0.15 s that carries it past the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DelaySetActive: the state comes after the delay, even on an inactive object.
        Engine::GameObject* flash = engine.runtime.createObject("Flash");
        // Set before the component is added, so the row that starts switched off also creates its
        // component on an inactive object.
        flash->setActive(c.startActive);
        auto* set = flash->addComponent<DelaySetActive>();
        set->DelaySet(c.active, c.delay);
        // The target state is stored at once; the object itself waits for the timer.
        EXPECT_EQ(set->m_bActive, c.active);
        if (c.delay > 0.0F) {
            // About 0.2 s of a 0.3 s delay. Float rounding of the difference can add one 0.05 s
            // frame, which still ends before the delay.
            RunFor(c.delay - 0.1F);
            EXPECT_EQ(flash->activeSelf(), c.startActive) << "not before the delay";
        }
        RunFor(0.15);
        EXPECT_EQ(flash->activeSelf(), c.active);

        // DestoryDelay: counted from its first run.
        Engine::GameObject* doomed = engine.runtime.createObject("Doomed");
        doomed->addComponent<DestoryDelay>()->deserialize({{"Delay", c.delay}});
        // The handle reads null once the object is gone, whereas the raw pointer would dangle and
        // could not be compared.
        Engine::Handle<Engine::GameObject> held(doomed);
        // This frame is the component's first run and starts the count, so the waits below are
        // measured from here and not from deserialize.
        engine.step(0.05);
        // Skipped for the zero delay, where there is no time before the end to look at.
        if (c.delay > 0.1F) {
            RunFor(c.delay - 0.1F);
            EXPECT_NE(held.get(), nullptr) << "not before the delay";
        }
        RunFor(0.15);
        EXPECT_EQ(held.get(), nullptr);

        // AnimationRemoveSelfScript: hides, hands a pooled object back once,
        // and remembers its delay for a call with -1.
        Engine::GameObject* pooled = engine.runtime.createObject("Pooled");
        // The record sits on the same object as the script, which is where the script has to find
        // it in order to hand the object back.
        auto* record = pooled->addComponent<CountingRecord>();
        auto* hide = pooled->addComponent<AnimationRemoveSelfScript>();
        hide->AutoHideInDelay(c.delay);
        hide->AutoHideInDelay(c.delay); // asked twice: still one return to the pool
        RunFor(c.delay + 0.1);
        EXPECT_FALSE(pooled->activeSelf());
        // Two requests were made, yet a second return would put one object into a pool twice.
        EXPECT_EQ(record->backs, 1);
        EXPECT_FLOAT_EQ(hide->m_delay, c.remembered);
        // Stands in for the pool giving the object out again; the remembered delay has to survive
        // being switched off and on.
        pooled->setActive(true);
        hide->AutoHideInDelay(-1.0F);
        // -1 means "use the stored delay" and is not stored itself, so a third call with -1 would
        // still find the same value.
        EXPECT_FLOAT_EQ(hide->m_delay, c.remembered);
        if (c.remembered > 0.1F) {
            // With 0.3 remembered the object must still show after about 0.2 s. Had -1 been taken
            // as a time, it would have gone in the first frame.
            RunFor(c.remembered - 0.1F);
            EXPECT_TRUE(pooled->activeSelf()) << "the remembered delay, not 0";
        }
        RunFor(0.15);
        EXPECT_FALSE(pooled->activeSelf());
        // One return for each hide: the guard against double returns is armed again by the new
        // request, so the total goes from 1 to 2.
        EXPECT_EQ(record->backs, 2);
    }
}

// With no earlier delay to fall back on, -1 ends up as 0, and the hide follows in the next frame
// however short it is.
TEST_F(SmallEffectComponentsTest, AFreshAutoHideWithMinusOneHidesAtOnce)
{
    Engine::GameObject* o = engine.runtime.createObject("Line");
    auto* hide = o->addComponent<AnimationRemoveSelfScript>();
    hide->AutoHideInDelay(-1.0F);
    EXPECT_FLOAT_EQ(hide->m_delay, 0.0F);
    engine.step(0.01);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(SmallEffectComponentsTest, MeshSortingOrderFollowsDepth)
{
    Engine::GameObject* o = engine.runtime.createObject("Mark");
    auto* mesh = o->addComponent<Engine::MeshRenderer>();
    o->addComponent<AutoSortingOrder>();
    // The depths go down, up and back toward zero, so an order computed once at the start, or one
    // that could merely grow, would fail.
    for (const float z : {0.0F, -7.5F, 12.25F, 3.0F}) {
        SCOPED_TRACE(z);
        o->transform().setPosition({1.0F, 0.0F, z});
        // The order is refreshed by the component's frame update, so a moved object keeps its old
        // order until a frame has run.
        engine.step(0.02);
        // One above the plain order for that depth, so the mesh draws over something at the same z
        // that uses GetOrder(z) itself.
        EXPECT_EQ(mesh->sortingOrder(), ZOrderUtils::GetOrder(z) + 1);
    }
}

TEST_F(SmallEffectComponentsTest, CardTurnSlidesThenFlipsAtStepThirtyAndEndsAt177Degrees)
{
    Engine::GameObject* card = engine.runtime.createObject("Card");
    Engine::GameObject* back = engine.runtime.createObject("Back", &card->transform());
    Engine::GameObject* front = engine.runtime.createObject("Front", &card->transform());
    auto* turn = card->addComponent<CardTurn>();
    turn->back = back;
    turn->front = front;
    // A starting angle other than 0 shows that StartFlip resets the rotation; a card that began at
    // 0 would pass without any reset.
    card->transform().setLocalRotation(Engine::Quaternion::euler(0.0F, 45.0F, 0.0F));
    // Sent by name, as an animation event or button would do it, so renaming the method breaks
    // callers the compiler cannot see.
    ASSERT_TRUE(card->sendMessage("StartFlip"));
    EXPECT_TRUE(back->activeSelf());
    EXPECT_FALSE(front->activeSelf());
    EXPECT_TRUE(turn->m_bBackIsActive);
    EXPECT_NEAR(YawOf(card->transform().localRotation()), 0.0F, 1e-3F);
    // The front is turned half round beforehand so that it faces the viewer when the card has come
    // about. The sign is dropped because 180 and -180 degrees are the same turn and rounding may
    // give either.
    EXPECT_NEAR(std::fabs(YawOf(front->transform().localRotation())), 180.0F, 1e-2F);

    // The slide: 0.5 s to (80, 0, 0).
    for (int i = 0; i < 50; ++i)
        engine.step(0.01);
    // Fifty float steps of 0.01 can add up to slightly less than 0.5; this sliver of time carries
    // the slide over its end.
    engine.step(0.001);
    EXPECT_NEAR(card->transform().localPosition().x, 80.0F, 1e-3F);

    // The turn: one step of 3 degrees per 0.01 s; the back shows below 90
    // degrees (steps 0 to 29), the front from step 30 (90 degrees) on.
    float last = -1.0F;
    // The turn has 60 steps and so needs 0.6 s; 80 frames leave 0.2 s in which the card must stay
    // at rest.
    for (int frame = 0; frame < 80; ++frame) {
        engine.step(0.01);
        const float yaw = YawOf(card->transform().localRotation());
        SCOPED_TRACE(yaw);
        // The limit lies between step 29 at 87 degrees and step 30 at 90, so rounding in the
        // measured yaw cannot put the switching frame on the wrong side.
        if (yaw < 89.0F) {
            EXPECT_TRUE(back->activeSelf());
            EXPECT_FALSE(front->activeSelf());
        } else {
            EXPECT_FALSE(back->activeSelf());
            EXPECT_TRUE(front->activeSelf());
        }
        // The yaw may rest between frames but may not fall; the small margin absorbs rounding.
        EXPECT_GE(yaw, last - 1e-3F);
        last = yaw;
    }
    // Steps are numbered 0 to 59, so the last angle is 59 x 3 = 177 and not 180.
    EXPECT_NEAR(last, 177.0F, 1e-2F);
    EXPECT_FALSE(turn->m_bBackIsActive);
}

// A second StartFlip, during the slide or the turn, starts the flip over:
// one slide and one turn run, and the card ends as a single flip leaves it.
TEST_F(SmallEffectComponentsTest, CardTurnStartedAgainReplacesTheRunningFlip)
{
    // Ten steps are 0.1 s, inside the 0.5 s slide. Seventy are 0.7 s, about 0.2 s into the turn
    // with the card near 60 degrees.
    for (const int restartAfterSteps : {10, 70}) {
        SCOPED_TRACE(restartAfterSteps);
        Engine::GameObject* card = engine.runtime.createObject("Card");
        Engine::GameObject* back = engine.runtime.createObject("Back", &card->transform());
        Engine::GameObject* front = engine.runtime.createObject("Front", &card->transform());
        auto* turn = card->addComponent<CardTurn>();
        turn->back = back;
        turn->front = front;
        turn->StartFlip();
        for (int i = 0; i < restartAfterSteps; ++i)
            engine.step(0.01);
        turn->StartFlip();
        // The restart takes effect inside the call, with no frame in between: back showing, front
        // hidden, yaw at 0.
        EXPECT_TRUE(back->activeSelf());
        EXPECT_FALSE(front->activeSelf());
        EXPECT_NEAR(YawOf(card->transform().localRotation()), 0.0F, 1e-3F);
        float last = -1.0F;
        // Two seconds cover the whole new flip of 0.5 s + 0.6 s with time to spare, so a leftover
        // first flip would have to show itself too.
        for (int i = 0; i < 200; ++i) {
            engine.step(0.01);
            const float yaw = YawOf(card->transform().localRotation());
            // With two turns at once the yaw jumps back and forth.
            EXPECT_GE(yaw, last - 1e-3F);
            last = yaw;
        }
        EXPECT_NEAR(last, 177.0F, 1e-2F);
        EXPECT_FALSE(turn->m_bBackIsActive);
        EXPECT_FALSE(back->activeSelf());
        EXPECT_TRUE(front->activeSelf());
        // Each pass builds its own card; the finished one is destroyed and given a frame before
        // the next is made.
        card->destroy();
        engine.step(0.01);
    }
}

TEST_F(SmallEffectComponentsTest, CardFloatBobsBothPartsEndlessly)
{
    Engine::GameObject* root = engine.runtime.createObject("Root");
    Engine::GameObject* card = engine.runtime.createObject("Card", &root->transform());
    Engine::GameObject* frame = engine.runtime.createObject("Frame", &root->transform());
    auto* bob = root->addComponent<CardFloat>();
    // The two strings name children of the root; that they were resolved shows when both objects
    // move below.
    bob->deserialize({{"CardTransform", "Card"}, {"FrameTransform", "Frame"}});
    struct Case {
        double at;
        float y;
    };
    double now = 0.0;
    // The rows must stay in rising order, because `now` runs on from one to the next. A bob takes
    // 1.4 s, up to 0.4 at 0.7 s and down again: 4.2 s is three full bobs and 4.9 s three and a
    // half.
    for (const Case c : {Case{0.7, 0.4F}, Case{1.4, 0.0F}, Case{2.1, 0.4F}, Case{4.2, 0.0F}, Case{4.9, 0.4F}}) {
        SCOPED_TRACE(c.at);
        while (now < c.at - 1e-9) {
            engine.step(0.05);
            now += 0.05;
        }
        // A frame of no length lets the components run once more without moving the clock away
        // from the time under test.
        engine.step(0.0);
        EXPECT_NEAR(card->transform().localPosition().y, c.y, 0.02F);
        EXPECT_NEAR(frame->transform().localPosition().y, c.y, 0.02F);
    }
}

TEST_F(SmallEffectComponentsTest, DissolveFadesAfterItsDelayAndStartsOverWhenEnabled)
{
    struct Case {
        const char* name;
        float speed, delay;
        double at;
        float fade; // "_fade" after `at` seconds
    };
    // The fade is 1 - (at - delay) x speed, held within 0 and 1. Twice as fast: 1 - (0.75 - 0.5) x
    // 2 = 0.5. Faded out: 1 - (2.0 - 0.5) x 1 is below 0 and counts as 0.
    const Case cases[]{
        {"within the delay", 1.0F, 0.5F, 0.5, 1.0F}, {"half faded", 1.0F, 0.5F, 1.0, 0.5F},
        {"twice as fast", 2.0F, 0.5F, 0.75, 0.5F},   {"no delay", 1.0F, 0.0F, 0.25, 0.75F},
        {"faded out", 1.0F, 0.5F, 2.0, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* o = engine.runtime.createObject("Breath");
        auto* ps = o->addComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        auto* dissolve = o->addComponent<drake_dissolve>();
        dissolve->deserialize({{"DissolveSpeed", c.speed}, {"Delay", c.delay}});
        // The second pass repeats the same timing after switching off and on, so progress carried
        // over from the first would show as a lower value.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            engine.step(0.0); // first run: binds the material
            ASSERT_NE(dissolve->Material(), nullptr);
            for (double t = 0.0; t < c.at - 1e-9; t += 0.05)
                engine.step(0.05);
            // Within one frame's fall: the frame at the delay's end may count
            // (float time), and the value may step past 0 in its last frame.
            EXPECT_NEAR(std::max(dissolve->value, 0.0F), c.fade, 0.05F * c.speed + 1e-3F);
            // Within the delay the material is not looked at. Afterwards the fallback 9.0 lies far
            // outside the fade's range, so a property that was not written fails the comparison.
            if (c.fade < 1.0F) {
                EXPECT_NEAR(ps->instanceMaterial().properties().getFloat("_fade", 9.0F), dissolve->value, 1e-6F);
            }
            // Re-enabling resets both value and time straight away; the checks below run before
            // any further frame.
            o->setActive(false);
            o->setActive(true);
            EXPECT_FLOAT_EQ(dissolve->value, 1.0F);
            EXPECT_FLOAT_EQ(dissolve->time, 0.0F);
        }
    }
}

TEST_F(SmallEffectComponentsTest, DissolveLeavesRenderersWithoutParticlesAlone)
{
    Engine::GameObject* bare = engine.runtime.createObject("Bare");
    auto* none = bare->addComponent<drake_dissolve>();
    Engine::GameObject* hidden = engine.runtime.createObject("Hidden");
    // This one does have a particle system, but one that draws nothing, so there is no material to
    // fade.
    hidden->addComponent<Engine::ParticleSystem>()->renderMode = Engine::ParticleSystem::RenderMode::None;
    auto* off = hidden->addComponent<drake_dissolve>();
    RunFor(2.0);
    EXPECT_EQ(none->Material(), nullptr);
    EXPECT_EQ(off->Material(), nullptr);
    // Two seconds have passed and the value is still at its start: without a material the fade
    // does not count down at all.
    EXPECT_FLOAT_EQ(off->value, 1.0F);
}

TEST_F(SmallEffectComponentsTest, DecalValuesReachTheMaterialEveryFrame)
{
    Engine::GameObject* o = engine.runtime.createObject("Decal");
    auto* decal = o->addComponent<DecalController>();
    decal->deserialize(
        {{"decalScale", 2.0}, {"decalIntensity", 0.5}, {"decalPosition", {1, 2, 3}}, {"decalRotation", 30}});
    engine.step(0.02); // no material: nothing to write, nothing fails
    decal->targetMaterial = std::make_shared<Engine::Material>();
    engine.step(0.02);
    // Taken by reference and read again after later frames, so the checks further down see what
    // the component wrote since.
    const Engine::PropertyBlock& p = decal->targetMaterial->properties();
    EXPECT_FLOAT_EQ(p.getFloat("_DecalScale"), 2.0F);
    EXPECT_FLOAT_EQ(p.getFloat("_DecalIntensity"), 0.5F);
    // The position has three numbers and the shader property four; the last is filled with 0.
    EXPECT_EQ(p.getVector("_DecalPosition"), (Engine::Vector4{1.0F, 2.0F, 3.0F, 0.0F}));
    EXPECT_FLOAT_EQ(p.getFloat("_DecalRotation"), 30.0F);
    EXPECT_FALSE(p.has("_DecalTex")) << "no texture set";
    // Texture and rotation are changed on the component alone and reach the material with the next
    // frame.
    decal->decalTexture = std::make_shared<Engine::Texture>("decal", 2, 2);
    decal->decalRotation = 45.0F;
    engine.step(0.02);
    EXPECT_EQ(p.getTexture("_DecalTex"), decal->decalTexture);
    EXPECT_FLOAT_EQ(p.getFloat("_DecalRotation"), 45.0F);

    Engine::Gizmos gizmos;
    auto sink = std::make_shared<Engine::GizmoRecorder>();
    gizmos.setSink(sink);
    decal->OnDrawGizmosSelected(gizmos);
    // Twelve lines are the edges of a box. The count is asserted first because the extent below
    // means nothing without lines.
    ASSERT_EQ(sink->lines().size(), 12U);
    float minX = 1e9F, maxX = -1e9F;
    for (const auto& l : sink->lines())
        for (const Engine::Vector3& v : {l.from, l.to}) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
    // The box shrinks as the scale grows: 10 / 2 = 5 units wide for the scale of 2 set above.
    EXPECT_NEAR(maxX - minX, 10.0F / 2.0F, 1e-5F);
}

TEST_F(SmallEffectComponentsTest, ForcedShadowKeywordsAreEnabledAndLogged)
{
    Engine::GameObject* o = engine.runtime.createObject("Shadows");
    auto* force = o->addComponent<ForceShadowKeywords>();
    // The capture has to exist before the first call, or the check that a missing material logs
    // nothing would have nothing to look at.
    Engine::LogCapture log;
    force->ForceShadows(); // no material: nothing
    EXPECT_EQ(log.lines().size(), 0U);
    force->targetMaterial = std::make_shared<Engine::Material>("Battle/Lit");
    ASSERT_TRUE(o->sendMessage("ForceShadows"));
    for (const char* k : {"_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE", "_SHADOWS_SOFT"})
        EXPECT_TRUE(force->targetMaterial->isKeywordEnabled(k)) << k;
    // One message names the material, and the next check finds one that lists the keywords in this
    // order.
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "Battle/Lit"), 1);
    EXPECT_EQ(
        log.count(Engine::LogLevel::Print, "Keywords: _MAIN_LIGHT_SHADOWS, _MAIN_LIGHT_SHADOWS_CASCADE, _SHADOWS_SOFT"),
        1);
}

TEST_F(SmallEffectComponentsTest, CardPlaceBinderHandsItsFlightToItself)
{
    Engine::GameObject* card = engine.runtime.createObject("CardTemplate");
    Engine::GameObject* flight = engine.runtime.createObject("Flight", &card->transform());
    auto* place = flight->addComponent<PlaceAnimation>();
    // Switched off while the binder is added and filled, so that "Animation" is already set when
    // the binder first runs.
    card->setActive(false);
    card->addComponent<CardPlaceAnimationBinder>()->deserialize({{"Animation", "Flight"}});
    card->setActive(true); // created on an active object: binds
    EXPECT_FALSE(flight->activeSelf());
    // The flight gets the card's own transform as its manager, and was hidden by the same binding.
    EXPECT_EQ(place->Manager.get(), &card->transform());
}

TEST_F(SmallEffectComponentsTest, EveryComponentIsRegisteredByName)
{
    ::RegisterSceneComponents(engine.runtime.componentRegistry()); // the effect components too
    for (const char* name : {"DelaySetActive", "DestoryDelay", "AnimationRemoveSelfScript", "AutoSortingOrder",
                             "CardPlaceAnimationBinder", "CardTurn", "CardFloat", "drake_dissolve", "DecalController",
                             "ForceShadowKeywords", "ShadowDebug", "WolfCache"}) {
        // Data may name a component with or without its namespace, so both spellings must create
        // it.
        for (const std::string prefix : {"", "HotFix_Common."}) {
            SCOPED_TRACE(prefix + name);
            Engine::GameObject* o = engine.runtime.createObject(name);
            Engine::Component* made = engine.runtime.componentRegistry().create(prefix + name, *o);
            ASSERT_NE(made, nullptr);
            // The full name comes back for either spelling, so code comparing type names has one
            // form to deal with.
            EXPECT_EQ(made->typeName(), std::string("HotFix_Common.") + name);
        }
    }
}

} // namespace
