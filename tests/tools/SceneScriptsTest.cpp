// The scene scripts of the test and editor scenes: the refused rounded
// rectangle, the crossing drawing without a crossing, the joystick demo, the
// lighting and lightmap set-ups, the drag trail, the text material reset
// and the map editor's grid set-up.

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Terrain.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Slider.h"
#include "tools/scripts/DragTrail.h"
#include "tools/scripts/LightingMapUtils.h"
#include "tools/scripts/MapEditorInitScript.h"
#include "tools/scripts/PlayerController.h"
#include "tools/scripts/PointOnRoundedRectangle.h"
#include "tools/scripts/ScriptComponents.h"
#include "tools/scripts/TestCrossOfCircles.h"
#include "tools/scripts/TestScript.h"
#include "tools/scripts/TextMaterialShaderReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using HotFix_Common::PointOnRoundedRectangle;

// A rectangle is valid when its radius is not negative and both sides are at least twice the
// radius. Equality is allowed: 2 by 2 with radius 1 is a circle whose straight parts have length
// 0.
TEST(PointOnRoundedRectangle, RefusesARectangleShorterThanItsRounding)
{
    // Comparisons with NaN are false, so a check that looked for length < 2 * radius would let it
    // through. The condition has to be one that a NaN fails.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double length, width, radius;
        bool valid;
    };
    const Case cases[] = {
        {"the scene's default", 10, 5, 1, true},
        {"a circle: both sides twice the radius", 2, 2, 1, true},
        {"sharp corners", 10, 5, 0, true},
        {"length below twice the radius", 1.5, 5, 1, false},
        {"width below twice the radius", 10, 1.5, 1, false},
        {"a negative radius", 10, 5, -1, false},
        {"a length that is no number", nan, 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two arguments are speed and time, the same in all cases, so the sides and the
        // radius alone decide the outcome.
        EXPECT_EQ(PointOnRoundedRectangle::Valid(c.length, c.width, c.radius, 2, 1), c.valid);
        // Valid and GetCurrentPosition have to agree: a refused rectangle throws
        // std::invalid_argument instead of giving a position.
        if (c.valid)
            EXPECT_NO_THROW((void)PointOnRoundedRectangle::GetCurrentPosition(c.length, c.width, c.radius, 2, 1));
        else
            EXPECT_THROW((void)PointOnRoundedRectangle::GetCurrentPosition(c.length, c.width, c.radius, 2, 1),
                         std::invalid_argument);
    }
    // On a circle of radius 1 a quarter of the way round is the right-hand point.
    const auto [x, z] = PointOnRoundedRectangle::GetCurrentPosition(2, 2, 1, 1, 3.141592653589793 / 2.0);
    // With no straight parts the run starts at the top, (0, 1), and the distance pi / 2 covers the
    // whole first arc, ending at (1, 0).
    EXPECT_NEAR(x, 1.0, 1e-9);
    EXPECT_NEAR(z, 0.0, 1e-9);
}

TEST(PointOnRoundedRectangle, RefusedFieldsAreLoggedOnceAndLeaveTheObject)
{
    Engine::LogCapture log;
    Engine::SteppedRuntime engine;
    auto* runner = engine.runtime.createObject("runner")->addComponent<PointOnRoundedRectangle>();
    // Shorter than its rounding, so the component has to refuse it. The value is set before the
    // first step, so no frame runs with a valid length.
    runner->length = 1.0;
    engine.steps(3);
    // Three frames with the same refused fields give one message, not three.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "cannot carry radius"), 1);
    // A running object is placed at y = 1, as the last check shows, so a y still at 0 means the
    // position was not written.
    EXPECT_EQ(runner->transform().position().y, 0.0f) << "not moved";
    // The refusal does not stick: once the length is valid again, the next frame moves the object.
    runner->length = 10.0;
    engine.step();
    EXPECT_EQ(runner->transform().position().y, 1.0f);
}

