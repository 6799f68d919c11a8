#pragma once
// The quads of a flat ribbon through points, shared by the line and trail
// renderers: one quad per segment, lying in the plane whose normal is given,
// with the width and colour of the segment's middle. Internal to effects/.

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace Engine {

struct RibbonPoint {
    Vector3 position; // world
    float width = 1.0f;
    Color color;
    float u = 0.0f; // texture coordinate along the ribbon
};

void appendRibbon(std::vector<DrawItem>& out, const DrawItem& base, const std::vector<RibbonPoint>& points,
                  const Vector3& normal);

[[nodiscard]] Bounds ribbonBounds(const std::vector<RibbonPoint>& points);

} // namespace Engine
