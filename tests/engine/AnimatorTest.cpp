/*
 * Drives an Animator and checks which events, state and sprite it shows as time passes. The
 * fixture puts an EventSink beside the animator on one object, so each clip event the animator
 * sends ends up in the sink's list in order. Most tests call advance directly with chosen times;
 * the template test lets the runtime's frames move the clock. A state has to be added before it
 * can be played, and an event is heard only when time moves, not on the call to play.
 */
#include "engine/animation/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records the animation events its object receives.
class EventSink final : public Engine::Component {
public:
    std::vector<std::string> heard;
    // Runs right after an event is recorded, so a test can call back into the animator in the
    // middle of an advance. Left empty, the sink only records.
    std::function<void(const std::string&)> then;

    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override
    {
        // Names starting with "On" are recorded and reported as handled; anything else goes to the
        // base class.
        if (method.starts_with("On")) {
            heard.emplace_back(method);
            if (then)
                then(std::string(method));
            return true;
        }
        return Component::receiveMessage(method, argument);
    }
};

struct AnimatorFixture : ::testing::Test {
    // Members are built in this order, so the runtime has to stay ahead of the object and
    // components made from it.
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("chest");
    EventSink* sink = object->addComponent<EventSink>();
    Engine::Animator* animator = object->addComponent<Engine::Animator>();
};

TEST_F(AnimatorFixture, EventsFireOnceEachTimeTheClipPassesThem)
{
    animator->addState({"Open", 1.0f, false, "Idle", {}, {{0.0f, "OnStart"}, {0.5f, "OnHalf"}, {1.0f, "OnEnd"}}});
    animator->addState({"Idle", 0.4f, true, "", {}, {{0.0f, "OnLoop"}}});
    ASSERT_TRUE(animator->play("Open"));
    // The sink is not cleared between steps, so each row lists everything heard since the start.
    struct Step {
        float seconds;
        std::vector<std::string> heard; // all so far
        const char* state;
    };
    // The fourth step takes Open to 1.25 s of its 1 s length. Idle becomes current but OnLoop
    // stays unheard until the next advance, so the 0.25 s left over is not spent in the new state.
    const Step steps[] = {
        {0.25f, {"OnStart"}, "Open"},
        {0.25f, {"OnStart", "OnHalf"}, "Open"}, // exactly at 0.5
        {0.25f, {"OnStart", "OnHalf"}, "Open"},
        {0.5f, {"OnStart", "OnHalf", "OnEnd"}, "Idle"}, // held at the end, then the next state
        {0.1f, {"OnStart", "OnHalf", "OnEnd", "OnLoop"}, "Idle"},
        {0.3f, {"OnStart", "OnHalf", "OnEnd", "OnLoop", "OnLoop"}, "Idle"},                      // 0.4: the second pass
        {0.85f, {"OnStart", "OnHalf", "OnEnd", "OnLoop", "OnLoop", "OnLoop", "OnLoop"}, "Idle"}, // two more passes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        animator->advance(s.seconds);
        EXPECT_EQ(sink->heard, s.heard);
        EXPECT_EQ(animator->currentState(), s.state);
    }
    EXPECT_FALSE(animator->finished());
    // Whole passes count too: Idle has run 0.1 + 0.3 + 0.85 = 1.25 s, which is 3.125 lengths of
    // 0.4 s.
    EXPECT_NEAR(animator->normalizedTime(), 1.25f / 0.4f, 1e-4f);
}

TEST_F(AnimatorFixture, APlayFromAnEventEndsTheOldStatesEventsOfThatStep)
{
    animator->addState({"Jump", 1.0f, false, "", {}, {{0.2f, "OnLand"}, {0.4f, "OnLater"}}});
    animator->addState({"Back", 1.0f, false, "", {}, {{0.0f, "OnBack"}}});
    sink->then = [&](const std::string& heard) {
        if (heard == "OnLand")
            animator->play("Back");
    };
    animator->play("Jump");
    // One step of 0.5 s covers both 0.2 and 0.4, but OnLand switches the state first, so OnLater
    // is dropped. OnBack, at time 0 of the new state, waits for the next advance.
    animator->advance(0.5f);
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"OnLand"}));
    EXPECT_EQ(animator->currentState(), "Back");
    animator->advance(0.1f);
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"OnLand", "OnBack"}));
}

TEST_F(AnimatorFixture, RunsOnTheFrameClockFromItsTemplateAndShowsItsFrames)
{
    Engine::GameObject* other = engine.runtime.createObject("card");
    auto* otherSink = other->addComponent<EventSink>();
    auto* renderer = other->addComponent<Engine::SpriteRenderer>();
    auto* built = other->addComponent<Engine::Animator>();
    // (a template's fields reach a component before it is created; here they come after)
    built->deserialize(nlohmann::json::parse(R"({"states": [
        {"name": "Card-jumpout", "length": 0.6, "events": [{"time": 0.6, "function": "OnCardJumpEnd"}]}],
        "default": "Card-jumpout"})"));
    built->play("Card-jumpout");
    Engine::AnimatorState frames{"Spin", 1.0f, true, "", {}, {}};
    // Four frames share one second, so each shows for 0.25 s.
    for (int i = 0; i < 4; ++i) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->rect = {static_cast<float>(i), 0, 1, 1};
        frames.frames.push_back(sprite);
    }
    animator->addState(frames);
    auto* spinRenderer = object->addComponent<Engine::SpriteRenderer>();
    animator->play("Spin");
    // The first frame appears on play itself, before the clock has moved.
    EXPECT_EQ(spinRenderer->sprite(), frames.frames[0]);

    // Half a second of Spin is frame 0.5 * 4 = 2, while the other clip is still short of its event
    // at 0.6 s.
    engine.steps(5, 0.1); // 0.5 s
    EXPECT_TRUE(otherSink->heard.empty());
    EXPECT_EQ(spinRenderer->sprite(), frames.frames[2]);
    // This reaches 0.7 s, clear of the event time, so rounding in the summed steps cannot decide
    // the result.
    engine.steps(2, 0.1);
    EXPECT_EQ(otherSink->heard, (std::vector<std::string>{"OnCardJumpEnd"}));
    EXPECT_TRUE(built->finished());
    EXPECT_EQ(renderer->sprite(), nullptr); // no frames: the renderer is left alone
    built->speed = 0.0f;
    engine.steps(3, 0.1);
    EXPECT_EQ(otherSink->heard.size(), 1u);
}

TEST_F(AnimatorFixture, RefusesBadStatesAndLogsAnUnknownNameOnce)
{
    // Refused in turn: an empty name, a negative length, and an event at 1.5 s in a clip of 1 s.
    EXPECT_THROW(animator->addState({"", 1.0f, false, "", {}, {}}), std::invalid_argument);
    EXPECT_THROW(animator->addState({"Neg", -1.0f, false, "", {}, {}}), std::invalid_argument);
    EXPECT_THROW(animator->addState({"Late", 1.0f, false, "", {}, {{1.5f, "OnLate"}}}), std::invalid_argument);
    Engine::LogCapture log;
    EXPECT_FALSE(animator->play("Missing"));
    EXPECT_FALSE(animator->play("Missing"));
    // Two failed plays leave a single error, so a call repeated every frame does not flood the
    // log.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "Missing"), 1);
    EXPECT_EQ(animator->currentState(), "");
    animator->advance(1.0f); // nothing to play: nothing happens
    EXPECT_TRUE(sink->heard.empty());
}

} // namespace
