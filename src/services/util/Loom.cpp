#include "services/util/Loom.h"

#include "services/util/EngineTools.h"

#include "engine/MainThreadDispatcher.h"
#include "engine/Runtime.h"
#include "engine/ThreadPool.h"
#include "mvc/Facade.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

std::atomic<int> Loom::s_numThreads{0};

namespace {

// Written on the main thread (Initialize, disable), read by any thread that
// queues: the lock guards the pointer, never an action's run.
std::mutex g_lock;
std::shared_ptr<Engine::MainThreadDispatcher> g_dispatcher;

// Main thread only.
Engine::Handle<Loom> g_current;
std::uint64_t g_initializedRun = 0;

} // namespace

void Loom::Initialize()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime || !runtime->isMainThread())
        return;
    // "Initialised" is per run of the engine: a new Runtime is a new run.
    if (g_initializedRun == runtime->runId())
        return;
    g_initializedRun = runtime->runId();
    Engine::GameObject* object = runtime->createObject("Loom");
    object->dontDestroyOnLoad();
    g_current = object->addComponent<Loom>();
    {
        std::lock_guard lock(g_lock);
        g_dispatcher = runtime->dispatcher();
    }
    BindFacade(Mvc::Facade::getInstance());
}

Loom* Loom::Current()
{
    Initialize();
    return g_current.get();
}

void Loom::BindFacade(Mvc::Facade& facade)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return;
    std::weak_ptr<Engine::MainThreadDispatcher> dispatcher = runtime->dispatcher();
    const std::thread::id mainThread = std::this_thread::get_id();
    facade.setMainThread(
        [dispatcher](std::function<void()> action) {
            const auto d = dispatcher.lock();
            return d && d->post(std::move(action));
        },
        [mainThread] { return std::this_thread::get_id() == mainThread; });
}

void Loom::start() { Initialize(); }

void Loom::onDisable() { detach(); }

void Loom::detach()
{
    if (g_current.get() != this)
        return;
    g_current.reset();
    std::lock_guard lock(g_lock);
    g_dispatcher.reset();
}

void Loom::QueueOnMainThread(std::function<void()> action) { QueueOnMainThread(std::move(action), 0.0f); }

void Loom::QueueOnMainThread(std::function<void()> action, float time)
{
    std::shared_ptr<Engine::MainThreadDispatcher> dispatcher;
    {
        std::lock_guard lock(g_lock);
        dispatcher = g_dispatcher;
    }
    if (!dispatcher)
        return;
    if (time == 0.0f)
        dispatcher->post(std::move(action));
    else
        dispatcher->postDelayed(std::move(action), time);
}

void Loom::RunAsync(std::function<void()> a)
{
    Initialize();
    // Test and increment are separate, so racing callers may briefly run a
    // few more than maxThreads; the bound only keeps the pool from flooding.
    while (s_numThreads.load() >= maxThreads)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s_numThreads.fetch_add(1);
    Engine::ThreadPool::shared().submit([action = std::move(a)] { RunAction(action); });
}

void Loom::RunAction(const std::function<void()>& action)
{
    try {
        if (action)
            action();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("Loom: pool action failed: ") + e.what());
    } catch (...) {
        EngineTools::LogError("Loom: pool action failed");
    }
    s_numThreads.fetch_sub(1);
}
