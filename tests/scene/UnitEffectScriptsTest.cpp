// The per-unit effect scripts: the build-up stopped 1 s after each attack,
// the charge's steps by their times and a restart in the middle, the ball
// that vanishes only on the ground layer and comes back.

#include "scene/skill/UnitEffectScripts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

namespace {

using namespace HotFix_Common;

class UnitEffectScriptsTest : public ::testing::Test {
protected:
    Engine::ParticleSystem* System(Engine::GameObject& parent, const char* name)
    {
        auto* ps = engine.runtime.createObject(name, &parent.transform())->addComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        return ps;
    }
    Engine::SteppedRuntime engine;
};

TEST_F(UnitEffectScriptsTest, EachAttackStopsTheBuildUpOneSecondLater)
{
    Engine::GameObject* o = engine.runtime.createObject("Animation");
    auto* script = o->addComponent<DDLHScript>();
    script->attackPS = System(*o, "attack");
    script->buildIn = System(*o, "build");
    engine.step();
    script->SkillStart();
    EXPECT_FALSE(script->attackPS->gameObject().activeSelf());
    EXPECT_TRUE(script->buildIn->gameObject().activeSelf());
    EXPECT_TRUE(script->buildIn->isPlaying());
    script->Attack();
    engine.steps(5, 0.1);
    script->SkillStart(); // shown again before the first stop comes
    script->Attack();
    EXPECT_TRUE(script->attackPS->gameObject().activeSelf());
    engine.steps(6, 0.1); // 1.1 s after the first attack
    EXPECT_FALSE(script->buildIn->gameObject().activeSelf());
    script->buildIn->gameObject().setActive(true);
    engine.steps(5, 0.1); // 1.1 s after the second
    EXPECT_FALSE(script->buildIn->gameObject().activeSelf());
    script->Stop();
    EXPECT_FALSE(script->attackPS->gameObject().activeSelf());
}

TEST_F(UnitEffectScriptsTest, ChargeStepsFollowTheirTimes)
{
    Engine::GameObject* o = engine.runtime.createObject("Charge");
    auto* charge = o->addComponent<ChargingStep>();
    charge->stepTimes = {0.5F, 1.0F, 1.5F};
    for (const char* name : {"s0", "s1", "s2"})
        charge->steps.emplace_back(engine.runtime.createObject(name, &o->transform()));
    engine.step(0.0);
    const auto shown = [&] {
        std::string s;
        for (auto& step : charge->steps)
            s += step->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    charge->Play();
    struct Case {
        float dt;
        const char* shown;
    };
    // Time is counted after each frame's check: the step changes in the
    // frame after its time is reached.
    for (const Case c : {Case{0.25F, "100"}, Case{0.25F, "100"}, Case{0.25F, "010"}, Case{0.5F, "010"},
                         Case{0.25F, "001"}, Case{0.25F, "000"}, Case{1.0F, "000"}}) {
        charge->Advance(c.dt);
        EXPECT_EQ(shown(), c.shown) << charge->time;
    }
    // A restart in the middle keeps the step shown then until it is passed again.
    charge->Play();
    charge->Advance(0.6F);
    charge->Advance(0.1F);
    EXPECT_EQ(shown(), "010");
    charge->steps[2]->setActive(true);
    charge->Play();
    EXPECT_EQ(shown(), "111");
    charge->Advance(0.6F);
    charge->Advance(0.1F);
    EXPECT_EQ(shown(), "011");
}

TEST_F(UnitEffectScriptsTest, TheBallVanishesOnlyOnTheGround)
{
    Engine::GameObject* ball = engine.runtime.createObject("ball");
    auto* body = ball->addComponent<Engine::Rigidbody>();
    auto* collision = ball->addComponent<SanTiCollision>();
    ball->setLayer(SanTiCollision::kUnitLayer);
    engine.step();
    EXPECT_FALSE(body->useGravity);
    body->velocity = {0.0F, -3.0F, 0.0F};
    for (const int layer : {0, 5, 14, 15}) {
        collision->OnEnter(layer);
        EXPECT_EQ(ball->layer(), SanTiCollision::kUnitLayer);
        EXPECT_FLOAT_EQ(body->velocity.y, -3.0F);
    }
    ball->transform().setLocalPosition({1.0F, 0.0F, 0.0F});
    collision->OnEnter(SanTiCollision::kGroundLayer);
    EXPECT_EQ(ball->layer(), SanTiCollision::kHiddenLayer);
    EXPECT_FLOAT_EQ(body->velocity.y, 0.0F);
    engine.steps(3, 0.1);
    EXPECT_EQ(ball->layer(), SanTiCollision::kHiddenLayer);
    engine.steps(3, 0.1);
    EXPECT_EQ(ball->layer(), SanTiCollision::kUnitLayer);
    EXPECT_FLOAT_EQ(ball->transform().localPosition().y, 4.0F);
    EXPECT_FLOAT_EQ(ball->transform().localPosition().x, 0.0F);
}

} // namespace
