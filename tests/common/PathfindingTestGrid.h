#pragma once
// Grids for the path finding tests, drawn as text. rows[0] is row y = 0 (the
// low-z edge), so the pictures are upside down on the page: read them from
// the bottom of the world up. '#' is a cell that is not walkable (byte 0),
// and so are 's' and 'g' (an unwalkable start and goal); '+' is walkable but
// not buildable (byte 1), any other character walkable and buildable (3). Cells are 1 unit wide and the grid is centred on the
// origin, so cell (x, y) has its centre at (x + 0.5 - width / 2, 0,
// y + 0.5 - height / 2).

#include "battle/model/nav/Terrain.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PathTest {

inline std::vector<std::uint8_t> bytesOf(const std::vector<std::string>& rows)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& row : rows)
        for (char c : row)
            bytes.push_back(c == '#' || c == 's' || c == 'g' ? 0 : c == '+' ? 1 : 3);
    return bytes;
}

// A terrain of the given size with the given data, built to the end.
inline std::unique_ptr<HotFix_Common::Terrain> makeTerrain(int width, int height, std::vector<std::uint8_t> data,
                                                           float nodeRadius = 0.5f)
{
    auto t = std::make_unique<HotFix_Common::Terrain>();
    t->mapName = "TestMap";
    t->nodeRadius = nodeRadius;
    t->gridWorldSize = {static_cast<float>(width) * 2 * nodeRadius, static_cast<float>(height) * 2 * nodeRadius};
    t->data = std::move(data);
    if (!t->Init())
        return t;
    t->StartBuild(nullptr);
    while (t->StepCreateGrid()) {
    }
    return t;
}

inline std::unique_ptr<HotFix_Common::Terrain> makeTerrain(const std::vector<std::string>& rows)
{
    return makeTerrain(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), bytesOf(rows));
}

// The cell (x, y) whose character in `rows` is `c`.
inline std::pair<int, int> find(const std::vector<std::string>& rows, char c)
{
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == c)
                return {x, y};
    return {-1, -1};
}

} // namespace PathTest
