#pragma once
// Forward declarations of the tools layer.

namespace HotFix_Common {

class PathGizmos;
class TerrainGizmos;

} // namespace HotFix_Common
