// The developer scenes' small scripts: the drag, the circling object, the
// hidden card-place panel and the hand-slot spheres.

#include "tools/panels/DebugScenePanels.h"
#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Log.h"
#include "engine/ObjectTemplates.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "tools/panels/DebugAttackRange.h"
#include "tools/panels/DebugPlaceCardAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Engine::Vector3;
using HotFix_Common::DebugCircularMotion;
using HotFix_Common::DebugPlayerCardsInHand;

// Checks the developer scenes' scripts in two ways. Where a script's arithmetic is a static
// function, it is called with plain numbers; the component itself is put on an object in a stepped
// runtime, whose frames run its start and update code. Results of a component are therefore read
// only after a step. The decal test also sets the shared resource manager's material, so the order
// of its two halves matters.
TEST(DebugScenePanelsTest, TheDragKeepsTheGrabOffsetAndTheObjectsDepth)
{
    // The offset is object minus mouse: (3 - 1, 4 - 1) = (2, 3). The z difference of 16 is left
    // out.
    const Vector3 offset = HotFix_Common::DebugCameraDrag::Grab({3, 4, 7}, {1, 1, -9});
    EXPECT_EQ(offset, (Vector3{2, 3, 0})) << "no z offset";
    // Mouse plus offset: (5 + 2, -1 + 3) = (7, 2), with z = 7 taken from the object and not from
    // the mouse's -9.
    EXPECT_EQ(HotFix_Common::DebugCameraDrag::Follow({3, 4, 7}, {5, -1, -9}, offset), (Vector3{7, 2, 7}))
        << "x, y follow the mouse, z is kept";
}

