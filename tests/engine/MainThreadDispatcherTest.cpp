/*
 * Checks a queue that carries actions from any thread to the main one. Producers post, and a
 * dispatch, made directly or by the runtime's frame step, runs what is due: undelayed actions
 * first, then delayed ones. An action that throws is logged and does not stop the others. Once the
 * runtime is gone, its dispatcher refuses new work.
 */
#include "engine/MainThreadDispatcher.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadDispatcherTest, ActionsFromSeveralThreadsRunOnTheMainThreadInArrivalOrder)
{
    Engine::SteppedRuntime engine;
    const auto dispatcher = engine.runtime.dispatcher();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::pair<int, int>> ran; // main thread only
    bool allOnMain = true;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                dispatcher->post([&, t, i] {
                    allOnMain = allOnMain && engine.runtime.isMainThread();
                    ran.emplace_back(t, i);
                });
        });
    // Joining before the step means all 2,000 actions are queued by then, so one step must run
    // them all.
    for (std::thread& p : producers)
        p.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the next frame";
    engine.step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_TRUE(allOnMain);
    // Each thread's actions keep the order it posted them in.
    std::vector<int> next(kThreads, 0);
    for (const auto& [t, i] : ran) {
        EXPECT_EQ(i, next[t]);
        // Threads may interleave freely; only the order within one thread is fixed. For thread 2
        // the values must come as 0, 1, 2 and so on, whatever runs between them.
        next[t] = i + 1;
    }
}

TEST(MainThreadDispatcherTest, DelayedActionsRunAfterUndelayedOnceDue)
{
    Engine::SteppedRuntime engine;
    const auto dispatcher = engine.runtime.dispatcher();
    std::vector<std::string> ran;
    // Moves the clock off zero first, so a due time counted from zero rather than from queueing
    // would show: 0.25 + 1.5 is due at 1.75.
    engine.step(0.25);
    const double queuedAt = dispatcher->now();
    dispatcher->postDelayed([&] { ran.push_back("late 1"); }, 1.5);
    dispatcher->postDelayed([&] { ran.push_back("late 2"); }, 1.5);
    // A negative delay is due at once, yet still runs after "now", which was posted later, because
    // undelayed actions go first.
    dispatcher->postDelayed([&] { ran.push_back("negative"); }, -1.0);
    dispatcher->post([&] { ran.push_back("now"); });
    engine.step(0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "negative"}));
    engine.steps(4, 0.25); // game time 1.5: 1.25 s after queueing
    EXPECT_EQ(ran.size(), 2u);
    engine.step(0.25); // 1.75: due
    // Steps of 0.25 are exact in binary, so the clock lands right on the due time; an action runs
    // when its time is reached, not only once it is passed.
    EXPECT_DOUBLE_EQ(engine.runtime.time().time, queuedAt + 1.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "negative", "late 1", "late 2"}));
    engine.steps(3);
    EXPECT_EQ(ran.size(), 4u) << "each ran once";
}

TEST(MainThreadDispatcherTest, AFailingActionIsLoggedAndTheRestStillRun)
{
    Engine::LogCapture log;
    Engine::MainThreadDispatcher dispatcher;
    int after = 0;
    dispatcher.post([] { throw std::runtime_error("handler broke"); });
    dispatcher.post([&] { ++after; });
    dispatcher.postDelayed([&] { ++after; }, 0.0);
    dispatcher.dispatch(0.0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "handler broke"), 1);
}

TEST(MainThreadDispatcherTest, AnActionThrowingAnyKindIsLoggedAndTheRestStillRun)
{
    struct ScriptError {}; // a script host's own kind, no std::exception
    Engine::LogCapture log;
    Engine::MainThreadDispatcher dispatcher;
    int after = 0;
    // Neither this type nor the int below derives from std::exception, so a handler for that class
    // alone would let them escape dispatch.
    dispatcher.post([] { throw ScriptError{}; });
    dispatcher.post([&] { ++after; });
    dispatcher.postDelayed([] { throw 7; }, 0.0);
    dispatcher.postDelayed([&] { ++after; }, 0.0);
    EXPECT_NO_THROW(dispatcher.dispatch(0.0));
    EXPECT_EQ(after, 2);
    // Failed actions leave the queue as well and are not tried again.
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "MainThreadDispatcher: action failed"), 2);
}

TEST(MainThreadDispatcherTest, ActionsPostedWhileDispatchingWaitForTheNextDispatch)
{
    Engine::MainThreadDispatcher dispatcher;
    int runs = 0;
    dispatcher.post([&] {
        ++runs;
        // If this ran in the same dispatch, an action that posts itself again would keep the frame
        // from ever ending.
        dispatcher.post([&] { ++runs; });
    });
    dispatcher.dispatch(0.0);
    EXPECT_EQ(runs, 1);
    dispatcher.dispatch(0.0);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadDispatcherTest, ClosedDispatcherRefusesActions)
{
    std::shared_ptr<Engine::MainThreadDispatcher> dispatcher;
    {
        // The inner scope destroys the runtime while the shared pointer keeps the dispatcher
        // alive, so a late producer gets false back instead of touching a dead object.
        Engine::SteppedRuntime engine;
        dispatcher = engine.runtime.dispatcher();
        EXPECT_TRUE(dispatcher->post([] {}));
    }
    EXPECT_TRUE(dispatcher->closed());
    EXPECT_FALSE(dispatcher->post([] {}));
    EXPECT_FALSE(dispatcher->postDelayed([] {}, 1.0));
}

} // namespace
