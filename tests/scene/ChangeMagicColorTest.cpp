/*
 * Checks the family of components that switch an effect between its blue and red look through the
 * common SetColor call. A table runs the members through the sides, and None must give the same
 * result as Red. The later tests follow what SetColor does beyond the colour: a particle system is
 * rewound and started again by a routine one frame later, and a trail's object is switched off for
 * a frame. Frames are stepped by hand, so the pending state between the call and the restart can
 * be observed. The last tests cover the call that reaches a whole hierarchy and the loading of
 * fields from JSON.
 */
#include "scene/effect/ChangeMagicColor.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "scene/effect/ChangeImageColor.h"
#include "scene/effect/ChangeParticleSystemMaterialColor.h"
#include "scene/effect/EffectComponents.h"
#include "scene/effect/ParticleSystemChangeColorOverLifeTime.h"
#include "scene/effect/ParticleSystemChangeCustomData2GradientColor.h"
#include "scene/effect/ParticleSystemChangeCustomDataColor.h"
#include "scene/effect/ParticleSystemChangeStartColor.h"
#include "scene/effect/ParticleSystemChangeTrailGradientColor.h"
#include "scene/effect/ParticleSystemChangeUberFXTexture.h"
#include "scene/effect/TrailRendererChangeColor.h"
#include "services/util/RoutineManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using namespace HotFix_Common;
using Engine::Color;
using Engine::ParticleSystem;

const Color kBlue{0.1F, 0.2F, 0.9F, 1.0F};
const Color kRed{0.9F, 0.1F, 0.2F, 1.0F};

// Exact float comparison is meant here, since the components are expected to pass the colour
// through without arithmetic.
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class ChangeMagicColorTest : public ::testing::Test {
protected:
    ParticleSystem* Particles(Engine::GameObject& o)
    {
        auto* ps = o.addComponent<ParticleSystem>();
        // With play on awake off, a system that is playing was started by the test or by the
        // component under test.
        ps->main.playOnAwake = false;
        return ps;
    }
    Engine::SteppedRuntime engine;
};

