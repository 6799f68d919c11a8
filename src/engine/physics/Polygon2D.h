#pragma once
// Point-in-polygon test on the plane: even-odd rule over the polygon's edges
// (the last point joins the first), so a point on the boundary may fall on
// either side. A polygon of fewer than three points contains nothing.

#include "engine/Vector2.h"

#include <vector>

namespace Engine {

[[nodiscard]] bool polygonContains(const std::vector<Vector2>& polygon, Vector2 point) noexcept;

} // namespace Engine
