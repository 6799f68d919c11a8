/*
 * Checks calls that a component asks for by name with a delay. invoke puts them in the runtime's
 * queue; once game time reaches the due moment, a frame's pass delivers them through
 * receiveMessage, where Timer notes them in a journal. Tests run one frame before asking, so the
 * clock stands at 0.125 and a delay counts from there. Frames of 0.125 s keep all times exact, so
 * the journal can name the very frame of each call.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every call it answers, with the game time it came at.
struct Timer : Engine::Component {
    // Must be set before a call comes due, as receiveMessage writes through it without a check.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool throwOnBoom = false;
    Timer* cancelOther = nullptr;

    // True means the method was known and handled. Other names go on to the base class, and a name
    // nobody answers ends up in the log.
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override
    {
        if (method == "_hide" || method == "_SetActive") {
            // Time in eighths of a second is the number of frames of kStep: 0.375 s is written as
            // "@3".
            journal->push_back(label + "." + std::string(method) + "@" +
                               std::to_string(static_cast<int>(std::lround(gameObject().runtime().time().time * 8))));
            // Cancels from inside a running call, while the queue is being worked through.
            if (cancelOther)
                cancelOther->cancelInvoke("_hide");
            return true;
        }
        if (method == "Boom" && throwOnBoom)
            throw std::runtime_error("boom");
        return Component::receiveMessage(method, argument);
    }
};

// Steps and delays are sums of halves, so game time compares exactly.
constexpr double kStep = 0.125;

// Asked at 0.125, a delay of 0.375 is due at 0.5: the frames at 0.25 and 0.375 pass without it and
// the third runs it, hence 2. For 1 s it is due at 1.125, after 7 empty frames.
struct Case {
    const char* name;
    float delay;
    int framesBefore; // frames of kStep that run without the call
};

TEST(DelayedInvokeTest, RunsOnceWhenItsGameTimeComes)
{
    const Case cases[] = {
        {"after 0.375 s", 0.375F, 2},
        {"no delay: this frame's pass", 0.0F, 0},
        {"a negative delay is none", -1.0F, 0},
        {"after 1 s", 1.0F, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        std::vector<std::string> journal;
        auto* timer = engine.runtime.createObject("t")->addComponent<Timer>();
        timer->journal = &journal;
        timer->label = "t";
        engine.step(kStep);
        timer->invoke("_hide", c.delay);
        EXPECT_TRUE(timer->isInvoking("_hide"));
        EXPECT_TRUE(timer->isInvoking());
        EXPECT_FALSE(timer->isInvoking("_SetActive"));
        // Asked for between frames: a delay of none runs in the next pass.
        for (int i = 0; i < c.framesBefore; ++i)
            engine.step(kStep);
        EXPECT_TRUE(journal.empty());
        engine.step(kStep);
        ASSERT_EQ(journal.size(), 1u);
        // A call that has run is no longer pending, and the 20 further frames show that it does
        // not repeat.
        EXPECT_FALSE(timer->isInvoking());
        engine.steps(20, kStep);
        EXPECT_EQ(journal.size(), 1u);
    }
}

TEST(DelayedInvokeTest, RunsOnAnInactiveObjectAndADisabledComponentInDueOrder)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> journal;
    Engine::GameObject* a = engine.runtime.createObject("a");
    Engine::GameObject* b = engine.runtime.createObject("b");
    auto* ta = a->addComponent<Timer>();
    auto* tb = b->addComponent<Timer>();
    ta->journal = tb->journal = &journal;
    ta->label = "a";
    tb->label = "b";
    engine.step(kStep);
    // Asked first but due last, so the order of asking alone does not decide.
    ta->invoke("_SetActive", 0.625F);
    tb->invoke("_hide", 0.25F);
    ta->invoke("_hide", 0.25F);
    // Switched off after asking: the pending calls neither vanish nor wait for reactivation.
    a->setActive(false);
    tb->setEnabled(false);
    engine.steps(6, kStep);
    // Asked at 0.125, the short delays are due at 0.375, frame 3, and the long one at 0.75, frame
    // 6. With equal due times b comes first because it asked first, although a is the older
    // object.
    EXPECT_EQ(journal, (std::vector<std::string>{"b._hide@3", "a._hide@3", "a._SetActive@6"}));
}

TEST(DelayedInvokeTest, CancelledOrDestroyedCallsNeverRun)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> journal;
    Engine::GameObject* a = engine.runtime.createObject("a");
    Engine::GameObject* b = engine.runtime.createObject("b");
    auto* ta = a->addComponent<Timer>();
    auto* tb = b->addComponent<Timer>();
    auto* tc = engine.runtime.createObject("c")->addComponent<Timer>();
    ta->journal = tb->journal = tc->journal = &journal;
    ta->label = "a";
    tb->label = "b";
    tc->label = "c";
    engine.step(kStep);
    ta->invoke("_hide", 0.25F);
    ta->invoke("_SetActive", 0.25F);
    // Cancelling by name takes out a's _hide and leaves its _SetActive pending.
    ta->cancelInvoke("_hide");
    // Due in the very next frame, the one at whose end b goes, and it must not run even there.
    tb->invoke("_hide", 0.125F);
    b->destroy();
    // c runs first in the pass and cancels a call of the same pass.
    tc->cancelOther = ta;
    tc->invoke("_hide", 0.25F);
    // Asked for again after the cancel, and due in the same pass as c's call but behind it, so c
    // can still take it out.
    ta->invoke("_hide", 0.25F);
    engine.steps(4, kStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"a._SetActive@3", "c._hide@3"}));
    // Cancelled calls and those of destroyed objects leave the queue; none stays behind as a dead
    // entry.
    EXPECT_EQ(engine.runtime.invokes().count(), 0u);
    ta->invoke("_hide", 0.125F);
    ta->invoke("_SetActive", 0.125F);
    // Without a name, all pending calls of the component are dropped.
    ta->cancelInvoke();
    EXPECT_FALSE(ta->isInvoking());
    engine.steps(3, kStep);
    EXPECT_EQ(journal.size(), 2u);
}

TEST(DelayedInvokeTest, UnknownMethodsAndThrowsAreLoggedAndTheRestRun)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> journal;
    auto* t = engine.runtime.createObject("t")->addComponent<Timer>();
    t->journal = &journal;
    t->label = "t";
    t->throwOnBoom = true;
    engine.step(kStep);
    Engine::LogCapture capture;
    t->invoke("Missing", 0.125F);
    t->invoke("Boom", 0.125F);
    // Asked last and due with the two that fail, so its entry in the journal proves that the pass
    // outlived both.
    t->invoke("_hide", 0.125F);
    engine.steps(2, kStep);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "has no method \"Missing\""), 1);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "boom"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"t._hide@2"}));
    // A delay that is not a number has no due time to compare with, so invoke refuses it at once.
    EXPECT_THROW(t->invoke("_hide", std::nanf("")), std::invalid_argument);
}

TEST(DelayedInvokeTest, FollowsScaledGameTime)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> journal;
    auto* t = engine.runtime.createObject("t")->addComponent<Timer>();
    t->journal = &journal;
    t->label = "t";
    engine.step(kStep);
    engine.runtime.setTimeScale(0.5F);
    t->invoke("_hide", 0.25F);
    // At half speed a frame moves game time by 0.0625, so 0.25 takes 4 frames: three pass without
    // the call and the fourth runs it.
    engine.steps(3, kStep);
    EXPECT_TRUE(journal.empty());
    engine.step(kStep);
    EXPECT_EQ(journal.size(), 1u);
}

} // namespace
