/*
 * Reads both clocks as fractional seconds; realtime() uses the steady clock, so calendar
 * adjustments never move it backwards.
 */
#include "engine/Clock.h"

#include <chrono>

namespace Engine {

double SystemClock::realtime() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::utcNow() const
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace Engine
