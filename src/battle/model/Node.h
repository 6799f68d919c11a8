#pragma once
// One cell of the navigation grid. Cells live contiguously in their Terrain
// and carry the state of the one search that may run on the grid at a time
// (costs, parent, slot in the open set, closed stamp), so the search needs no
// side tables. Main thread only.

#include "lockstep/FixVector3.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

struct Node {
    Node() = default;
    Node(bool walkable, bool buildable, const LockStep::FixVector3& worldPosition, std::int32_t gridX,
         std::int32_t gridY, std::int32_t movementPenalty) noexcept
        : walkable(walkable), buildable(buildable), worldPosition(worldPosition), gridX(gridX), gridY(gridY),
          movementPenalty(movementPenalty)
    {
    }

    [[nodiscard]] std::int32_t fCost() const noexcept { return gCost + hCost; }

    // Heap order: > 0 when this cell should be expanded before `other`, that
    // is when its fCost is lower or, at equal fCost, its hCost is lower.
    [[nodiscard]] int CompareTo(const Node& other) const noexcept
    {
        const std::int32_t f = fCost(), of = other.fCost();
        int c = f < of ? -1 : (f > of ? 1 : 0);
        if (c == 0)
            c = hCost < other.hCost ? -1 : (hCost > other.hCost ? 1 : 0);
        return -c;
    }

    // "walkable = True, buildable = False, worldPosition = x:.. y:.. z:.., gridX = 3, gridY = 4"
    [[nodiscard]] std::string ToString() const;

    bool walkable = false;  // units may stand on and move through the cell
    bool buildable = false; // cards may be placed here (placement also asks walkable)
    LockStep::FixVector3 worldPosition; // centre of the cell
    std::int32_t gridX = 0;           // column, 0 at the low-x edge
    std::int32_t gridY = 0;           // row, 0 at the low-z edge
    std::int32_t movementPenalty = 0; // extra cost of entering the cell

    // Search state, left over from the last search and rewritten by the next.
    std::int32_t gCost = 0;    // cost of the best known route from the start
    std::int32_t hCost = 0;    // estimated cost to the goal
    Node* parent = nullptr;    // cell the best known route arrives from
    std::int32_t heapIndex = 0; // slot in the open set
    std::uint32_t closedSearch = 0; // number of the search that closed the cell; 0: none

    Engine::GameObject* cube = nullptr; // display cube in editing mode, owned by the scene
};

} // namespace HotFix_Common
