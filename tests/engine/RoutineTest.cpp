/*
 * Drives coroutines frame by frame and compares a journal of strings with the expected order of
 * events. A component starts a routine, which runs at once up to its first wait; after that,
 * stepping the engine resumes it when its wait is over. Waits can be for a frame, scaled time, a
 * condition, an operation, the end of the frame or another routine. A routine ends by finishing,
 * by being stopped, by throwing, or with its host, and its handle then reports done.
 */
#include "engine/Routine.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Adds nothing of its own; it is there because routines are started on a component.
struct Host : Engine::Component {};

// With tag "a" and count 2 this writes a0, a1 and aend, each in a separate frame. The tag is taken
// by value so that the suspended coroutine owns its copy, while the journal is a reference and has
// to outlive the routine.
Engine::Routine frames(Journal& j, std::string tag, int count)
{
    for (int i = 0; i < count; ++i) {
        j.push_back(tag + std::to_string(i));
        co_await Engine::nextFrame;
    }
    j.push_back(tag + "end");
}

Engine::Routine seconds(Journal& j, float wait)
{
    j.push_back("before");
    co_await Engine::WaitForSeconds{wait};
    j.push_back("after");
}

class RoutineTest : public ::testing::Test {
protected:
    Journal journal; // before the runtime: routines destroyed at shutdown may write here
    Engine::SteppedRuntime engine;
    // Uses engine, so it has to be declared after it.
    Host* host = engine.runtime.createObject("Host")->addComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame)
{
    Engine::RoutineHandle h = host->startRoutine(frames(journal, "a", 2));
    EXPECT_EQ(journal, (Journal{"a0"}));
    engine.step();
    EXPECT_EQ(journal, (Journal{"a0", "a1"}));
    EXPECT_FALSE(h.done());
    engine.step();
    EXPECT_EQ(journal, (Journal{"a0", "a1", "aend"}));
    EXPECT_TRUE(h.done());
    // A finished routine is also dropped from the runtime's list.
    EXPECT_EQ(engine.runtime.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledGameTime)
{
    host->startRoutine(seconds(journal, 0.5f));
    engine.steps(4, 0.1); // 0.4 s
    EXPECT_EQ(journal, (Journal{"before"}));
    engine.step(0.1); // 0.5 s
    EXPECT_EQ(journal, (Journal{"before", "after"}));

    journal.clear();
    // Each step of 0.1 now adds 0.05 of game time, so the wait of 0.5 takes ten steps instead of
    // five.
    engine.runtime.setTimeScale(0.5f);
    host->startRoutine(seconds(journal, 0.5f));
    engine.steps(9, 0.1); // 0.45 s of game time
    EXPECT_EQ(journal, (Journal{"before"}));
    engine.step(0.1);
    EXPECT_EQ(journal, (Journal{"before", "after"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsAFrame)
{
    host->startRoutine(seconds(journal, 0.0f));
    EXPECT_EQ(journal, (Journal{"before"}));
    engine.step();
    EXPECT_EQ(journal, (Journal{"before", "after"}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndForAnOperation)
{
    Engine::RoutineHandle inner = host->startRoutine(frames(journal, "in", 2));
    auto operation = std::make_shared<Engine::AsyncOperation>();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's own frame, while captures live in the lambda object, which a suspended
    // routine may outlive.
    auto outer = [](Journal& j, Engine::RoutineHandle other,
                    std::shared_ptr<Engine::AsyncOperation> op) -> Engine::Routine {
        co_await other;
        j.push_back("other done");
        co_await op;
        j.push_back("operation done");
    };
    host->startRoutine(outer(journal, inner, operation));
    engine.steps(2);
    // The waiter goes on in the same step in which the inner routine ends, without losing a frame.
    EXPECT_EQ(journal, (Journal{"in0", "in1", "inend", "other done"}));
    engine.steps(3);
    EXPECT_EQ(journal.back(), "other done");
    operation->complete(true);
    engine.step();
    EXPECT_EQ(journal.back(), "operation done");
}

TEST_F(RoutineTest, AwaitingAChildRoutineStartsItOnTheSameHost)
{
    auto parent = [](Journal& j) -> Engine::Routine {
        j.push_back("parent");
        // The child runs to its first wait within startRoutine, so child0 is written before any
        // step. The parent goes on in the step that ends the child.
        co_await frames(j, "child", 1);
        j.push_back("parent end");
    };
    host->startRoutine(parent(journal));
    EXPECT_EQ(journal, (Journal{"parent", "child0"}));
    engine.step();
    EXPECT_EQ(journal, (Journal{"parent", "child0", "childend", "parent end"}));
}

TEST_F(RoutineTest, StopByHandleDestroysTheRoutineAndWakesWaiters)
{
    struct Guard {
        Journal* j;
        // A suspended coroutine keeps its locals alive, so this line in the journal marks the
        // moment its frame is destroyed.
        ~Guard() { j->push_back("locals destroyed"); }
    };
    auto guarded = [](Journal& j) -> Engine::Routine {
        Guard g{&j};
        for (;;)
            co_await Engine::nextFrame;
    };
    Engine::RoutineHandle looping = host->startRoutine(guarded(journal));
    auto waiter = [](Journal& j, Engine::RoutineHandle other) -> Engine::Routine {
        co_await other;
        j.push_back("waiter resumed");
    };
    host->startRoutine(waiter(journal, looping));
    engine.steps(3);
    EXPECT_TRUE(journal.empty());
    host->stopRoutine(looping);
    // Stopping destroys the routine before the call returns, but the waiter is not resumed inside
    // that call; it waits for the next step.
    EXPECT_EQ(journal, (Journal{"locals destroyed"}));
    EXPECT_TRUE(looping.done());
    engine.step();
    EXPECT_EQ(journal, (Journal{"locals destroyed", "waiter resumed"}));
}

TEST_F(RoutineTest, RoutineMayStopItself)
{
    auto selfStopping = [](Journal& j, Host* h, Engine::RoutineHandle* self) -> Engine::Routine {
        // This wait is needed because the first part runs inside startRoutine, before the caller
        // has stored the handle that self points to.
        co_await Engine::nextFrame;
        h->stopRoutine(*self);
        // Stopping itself does not cut a running routine short. It goes on to its next co_await
        // and is not resumed from there.
        j.push_back("after stop");
        co_await Engine::nextFrame;
        j.push_back("never");
    };
    Engine::RoutineHandle handle;
    handle = host->startRoutine(selfStopping(journal, host, &handle));
    engine.steps(3);
    EXPECT_EQ(journal, (Journal{"after stop"}));
    EXPECT_TRUE(handle.done());
}

TEST_F(RoutineTest, RoutinesEndWithTheirHost)
{
    Engine::RoutineHandle h = host->startRoutine(frames(journal, "a", 100));
    host->gameObject().setActive(false);
    // Deactivating takes effect at once, whereas the destroyed host below is checked after a step.
    EXPECT_TRUE(h.done()) << "deactivating the object stops its routines";

    Host* other = engine.runtime.createObject("Other")->addComponent<Host>();
    Engine::RoutineHandle h2 = other->startRoutine(frames(journal, "b", 100));
    other->gameObject().destroy();
    engine.step();
    EXPECT_TRUE(h2.done());
    EXPECT_EQ(engine.runtime.routines().count(), 0u);

    Engine::LogCapture log;
    // The host was deactivated above. Starting on it gives an invalid handle and one error, and no
    // exception.
    EXPECT_FALSE(host->startRoutine(frames(journal, "c", 1)).valid()) << "inactive host";
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "inactive"), 1);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate)
{
    struct Late : Engine::Component {
        Journal* j = nullptr;
        void lateUpdate() override { j->push_back("late"); }
    };
    host->gameObject().addComponent<Late>()->j = &journal;
    auto endOfFrame = [](Journal& j) -> Engine::Routine {
        co_await Engine::WaitForEndOfFrame{};
        j.push_back("end of frame");
        co_await Engine::nextFrame;
        j.push_back("next frame");
    };
    host->startRoutine(endOfFrame(journal));
    engine.step();
    EXPECT_EQ(journal, (Journal{"late", "end of frame"}));
    engine.step();
    // In the second frame the routine comes before "late": a plain frame wait resumes ahead of
    // lateUpdate, an end-of-frame wait after it.
    EXPECT_EQ(journal, (Journal{"late", "end of frame", "next frame", "late"}));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine)
{
    Engine::LogCapture log;
    auto failing = []() -> Engine::Routine {
        co_await Engine::nextFrame;
        throw std::runtime_error("bad step");
    };
    Engine::RoutineHandle h = host->startRoutine(failing());
    // The exception stays inside the step: it ends this routine and is logged with its message,
    // and the test carries on.
    engine.step();
    EXPECT_TRUE(h.done());
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "failed: bad step"), 1);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame)
{
    bool ready = false;
    auto until = [](Journal& j, bool& flag) -> Engine::Routine {
        // The condition is a function, not a value, so it reads the flag anew at each check. The
        // flag belongs to the test and has to outlive the wait.
        co_await Engine::WaitUntil{[&flag] { return flag; }};
        j.push_back("ready");
    };
    host->startRoutine(until(journal, ready));
    engine.steps(2);
    EXPECT_TRUE(journal.empty());
    ready = true;
    engine.step();
    EXPECT_EQ(journal, (Journal{"ready"}));
}

} // namespace
