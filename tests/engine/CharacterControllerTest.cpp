// The character controller's walk and fall, the render settings' lighting
// values and the loader of saved lightmaps.

#include "engine/physics/CharacterController.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/quality/Lightmaps.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// GoogleTest builds a fresh fixture for each test, so no floor or body carries over. The scene is
// empty until MakeCharacter is called, which has to come before the first step.
class CharacterControllerTest : public ::testing::Test {
protected:
    // A 20 x 20 floor whose top is y 0, and a character of height 2 whose
    // feet start `above` it.
    Engine::CharacterController* MakeCharacter(float above)
    {
        auto* floor = engine.runtime.createObject("floor")->addComponent<Engine::BoxCollider>();
        floor->size = {20.0f, 1.0f, 20.0f};
        // A box is placed by its centre: 1 high and centred at -0.5, it reaches from -1 to 0.
        floor->transform().setPosition({0.0f, -0.5f, 0.0f});
        Engine::GameObject* body = engine.runtime.createObject("body");
        // The position is the middle of the character, 1 above its feet. With `above` 2 the body
        // starts at y 3 and comes to rest at y 1.
        body->transform().setPosition({0.0f, 1.0f + above, 0.0f});
        return body->addComponent<Engine::CharacterController>();
    }
    // Fixed steps of 0.02 s: frames of 0.02 s run one each.
    void Steps(int count) { engine.steps(count, 0.02); }

    Engine::SteppedRuntime engine;
};

TEST_F(CharacterControllerTest, FallsUnderGravityAndStandsOnTheFloor)
{
    Engine::CharacterController* c = MakeCharacter(2.0f);
    // Five steps are 0.1 s, too short for a drop of 2, so the character must still be in the air,
    // below its start and moving down.
    Steps(5);
    EXPECT_FALSE(c->isGrounded());
    EXPECT_LT(c->transform().position().y, 3.0f);
    EXPECT_LT(c->velocity().y, 0.0f);
    // Another 1.2 s is ample for the rest of the drop.
    Steps(60);
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(c->transform().position().y, 1.0f, 1e-4f) << "feet on the floor's top";
    // Gravity keeps acting on a standing character; further steps show that it neither sinks in
    // nor bounces.
    Steps(10);
    EXPECT_NEAR(c->transform().position().y, 1.0f, 1e-4f) << "and stays there";
}