// Compares the number of recorded segments over the ways in which two circles can fail to cross,
// including the zero distance that leaves no direction between the centres.
TEST(TestCrossOfCircles, DrawsBothSpheresWithoutACrossing)
{
    Engine::SteppedRuntime engine;
    Engine::Gizmos& gizmos = engine.runtime.gizmos();
    auto lines = std::make_shared<Engine::GizmoRecorder>();
    gizmos.setSink(lines);
    auto* script = engine.runtime.createObject("circles")->addComponent<HotFix_Common::TestCrossOfCircles>();
    Engine::GameObject* a = engine.runtime.createObject("c1");
    Engine::GameObject* b = engine.runtime.createObject("c2");
    script->c1 = &a->transform();
    script->c2 = &b->transform();
    struct Case {
        const char* name;
        Engine::Vector3 second;
        float r2;
        bool crosses;
    };
    // With a first radius of 2, a crossing needs a distance between the radius difference and the
    // radius sum. Distance 2 lies between 0 and 4, distance 10 is above 4, and 0.5 is below 2 -
    // 0.5 = 1.5.
    const Case cases[] = {
        {"crossing", {2, 0, 0}, 2, true},
        {"apart", {10, 0, 0}, 2, false},
        {"one inside the other", {0.5f, 0, 0}, 0.5f, false},
        {"coincident, equal radii: a zero distance", {0, 0, 0}, 2, false},
    };
    std::vector<std::size_t> drawn;
    for (const Case& c : cases) {
        b->transform().setPosition(c.second);
        script->r1 = 2.0F;
        script->r2 = c.r2;
        // Cleared before each drawing, so the size read afterwards counts that case alone.
        lines->clear();
        script->OnDrawGizmos(gizmos);
        drawn.push_back(lines->lines().size());
    }
    // The circles and two spheres either way; a crossing adds its line. The
    // circles of equal radii draw alike wherever they stand.
    EXPECT_EQ(drawn[0], drawn[1] + 1) << cases[0].name;
    EXPECT_EQ(drawn[3], drawn[1]) << cases[3].name;
    // Checked only for being drawn at all: its second radius is 0.5, so its count is not compared
    // with those of the cases where both radii are 2.
    EXPECT_GT(drawn[2], 0u) << cases[2].name;
    // Coincident circles away from the origin have to be refused as well, so the test must be on
    // the distance and not on the coordinates.
    EXPECT_FALSE(HotFix_Common::TestCrossOfCircles::CrossPointOf2Circles({1, 0, 1}, 3, {1, 0, 1}, 3));
    gizmos.setSink(nullptr);
}

