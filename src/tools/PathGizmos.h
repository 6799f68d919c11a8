#pragma once
// Debug drawing of a route a unit follows (an AStarPath) through the engine's
// gizmos. It only reads the route's look points. Main thread only.

#include "engine/Fwd.h"

namespace HotFix_Common {

class AStarPath;

class PathGizmos {
public:
    // A wire sphere of radius 0.3 two units above each look point, blue for
    // the first, red for the last, yellow for the others, each joined to the
    // one before by a line of its colour. The colour in force before is
    // restored.
    static void DrawWithGizmos(const AStarPath& path, Engine::Gizmos& gizmos);
};

} // namespace HotFix_Common
