#pragma once
// Runs the routines of every component of one Runtime, in the order they were
// started. Owned by the Runtime; reached through Component::startRoutine.
// Main thread only.

#include "engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class Runtime;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` on `host` and runs its first step at once. An empty
    // routine gives an empty handle.
    RoutineHandle start(Routine routine, Component& host);
    // Stops it (its locals are destroyed); a routine that stops itself ends at
    // its next suspension. Waiters on it resume as if it had ended.
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& host);
    [[nodiscard]] std::size_t count() const noexcept;

private:
    friend class Runtime;
    friend class Routine::promise_type;

    struct Entry {
        Routine::CoroutineHandle coroutine;
        Component* host = nullptr;
        std::shared_ptr<RoutineState> state;
        bool running = false;
        bool stopRequested = false;
    };

    void resumeDue();        // after the updates
    void resumeEndOfFrame(); // after rendering
    void destroyAll();
    void resume(std::size_t index);
    void finish(std::size_t index);
    void compact();
    [[nodiscard]] bool isDue(const RoutineWait& wait, bool endOfFramePass) const;
    [[nodiscard]] std::uint64_t frame() const noexcept;
    [[nodiscard]] double time() const noexcept;

    Runtime& m_runtime;
    std::vector<Entry> m_entries;
    std::size_t m_dead = 0;
    int m_passDepth = 0;
    bool m_inEndOfFramePass = false;
    bool m_finishedInPass = false;
};

} // namespace Engine
