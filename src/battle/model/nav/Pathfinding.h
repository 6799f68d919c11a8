#pragma once
// The grid A* search of a battle: routes on whole-number costs (10 a straight
// step, 14 a diagonal, plus the entered cell's penalty), turned into a short
// list of waypoints, and the step-wise walks that push points onto walkable
// ground. Runs inside the logic tick; its answers depend only on the grid and
// the request, so every client finds the same routes. One per battle, made by
// the battle scene once the grid is built; reached through PathRequestManager.
//
// Fast: the open set is made once and reused, cells carry their own costs,
// heap slot and search mark (open or closed by which search), so a search
// allocates nothing but the waypoints it returns (nothing at all when they go
// to a caller's list).

#include "battle/model/nav/Heap.h"
#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequest.h"
#include "battle/model/nav/PathResult.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace HotFix_Common {

class Terrain;

class Pathfinding {
public:
    explicit Pathfinding(Terrain& grid) noexcept : grid(grid) {}

    // ---- Routes -------------------------------------------------------------
    // Fails, with no waypoints, when the start or the goal cell is not
    // walkable (without searching) or no route joins them. On success the
    // waypoints are: the first cell after the start, every cell where the
    // step direction changes, the goal cell, then pathEnd itself; the grid's
    // m_path gets the route's cells, goal first.
    [[nodiscard]] PathResult FindPath(const PathRequest& request);
    // The same search, its waypoints written to `waypoints` (cleared first,
    // its capacity kept) and true on success: with warm lists a search
    // allocates nothing.
    bool FindPath(const LockStep::FixVector3& pathStart, const LockStep::FixVector3& pathEnd,
                  std::vector<LockStep::FixVector3>& waypoints);
    void FindPath(const PathRequest& request, const std::function<void(PathResult)>& callback);
    // 14 per diagonal and 10 per straight step between two cells.
    [[nodiscard]] static std::int32_t GetDistance(const Node& a, const Node& b) noexcept;

    // ---- Walks along a direction, in steps of half a cell -------------------
    // The last point reached while every step lands on a walkable cell
    // (`start` when the first does not, or distance <= 0). y stays start's.
    [[nodiscard]] LockStep::FixVector3 GetNewPosition(const LockStep::FixVector3& start,
                                                      const LockStep::FixVector3& direction, LockStep::Fix64 distance);
    // The first point along the way whose cell is walkable; `start` when none
    // is within the distance. The start's own cell is not asked.
    [[nodiscard]] LockStep::FixVector3 GetNewPosition2(const LockStep::FixVector3& start,
                                                       const LockStep::FixVector3& direction, LockStep::Fix64 distance);

    // ---- The grid -------------------------------------------------------------
    // The cell of `pos` (clamped to the edges, see Terrain::NodeFromWorldPoint)
    // is walkable.
    [[nodiscard]] bool CheckWalkable(const LockStep::FixVector3& pos);
    // `pos` lies on the grid (Terrain::Holds).
    [[nodiscard]] bool OnGrid(const LockStep::FixVector3& pos) const noexcept;
    // CheckWalkable(pos) and, with `mustHold`, OnGrid(pos) (Terrain::OpenStep).
    [[nodiscard]] bool OpenStep(const LockStep::FixVector3& pos, bool mustHold) noexcept;
    [[nodiscard]] LockStep::Fix64 NodeRadius() const;
    [[nodiscard]] bool HasCells() const noexcept;
    void SetWalkable(const LockStep::FixVector3& pos, std::int32_t row, std::int32_t col, bool walkable);
    [[nodiscard]] Node* NodeFormXY(std::int32_t x, std::int32_t y);
    [[nodiscard]] Node* NodeFromWorldPoint(const LockStep::FixVector3& pos);
    [[nodiscard]] LockStep::FixVector3 GetRandomWalkablePosition();
    // x is the zone's row, y its column.
    [[nodiscard]] LockStep::FixVector3 GetRandomWalkablePositionInZone(std::int32_t x, std::int32_t y);
    [[nodiscard]] Terrain& Grid() noexcept { return grid; }

private:
    // Where a walk ended: `last` the last point it stood on (start at first),
    // `stop` the point whose cell ended it, when one did.
    struct Walk {
        LockStep::FixVector3 last;
        LockStep::FixVector3 stop;
        bool stopped = false;
    };
    // The one stepping loop of the two walks: half-cell steps (the last one
    // shorter) from `start` along x and z of `direction`, y kept, until the
    // distance is walked or a step lands on a cell whose walkable flag equals
    // `stopOnWalkable`. Without cells no step is taken.
    [[nodiscard]] Walk WalkUntil(const LockStep::FixVector3& start, const LockStep::FixVector3& direction,
                                 LockStep::Fix64 distance, bool stopOnWalkable);
    void PrepareOpenSet();
    void RetracePath(Node* startNode, Node* endNode, const LockStep::FixVector3& pathEnd,
                     std::vector<LockStep::FixVector3>& waypoints);

    Terrain& grid;
    std::optional<Heap<Node>> openSet; // made at the first search, grid's cell count as capacity
    std::uint32_t m_gridVersion = 0;   // grid version the open set holds cells of
    std::vector<Node*> m_route;        // scratch: the route's cells, goal first
};

} // namespace HotFix_Common
