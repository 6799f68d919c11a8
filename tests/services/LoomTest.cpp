#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/util/Loom.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

class LoomTest : public ServicesTest::EngineFixture {};

// Polls `done` for up to a minute: pool threads may be slow to run on a loaded
// machine, and the bound only keeps a broken build from hanging.
template <class F>
bool waitUntil(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(LoomTest, UndelayedActionFromAWorkerRunsNextFrameBeforeDelayedOnes)
{
    Loom::Initialize();
    std::vector<std::string> ran;
    bool onMain = false;
    Loom::QueueOnMainThread([&] { ran.push_back("delayed"); }, -0.5f);
    std::thread worker([&] {
        Loom::QueueOnMainThread([&] {
            onMain = runtime().isMainThread();
            ran.push_back("worker");
        });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"worker", "delayed"}));
    EXPECT_TRUE(onMain);
}

TEST_F(LoomTest, DelayedActionRunsOnceWhenItsTimeHasCome)
{
    Loom::Initialize();
    step(0.25);
    int first = 0, second = 0;
    Loom::QueueOnMainThread([&] { ++first; }, 1.5f);
    Loom::QueueOnMainThread([&] { ++second; }, 1.5f); // an equal item: both run, once each
    steps(5, 0.25);                                   // 1.25 s after queueing
    EXPECT_EQ(first + second, 0);
    step(0.25); // 1.5 s
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    steps(4, 0.25);
    EXPECT_EQ(first + second, 2);
}

TEST_F(LoomTest, WithoutADispatcherActionsAreDropped)
{
    int ran = 0;
    Loom::QueueOnMainThread([&] { ++ran; }); // no Initialize yet
    step();
    EXPECT_EQ(ran, 0);

    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    EXPECT_EQ(runtime().findObject("Loom"), &loom->gameObject());
    loom->setEnabled(false);
    EXPECT_EQ(Loom::Current(), nullptr) << "disabling clears it and nothing makes it again this run";
    Loom::QueueOnMainThread([&] { ++ran; });
    step();
    EXPECT_EQ(ran, 0);
}

TEST_F(LoomTest, ANewRunGetsANewDispatcher)
{
    Loom::Initialize();
    Engine::Handle<Loom> first(Loom::Current());
    engine.reset();
    EXPECT_FALSE(first.alive());
    engine = std::make_unique<Engine::SteppedRuntime>();
    Loom* second = Loom::Current();
    ASSERT_NE(second, nullptr);
    int ran = 0;
    Loom::QueueOnMainThread([&] { ++ran; });
    step();
    EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, NotificationsFromOtherThreadsReachTheMainThread)
{
    Loom::Initialize();
    struct Listener : Mvc::Mediator {
        Listener() : Mediator("ListenerMediator") {}
        std::vector<std::string> listNotificationInterests() const override { return {"GAME_START"}; }
        void handleNotification(const Mvc::Notification&) override
        {
            onMainThread.push_back(Engine::Runtime::current()->isMainThread());
        }
        std::vector<bool> onMainThread;
    };
    auto listener = std::make_shared<Listener>();
    Mvc::Facade::getInstance().registerMediator(listener);
    registeredMediators.push_back("ListenerMediator");
    std::thread receive([] { Mvc::Facade::getInstance().sendNotification("GAME_START"); });
    receive.join();
    EXPECT_TRUE(listener->onMainThread.empty());
    step();
    EXPECT_EQ(listener->onMainThread, (std::vector<bool>{true}));
}

TEST_F(LoomTest, NinthPoolActionWaitsForOneOfEightToFinish)
{
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    bool release = false;
    for (int i = 0; i < Loom::maxThreads; ++i)
        Loom::RunAsync([&] {
            std::unique_lock l(lock);
            ++started;
            changed.notify_all();
            changed.wait(l, [&] { return release; });
        });
    {
        std::unique_lock l(lock);
        ASSERT_TRUE(changed.wait_for(l, std::chrono::seconds(60), [&] { return started == Loom::maxThreads; }));
    }
    EXPECT_EQ(Loom::numThreads(), Loom::maxThreads);

    std::atomic<bool> ninthQueued{false};
    std::thread caller([&] {
        Loom::RunAsync([] {});
        ninthQueued = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ninthQueued.load()) << "RunAsync blocks while 8 are in flight";
    {
        std::lock_guard l(lock);
        release = true;
    }
    changed.notify_all();
    caller.join();
    EXPECT_TRUE(ninthQueued.load());
    EXPECT_TRUE(waitUntil([] { return Loom::numThreads() == 0; }));
}

TEST_F(LoomTest, ThrowingPoolActionIsLoggedAndTheCountRecovers)
{
    Engine::LogCapture log;
    const int before = Loom::numThreads();
    std::atomic<bool> done{false};
    Loom::RunAsync([&] {
        done = true;
        throw std::runtime_error("pool boom");
    });
    EXPECT_TRUE(waitUntil([&] { return Loom::numThreads() == before && done; }));
    EXPECT_TRUE(waitUntil([&] { return log.count(Engine::LogLevel::Error, "pool boom") > 0; }));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "pool boom"), 1);
}

} // namespace
