/*
 * Checks how AnimationPlay starts, stops and restarts an effect made of live engine objects, by
 * reading the state it leaves on skeletons, particle systems, the root transform and a falling
 * drop. The fixture builds a small effect by hand and keeps pointers to its parts for the tests to
 * inspect. One stepped runtime serves a whole test, so a test that loops over cases destroys the
 * root and steps before building the next effect. The last test makes the component through the
 * registry and fills it from JSON paths instead.
 */
#include "EffectTestSupport.h"

#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/EffectComponents.h"
#include "scene/effect/ExtraDrop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using HotFix_Common::AnimationPlay;
using HotFix_Common::ExtraDrop;

// The pointers follow the latest MakeEffect call only: a second call overwrites them, and they
// dangle once the root is destroyed and the engine has stepped.
class AnimationPlayTest : public ::testing::Test {
protected:
    // An effect root with one skeleton child and one particle child (with an
    // active and an inactive system below it).
    AnimationPlay* MakeEffect()
    {
        root = engine.runtime.createObject("Effect");
        Engine::GameObject* body = engine.runtime.createObject("Body", &root->transform());
        skeleton = EffectTest::AddSkeleton(*body);
        skeleton->animationName = "hit";
        Engine::GameObject* sparks = engine.runtime.createObject("Sparks", &root->transform());
        particles = sparks->addComponent<Engine::ParticleSystem>();
        // Off on all three systems, so that a playing system in a test was started by Play and not
        // by itself.
        particles->main.playOnAwake = false;
        Engine::GameObject* inner = engine.runtime.createObject("Inner", &sparks->transform());
        innerOn = inner->addComponent<Engine::ParticleSystem>();
        innerOn->main.playOnAwake = false;
        Engine::GameObject* hidden = engine.runtime.createObject("Hidden", &sparks->transform());
        innerOff = hidden->addComponent<Engine::ParticleSystem>();
        innerOff->main.playOnAwake = false;
        hidden->setActive(false);
        auto* play = root->addComponent<AnimationPlay>();
        play->skeletonAnimations.emplace_back(skeleton);
        // Only the top system is listed. Inner and Hidden have to be found through the hierarchy
        // below it.
        play->particleSystems.emplace_back(particles);
        return play;
    }

    Engine::SteppedRuntime engine;
    Engine::GameObject* root = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;
    Engine::ParticleSystem* particles = nullptr;
    Engine::ParticleSystem* innerOn = nullptr;
    Engine::ParticleSystem* innerOff = nullptr;
};

TEST_F(AnimationPlayTest, PlaysSkeletonsOnceAndParticlesAtTheSpeed)
{
    AnimationPlay* play = MakeEffect();
    // Root and skeleton start inactive, so the activeSelf checks show that Play itself switches
    // them on.
    root->setActive(false);
    skeleton->gameObject().setActive(false);
    play->Play(2.0F);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(skeleton->gameObject().activeSelf());
    EXPECT_TRUE(play->Played());
    EXPECT_FLOAT_EQ(skeleton->state()->timeScale, 2.0F);
    const Engine::TrackEntry* entry = skeleton->state()->current(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, "hit");
    EXPECT_FALSE(entry->loop);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->main.simulationSpeed, 2.0F);
    EXPECT_TRUE(innerOn->isPlaying());
    EXPECT_FLOAT_EQ(innerOn->main.simulationSpeed, 2.0F);
    // A system below whose object is inactive is left as it was.
    EXPECT_FLOAT_EQ(innerOff->main.simulationSpeed, 1.0F);
}

