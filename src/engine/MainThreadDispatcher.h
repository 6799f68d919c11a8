#pragma once
// The one way for other threads (battle receive thread, lobby thread, loaders,
// pool actions) to reach main-thread code. Any thread posts actions; the
// Runtime runs them on the main thread at the start of its next frame:
// first every undelayed action in arrival order, then every delayed action
// whose due time has come, in the order they were posted.
//
// Each queue is guarded by its own lock, held only to append or to take the
// whole queue; the two are never held together and never while an action
// runs, so an action may post further actions (they run in the next frame).
// Held through std::shared_ptr so producers may outlive the runtime: after
// close() posting is refused.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadDispatcher {
public:
    using Action = std::function<void()>;

    // Any thread. False (the action dropped) once closed or for an empty action.
    bool post(Action action);
    // Any thread. Due at the game time of the latest dispatch plus `delaySeconds`;
    // a delay of 0 or less is due in the next dispatch, after the undelayed actions.
    bool postDelayed(Action action, double delaySeconds);

    // Main thread: runs what is due at game time `now`. An action that throws
    // (of any kind) is logged; the remaining actions still run.
    void dispatch(double now);

    void close() noexcept { m_closed.store(true, std::memory_order_release); }
    [[nodiscard]] bool closed() const noexcept { return m_closed.load(std::memory_order_acquire); }
    // Game time of the latest dispatch.
    [[nodiscard]] double now() const noexcept { return m_now.load(std::memory_order_acquire); }
    [[nodiscard]] std::size_t pendingCount() const;

private:
    struct Delayed {
        double time;
        Action action;
    };

    static void run(Action& action);

    mutable std::mutex m_actionsLock;
    std::vector<Action> m_actions;
    mutable std::mutex m_delayedLock;
    std::vector<Delayed> m_delayed;
    // Scratch lists reused every dispatch (main thread only).
    std::vector<Action> m_currentActions;
    std::vector<Delayed> m_currentDelayed;
    std::atomic<double> m_now{0.0};
    std::atomic<bool> m_closed{false};
};

} // namespace Engine