// The stick gives a direction only; how far it is pushed does not change the speed. Stick x
// becomes world x and stick y becomes world z.
TEST(PlayerController, WalksAtFullSpeedInTheJoysticksDirection)
{
    struct Case {
        const char* name;
        Engine::Vector2 value;
        Engine::Vector3 walk;
    };
    // The diagonal (0.3, 0.4) has length 0.5, so its direction is (0.6, 0.8), and at speed 4 the
    // walk is (2.4, 0, 3.2). The value 1e-6 is treated as released, which avoids dividing by a
    // tiny length.
    const Case cases[] = {
        {"released", {0, 0}, {0, 0, 0}},
        {"below 1e-5 counts as zero", {1e-6f, 0}, {0, 0, 0}},
        {"half way right: full speed", {0.5f, 0}, {4, 0, 0}},
        {"up is +z", {0, 1}, {0, 0, 4}},
        {"a diagonal", {0.3f, 0.4f}, {2.4f, 0, 3.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Vector3 walk = HotFix_Common::PlayerController::WalkVelocity(c.value, 4.0f);
        EXPECT_NEAR(walk.x, c.walk.x, 1e-5f);
        // Compared exactly: the walk is a movement on the ground plane and must add nothing
        // vertical.
        EXPECT_EQ(walk.y, 0.0f);
        EXPECT_NEAR(walk.z, c.walk.z, 1e-5f);
    }
}

TEST(PlayerController, TheDemoWalksStopsAndMovesTheCamera)
{
    Engine::SteppedRuntime engine;
    HotFix_Common::RegisterScriptComponents(engine.runtime.componentRegistry());
    HotFix_Common::PlayerController* demo = HotFix_Common::BuildJoystickDemo(engine.runtime);
    // A few frames let the demo's components start before its character and the main camera are
    // read.
    engine.steps(3, 0.02);
    ASSERT_NE(demo->character, nullptr);
    Engine::Camera* camera = engine.runtime.rendering().mainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(demo->z, -10.0f);

    demo->OnJoystick({1, 0});
    // 50 frames of 0.02 s at speed 4 cover 4 units; the tolerance of 0.1 leaves room for about one
    // frame's movement of 0.08.
    engine.steps(50, 0.02); // 1 s at speed 4
    EXPECT_NEAR(demo->transform().position().x, 4.0f, 0.1f);
    EXPECT_NEAR(demo->transform().position().y, 0.5f, 1e-3f) << "on the ground";
    demo->OnJoystick({0, 0});
    // Read right after the release and compared exactly after ten more frames, so even a small
    // drift would fail.
    const float stopped = demo->transform().position().x;
    engine.steps(10, 0.02);
    EXPECT_EQ(demo->transform().position().x, stopped) << "a joystick value of (0, 0) stops the character";

    // The slider's value becomes the camera's local y, while x stays 0 and z is the demo's own z,
    // -10.
    demo->sliderCameraY->setValue(12.0f);
    EXPECT_EQ(camera->transform().localPosition().x, 0.0f);
    EXPECT_EQ(camera->transform().localPosition().y, 12.0f);
    EXPECT_EQ(camera->transform().localPosition().z, -10.0f);
    demo->sliderCameraSize->setValue(35.0f);
    EXPECT_EQ(camera->fieldOfView(), 35.0f);
    // The slider has just moved the camera, so a frame has to run before its direction is read.
    engine.steps(1, 0.02);
    // The camera looks at the character: its forward axis points at it.
    const Engine::Vector3 to = demo->transform().position() - camera->transform().position();
    const Engine::Vector3 forward = camera->transform().forward();
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // The dot product of the forward axis and the normalised offset is the cosine of the angle
    // between them. Within 1e-3 of 1 allows an error of about 2.5 degrees.
    EXPECT_NEAR((forward.x * to.x + forward.y * to.y + forward.z * to.z) / length, 1.0f, 1e-3f);
    EXPECT_EQ(engine.runtime.renderSettings().ambientMode(), Engine::RenderSettings::AmbientMode::Trilight);
}

TEST(LightingMapUtils, EachAmbientModeSetsWhatItReads)
{
    using Mode = Engine::RenderSettings::AmbientMode;
    const Engine::Color sky{0.9f, 0.1f, 0.1f, 1}, equator{0.1f, 0.9f, 0.1f, 1}, ground{0.1f, 0.1f, 0.9f, 1};
    // Written into the settings before the script runs. A colour that still has this value
    // afterwards was not set by the mode under test.
    const Engine::Color untouched{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* name;
        Mode mode;
        bool skybox;
        Engine::Color sky, equator, ground;
    };
    // Each row gives the ambient mode, whether a skybox is expected, and the three colours
    // expected afterwards.
    const Case cases[] = {
        {"skybox: the material only", Mode::Skybox, true, untouched, untouched, untouched},
        {"trilight: the three colours", Mode::Trilight, false, sky, equator, ground},
        {"flat: the sky colour", Mode::Flat, false, sky, untouched, untouched},
        {"custom: nothing more", Mode::Custom, false, untouched, untouched, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that settings made under one mode cannot pass for those
        // of the next.
        Engine::SteppedRuntime engine;
        Engine::RenderSettings& settings = engine.runtime.renderSettings();
        settings.setAmbientSkyColor(untouched);
        settings.setAmbientEquatorColor(untouched);
        settings.setAmbientGroundColor(untouched);
        Engine::GameObject* root = engine.runtime.createObject("Lighting");
        // The script finds its sun by name below its own object, so both the child's name and its
        // parent matter here.
        auto* light =
            engine.runtime.createObject("Directional Light", &root->transform())->addComponent<Engine::Light>();
        auto* script = root->addComponent<HotFix_Common::LightingMapUtils>();
        script->ambientMode = c.mode;
        script->skyColor = sky;
        script->equatorColor = equator;
        script->groundColor = ground;
        // Set in all four cases, so a skybox missing afterwards is due to the mode and not to a
        // missing material.
        script->skyBox = std::make_shared<Engine::Material>("Unlit/Texture");
        engine.step();
        EXPECT_EQ(settings.sun(), light);
        EXPECT_EQ(settings.ambientMode(), c.mode);
        EXPECT_EQ(settings.skybox() != nullptr, c.skybox);
        // One channel per colour is enough: red is 0.9 in the sky colour, 0.1 in the other two and
        // 0.5 when untouched. Green does the same for the equator and blue for the ground.
        EXPECT_EQ(settings.ambientSkyColor().r, c.sky.r);
        EXPECT_EQ(settings.ambientEquatorColor().g, c.equator.g);
        EXPECT_EQ(settings.ambientGroundColor().b, c.ground.b);
    }
    Engine::LogCapture log;
    Engine::SteppedRuntime engine;
    // No child light at all: the sun stays null and the missing name is logged once.
    engine.runtime.createObject("NoSun")->addComponent<HotFix_Common::LightingMapUtils>();
    engine.step();
    EXPECT_EQ(engine.runtime.renderSettings().sun(), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "Directional Light"), 1);
}

TEST(TestScript, LoadsTheSavedObjectsLightmapsAndTurnsThemNonDirectional)
{
    Engine::LogCapture log;
    Engine::SteppedRuntime engine;
    ASSERT_TRUE(engine.runtime.templates().addFromText(
        "SavedLight", R"({"name": "SavedLight", "components": [{"type": "Engine.LightmapStore"}]})"));
    // The template's name is assigned after addComponent and before the first step, so it is in
    // place when the script starts.
    engine.runtime.createObject("test")->addComponent<HotFix_Common::TestScript>()->obj1 = "SavedLight";
    // An unknown template must lead to a log entry and must not keep the other script from loading
    // its own.
    engine.runtime.createObject("lost")->addComponent<HotFix_Common::TestScript>()->obj1 = "NoSuchTemplate";
    engine.step();
    EXPECT_NE(engine.runtime.findObject("SavedLight"), nullptr);
    EXPECT_EQ(engine.runtime.lightmaps().mode(), Engine::Lightmaps::Mode::NonDirectional);
    // At least one entry, since more than one message may name the missing template.
    EXPECT_GE(log.count(Engine::LogLevel::Error, "NoSuchTemplate"), 1);
}

TEST(DragTrail, DropsStillParticlesWhereTheObjectWas)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* dragged = engine.runtime.createObject("dragged");
    // The particle system sits on a child of the dragged object, and the script has to find it
    // there.
    Engine::GameObject* trail = engine.runtime.createObject("trail", &dragged->transform());
    auto* particles = trail->addComponent<Engine::ParticleSystem>();
    auto* script = dragged->addComponent<HotFix_Common::DragTrail>();
    // The first frame sets the script up: it writes the particle settings and leaves the system
    // stopped.
    engine.step();
    ASSERT_EQ(script->particleSystem, particles);
    EXPECT_EQ(particles->main.startLifetime.constant, 5.0f);
    EXPECT_EQ(particles->main.startSpeed.constant, 0.0f);
    EXPECT_EQ(particles->main.startSize.constant, 0.2f);
    EXPECT_EQ(particles->main.startColor.color.g, 1.0f);
    EXPECT_FALSE(particles->isPlaying());
    engine.step();
    EXPECT_FALSE(particles->isPlaying()) << "still: nothing plays";

    dragged->transform().setPosition({3, 0, 1});
    engine.step();
    EXPECT_TRUE(particles->isPlaying());
    // The trail is a child, so moving its parent to x = 3 carries it along. A world x of 0 shows
    // that the script put it back to where the object had been.
    EXPECT_EQ(particles->transform().position().x, 0.0f) << "at the last position, not the new one";
    // The new position is remembered, so a further move would drop particles at x = 3.
    EXPECT_EQ(script->lastPosition.x, 3.0f);
}

TEST(TextMaterialShaderReset, GivesTheFontsMaterialTheMobileShader)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("label");
    auto* label = object->addComponent<Engine::MeshText>();
    auto font = std::make_shared<Engine::FixedAdvanceFont>();
    // Starts with a different shader, so the later name check can pass only if the script replaced
    // it. The test keeps this pointer because the change is made to the font's own material.
    auto material = std::make_shared<Engine::Material>("UI/Default");
    font->setMaterial(material);
    label->setFont(font);
    object->addComponent<HotFix_Common::TextMaterialShaderReset>();
    // An object without a label has no font to change; the step has to pass over it without
    // failing.
    engine.runtime.createObject("plain")->addComponent<HotFix_Common::TextMaterialShaderReset>(); // no label
    engine.step();
    EXPECT_EQ(material->shaderName(), Engine::MeshText::kMobileDistanceFieldShader);
    EXPECT_NE(material->shader(), nullptr) << "the shader is found by name";
}