TEST_F(AnimationPlayTest, PlayAgainOffPlaysOnceUntilReset)
{
    struct Case {
        const char* name;
        bool playAgain;
        bool reset;
        bool playsSecondTime;
    };
    // With "once" the second call is refused: the skeleton stays inactive and its time scale stays
    // at the 2 of the first call. After Reset, or with PlayAgain on, the same call takes hold and
    // leaves 3.
    for (const Case c : {Case{"again", true, false, true}, Case{"once", false, false, false},
                         Case{"once, reset", false, true, true}}) {
        SCOPED_TRACE(c.name);
        AnimationPlay* play = MakeEffect();
        play->PlayAgain = c.playAgain;
        play->Play(2.0F);
        play->Stop();
        EXPECT_FALSE(skeleton->gameObject().activeSelf());
        EXPECT_FALSE(particles->gameObject().activeSelf());
        // This system is not in the list, so Stop must reach below a listed one too.
        EXPECT_FALSE(innerOn->isEmitting());
        EXPECT_TRUE(play->Played()) << "Stop keeps the played flag";
        if (c.reset)
            play->Reset();
        play->Play(3.0F);
        EXPECT_EQ(skeleton->gameObject().activeSelf(), c.playsSecondTime);
        EXPECT_FLOAT_EQ(skeleton->state()->timeScale, c.playsSecondTime ? 3.0F : 2.0F);
        root->destroy();
        engine.step();
    }
}

TEST_F(AnimationPlayTest, GroundSnapReachesTenAboveAndTenBelow)
{
    // The ground's top is at y 0; the ray starts 10 above the effect and is 20 long.
    struct Case {
        const char* name;
        float y;
        float expected;
    };
    EffectTest::Ground(engine.runtime, 0.0F);
    // A decoy above the ground. The case at 9.5 still expects 0, so this object must not count as
    // a landing place.
    EffectTest::Ground(engine.runtime, 5.0F, 4)->transform().setPosition({0.0F, 4.0F, 0.0F}); // not ground
    engine.step();
    // From 9.5 the ray runs from 19.5 down to -0.5 and crosses 0; from 10.5 it ends at 0.5, just
    // short, and the height is kept. From -12.5 it starts at -2.5, already below the ground, so
    // nothing is hit either.
    for (const Case c : {Case{"3 above", 3.0F, 0.0F}, Case{"9.5 above", 9.5F, 0.0F}, Case{"5 below", -5.0F, 0.0F},
                         Case{"10.5 above", 10.5F, 10.5F}, Case{"12.5 below", -12.5F, -12.5F}}) {
        SCOPED_TRACE(c.name);
        AnimationPlay* play = MakeEffect();
        play->OnGround = true;
        root->transform().setPosition({4.0F, c.y, -2.0F});
        root->transform().setRotation(Engine::Quaternion::euler(0.0F, 45.0F, 10.0F));
        play->Play(1.0F);
        const Engine::Vector3 at = root->transform().position();
        EXPECT_FLOAT_EQ(at.x, 4.0F);
        EXPECT_NEAR(at.y, c.expected, 1e-5F);
        EXPECT_FLOAT_EQ(at.z, -2.0F);
        const Engine::Quaternion r = root->transform().rotation();
        // A unit quaternion has w at 1 only without any turn, so this one component is enough.
        EXPECT_NEAR(r.w, 1.0F, 1e-6F) << "loses any rotation, ground or not";
        root->destroy();
        engine.step();
    }
}

TEST_F(AnimationPlayTest, WithoutGroundSnapKeepsPlaceAndRotation)
{
    // The ground lies 3 below the effect, well within the ray's reach, so an unwanted snap would
    // show as y 0.
    EffectTest::Ground(engine.runtime, 0.0F);
    AnimationPlay* play = MakeEffect();
    root->transform().setPosition({0.0F, 3.0F, 0.0F});
    root->transform().setRotation(Engine::Quaternion::euler(0.0F, 90.0F, 0.0F));
    play->Play(1.0F);
    EXPECT_FLOAT_EQ(root->transform().position().y, 3.0F);
    // A turn of 90 degrees has w = cos 45, about 0.71; a cleared rotation would give 1.
    EXPECT_LT(root->transform().rotation().w, 0.99F);
}