TEST_F(CharacterControllerTest, WalksAtItsVelocityUntilToldZeroAndStopsAtAWall)
{
    Engine::CharacterController* c = MakeCharacter(0.0f);
    // One step lets the controller meet the floor before the walk begins.
    Steps(1);
    c->simpleMove({2.0f, 7.0f, 1.0f}); // y is the engine's business
    Steps(50);                         // 1 s
    // 2 units/s for 50 steps of 0.02 s gives 2, and 1 unit/s gives 1. The tolerance of 0.05 leaves
    // room for one step more or less, which is 0.04 along x.
    EXPECT_NEAR(c->transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(c->transform().position().z, 1.0f, 0.05f);
    // Had the 7 been taken as a speed, the body would have left the floor; it is still at its
    // standing height.
    EXPECT_NEAR(c->transform().position().y, 1.0f, 1e-4f);
    // The velocity given to simpleMove stays in force over later steps, so a stop has to be asked
    // for with zero.
    c->simpleMove({});
    // Taken after the call and before any step: the check is against where the walk ended, not
    // against the ideal 2 and 1.
    const Engine::Vector3 stopped = c->transform().position();
    Steps(10);
    EXPECT_NEAR(c->transform().position().x, stopped.x, 1e-6f);
    EXPECT_NEAR(c->transform().position().z, stopped.z, 1e-6f);

    // A wall at x 5 (its face at 4.5): the capsule of radius 0.5 stops at 4.
    auto* wall = engine.runtime.createObject("wall")->addComponent<Engine::BoxCollider>();
    // 4 high around y 1, the wall spans y -1 to 3 and so covers the whole character, whose body
    // reaches from 0 to 2.
    wall->size = {1.0f, 4.0f, 20.0f};
    wall->transform().setPosition({5.0f, 1.0f, 0.0f});
    c->simpleMove({4.0f, 0.0f, 0.0f});
    // Unhindered, 2 s at 4 units/s would end near x 10. The wall is reached after about 0.5 s, and
    // the rest of the time is spent pushing against it.
    Steps(100);
    EXPECT_NEAR(c->transform().position().x, 4.0f, 0.02f);
    // The check above would let 4.02 pass; this one allows no step into the wall at all.
    EXPECT_LE(c->transform().position().x, 4.0f);
    // A velocity that is not a number is refused at the call, before it can spoil the position.
    EXPECT_THROW(c->simpleMove({NAN, 0.0f, 0.0f}), std::invalid_argument);
}

TEST(RenderSettings, KeepTheSunTheAmbientLightAndTheSky)
{
    Engine::SteppedRuntime engine;
    Engine::RenderSettings& settings = engine.runtime.renderSettings();
    EXPECT_EQ(settings.sun(), nullptr);
    auto* sun = engine.runtime.createObject("Directional Light")->addComponent<Engine::Light>();
    // Read after the light exists and just before the setters, so that the difference counts their
    // changes alone.
    const std::uint64_t before = settings.revision();
    settings.setSun(sun);
    settings.setAmbientMode(Engine::RenderSettings::AmbientMode::Flat);
    settings.setAmbientSkyColor({1.0f, 0.5f, 0.25f, 1.0f});
    // Three setters that change something move the revision by one each.
    EXPECT_EQ(settings.revision(), before + 3);
    EXPECT_EQ(settings.sun(), sun);
    EXPECT_EQ(settings.ambientMode(), Engine::RenderSettings::AmbientMode::Flat);
    EXPECT_EQ(settings.ambientSkyColor().g, 0.5f);
    // The object is removed at the end of a frame, hence the step before the sun is read again.
    sun->gameObject().destroy();
    engine.step();
    EXPECT_EQ(settings.sun(), nullptr) << "a destroyed sun is none, never a dangling light";
}

TEST(SceneLighting, LitFacesTakeTheAmbientLightByTheirNormalAndTheSunByTheirCosine)
{
    using Mode = Engine::AmbientMode;
    // Filled in by hand, without a runtime: shade needs nothing but these fields and its
    // arguments.
    Engine::SceneLighting l;
    l.sky = {0.6f, 0.6f, 0.6f, 1};
    l.equator = {0.4f, 0.4f, 0.4f, 1};
    l.ground = {0.2f, 0.2f, 0.2f, 1};
    l.sun = {0.5f, 0.5f, 0.5f, 1};
    // The direction is the one the light travels in, so a face whose normal is (0, 1, 0) meets it
    // head on, with a cosine of 1.
    l.sunDirection = {0, -1, 0}; // straight down
    struct Case {
        const char* name;
        Mode mode;
        Engine::Vector3 normal;
        // The surface colour is 0.5, so the result is half the light received: 0.5 * (0.6 + 0.5) =
        // 0.55 for the first case.
        float red;
    };
    // A face turned away has a cosine of -1, which must count as 0: otherwise the second case
    // would give (0.6 - 0.5) / 2 = 0.05 instead of 0.3. The sideways one has a cosine of 0 and
    // gets no sun either.
    const Case cases[] = {
        {"flat, facing the sun: sky + sun", Mode::Flat, {0, 1, 0}, 1.0f * (0.6f + 0.5f) / 2.0f},
        {"flat, facing away: the sky alone", Mode::Flat, {0, -1, 0}, 0.6f / 2.0f},
        {"trilight, up: the sky and the sun", Mode::Trilight, {0, 1, 0}, (0.6f + 0.5f) / 2.0f},
        {"trilight, sideways: the equator, no sun", Mode::Trilight, {1, 0, 0}, 0.4f / 2.0f},
        {"trilight, down: the ground", Mode::Trilight, {0, -1, 0}, 0.2f / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l.mode = c.mode;
        const Engine::Color shaded = l.shade({0.5f, 0.5f, 0.5f, 0.25f}, c.normal);
        EXPECT_NEAR(shaded.r, c.red, 1e-6f);
        EXPECT_EQ(shaded.a, 0.25f) << "alpha kept";
    }
    // The mode left from the last case is Trilight; facing up, white receives 0.6 + 0.5 = 1.1,
    // which is cut to 1.
    EXPECT_EQ(l.shade({1, 1, 1, 1}, {0, 1, 0}).r, 1.0f) << "at most 1";

    Engine::SteppedRuntime engine;
    Engine::RenderSettings& settings = engine.runtime.renderSettings();
    EXPECT_EQ(settings.lighting().sun.r, 0.0f) << "no sun, no sunlight";
    auto* sun = engine.runtime.createObject("sun")->addComponent<Engine::Light>();
    sun->intensity = 2.0f;
    // A quarter turn about x takes forward from +z to -y.
    sun->transform().setRotation(Engine::Quaternion::euler(90.0f, 0.0f, 0.0f)); // forward: straight down
    settings.setSun(sun);
    const Engine::SceneLighting now = settings.lighting();
    // Intensity scales the light's colour and may exceed 1 here; the cut to 1 belongs to shade.
    EXPECT_EQ(now.sun.g, 2.0f);
    EXPECT_NEAR(now.sunDirection.y, -1.0f, 1e-5f);
}

TEST(LightmapStore, LoadAppendsEachStoreAndPointsItsRenderersAtIt)
{
    Engine::SteppedRuntime engine;
    Engine::Lightmaps& lightmaps = engine.runtime.lightmaps();
    lightmaps.setList({Engine::LightmapData{}});
    auto* renderer = engine.runtime.createObject("rock")->addComponent<Engine::MeshRenderer>();
    auto* first = engine.runtime.createObject("saved1")->addComponent<Engine::LightmapStore>();
    first->lightmaps = {Engine::LightmapData{}, Engine::LightmapData{}};
    auto* second = engine.runtime.createObject("saved2")->addComponent<Engine::LightmapStore>();
    second->lightmaps = {Engine::LightmapData{}};
    // The 0 is an index into this store's own list, and Load has to shift it by what is listed
    // before.
    second->renderers = {{renderer, {0, {2.0f, 2.0f, 0.5f, 0.5f}}}};
    // The null entry is skipped and takes up no index.
    Engine::LightmapStore::Load({first, nullptr, second});
    EXPECT_EQ(lightmaps.list().size(), 4u);
    // The next lines dereference the assignment, so the test must end here if there is none.
    ASSERT_TRUE(lightmaps.assignment(*renderer));
    // 1 already listed + 2 from the first store + the store's own index 0 = 3.
    EXPECT_EQ(lightmaps.assignment(*renderer)->index, 3) << "after the one listed and the first store's two";
    EXPECT_EQ(lightmaps.assignment(*renderer)->scaleOffset[2], 0.5f);
}

} // namespace
