#pragma once
// A route being followed by a unit: the points it heads for in turn. The unit
// decides with its threshold distance when it has arrived.

#include "battle/detail/BlockPool.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class AStarPath {
public:
    // No look points.
    AStarPath() = default;
    // With threshold 0 the end position is appended after the waypoints (the
    // unit walks onto it exactly); with any other threshold the waypoints are
    // the look points.
    AStarPath(const std::vector<LockStep::FixVector3>& waypoints, const LockStep::FixVector3& endPos,
              LockStep::Fix64 thresholdDistance);
    // As the constructor, in this path's list: its capacity is kept.
    void Assign(const std::vector<LockStep::FixVector3>& waypoints, const LockStep::FixVector3& endPos,
                LockStep::Fix64 thresholdDistance);

    // Room for a few turns in a recycled block: every unit made walks one.
    detail::PoolList<LockStep::FixVector3> lookPoints;
    std::int32_t finishLineIndex = -1; // index of the last look point
};

} // namespace HotFix_Common
