#pragma once
// One unit of a timed wave: the card or unit to make, its card level, and for
// the modes that place at fixed points, where and when.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {

class MapRespawnUnit {
public:
    MapRespawnUnit(std::int32_t unitId, std::int32_t level) noexcept : UnitId(unitId), Level(level) {}
    // The card-information demo's placement: ground point (x, z) and delay.
    MapRespawnUnit(std::int32_t unitId, std::int32_t level, LockStep::Fix64 x, LockStep::Fix64 z,
                   LockStep::Fix64 delay) noexcept
        : UnitId(unitId), Level(level), placeX(x), placeY(z), placeDelay(delay)
    {}

    std::int32_t UnitId;
    std::int32_t Level;         // 0 or less: no level effect
    LockStep::Fix64 placeX;     // ground x
    LockStep::Fix64 placeY;     // ground z
    LockStep::Fix64 placeDelay; // s after the wave starts
    LockStep::Fix64 placeTime;  // s of logic time, set by the mode that schedules it
};

} // namespace HotFix_Common
