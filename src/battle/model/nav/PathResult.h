#pragma once
// The answer of one search: the waypoints (empty on failure), whether a route
// was found, and the request's callback.

#include "battle/model/nav/PathRequest.h"

#include <string>
#include <vector>

namespace HotFix_Common {

struct PathResult {
    std::vector<LockStep::FixVector3> path;
    bool success = false;
    PathCallback callback;

    // "[{x,y,z}{x,y,z}]" with each number in its fixed-point text form.
    [[nodiscard]] std::string ToString() const;
};

} // namespace HotFix_Common
