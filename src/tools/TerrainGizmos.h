#pragma once
// The grid editor's display: draws a battle map's navigation grid (a Terrain)
// and the cells of its last path as wire cubes through the engine's gizmos.
// It only reads the grid; the editing itself (toggling cells, the file's
// bytes, saving) is the Terrain's. Main thread only.

#include "engine/Fwd.h"

namespace HotFix_Common {

class Terrain;

class TerrainGizmos {
public:
    // With terrain.displayGridGizmos and a grid: a wire box of (gridWidth, 1,
    // gridHeight) at the terrain's position, a cube of edge nodeDiameter - 0.1
    // five units above every cell (white when walkable, red otherwise), a
    // black cube of edge 0.6 one unit above every cell of m_path. The colour
    // in force before is restored.
    static void OnDrawGizmos(const Terrain& terrain, Engine::Gizmos& gizmos);
};

} // namespace HotFix_Common
