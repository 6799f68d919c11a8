#pragma once
// Holds a frame loop to a frame rate when nothing else paces it: a swap
// interval the display ignores (a virtual X server) would otherwise let the
// loop draw as fast as it can. Call wait() once after each frame: it sleeps
// until one period after the start of the frame before. Frame starts follow
// each other by whole periods, so a frame that ran over, or a sleep that
// overslept, is made up by the next frames; a frame more than a period late
// starts a new schedule at once instead of a burst of unpaced frames. The
// clock and the sleep are given, so tests pace it on a stepped clock. Owned
// by the loop that runs the frames; main thread only.

#include "engine/Clock.h"

#include <functional>

namespace Engine {

class FrameLimiter {
public:
    // Blocks for about `seconds` seconds (never negative).
    using Sleep = std::function<void(double seconds)>;

    // `sleep` empty: the calling thread sleeps. The clock must outlive the limiter.
    explicit FrameLimiter(const Clock& clock, Sleep sleep = {});

    // Waits for the next frame's turn at `framesPerSecond`; 0 or less, or not
    // finite, waits nothing (and the next paced wait starts a new schedule).
    // Returns the seconds it asked to sleep.
    double wait(double framesPerSecond);

private:
    const Clock& m_clock;
    Sleep m_sleep;
    double m_frameStart = 0.0; // clock seconds: when the frame now ending was due
    bool m_scheduled = false;
};

} // namespace Engine
