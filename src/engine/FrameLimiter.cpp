#include "engine/FrameLimiter.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace Engine {

FrameLimiter::FrameLimiter(const Clock& clock, Sleep sleep) : m_clock(clock), m_sleep(std::move(sleep))
{
    if (!m_sleep)
        m_sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
}

double FrameLimiter::wait(double framesPerSecond)
{
    const double now = m_clock.realtime();
    if (!(framesPerSecond > 0.0) || !std::isfinite(framesPerSecond)) {
        m_scheduled = false;
        return 0.0;
    }
    const double period = 1.0 / framesPerSecond;
    if (!m_scheduled) {
        // The first paced frame: its start is not known, so it sets the schedule.
        m_scheduled = true;
        m_frameStart = now;
        return 0.0;
    }
    const double due = m_frameStart + period;
    if (now >= due + period) {
        m_frameStart = now; // too late to make up: a new schedule from here
        return 0.0;
    }
    m_frameStart = due;
    if (now >= due)
        return 0.0; // late by less than a period: the next frames make it up
    const double seconds = due - now;
    m_sleep(seconds);
    return seconds;
}

} // namespace Engine
