// One frame of the engine with 10,000 updating components and 1,000 routines
// that resume every frame, beside the same work as plain virtual calls and
// function calls; and the main-thread dispatcher's post-and-dispatch beside a
// bare mutex-guarded vector of functions.

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Two pairs of benchmarks, each an engine path beside a plain baseline that reports the same item
// count, so their rates compare directly. The frame pair counts 10,000 + 1,000 = 11,000 items per
// iteration. The queue pair shares its state between benchmark threads through function statics:
// thread 0 creates it before the timed loop and deletes it after, relying on the library to hold
// all threads at the loop's start and end.
constexpr int kComponents = 10'000;
constexpr int kRoutines = 1'000;
constexpr int kPerObject = 10; // components per scene object

struct Ticker : Engine::Component {
    std::uint64_t ticks = 0;
    void update() override { ++ticks; }
};

// The coroutine holds a reference to the counter, so the counter must outlive the last resume. It
// never finishes; each resume adds one and suspends again.
Engine::Routine everyFrame(std::uint64_t& counter)
{
    for (;;) {
        ++counter;
        co_await Engine::nextFrame;
    }
}

void BM_EngineFrame(benchmark::State& state)
{
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::RuntimeConfig config;
    config.clock = clock;
    Engine::Runtime runtime(config);
    std::uint64_t routineTicks = 0;
    Ticker* host = nullptr;
    for (int i = 0; i < kComponents / kPerObject; ++i) {
        Engine::GameObject* object = runtime.createObject("Object");
        // host ends up as the last Ticker added, and all the routines are started on that one
        // component.
        for (int k = 0; k < kPerObject; ++k)
            host = object->addComponent<Ticker>();
    }
    for (int i = 0; i < kRoutines; ++i)
        host->startRoutine(everyFrame(routineTicks));
    // This frame runs before timing, which keeps one-off start work out of the measured frames.
    clock->advance(1.0 / 60.0);
    runtime.frame(); // components start
    for (auto _ : state) {
        clock->advance(1.0 / 60.0);
        runtime.frame();
    }
    benchmark::DoNotOptimize(routineTicks);
    state.SetItemsProcessed(state.iterations() * (kComponents + kRoutines));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same calls without the engine: one virtual call per component
// and one std::function call per routine.
struct PlainTicker {
    virtual ~PlainTicker() = default;
    virtual void update() { ++ticks; }
    std::uint64_t ticks = 0;
};

void BM_PlainCallsBaseline(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainTicker>> tickers;
    for (int i = 0; i < kComponents; ++i)
        tickers.push_back(std::make_unique<PlainTicker>());
    std::uint64_t routineTicks = 0;
    // Holds 1,000 copies of one lambda, all adding to the same counter through the captured
    // reference.
    std::vector<std::function<void()>> steps(kRoutines, [&routineTicks] { ++routineTicks; });
    for (auto _ : state) {
        for (auto& t : tickers)
            t->update();
        for (auto& s : steps)
            s();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(routineTicks);
    state.SetItemsProcessed(state.iterations() * (kComponents + kRoutines));
}
BENCHMARK(BM_PlainCallsBaseline)->Unit(benchmark::kMicrosecond);

constexpr int kBatch = 1024;

// Each thread posts batches; thread 0 dispatches after each of its batches.
void BM_DispatcherPost(benchmark::State& state)
{
    static Engine::MainThreadDispatcher* dispatcher = nullptr;
    // Never read; it only gives the posted functions a visible effect.
    static std::atomic<std::uint64_t> ran{0};
    if (state.thread_index() == 0)
        dispatcher = new Engine::MainThreadDispatcher();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            dispatcher->post([] { ran.fetch_add(1, std::memory_order_relaxed); });
        if (state.thread_index() == 0)
            dispatcher->dispatch(0.0);
    }
    // Each thread reports its own posts and the library sums them: 4 threads give 4 * 1024 = 4096
    // items per round.
    state.SetItemsProcessed(state.iterations() * kBatch);
    if (state.thread_index() == 0) {
        // The other threads may have posted after thread 0's last dispatch in the loop, so the
        // rest is run here before the delete.
        dispatcher->dispatch(0.0);
        delete dispatcher;
        dispatcher = nullptr;
    }
}
BENCHMARK(BM_DispatcherPost)->Threads(1)->Threads(4)->UseRealTime();

// Baseline: a vector of functions under one mutex, drained the same way.
void BM_MutexQueueBaseline(benchmark::State& state)
{
    static std::mutex* lock = nullptr;
    static std::vector<std::function<void()>>* queue = nullptr;
    static std::atomic<std::uint64_t> ran{0};
    if (state.thread_index() == 0) {
        lock = new std::mutex();
        queue = new std::vector<std::function<void()>>();
    }
    std::vector<std::function<void()>> taken;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Locked once per function, not once per batch, to match the single posts of the
            // dispatcher case.
            std::lock_guard l(*lock);
            queue->emplace_back([] { ran.fetch_add(1, std::memory_order_relaxed); });
        }
        if (state.thread_index() == 0) {
            {
                std::lock_guard l(*lock);
                // Only the swap happens under the lock, so posting threads don't wait while the
                // functions run. clear() keeps the capacity, and the two buffers trade places on
                // each drain.
                taken.swap(*queue);
            }
            for (auto& fn : taken)
                fn();
            taken.clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    if (state.thread_index() == 0) {
        delete queue;
        delete lock;
        queue = nullptr;
        lock = nullptr;
    }
}
BENCHMARK(BM_MutexQueueBaseline)->Threads(1)->Threads(4)->UseRealTime();

} // namespace