TEST_F(AnimationPlayTest, DropFallsFromItsStartAtItsSpeed)
{
    AnimationPlay* play = MakeEffect();
    Engine::GameObject* stone = engine.runtime.createObject("Stone", &root->transform());
    auto* body = stone->addComponent<Engine::Rigidbody>();
    // Without gravity the fall speed checked below can come from the drop's own speed alone.
    body->useGravity = false;
    auto* drop = stone->addComponent<ExtraDrop>();
    drop->speed = 4.0F;
    // Any scale other than 1 would do: the check after Play needs to see it put back to 1.
    stone->transform().setLocalScale({3.0F, 3.0F, 3.0F});
    play->drop = drop;
    engine.step();
    play->Play(1.0F);
    const Engine::Vector3 start = stone->transform().localPosition();
    // The stone was never moved by the test, so the height of 7 is set by the drop's start.
    EXPECT_FLOAT_EQ(start.y, 7.0F);
    EXPECT_FLOAT_EQ(stone->transform().localScale().x, 1.0F);
    // Turning the up vector 90 degrees about x gives (0, 0, 1), hence the check on z.
    const Engine::Vector3 lying = stone->transform().localRotation() * Engine::Vector3{0.0F, 1.0F, 0.0F};
    EXPECT_NEAR(lying.z, 1.0F, 1e-5F) << "turned 90 degrees about x";
    engine.step(0.1);
    EXPECT_FLOAT_EQ(body->velocity.y, -4.0F);
    EXPECT_LT(stone->transform().localPosition().y, 7.0F);
}

TEST_F(AnimationPlayTest, TemplateNamesItsPartsByPath)
{
    Engine::GameObject* effect = engine.runtime.createObject("Effect");
    Engine::GameObject* body = engine.runtime.createObject("Body", &effect->transform());
    EffectTest::AddSkeleton(*body)->animationName = "hit";
    Engine::GameObject* sparks = engine.runtime.createObject("Sparks", &body->transform());
    sparks->addComponent<Engine::ParticleSystem>()->main.playOnAwake = false;
    // Must come before create, which finds the component by its registered name.
    HotFix_Common::RegisterEffectComponents(engine.runtime.componentRegistry());
    Engine::Component* made = engine.runtime.componentRegistry().create("HotFix_Common.AnimationPlay", *effect);
    ASSERT_NE(made, nullptr);
    auto* play = dynamic_cast<AnimationPlay*>(made);
    ASSERT_NE(play, nullptr);
    play->deserialize(nlohmann::json::parse(
        R"({"skeletonAnimations": ["Body"], "particleSystems": ["Body/Sparks", "Missing"], "PlayAgain": false,
            "OnGround": true})"));
    // The lists are read only after Play, so the test does not depend on whether paths are
    // resolved while deserializing or later.
    play->Play(1.5F);
    ASSERT_EQ(play->skeletonAnimations.size(), 1U);
    ASSERT_EQ(play->particleSystems.size(), 1U) << "a path that finds nothing is skipped";
    EXPECT_FALSE(play->PlayAgain);
    EXPECT_TRUE(play->OnGround);
    EXPECT_FLOAT_EQ(play->particleSystems[0]->main.simulationSpeed, 1.5F);

    // Fields of the wrong form are logged and skipped, never thrown.
    Engine::LogCapture log;
    // Added while the log capture is already in place, so that errors from deserialize are
    // counted.
    auto* other = effect->addComponent<AnimationPlay>();
    EXPECT_NO_THROW(other->deserialize(
        nlohmann::json::parse(R"({"skeletonAnimations": "Body", "particleSystems": [3, "Body/Sparks", null]})")));
    other->Play(1.0F);
    EXPECT_TRUE(other->skeletonAnimations.empty()) << "no list, no parts";
    // Of the three entries only the path string yields a part; 3 and null are dropped without
    // losing the valid one between them.
    EXPECT_EQ(other->particleSystems.size(), 1U);
    EXPECT_GE(log.count(Engine::LogLevel::Error), 1);
}

} // namespace
