#pragma once
// An open navigation grid on the path facade for the lifetime of the object:
// 80 by 80 walkable cells of one unit centred on the origin, so that unit
// walks search real paths, or a grid of given rows. The facade becomes the
// instance when none exists.

#include "PathfindingTestGrid.h"

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"

#include <memory>
#include <string>
#include <vector>

namespace PathTest {

class OpenGrid {
public:
    OpenGrid() : OpenGrid(std::vector<std::string>(kCells, std::string(kCells, '.'))) {}
    // A grid of `rows` (makeTerrain's characters, rows[0] the low-z edge).
    explicit OpenGrid(const std::vector<std::string>& rows) : m_terrain(makeTerrain(rows))
    {
        m_facade.SetPathfinding(std::make_unique<HotFix_Common::Pathfinding>(*m_terrain));
    }

    static constexpr int kCells = 80;

private:
    std::unique_ptr<HotFix_Common::Terrain> m_terrain;
    HotFix_Common::PathRequestManager m_facade;
};

} // namespace PathTest
