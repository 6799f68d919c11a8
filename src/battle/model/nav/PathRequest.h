#pragma once
// A route wanted from one point to another, with the function that takes the
// answer when it is delivered later (PathRequestManager::RequestPath).

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <functional>
#include <vector>

namespace HotFix_Common {

// Receives the waypoints, the success flag and a number that is always zero.
using PathCallback =
    std::function<void(const std::vector<LockStep::FixVector3>& waypoints, bool success, LockStep::Fix64)>;

struct PathRequest {
    LockStep::FixVector3 pathStart;
    LockStep::FixVector3 pathEnd;
    PathCallback callback;
};

} // namespace HotFix_Common