TEST(MapEditorInitScript, BuildsTheGridAndGivesItsObjectThePathFacade)
{
    Engine::LogCapture log;
    Engine::SteppedRuntime engine;
    Engine::GameObject* grid = engine.runtime.createObject("AStar");
    auto* terrain = grid->addComponent<HotFix_Common::Terrain>();
    terrain->mapName = "TestMap";
    terrain->nodeRadius = 0.5f;
    // Cells are twice the radius wide, 1 unit, so an area of 2 by 1 holds two cells, matching the
    // two data entries.
    terrain->gridWorldSize = {2.0f, 1.0f};
    terrain->data = {3, 0};
    engine.runtime.createObject("editor")->addComponent<HotFix_Common::MapEditorInitScript>()->AStar = grid;
    // Its AStar stays unset, which gives the one logged error while the other script does its
    // work.
    engine.runtime.createObject("lost")->addComponent<HotFix_Common::MapEditorInitScript>();
    // Several frames, because the set-up is not expected to be complete after the first one.
    engine.steps(6);
    EXPECT_TRUE(terrain->IsGridBuilt());
    // The test did not add this component to the grid object, so finding it shows that the script
    // did.
    auto* facade = grid->getComponent<HotFix_Common::PathRequestManager>();
    ASSERT_NE(facade, nullptr);
    EXPECT_NE(facade->GetPathfinding(), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "no AStar object"), 1);
}

} // namespace
