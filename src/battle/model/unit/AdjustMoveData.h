#pragma once
// One separation push on a unit: the overlap that caused it (recorded only)
// and the direction to move, in degrees as UnitWidthUtils::PolarCoordinate
// measures them.

#include "lockstep/Fix64.h"

namespace HotFix_Common {

struct AdjustMoveData {
    // An angle above 360 (a push turned by 180) is brought back by 360.
    AdjustMoveData(LockStep::Fix64 moveDistance, LockStep::Fix64 moveAngle) noexcept
        : MoveDistance(moveDistance), MoveAngle(moveAngle > LockStep::Fix64(360) ? moveAngle - 360 : moveAngle)
    {}

    LockStep::Fix64 MoveDistance; // map units
    LockStep::Fix64 MoveAngle;    // degrees
};

} // namespace HotFix_Common
