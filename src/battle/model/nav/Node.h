#pragma once
// One cell of the navigation grid. Cells live contiguously in their Terrain
// and carry the state of the one search that may run on the grid at a time
// (costs, parent, slot in the open set, search mark), so the search needs no
// side tables. Main thread only.

#include "lockstep/FixVector3.h"

#include <cstdint>
#include <string>

namespace HotFix_Common {

// One cell is one cache line: a search touches each cell it meets once.
struct alignas(64) Node {
    Node() = default;
    Node(bool walkable, bool buildable, const LockStep::FixVector3& worldPosition, std::int32_t gridX,
         std::int32_t gridY, std::int32_t movementPenalty) noexcept
        : walkable(walkable), buildable(buildable), movementPenalty(movementPenalty), gridX(gridX), gridY(gridY),
          worldPosition(worldPosition)
    {}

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

    // The same order as one number: fCost in the high half, hCost in the low;
    // the smaller key sits above. Both costs are never negative.
    [[nodiscard]] std::uint64_t HeapKey() const noexcept
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(fCost())) << 32) |
            static_cast<std::uint32_t>(hCost);
    }

    // "walkable = True, buildable = False, worldPosition = x:.. y:.. z:.., gridX = 3, gridY = 4"
    [[nodiscard]] std::string ToString() const;

    // Laid out for the search, what every expansion reads first. (The
    // editing mode's display cube of a cell is kept by the Terrain, so that
    // the cell stays within its line.)
    bool walkable = false;            // units may stand on and move through the cell
    bool buildable = false;           // cards may be placed here (placement also asks walkable)
    std::int32_t movementPenalty = 0; // extra cost of entering the cell

    // Search state, left over from the last search and rewritten by the next.
    std::int32_t gCost = 0;     // cost of the best known route from the start
    std::int32_t hCost = 0;     // estimated cost to the goal
    std::int32_t heapIndex = 0; // slot in the open set
    // 2 x n while search n holds the cell in its open set, 2 x n + 1 once it
    // has closed it; any other value: not met by the running search.
    std::uint32_t searchMark = 0;
    Node* parent = nullptr; // cell the best known route arrives from

    std::int32_t gridX = 0;             // column, 0 at the low-x edge
    std::int32_t gridY = 0;             // row, 0 at the low-z edge
    LockStep::FixVector3 worldPosition; // centre of the cell
};

static_assert(sizeof(Node) == 64, "a cell is one cache line");

} // namespace HotFix_Common