TEST_F(ChangeMagicColorTest, EachMemberChangesItsPropertyAndNoneIsRed)
{
    // Both ends have the same colour, so evaluating at 0.5 gives back that colour and a gradient
    // member can be checked like a plain one.
    const Engine::Gradient blueGradient = Engine::Gradient::between(kBlue, kBlue);
    const Engine::Gradient redGradient = Engine::Gradient::between(kRed, kRed);
    // Two different textures stand in for the sides in the one member that swaps a texture instead
    // of a colour.
    auto white = Engine::Texture::White();
    auto placeholder = Engine::Texture::Placeholder();
    // One row per component. A new member is added to the test by adding a row; the loop below
    // stays as it is.
    struct Member {
        const char* name;
        // Adds the component (with blue and red values) and what it changes.
        std::function<ChangeMagicColor*(Engine::GameObject&)> make;
        // The colour now shown, as blue (true) or red (false).
        std::function<bool(Engine::GameObject&)> isBlue;
    };
    auto ps = [](Engine::GameObject& o) { return o.getComponent<ParticleSystem>(); };
    auto withParticles = [&](Engine::GameObject& o) { Particles(o); };
    const Member members[] = {
        {"ChangeMagicColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ChangeMagicColor>();
             c->ColorBlue = kBlue;
             c->ColorRed = kRed;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->main.startColor.color, kBlue); }},
        {"ChangeImageColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             o.addComponent<Engine::Image>();
             auto* c = o.addComponent<ChangeImageColor>();
             c->ColorBlue = kBlue;
             c->ColorRed = kRed;
             return c;
         },
         [](Engine::GameObject& o) { return Same(o.getComponent<Engine::Image>()->color(), kBlue); }},
        {"ChangeParticleSystemMaterialColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ChangeParticleSystemMaterialColor>();
             c->ColorBlue = kBlue;
             c->ColorRed = kRed;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->material()->properties().getColor("_BaseColor"), kBlue); }},
        {"ParticleSystemChangeColorOverLifeTime",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeColorOverLifeTime>();
             c->Blue = blueGradient;
             c->Red = redGradient;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->colorOverLifetime.color.evaluate(0.5F), kBlue); }},
        {"ParticleSystemChangeCustomData2GradientColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeCustomData2GradientColor>();
             c->Blue = blueGradient;
             c->Red = redGradient;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->customData.custom2.evaluate(0.5F), kBlue); }},
        {"ParticleSystemChangeCustomDataColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeCustomDataColor>();
             c->Blue = kBlue;
             c->Red = kRed;
             return c;
         },
         [&](Engine::GameObject& o) {
             const Engine::MinMaxGradient& g = ps(o)->customData.custom2;
             // The mode is checked too, because this member has to write a plain colour where the
             // gradient member before it writes a gradient to the same custom data.
             return g.mode == Engine::MinMaxGradient::Mode::Color && Same(g.color, kBlue);
         }},
        {"ParticleSystemChangeStartColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeStartColor>();
             c->Blue = blueGradient;
             c->Red = redGradient;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->main.startColor.evaluate(0.5F), kBlue); }},
        {"ParticleSystemChangeTrailGradientColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeTrailGradientColor>();
             c->Blue = blueGradient;
             c->Red = redGradient;
             return c;
         },
         [&](Engine::GameObject& o) { return Same(ps(o)->trails.colorOverLifetime.evaluate(0.5F), kBlue); }},
        {"ParticleSystemChangeUberFXTexture",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             withParticles(o);
             auto* c = o.addComponent<ParticleSystemChangeUberFXTexture>();
             c->BlueMainTex = white;
             c->RedMainTex = placeholder;
             return c;
         },
         [&](Engine::GameObject& o) { return ps(o)->material()->properties().getTexture("_MainTex") == white; }},
        {"TrailRendererChangeColor",
         [&](Engine::GameObject& o) -> ChangeMagicColor* {
             o.addComponent<Engine::TrailRenderer>();
             auto* c = o.addComponent<TrailRendererChangeColor>();
             c->Blue = blueGradient;
             c->Red = redGradient;
             return c;
         },
         [](Engine::GameObject& o) {
             return Same(o.getComponent<Engine::TrailRenderer>()->colorGradient.evaluate(0.5F), kBlue);
         }},
    };
    struct Side {
        ColorSide side;
        bool blue;
    };
    // Every pass builds a new object, so ten members and four passes make 40 objects, and no pass
    // can inherit the colour of the one before.
    for (const Member& m : members)
        for (const Side s : {Side{ColorSide::Blue, true}, Side{ColorSide::Red, false}, Side{ColorSide::None, false},
                             Side{ColorSide::Blue, true}}) {
            SCOPED_TRACE(std::string(m.name) + " side " + std::to_string(static_cast<int>(s.side)));
            Engine::GameObject* o = engine.runtime.createObject(m.name);
            ChangeMagicColor* c = m.make(*o);
            c->SetColor(s.side);
            EXPECT_EQ(m.isBlue(*o), s.blue);
            // The object is destroyed in the frame of its SetColor, so a restart may still be
            // queued for it. The step runs the engine over that situation.
            o->destroy();
            engine.step();
        }
}