TEST(DebugScenePanelsTest, TheCirclingObjectRunsAroundTheOrigin)
{
    struct Case {
        const char* name;
        float angle, speed, dt, radius;
        float expectedAngle;
    };
    // The expected angle is angle + speed * dt, in radians. The quarter turn gives 0 + 1.5707964 *
    // 1 and so puts the object at about x = 0, z = 5, facing -x.
    const Case cases[] = {{"the defaults' first step of a second", 0, 1, 1, 5, 1},
                          {"a quarter turn", 0, 1.5707964F, 1, 5, 1.5707964F},
                          {"no time, no move", 2, 1, 0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DebugCircularMotion::Step s = DebugCircularMotion::Advance(c.angle, c.speed, c.dt, c.radius, 1.5F);
        EXPECT_FLOAT_EQ(s.angle, c.expectedAngle);
        EXPECT_NEAR(s.position.x, c.radius * std::cos(c.expectedAngle), 1e-5);
        EXPECT_FLOAT_EQ(s.position.y, 1.5F) << "the height is kept";
        EXPECT_NEAR(s.position.z, c.radius * std::sin(c.expectedAngle), 1e-5);
        EXPECT_NEAR(s.forward.x, -std::sin(c.expectedAngle), 1e-6);
        EXPECT_NEAR(s.forward.z, std::cos(c.expectedAngle), 1e-6);
        // A zero dot product means that the facing is at right angles to the radius, so the object
        // looks along its path.
        EXPECT_NEAR(s.forward.x * s.position.x + s.forward.z * s.position.z, 0.0F, 1e-5) << "along the circle";
    }
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("circling");
    auto* motion = o->addComponent<DebugCircularMotion>();
    engine.step(0.5);
    engine.step(0.5);
    // Only the sign is checked here; the two lines below use the component's own angle, so they
    // hold however much of the stepped time it has counted.
    EXPECT_GT(motion->angle, 0.0F) << "it moved in the frames";
    // 5 is the component's default radius; nothing in this test sets it.
    EXPECT_NEAR(o->transform().position().x, 5.0F * std::cos(motion->angle), 1e-4);
    EXPECT_NEAR(o->transform().position().z, 5.0F * std::sin(motion->angle), 1e-4);
}

TEST(DebugScenePanelsTest, TheRenderingLayerIsLoggedOnce)
{
    EXPECT_EQ(HotFix_Common::DebugRenderingLayer::Text(5), "renderingLayerMask: 5");
    Engine::SteppedRuntime engine;
    Engine::GameObject* drawn = engine.runtime.createObject("drawn");
    // The mask is set before the step, because the logging component reads it during the frame.
    drawn->addComponent<Engine::MeshRenderer>()->setRenderingLayerMask(6);
    auto* layer = drawn->addComponent<HotFix_Common::DebugRenderingLayer>();
    auto* bare = engine.runtime.createObject("bare")->addComponent<HotFix_Common::DebugRenderingLayer>();
    engine.step();
    EXPECT_EQ(layer->Logged(), "renderingLayerMask: 6");
    EXPECT_TRUE(bare->Logged().empty()) << "no renderer, nothing logged";
}

TEST(DebugScenePanelsTest, TheAttackRangeDecalTakesItsOwnCopyOfTheMaterial)
{
    Engine::SteppedRuntime engine;
    // Before the material has loaded: a decal without one, shaped all the same.
    Engine::GameObject* early = engine.runtime.createObject("early");
    // This decal must take its frame before the material is stored in the shared manager below, or
    // it would not be the case without one.
    auto* plain = early->addComponent<HotFix_Common::DebugAttackRange>();
    engine.step();
    ASSERT_NE(plain->Projector(), nullptr);
    EXPECT_EQ(plain->Projector()->material(), nullptr);
    // Without a material the colour still reaches the projector and the base colour, so no call
    // order between loading and colouring is required.
    plain->SetColor({1, 0, 0, 0.5F});
    EXPECT_EQ(plain->Projector()->color, (Engine::Color{1, 0, 0, 0.5F}));
    EXPECT_EQ(plain->baseColor, (Engine::Color{1, 0, 0, 0.5F}));

    auto loaded = std::make_shared<Engine::Material>();
    HotFix_Common::DebugResourcesManager::getInstance()->m_matAttackRange = loaded;
    Engine::GameObject* parent = engine.runtime.createObject("unit");
    Engine::GameObject* o = engine.runtime.createObject("range", &parent->transform());
    // A non-zero start, so that the reset of the local position by SetSize can be seen.
    o->transform().setLocalPosition({1, 2, 3});
    auto* range = o->addComponent<HotFix_Common::DebugAttackRange>();
    engine.step();
    ASSERT_NE(range->Projector()->material(), nullptr);
    EXPECT_NE(range->Projector()->material(), loaded) << "a copy of its own";
    range->SetColor({0, 1, 0, 1});
    // Size, pivot and rotation are passed together. The pivot is kept in its own field and does
    // not move the object, which ends at local (0, 0, 0).
    range->SetSize({4, 2, 1}, {0, 0, 0.5F}, 30.0F);
    EXPECT_EQ(o->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(range->Projector()->size.x, 4.0F);
    EXPECT_EQ(range->Projector()->size.y, 2.0F);
    EXPECT_EQ(range->Projector()->rotation, 30.0F);
    EXPECT_EQ(range->pivot, (Vector3{0, 0, 0.5F}));
    EXPECT_EQ(range->decalLayerMask, 2u);
    const Engine::Material& own = *range->Projector()->material();
    // With a material present the colour is also written to its _BaseColor property.
    EXPECT_EQ(own.properties().getColor("_BaseColor"), (Engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(own.isKeywordEnabled("_TYPE_RECTANGLE"));
    // Writing to the loaded material would change whatever else uses it, which is why the decal
    // works on a copy.
    EXPECT_FALSE(loaded->isKeywordEnabled("_TYPE_RECTANGLE")) << "the loaded material is untouched";
}

TEST(DebugScenePanelsTest, ThePlaceCardFlightStartsThereAndTheMagicFollowsLater)
{
    Engine::SteppedRuntime engine;
    // The template is found by this name when the flight is played, so it must be registered
    // first.
    ASSERT_TRUE(engine.runtime.templates().addFromText("Flight", R"({"name": "Flight"})"));
    Engine::GameObject* panel = engine.runtime.createObject("panel");
    Engine::GameObject* start = engine.runtime.createObject("start", &panel->transform());
    start->transform().setLocalPosition({-3, 0, 1});
    Engine::GameObject* end = engine.runtime.createObject("end", &panel->transform());
    end->transform().setLocalPosition({4, 0, 2});
    // Moves both markers with the panel, so local and world positions differ: the end is local (4,
    // 0, 2) and world (4, 0, 12).
    panel->transform().setPosition({0, 0, 10});
    Engine::GameObject* magic = engine.runtime.createObject("magic");
    auto* play = panel->addComponent<HotFix_Common::DebugPlaceCardAnimation>();
    play->PlaceCardAnimation = "Flight";
    play->StartPosition = &start->transform();
    play->EndPosition = &end->transform();
    play->MagicObject = magic;
    play->DelayTime = 0.5F;
    // Gives the component a frame before Play is called.
    engine.step(0.02);
    play->Play();
    Engine::Transform* made = panel->transform().findChild("PlaceCardAnimation");
    ASSERT_NE(made, nullptr) << "made under the panel, named";
    // The flight hangs under the same panel as the start marker, so the marker's local position
    // can be taken over unchanged.
    EXPECT_EQ(made->localPosition(), (Vector3{-3, 0, 1}));
    // 0.2 seconds are short of the delay of 0.5; the next step brings the total to 0.6 and passes
    // it.
    engine.step(0.2);
    EXPECT_EQ(magic->transform().position(), (Vector3{0, 0, 0})) << "not before the delay";
    engine.step(0.4);
    // The magic object has no parent, so it needs the end's world position and not the local (4,
    // 0, 2).
    EXPECT_EQ(magic->transform().position(), (Vector3{4, 0, 12})) << "at the end's world position";

    // Opened only now, so that messages from the successful flight are not captured.
    Engine::LogCapture log;
    play->PlaceCardAnimation = "Missing";
    play->Play();
    EXPECT_GE(log.count(Engine::LogLevel::Error, "Missing"), 1) << "an unknown template is logged";
}

TEST(DebugScenePanelsTest, TheCardPlacePanelHidesItself)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("DebugCardPlace");
    (void)o->addComponent<HotFix_Common::DebugCardPlace>();
    EXPECT_TRUE(o->activeSelf());
    engine.step();
    EXPECT_FALSE(o->activeSelf());
}

TEST(DebugScenePanelsTest, AHandSphereShowsWhileTheHandHoldsMoreCards)
{
    // Five slots and two cards in the hand.
    const auto slots = DebugPlayerCardsInHand::Slots(5, 2);
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[0].name, "[Runtime]card-0");
    EXPECT_EQ(slots[4].name, "[Runtime]card-4");
    // The slots are 0.1 apart and centred on the object: slot 0 lies at (0 - 2) * 0.1 = -0.2 and
    // slot 4 at (4 - 2) * 0.1 = 0.2.
    EXPECT_NEAR(slots[0].localPosition.x, -0.2F, 1e-6);
    EXPECT_NEAR(slots[4].localPosition.x, 0.2F, 1e-6);
    EXPECT_FLOAT_EQ(slots[3].localPosition.y, -0.1F);
    EXPECT_TRUE(slots[0].shown);
    EXPECT_TRUE(slots[1].shown);
    EXPECT_FALSE(slots[2].shown) << "sphere i shows while the hand holds more than i cards";
    // No slots gives an empty list, even with cards in the hand.
    EXPECT_TRUE(DebugPlayerCardsInHand::Slots(0, 3).empty());

    // Without a player every slot's sphere is drawn, beside the object.
    Engine::SteppedRuntime engine;
    auto recorder = std::make_shared<Engine::GizmoRecorder>();
    engine.runtime.gizmos().setSink(recorder);
    Engine::GameObject* o = engine.runtime.createObject("hand");
    o->transform().setPosition({1, 2, 3});
    (void)o->addComponent<DebugPlayerCardsInHand>();
    engine.step();
    // Drops what the first frame drew, so the count below is that of exactly one frame.
    recorder->clear();
    engine.step();
    const std::size_t n = static_cast<std::size_t>(HotFix_Common::GameData::g_nMaxCards);
    ASSERT_EQ(recorder->count(Engine::GizmoShape::Sphere), n);
    // The object's position plus the slot's: 1 - 0.2 = 0.8 in x and 2 - 0.1 = 1.9 in y.
    EXPECT_NEAR(recorder->shapes()[0].centre.x, 0.8F, 1e-5);
    EXPECT_NEAR(recorder->shapes()[0].centre.y, 1.9F, 1e-5);
    o->destroy();
    // One frame for the destruction to take effect; what it may still have drawn is cleared before
    // the frame that is checked.
    engine.step();
    recorder->clear();
    engine.step();
    EXPECT_TRUE(recorder->shapes().empty()) << "its drawer goes with it";
    engine.runtime.gizmos().setSink(nullptr);
}

} // namespace
