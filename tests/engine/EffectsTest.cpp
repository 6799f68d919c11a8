/*
 * These tests check particles, lines, trails and decals by counting what they hold and by reading
 * the quads they emit. Particle cases either step one system directly with a fixed time step or
 * step the whole engine, so births, ages and sizes can be worked out by hand. The later cases
 * create components by their registered names, fill them from JSON templates, and read the draw
 * list of a headless renderer to see how quads are turned for each camera.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Engine::ParticleSystem;
using Engine::Vector3;

// Gives each test its own engine and a particle system with predictable numbers: 10 births a
// second and a life of 1 s, so a step of 0.1 s gives one birth and a steady system holds 10
// particles.
struct Particles : ::testing::Test {
    Engine::SteppedRuntime engine;
    // Play on awake is off so that a test can change the settings before it calls play. The fixed
    // seed makes random ranges repeat from run to run.
    ParticleSystem* make(const char* name = "Fx")
    {
        auto* ps = engine.runtime.createObject(name)->addComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        ps->main.startLifetime = 1.0f;
        ps->emission.rateOverTime = 10.0f;
        return ps;
    }
    // Steps only this system and not the engine, so no other object advances and the time is
    // exactly steps times dt.
    static void run(ParticleSystem& ps, int steps, float dt = 0.1f)
    {
        for (int i = 0; i < steps; ++i)
            ps.step(dt);
    }
};

// With one birth per 0.1 s step and a life of 1 s, the eleventh step adds one particle and loses
// one, so the count holds at 10. A burst of 5 adds 5 at the start of each 1 s cycle, just as the
// previous burst dies, hence 15. At double speed a step covers 0.2 s: two births, and lives of
// five steps. Without looping, births end after ten steps, so step 11 leaves 9.
TEST_F(Particles, CountsOverTime)
{
    struct Case {
        const char* name;
        bool loop;
        float simulationSpeed;
        int burst;
        // Particles after 1, 5, 10, 11 and 25 steps of 0.1 s.
        std::size_t counts[5];
        bool stoppedAtEnd;
    };
    const Case cases[] = {
        {"steady rate", true, 1.0f, 0, {1, 5, 10, 10, 10}, false},
        {"a burst every cycle", true, 1.0f, 5, {6, 10, 15, 15, 15}, false},
        {"twice as fast", true, 2.0f, 0, {2, 10, 10, 10, 10}, false},
        {"one cycle, then it dies out", false, 1.0f, 0, {1, 5, 10, 9, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = make();
        ps->main.loop = c.loop;
        ps->main.duration = 1.0f;
        ps->main.simulationSpeed = c.simulationSpeed;
        // The callback action makes the end of the system observable through onStopped, which must
        // run exactly once for the system that ends and not at all for the looping ones.
        ps->main.stopAction = ParticleSystem::StopAction::Callback;
        int stops = 0;
        ps->onStopped = [&] { ++stops; };
        if (c.burst)
            ps->emission.bursts = {{0.0f, c.burst}};
        ps->play();
        const int marks[] = {1, 5, 10, 11, 25};
        int done = 0;
        for (int m = 0; m < 5; ++m) {
            // The marks are running totals, so only the difference is stepped: 1, 4, 5, 1 and 14
            // steps.
            run(*ps, marks[m] - done);
            done = marks[m];
            SCOPED_TRACE(marks[m]);
            EXPECT_EQ(ps->particleCount(), c.counts[m]);
        }
        EXPECT_EQ(ps->isStopped(), c.stoppedAtEnd);
        EXPECT_EQ(stops, c.stoppedAtEnd ? 1 : 0);
        EXPECT_EQ(ps->isAlive(), !c.stoppedAtEnd);
    }
}

// The drawn size is the start size times the size over lifetime at the particle's age. For the
// shrinking curve the oldest particle is 0.4 through its life, so the factor is 1 - 0.4 = 0.6 and
// the size 2 * 0.6 = 1.2. A random start size can only be checked against its range, which is why
// a case has a minimum and a maximum.
TEST_F(Particles, SizesOverLifetimeInEachMode)
{
    struct Case {
        const char* name;
        Engine::MinMaxCurve startSize;
        Engine::MinMaxCurve overLifetime;
        float minSize; // of the oldest particle after 0.5 s
        float maxSize;
    };
    const Case cases[] = {
        {"constant", 2.0f, 1.0f, 2.0f, 2.0f},
        {"shrinking curve", 2.0f, Engine::MinMaxCurve::ofCurve(Engine::AnimationCurve::linear(1.0f, 0.0f)), 1.2f, 1.2f},
        {"between two constants", Engine::MinMaxCurve::between(1.0f, 3.0f), 1.0f, 1.0f, 3.0f},
        {"curve with a multiplier", Engine::MinMaxCurve::ofCurve(Engine::AnimationCurve::linear(1.0f, 1.0f), 4.0f),
         1.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = make();
        ps->main.startSize = c.startSize;
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = c.overLifetime;
        ps->play();
        run(*ps, 5);
        ASSERT_EQ(ps->particleCount(), 5u);
        const float oldest = ps->particles().front().size.x; // born first, now 0.4 s old
        EXPECT_GE(oldest, c.minSize - 1e-4f);
        EXPECT_LE(oldest, c.maxSize + 1e-4f);
        // The size has one value for all axes here, so x and y must match exactly, even when the
        // start size is random.
        for (const auto& p : ps->particles())
            EXPECT_EQ(p.size.x, p.size.y);
    }
}

// Two systems with equal settings and the same seed must produce the same particles, compared
// exactly and not within a tolerance. Speed, size on x and place on the sphere are all random, so
// each of them draws on the seed.
TEST_F(Particles, AFixedSeedRepeatsAndColoursFollowTheGradient)
{
    // The object names differ on purpose: the sequence may depend on the seed but not on the
    // object.
    ParticleSystem* a = make("A");
    ParticleSystem* b = make("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->main.startSpeed = Engine::MinMaxCurve::between(1.0f, 5.0f);
        ps->main.startSize3D = true;
        ps->main.startSizeX = Engine::MinMaxCurve::between(1.0f, 2.0f);
        ps->shape.shape = ParticleSystem::ShapeType::Sphere;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Engine::Gradient::between({1, 1, 1, 1}, {1, 0, 0, 0});
        ps->play();
        run(*ps, 6);
    }
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (std::size_t i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].size, b->particles()[i].size);
    }
    // Six steps leave the first particle 0.5 s old. Half way from white to transparent red, green
    // and alpha have both dropped from 1 to 0.5.
    const auto& oldest = a->particles().front(); // 0.5 s of a 1 s life
    EXPECT_NEAR(oldest.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(oldest.color.a, 0.5f, 1e-4f);
    // The system is emptied and stopped before it plays again, so the new run starts afresh with
    // seed 7. Six steps again make the two runs the same length, which leaves the seed as the only
    // difference.
    b->randomSeed = 7;
    b->clear();
    b->stop();
    b->play();
    run(*b, 6);
    EXPECT_NE(a->particles().back().position, b->particles().back().position);
}

// The custom2 colour is evaluated at the particle's age, stored on the particle and then
// multiplied into the drawn colour. The start colour is white, so the drawn colour equals the tint
// itself. When the module is off the tint is white, which changes nothing.
TEST_F(Particles, Custom2ColourTintsEachParticleOverItsLife)
{
    struct Case {
        const char* name;
        bool enabled;
        Engine::MinMaxGradient custom2;
        Engine::Color expected; // of a particle half way through its life, white start colour
    };
    const Engine::Color blue{0.2f, 0.4f, 1.0f, 1.0f};
    const Case cases[] = {
        {"off", false, Engine::MinMaxGradient(blue), {1, 1, 1, 1}},
        {"plain colour", true, Engine::MinMaxGradient(blue), blue},
        {"gradient",
         true,
         Engine::MinMaxGradient(Engine::Gradient::between({1, 1, 1, 1}, {1, 0, 0, 0})),
         {1.0f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = make(c.name);
        ps->customData.enabled = c.enabled;
        ps->customData.custom2 = c.custom2;
        ps->play();
        run(*ps, 6);
        const ParticleSystem::Particle& oldest = ps->particles().front(); // 0.5 s of a 1 s life
        EXPECT_NEAR(oldest.custom2.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(oldest.custom2.a, c.expected.a, 1e-4f);
        std::vector<Engine::DrawItem> items;
        ps->emit(items);
        // One quad per particle, in the same order, so the first item belongs to the oldest
        // particle.
        ASSERT_EQ(items.size(), ps->particleCount());
        EXPECT_NEAR(items.front().color.g, c.expected.g, 1e-4f) << "drawn as a second tint";
        EXPECT_NEAR(items.front().color.b, c.expected.b, 1e-4f);
    }
    // In JSON a bare array of four numbers is read as a plain colour, here opaque green.
    ParticleSystem* fromTemplate = make("Template");
    fromTemplate->deserialize(nlohmann::json::parse(R"({"customData": {"enabled": true, "custom2": [0, 1, 0, 1]}})"));
    EXPECT_TRUE(fromTemplate->customData.enabled);
    EXPECT_FLOAT_EQ(fromTemplate->customData.custom2.color.g, 1.0f);
    EXPECT_FLOAT_EQ(fromTemplate->customData.custom2.color.r, 0.0f);
}

// Play, pause and clear on the parent also reach the child system, while passing false keeps a
// call to the one system. The two systems are followed side by side to show which calls spread.
TEST_F(Particles, PlayStopPauseClearAndSimulate)
{
    Engine::GameObject* root = engine.runtime.createObject("Effect");
    auto* parent = root->addComponent<ParticleSystem>();
    Engine::GameObject* child = engine.runtime.createObject("Sparks", &root->transform());
    auto* sparks = child->addComponent<ParticleSystem>();
    for (ParticleSystem* ps : {parent, sparks}) {
        ps->main.playOnAwake = false;
        ps->emission.rateOverTime = 10.0f;
        ps->main.startLifetime = 1.0f;
    }
    parent->play();
    EXPECT_TRUE(sparks->isPlaying());
    engine.steps(3, 0.1);
    EXPECT_EQ(sparks->particleCount(), 3u);
    parent->pause();
    engine.steps(3, 0.1);
    EXPECT_EQ(sparks->particleCount(), 3u);
    // Play resumes both from the pause, and the stop with false then ends only the parent's
    // births. Over the next three steps the parent keeps its 3 particles, which are still younger
    // than their 1 s life, while the child goes from 3 to 6.
    parent->play();
    parent->stop(false);
    engine.steps(3, 0.1);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_EQ(parent->particleCount(), 3u); // the living ones go on
    EXPECT_EQ(sparks->particleCount(), 6u);
    parent->clear();
    EXPECT_EQ(sparks->particleCount(), 0u);

    // Simulating zero seconds prepares an empty, paused system. A following play continues from
    // there, so one step gives one particle.
    sparks->simulate(0.0f, false);
    EXPECT_TRUE(sparks->isPaused());
    EXPECT_EQ(sparks->particleCount(), 0u);
    sparks->play(false);
    engine.step(0.1);
    EXPECT_EQ(sparks->particleCount(), 1u);
    // With the particles cleared nothing is left to die out, so the system counts as stopped at
    // once, without another step.
    sparks->stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(sparks->isStopped());

    std::vector<Engine::DrawItem> quads;
    parent->play(false);
    engine.step(0.1);
    parent->emit(quads);
    EXPECT_EQ(quads.size(), parent->particleCount());
    // The particles still exist in this mode, but emit adds no quads for them.
    parent->renderMode = ParticleSystem::RenderMode::None;
    quads.clear();
    parent->emit(quads);
    EXPECT_TRUE(quads.empty());
}

// A simulated run spreads the particles over it as played frames would:
// the first born are old and far from the emitter, the last young and near.
TEST_F(Particles, SimulateSpreadsBirthsOverTheRun)
{
    ParticleSystem* ps = make();
    // A life of 5 s outlasts the 1 s run, so all 10 births are still alive and none is missing
    // from the count.
    ps->main.startLifetime = 5.0f;
    ps->main.startSpeed = 1.0f;
    ps->emission.rateOverTime = 10.0f;
    ps->simulate(1.0f);
    EXPECT_TRUE(ps->isPaused());
    ASSERT_EQ(ps->particleCount(), 10u);
    const ParticleSystem::Particle& oldest = ps->particles().front();
    const ParticleSystem::Particle& youngest = ps->particles().back();
    EXPECT_GT(oldest.age, 0.8f);
    EXPECT_LT(youngest.age, 0.15f);
    EXPECT_GT(oldest.position.y, 0.7f) << "one second of flight at speed 1, up the cone";
    // The same seed gives the same run.
    const Vector3 first = oldest.position;
    // Simulate starts over instead of adding to the last run, so there are 10 particles again and
    // not 20. The earlier position was copied because oldest refers into the particle list that
    // this call rebuilds.
    ps->simulate(1.0f);
    ASSERT_EQ(ps->particleCount(), 10u);
    EXPECT_EQ(ps->particles().front().position, first);
}

// The line is 4 long with its corner half way, so the middles of its two segments lie at 1/4 and
// 3/4 of the length. Width falls from 1 to 0, giving 0.75 at the first middle. Colour runs from
// red to blue, giving red 0.75 on the first quad and blue 0.75 on the second. The second quad
// takes the right half of the texture.
TEST(LineRendererTest, SegmentsCarryWidthColourAndTexturePlace)
{
    Engine::SteppedRuntime engine;
    auto* line = engine.runtime.createObject("Laser")->addComponent<Engine::LineRenderer>();
    line->setPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    line->setColors({1, 0, 0, 1}, {0, 0, 1, 1});
    std::vector<Engine::DrawItem> quads;
    line->emit(quads);
    ASSERT_EQ(quads.size(), 2u);
    // First segment: centre (1, 0, 0), length 2 along x, width 0.75 along y.
    EXPECT_NEAR(quads[0].model.multiplyPoint({0, 0, 0}).x, 1.0f, 1e-5f);
    // The model matrix maps a unit quad centred on zero, so 0.5 along x reaches the segment's end
    // at x = 2.
    EXPECT_NEAR(quads[0].model.multiplyPoint({0.5f, 0, 0}).x, 2.0f, 1e-5f);
    // Half of the width 0.75 is 0.375. The absolute value leaves open which side of the line the
    // quad's upper edge falls on.
    EXPECT_NEAR(std::fabs(quads[0].model.multiplyPoint({0, 0.5f, 0}).y), 0.375f, 1e-5f);
    EXPECT_NEAR(quads[0].color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(quads[1].color.b, 0.75f, 1e-5f);
    EXPECT_NEAR(quads[1].uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(quads[1].uv.width, 0.5f, 1e-5f);

    // Closing the loop adds a segment from the last point back to the first, which makes three.
    line->loop = true;
    quads.clear();
    line->emit(quads);
    EXPECT_EQ(quads.size(), 3u);
    // The points now count from the object, so the middle of their x range moves from 1 to 10 + 1
    // = 11. The wide tolerance leaves room for the line's width in the bounds.
    line->useWorldSpace = false;
    line->transform().setPosition({10, 0, 0});
    EXPECT_NEAR(line->worldBounds().center.x, 11.0f, 0.5f);
    // Three points have indices 0 to 2. Writing at 3 throws and does not grow the line.
    EXPECT_THROW(line->setPosition(3, {}), std::out_of_range);
}

// The bullet moves 1 unit a frame, twice the minimum distance, so each frame leaves a point.
TEST(TrailRendererTest, PointsFollowAgeOutAndClear)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* bullet = engine.runtime.createObject("Bullet");
    auto* trail = bullet->addComponent<Engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        bullet->transform().setPosition({static_cast<float>(i), 0, 0});
        engine.step(0.1);
    }
    // Points live 0.5 s: five of them, the newest at the bullet.
    EXPECT_EQ(trail->positionCount(), 5u);
    std::vector<Engine::DrawItem> quads;
    trail->emit(quads);
    // Five points are joined by four segments, each drawn as one quad.
    EXPECT_EQ(quads.size(), 4u);
    bullet->transform().setPosition({9.2f, 0, 0}); // closer than minVertexDistance
    engine.step(0.1);
    EXPECT_EQ(trail->positionCount(), 5u); // one aged out, the head joins at the bullet
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0u);
    // With emission off, the cleared trail stays empty over the next frames.
    trail->emitting = false;
    engine.steps(3, 0.1);
    EXPECT_EQ(trail->positionCount(), 0u);
}

// The decal is centred on its object at (2, 0, 5) and is 2 by 2, so unturned its corner lies 1
// further along both x and z, at (3, 6). A quarter turn carries that offset from (1, 1) to (1,
// -1), which gives (3, 4). The quad floats 0.01 above the object's height.
TEST(DecalProjectorTest, LiesOnTheGroundTurnedAboutTheVertical)
{
    struct Case {
        const char* name;
        float rotation;
        Vector3 corner; // where the quad's (0.5, 0.5) corner lands
    };
    const Case cases[] = {
        {"unturned", 0.0f, {3.0f, 0.01f, 6.0f}},
        {"a quarter turn", 90.0f, {3.0f, 0.01f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        Engine::GameObject* o = engine.runtime.createObject("Ring");
        o->transform().setPosition({2, 0, 5});
        o->transform().setLocalRotation(Engine::Quaternion::euler(0, 0, 45)); // not followed
        auto* decal = o->addComponent<Engine::DecalProjector>();
        decal->size = {2.0f, 2.0f};
        decal->rotation = c.rotation;
        decal->intensity = 0.5f;
        std::vector<Engine::DrawItem> quads;
        decal->emit(quads);
        ASSERT_EQ(quads.size(), 1u);
        const Vector3 p = quads[0].model.multiplyPoint({0.5f, 0.5f, 0.0f});
        EXPECT_NEAR(p.x, c.corner.x, 1e-4f);
        EXPECT_NEAR(p.y, c.corner.y, 1e-4f);
        EXPECT_NEAR(p.z, c.corner.z, 1e-4f);
        // The intensity ends up as the quad's alpha.
        EXPECT_NEAR(quads[0].color.a, 0.5f, 1e-6f);
        // A decal that followed the object's tilt of 45 degrees would have height in its bounds.
        // Zero shows that it stays level.
        EXPECT_NEAR(decal->worldBounds().extents.y, 0.0f, 1e-4f);
    }
}

} // namespace

namespace {

// The strings are the ones that templates give as a component's "type". A type must be registered
// under its name and report the same name back, or data that refers to it can't be matched to it.
TEST(MotionComponentsTest, TemplatesCanPlaceThemByName)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("Template");
    for (const char* name :
         {"Engine.AudioSource", "Engine.AudioListener", "Engine.SkeletonAnimation", "Engine.SkeletonGraphic",
          "Engine.ParticleSystem", "Engine.LineRenderer", "Engine.TrailRenderer", "Engine.DecalProjector",
          "Engine.Rigidbody", "Engine.BoxCollider", "Engine.SphereCollider", "Engine.LightmapStore"}) {
        SCOPED_TRACE(name);
        // All of them are created on the same object, so each must be able to sit beside the
        // others.
        Engine::Component* c = engine.runtime.componentRegistry().create(name, *object);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->typeName(), name);
    }
}

// One template fills seven component types from JSON, and one field or more of each is read back.
// The same object then runs until its particle system ends, which shows that the fields also take
// effect and are not merely stored.
TEST(MotionComponentsTest, TemplateFieldsSetThemUp)
{
    Engine::SteppedRuntime engine;
    Engine::ObjectTemplates& templates = engine.runtime.templates();
    ASSERT_TRUE(templates.addFromText("HitFx", R"({"name": "HitFx", "components": [
        {"type": "Engine.ParticleSystem", "fields": {
            "main": {"duration": 0.5, "loop": false, "startLifetime": {"mode": 3, "min": 0.2, "max": 0.4},
                     "startSize": {"mode": 1, "curve": [[0, 1], [1, 3]], "multiplier": 2},
                     "startColor": {"gradient": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 1]]},
                     "simulationSpace": "world", "stopAction": "destroy", "maxParticles": 50},
            "emission": {"rateOverTime": 0, "bursts": [[0, 12]]},
            "shape": {"shape": "circle", "radius": 2},
            "sizeOverLifetime": {"enabled": true, "size": {"mode": 1, "curve": [[0, 1], [1, 0]]}},
            "renderMode": "billboard", "randomSeed": 9, "useAutoRandomSeed": false}},
        {"type": "Engine.LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 0, 0]], "startWidth": 0.2,
            "colorGradient": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]}},
        {"type": "Engine.TrailRenderer", "fields": {"time": 0.3, "minVertexDistance": 0.05}},
        {"type": "Engine.DecalProjector", "fields": {"size": [3, 4], "rotation": 30, "intensity": 0.5}},
        {"type": "Engine.AudioSource", "fields": {"volume": 0.4, "loop": true}},
        {"type": "Engine.SphereCollider", "fields": {"isTrigger": true, "radius": 1.5, "center": [0, 1, 0]}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 3, "isKinematic": true}}
    ]})"));
    Engine::GameObject* fx = templates.instantiate("HitFx");
    ASSERT_NE(fx, nullptr);
    auto* ps = fx->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_EQ(ps->main.startLifetime.mode, Engine::MinMaxCurve::Mode::TwoConstants);
    // The curve climbs from 1 to 3, so half way it is 2, and the multiplier 2 makes that 4.
    EXPECT_FLOAT_EQ(ps->main.startSize.evaluate(0.5f), 4.0f);
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(ps->main.stopAction, ParticleSystem::StopAction::Destroy);
    EXPECT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->shape.shape, ParticleSystem::ShapeType::Circle);
    EXPECT_FLOAT_EQ(fx->getComponent<Engine::LineRenderer>()->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(fx->getComponent<Engine::TrailRenderer>()->time, 0.3f);
    EXPECT_FLOAT_EQ(fx->getComponent<Engine::DecalProjector>()->size.y, 4.0f);
    EXPECT_FLOAT_EQ(fx->getComponent<Engine::AudioSource>()->volume(), 0.4f);
    EXPECT_TRUE(fx->getComponent<Engine::SphereCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(fx->getComponent<Engine::SphereCollider>()->center.y, 1.0f);
    EXPECT_TRUE(fx->getComponent<Engine::Rigidbody>()->isKinematic);

    // The burst plays on the first frame; the system dies out and destroys its object.
    engine.step(0.1);
    // The rate is 0, so all 12 particles come from the burst at time 0, well under the limit of
    // 50. The template doesn't mention play on awake, yet the system starts by itself.
    EXPECT_EQ(ps->particleCount(), 12u);
    // The object is about to be destroyed, so fx and ps must not be used after the next steps. The
    // handle can still be asked whether its object lives.
    Engine::Handle<Engine::GameObject> handle(fx);
    // One more second is enough: the system lasts 0.5 s without looping and its particles live at
    // most 0.4 s.
    engine.steps(10, 0.1);
    EXPECT_FALSE(handle.alive());

    // The capture has to exist before the template is instantiated, since the errors are reported
    // then. An unknown shape and a mass of zero are each logged once, and the object is created
    // all the same.
    Engine::LogCapture log;
    ASSERT_TRUE(templates.addFromText("Bad", R"({"name": "Bad", "components": [
        {"type": "Engine.ParticleSystem", "fields": {"shape": {"shape": "torus"}}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 0}}]})"));
    EXPECT_NE(templates.instantiate("Bad"), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "torus"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "mass"), 1);
}

} // namespace

namespace {

// Each camera sees the particles' quads turned to face it; flat quads keep
// the x-y plane of the system, horizontal ones lie on the ground.
TEST(ParticleFacingTest, BillboardsFaceEachCameraThatDrawsThem)
{
    // The test keeps its own pointer to the renderer, because the config is moved into the engine
    // and the draw lists are read afterwards.
    auto renderer = std::make_shared<Engine::HeadlessRenderer>();
    Engine::RuntimeConfig config;
    config.renderer = renderer;
    Engine::SteppedRuntime engine{std::move(config)};
    auto* front = engine.runtime.createObject("front")->addComponent<Engine::Camera>();
    front->transform().setPosition({0, 0, -10});
    auto* above = engine.runtime.createObject("above")->addComponent<Engine::Camera>();
    // The greater depth puts this camera's pass after the front one, so passes[0] is the front
    // view and passes[1] the view from above.
    above->setDepth(1.0f);
    above->transform().setPosition({0, 10, 0});
    // Looking straight down, the camera needs an up direction other than the vertical, so z is up
    // in its picture.
    above->transform().lookAt({0, 0, 0}, {0, 0, 1});
    Engine::GameObject* fx = engine.runtime.createObject("fx");
    // The turn of 30 degrees should show only in the flat mode, which follows the object. The
    // other two modes must ignore it.
    fx->transform().setLocalRotation(Engine::Quaternion::euler(0, 0, 30));
    auto* ps = fx->addComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // With no speed and no shape the particles stay at the origin, so a corner's position depends
    // only on the quad's size and facing.
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 2.0f;
    ps->shape.enabled = false;
    ps->emitParticles(2);

    const auto corner = [](const Engine::DrawItem& item) {
        return item.model.multiplyPoint({item.quad.x, item.quad.y, 0}); // the quad's (-0.5, -0.5) corner
    };
    struct Case {
        ParticleSystem::RenderMode mode;
        Vector3 fromFront; // the corner as the front camera's pass draws it
        Vector3 fromAbove;
    };
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    // Size 2 puts the unturned corner at (-1, -1). A billboard lays it out along each camera's
    // right and up: x and y from the front, x and z from above. Flat turns it by 30 degrees, to
    // about (-0.366, -1.366), the same in both passes. Horizontal uses x and z whatever the
    // camera.
    const Case cases[] = {
        {ParticleSystem::RenderMode::Billboard, {-1, -1, 0}, {-1, 0, -1}},
        {ParticleSystem::RenderMode::Flat, {-c + s, -s - c, 0}, {-c + s, -s - c, 0}},
        {ParticleSystem::RenderMode::Horizontal, {-1, 0, -1}, {-1, 0, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        ps->renderMode = k.mode;
        // A new frame is drawn for each mode, and the list is fetched only after it, so the quads
        // reflect the mode just set.
        engine.step();
        const Engine::DrawList& list = renderer->lastDrawList();
        ASSERT_EQ(list.passes.size(), 2u);
        ASSERT_EQ(list.passes[0].items.size(), 2u);
        ASSERT_EQ(list.passes[1].items.size(), 2u);
        const Vector3 a = corner(list.passes[0].items[0]);
        const Vector3 b = corner(list.passes[1].items[0]);
        EXPECT_NEAR(a.x, k.fromFront.x, 1e-4f);
        EXPECT_NEAR(a.y, k.fromFront.y, 1e-4f);
        EXPECT_NEAR(a.z, k.fromFront.z, 1e-4f);
        EXPECT_NEAR(b.x, k.fromAbove.x, 1e-4f);
        EXPECT_NEAR(b.y, k.fromAbove.y, 1e-4f);
        EXPECT_NEAR(b.z, k.fromAbove.z, 1e-4f);
    }
}

} // namespace
