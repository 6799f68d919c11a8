#pragma once
// Routines: C++20 coroutines that resume on later frames, hosted by a
// component (Component::startRoutine) and run by the Runtime's scheduler.
//
//     Engine::Routine fadeIn(Engine::Handle<Panel> panel)
//     {
//         co_await Engine::WaitForSeconds{0.5f};     // game time (scaled)
//         while (panel && panel->alpha() < 1.0f) {
//             panel->step();
//             co_await Engine::nextFrame;            // one rendered frame
//         }
//         co_await otherRoutineHandle;               // until that routine ends or is stopped
//         co_await someAsyncOperation;               // std::shared_ptr<AsyncOperation>
//         co_await childRoutine();                   // starts it on the same host, waits for it
//         co_await Engine::WaitForEndOfFrame{};      // after this frame's rendering
//         co_await Engine::WaitUntil{[&] { return ready; }};
//     }
//
// Waits are checked once per frame, after the updates (end-of-frame waits
// after rendering). Arguments are copied into the coroutine; references and
// raw pointers to scene objects must be held as Handles, since the object may
// be gone when the routine resumes. An exception escaping a routine is logged
// and ends it. Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace Engine {

class AsyncOperation;
class Component;
class RoutineScheduler;

// Shared by the scheduler and every handle of one routine.
struct RoutineState {
    bool done = false;
};

// What a suspended routine waits for.
struct RoutineWait {
    struct Frame {
        std::uint64_t after; // resumes in a frame numbered above this
    };
    struct Seconds {
        std::uint64_t after;
        double until; // game time
    };
    struct EndOfFrame {
        std::uint64_t frame; // resumes at the end of this frame (or a later one)
    };
    struct Until {
        std::function<bool()> condition;
    };
    struct Other {
        std::shared_ptr<const RoutineState> state;
    };
    struct Operation {
        std::shared_ptr<const AsyncOperation> operation;
    };
    std::variant<Frame, Seconds, EndOfFrame, Until, Other, Operation> what{Frame{0}};
};

struct WaitForFrame {};
inline constexpr WaitForFrame nextFrame{};
struct WaitForSeconds {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// Refers to one started routine; cheap to copy. done() is true once the
// routine has ended or been stopped (and for an empty handle).
class RoutineHandle {
public:
    RoutineHandle() = default;
    [[nodiscard]] bool done() const noexcept { return !m_state || m_state->done; }
    [[nodiscard]] bool valid() const noexcept { return m_state != nullptr; }
    [[nodiscard]] bool operator==(const RoutineHandle& other) const noexcept { return m_state == other.m_state; }

private:
    friend class RoutineScheduler;
    friend class Routine;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    std::shared_ptr<RoutineState> m_state;
};

class Routine {
public:
    class promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is discarded with its arguments.
    ~Routine();

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(m_handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(CoroutineHandle handle) noexcept : m_handle(handle) {}
    CoroutineHandle release() noexcept
    {
        CoroutineHandle h = m_handle;
        m_handle = nullptr;
        return h;
    }

    CoroutineHandle m_handle;
};

class Routine::promise_type {
public:
    Routine get_return_object() noexcept { return Routine(CoroutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { m_error = std::current_exception(); }

    struct Awaiter {
        bool ready;
        [[nodiscard]] bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    Awaiter await_transform(WaitForFrame) noexcept;
    Awaiter await_transform(WaitForSeconds wait) noexcept;
    Awaiter await_transform(WaitForEndOfFrame) noexcept;
    Awaiter await_transform(WaitUntil wait);
    Awaiter await_transform(const RoutineHandle& other);
    Awaiter await_transform(const std::shared_ptr<AsyncOperation>& operation);
    Awaiter await_transform(Routine child);

private:
    friend class RoutineScheduler;

    RoutineScheduler* m_scheduler = nullptr;
    Component* m_host = nullptr;
    RoutineWait m_wait;
    std::exception_ptr m_error;
};

} // namespace Engine
