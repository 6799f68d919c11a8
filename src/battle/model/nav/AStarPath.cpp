#include "battle/model/nav/AStarPath.h"

#include <algorithm>

namespace HotFix_Common {

AStarPath::AStarPath(const std::vector<LockStep::FixVector3>& waypoints, const LockStep::FixVector3& endPos,
                     LockStep::Fix64 thresholdDistance)
{
    Assign(waypoints, endPos, thresholdDistance);
}

void AStarPath::Assign(const std::vector<LockStep::FixVector3>& waypoints, const LockStep::FixVector3& endPos,
                       LockStep::Fix64 thresholdDistance)
{
    // Room for a route of a few turns from the first one on, so a unit's
    // later routes rarely grow the list.
    constexpr std::size_t kFewPoints = 16;
    lookPoints.reserve(std::max(waypoints.size() + 1, kFewPoints));
    lookPoints.assign(waypoints.begin(), waypoints.end());
    if (thresholdDistance == LockStep::Fix64())
        lookPoints.push_back(endPos);
    finishLineIndex = static_cast<std::int32_t>(lookPoints.size()) - 1;
}

} // namespace HotFix_Common