// The object has no particle system, image or trail. SetColor must then return without queueing a
// restart, as nothing would be there to play.
TEST_F(ChangeMagicColorTest, WithoutItsTargetNothingHappens)
{
    Engine::GameObject* o = engine.runtime.createObject("Bare");
    // The list type is spelled out because the pointers have different types and the compiler
    // could not deduce a common one. All five components are added before the first SetColor runs.
    for (ChangeMagicColor* c : std::initializer_list<ChangeMagicColor*>{
             o->addComponent<ChangeMagicColor>(), o->addComponent<ChangeImageColor>(),
             o->addComponent<ChangeParticleSystemMaterialColor>(), o->addComponent<ParticleSystemChangeStartColor>(),
             o->addComponent<TrailRendererChangeColor>()}) {
        c->SetColor(ColorSide::Red);
        EXPECT_FALSE(c->RestartPending());
    }
    EXPECT_TRUE(o->activeSelf()) << "no trail: the object is not cycled";
    // A particle system that draws nothing keeps its material untouched.
    Engine::GameObject* quiet = engine.runtime.createObject("Quiet");
    ParticleSystem* ps = Particles(*quiet);
    // Without rendering there is no use for a material, so neither of the two material-changing
    // members may create an instance.
    ps->renderMode = ParticleSystem::RenderMode::None;
    quiet->addComponent<ChangeParticleSystemMaterialColor>()->SetColor(ColorSide::Blue);
    quiet->addComponent<ParticleSystemChangeUberFXTexture>()->SetColor(ColorSide::Blue);
    EXPECT_FALSE(ps->hasInstanceMaterial());
}

// SetColor rewinds and pauses the system at once, but playing again waits for the next frame.
// Several calls within one frame share a single restart, and the last colour wins.
TEST_F(ChangeMagicColorTest, RestartsOneFrameLaterWithOnePendingRestart)
{
    Engine::GameObject* o = engine.runtime.createObject("Spawn");
    ParticleSystem* ps = Particles(*o);
    ps->main.duration = 1.0F;
    ps->emission.rateOverTime = 50.0F;
    ps->play();
    // Lets the system run first, so that the time of 0 after SetColor proves a rewind and is not
    // just the starting value.
    engine.steps(3);
    ASSERT_GT(ps->time(), 0.0F);
    auto* c = o->addComponent<ChangeMagicColor>();
    c->ColorBlue = kBlue;
    // Taken before SetColor, so that the test can count the routines it adds: one after two calls,
    // none after the restart has run.
    const std::size_t before = engine.runtime.routines().count();
    c->SetColor(ColorSide::Blue);
    EXPECT_TRUE(ps->isPaused()) << "simulated back to time 0";
    EXPECT_FLOAT_EQ(ps->time(), 0.0F);
    EXPECT_TRUE(c->RestartPending());
    c->SetColor(ColorSide::Red);
    EXPECT_EQ(engine.runtime.routines().count(), before + 1) << "a second SetColor queues no second restart";
    // The test sets no red value, so the comparison is with the component's own field and not with
    // kRed.
    EXPECT_TRUE(Same(ps->main.startColor.color, c->ColorRed)) << "but its colour holds";
    engine.step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(c->RestartPending());
    EXPECT_EQ(engine.runtime.routines().count(), before);
}

// The restart has to outlast the time the object is inactive. It stays pending over three frames
// and a second SetColor, and runs in the first frame after the parent is active again.
TEST_F(ChangeMagicColorTest, OnAnInactiveObjectRestartsInTheFrameItIsActive)
{
    Engine::GameObject* parent = engine.runtime.createObject("Card");
    Engine::GameObject* o = engine.runtime.createObject("Flight", &parent->transform());
    ParticleSystem* ps = Particles(*o);
    auto* c = o->addComponent<ChangeMagicColor>();
    // Switching off the parent makes the child inactive in the hierarchy while its own active flag
    // stays set.
    parent->setActive(false);
    c->SetColor(ColorSide::Red);
    engine.steps(3);
    c->SetColor(ColorSide::Blue);
    EXPECT_TRUE(c->RestartPending());
    EXPECT_FALSE(ps->isPlaying());
    parent->setActive(true);
    engine.step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(c->RestartPending());
}

