#pragma once
// The main-thread dispatcher front: any thread queues an action, and it runs
// on the main thread in the next frame, at once or after a delay in game
// seconds. Actions go to the engine's MainThreadDispatcher (which runs them
// at the start of the frame: undelayed ones first, in arrival order, then the
// delayed ones that are due). Also runs actions on a pool thread, at most 8
// in flight.
//
// Initialize (main thread, once per run) creates the scene object "Loom"
// that survives scene loads and carries this component, and routes the
// shared notification facade's sends from other threads through the
// dispatcher. While no Loom exists, or after it has been disabled or
// destroyed, queued actions are dropped.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Engine {
class MainThreadDispatcher;
}
namespace Mvc {
class Facade;
}

class Loom : public Engine::Component {
public:
    static constexpr int maxThreads = 8;

    // Main thread; later calls in the same run do nothing, as do calls while
    // no engine runs or from another thread.
    static void Initialize();
    // Main thread: Initialize, then the dispatcher component (null once disabled).
    static Loom* Current();

    // Any thread.
    static void QueueOnMainThread(std::function<void()> action);
    // Any thread. `time` in game seconds; exactly 0 runs in the next frame
    // before every delayed action; a negative delay is due at once.
    static void QueueOnMainThread(std::function<void()> action, float time);

    // Runs `a` on a pool thread. Blocks the caller (sleeping 1 ms at a time)
    // while 8 or more pool actions are in flight. An exception escaping `a`
    // is logged and the in-flight count still drops.
    static void RunAsync(std::function<void()> a);
    [[nodiscard]] static int numThreads() noexcept { return s_numThreads.load(); }

    // Makes `facade` deliver notifications sent from other threads on the
    // main thread of the running engine (Initialize does this for the shared facade).
    static void BindFacade(Mvc::Facade& facade);

protected:
    void start() override;
    void onDisable() override;

private:
    static void RunAction(const std::function<void()>& action);
    void detach();

    static std::atomic<int> s_numThreads;
};
