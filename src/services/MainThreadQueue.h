#pragma once
// Hands work from loader and download threads to the main thread. Services post
// their completions here; the shell binds the poster to the engine's dispatcher
// (Loom) at start-up. Until then, and in tests, posted actions wait in an
// internal queue that runPending() drains on the main thread.

#include <cstddef>
#include <functional>

class MainThreadQueue {
public:
    using Action = std::function<void()>;
    using Poster = std::function<void(Action)>;

    // Any thread. Runs `action` on the main thread in a later frame.
    static void post(Action action);

    // Replaces the poster; an empty one restores the internal queue.
    static void setPoster(Poster poster);

    // Main thread. Runs every action queued in the internal queue before this
    // call, in arrival order; actions they post wait for the next call.
    // Returns how many ran.
    static std::size_t runPending();
};