// RestartPending must follow the routine itself. If a stopped routine still counted as pending,
// the next SetColor would queue nothing and the effect would stay paused for good.
TEST_F(ChangeMagicColorTest, ARestartStoppedFromOutsideIsNoLongerPending)
{
    Engine::GameObject* o = engine.runtime.createObject("Spawn");
    ParticleSystem* ps = Particles(*o);
    auto* c = o->addComponent<ChangeMagicColor>();
    // Inactive, so that the queued restart is still waiting when all routines are stopped.
    o->setActive(false);
    c->SetColor(ColorSide::Red);
    RoutineManager::StopRoutineAll();
    EXPECT_FALSE(c->RestartPending());
    c->SetColor(ColorSide::Blue);
    o->setActive(true);
    engine.step();
    EXPECT_TRUE(ps->isPlaying()) << "a later SetColor restarts again";
}

// A trail is cleared by switching its object off and on again a frame later.
TEST_F(ChangeMagicColorTest, TrailIsClearedByOneFrameOff)
{
    Engine::GameObject* o = engine.runtime.createObject("Trail");
    o->addComponent<Engine::TrailRenderer>();
    auto* c = o->addComponent<TrailRendererChangeColor>();
    c->SetColor(ColorSide::Blue);
    // The second call finds the object already switched off by the first. That must not be taken
    // for the object's normal state, or it would stay off after the step.
    c->SetColor(ColorSide::Red);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(c->ReactivationPending());
    engine.step();
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(c->ReactivationPending());
}

// B is a grandchild of the unit and inactive, so the test fails if the search stops at direct
// children or passes over inactive objects.
TEST_F(ChangeMagicColorTest, SetColorInChildrenReachesInactiveMembers)
{
    Engine::GameObject* unit = engine.runtime.createObject("Unit");
    Engine::GameObject* a = engine.runtime.createObject("A", &unit->transform());
    Engine::GameObject* b = engine.runtime.createObject("B", &a->transform());
    a->addComponent<Engine::Image>();
    auto* image = a->addComponent<ChangeImageColor>();
    image->ColorBlue = kBlue;
    b->addComponent<Engine::Image>();
    auto* deep = b->addComponent<ChangeImageColor>();
    deep->ColorRed = kRed;
    b->setActive(false);
    ChangeMagicColor::SetColorInChildren(*unit, ColorSide::Blue);
    EXPECT_TRUE(Same(a->getComponent<Engine::Image>()->color(), kBlue));
    // B was given just a red value, so blue is compared with the component's own default field.
    EXPECT_TRUE(Same(b->getComponent<Engine::Image>()->color(), deep->ColorBlue));
}

TEST_F(ChangeMagicColorTest, TemplateFields)
{
    // Has to come before create, which looks the component up by its name.
    RegisterEffectComponents(engine.runtime.componentRegistry());
    Engine::GameObject* o = engine.runtime.createObject("Fx");
    Particles(*o);
    // The registry's result is cast to the concrete type; a wrong type gives null and is caught by
    // the ASSERT below.
    auto* c = dynamic_cast<ParticleSystemChangeStartColor*>(
        engine.runtime.componentRegistry().create("ParticleSystemChangeStartColor", *o));
    ASSERT_NE(c, nullptr);
    // The same kind of field takes two forms: an array of four numbers becomes a plain colour, and
    // an object with a "gradient" list becomes a gradient. ColorBlue belongs to the base component
    // and shows that the inherited fields are read as well.
    c->deserialize(nlohmann::json::parse(R"({"Blue": [0.1, 0.2, 0.9, 1], "Red": {"gradient": [[0, 1, 0, 0, 1],
        [1, 0.5, 0, 0, 1]]}, "ColorBlue": [0, 0, 0.5, 1]})"));
    EXPECT_TRUE(Same(c->Blue.color, kBlue));
    EXPECT_EQ(c->Red.mode, Engine::MinMaxGradient::Mode::Gradient);
    EXPECT_FLOAT_EQ(c->ColorBlue.b, 0.5F);
}

} // namespace
