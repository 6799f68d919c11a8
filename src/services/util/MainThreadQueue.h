#pragma once
// Hands work from loader and download threads to the main thread. Services post
// their completions here. While an engine Runtime exists, its main-thread
// dispatcher runs them at the start of a later frame (the services bind to it
// from the main thread, see bindToCurrentRuntime); without one, and in tests
// without an engine, posted actions wait in an internal queue that
// runPending() drains on the main thread.

#include <cstddef>
#include <functional>

class MainThreadQueue {
public:
    using Action = std::function<void()>;
    using Poster = std::function<void(Action)>;

    // Any thread. Runs `action` on the main thread in a later frame.
    static void post(Action action);

    // Replaces the poster (the shell may bind it to its dispatcher); an empty
    // one restores the internal queue and the binding to the runtime.
    static void setPoster(Poster poster);

    // Main thread. Unless a poster was set, posts to the dispatcher of
    // Engine::Runtime::current() from now on, or to the internal queue when
    // there is no runtime. Cheap when already bound to that runtime; the
    // services call it at their entry points.
    static void bindToCurrentRuntime();

    // Main thread. Runs every action queued in the internal queue before this
    // call, in arrival order; actions they post wait for the next call.
    // Returns how many ran.
    static std::size_t runPending();
};
