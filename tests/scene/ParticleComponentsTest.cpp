/*
 * Drives a stepped runtime by hand and checks three small components that work beside a particle
 * system: one ties the sorting order to depth, one reports the stop, one removes its object after
 * a while. Each test builds an object, sets the component's fields and then steps frames. The step
 * counts lie on both sides of the expected moment, so a callback or removal that comes early fails
 * as well as one that comes late.
 */
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/ParticleSystemAutoSortingOrder.h"
#include "scene/effect/ParticleSystemEndEvent.h"
#include "scene/effect/PlayAndDestroy.h"

#include <gtest/gtest.h>

namespace {

using namespace HotFix_Common;

class ParticleComponentsTest : public ::testing::Test {
protected:
    // With playOnAwake off, a run starts only when a test asks for it. All three particles appear
    // at time 0, so a lifetime of 0.3 outlasts a duration of 0.2.
    Engine::ParticleSystem* Burst(Engine::GameObject& o, float lifetime, float duration)
    {
        auto* ps = o.addComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = duration;
        ps->main.startLifetime = lifetime;
        ps->emission.rateOverTime = 0.0F;
        ps->emission.bursts = {{0.0F, 3}};
        return ps;
    }
    Engine::SteppedRuntime engine;
};

TEST_F(ParticleComponentsTest, SortingOrderFollowsDepthEveryFrame)
{
    struct Case {
        float z;
        int offset;
    };
    Engine::GameObject* o = engine.runtime.createObject("Fx");
    auto* ps = o->addComponent<Engine::ParticleSystem>();
    auto* sorting = o->addComponent<ParticleSystemAutoSortingOrder>();
    EXPECT_EQ(sorting->offsetZOrder, 1);
    // Position and offset change between steps on one object, so an order computed only once would
    // fail from the second case on.
    for (const Case c : {Case{0.0F, 1}, Case{-12.5F, 1}, Case{30.0F, 1}, Case{7.25F, -3}}) {
        SCOPED_TRACE(c.z);
        sorting->offsetZOrder = c.offset;
        o->transform().setPosition({2.0F, 0.0F, c.z});
        engine.step();
        EXPECT_EQ(ps->sortingOrder(), ZOrderUtils::GetOrder(c.z) + c.offset);
    }
}

TEST_F(ParticleComponentsTest, EndEventCallsBackWhenTheSystemStops)
{
    Engine::GameObject* o = engine.runtime.createObject("Death");
    Engine::ParticleSystem* ps = Burst(*o, 0.3F, 0.2F);
    auto* end = o->addComponent<ParticleSystemEndEvent>();
    int calls = 0;
    end->OnParticleSystemEndDelegate = [&] { ++calls; };
    engine.step();
    EXPECT_EQ(ps->main.stopAction, Engine::ParticleSystem::StopAction::Callback);
    ps->play();
    engine.steps(3);
    EXPECT_EQ(calls, 0) << "particles still alive";
    engine.steps(5);
    EXPECT_EQ(calls, 1);
    // The second run ends with an empty delegate, which must be skipped, not invoked.
    end->OnParticleSystemEndDelegate = nullptr;
    ps->play();
    engine.steps(8);
    EXPECT_EQ(calls, 1) << "no delegate, no call";
}

TEST_F(ParticleComponentsTest, PlayAndDestroyRemovesItselfAfterLifetimeAndDuration)
{
    Engine::GameObject* o = engine.runtime.createObject("Puff");
    Engine::ParticleSystem* ps = Burst(*o, 0.5F, 1.0F);
    auto* once = o->addComponent<PlayAndDestroy>();
    // The handle can still be asked after the object is gone, when `o` dangles.
    const Engine::Handle<Engine::GameObject> puff(o);
    EXPECT_EQ(o->sendMessage("Play"), 1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(once->mainPs.get(), ps);
    // Lifetime plus duration: 0.5 + 1.0.
    EXPECT_FLOAT_EQ(once->timeLeft, 1.5F);
    o->setActive(false); // hidden meanwhile: still removed on time
    engine.steps(14);
    EXPECT_TRUE(puff.alive());
    engine.steps(2);
    EXPECT_FALSE(puff.alive());
}

TEST_F(ParticleComponentsTest, PlayAndDestroyWithoutASystemDoesNothing)
{
    Engine::GameObject* o = engine.runtime.createObject("Empty");
    const Engine::Handle<Engine::GameObject> kept(o);
    o->addComponent<PlayAndDestroy>()->Play();
    engine.steps(20);
    EXPECT_TRUE(kept.alive());
}

} // namespace
