#include "battle/model/nav/Pathfinding.h"

#include "battle/model/nav/Terrain.h"

#include "lockstep/Assert.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Half-cell steps a walk takes at most: more than any grid is long (about two
// million cells), so only an absurd distance is cut short instead of holding
// up the logic frame.
constexpr std::int32_t kMaxWalkSteps = 1 << 22;

constexpr std::int32_t octile(std::int32_t dx, std::int32_t dy) noexcept
{
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    return dx > dy ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
}

} // namespace

std::int32_t Pathfinding::GetDistance(const Node& a, const Node& b) noexcept
{
    return octile(a.gridX - b.gridX, a.gridY - b.gridY);
}

void Pathfinding::PrepareOpenSet()
{
    if (!openSet || m_gridVersion != grid.GridVersion() || openSet->Capacity() != grid.MaxSize()) {
        // The cells of an older grid are gone: drop them without touching them.
        if (openSet)
            openSet->Forget();
        openSet.emplace(grid.MaxSize());
        m_gridVersion = grid.GridVersion();
        // A route visits each cell once at most: with this room no later
        // search grows the route or the grid's copy of it.
        m_route.reserve(static_cast<std::size_t>(grid.MaxSize()));
        grid.m_path.reserve(static_cast<std::size_t>(grid.MaxSize()));
        return;
    }
    openSet->Clear();
}

PathResult Pathfinding::FindPath(const PathRequest& request)
{
    PathResult result;
    result.callback = request.callback;
    result.success = FindPath(request.pathStart, request.pathEnd, result.path);
    return result;
}

bool Pathfinding::FindPath(const FixVector3& pathStart, const FixVector3& pathEnd, std::vector<FixVector3>& waypoints)
{
    waypoints.clear();
    if (grid.grid.empty())
        return false;
    PrepareOpenSet();
    Heap<Node>& open = *openSet;

    Node* const startNode = grid.NodeFromWorldPoint(pathStart);
    Node* const targetNode = grid.NodeFromWorldPoint(pathEnd);
    startNode->parent = startNode;
    startNode->gCost = 0;
    if (!startNode->walkable || !targetNode->walkable)
        return false;

    const std::uint32_t stamp = grid.NextSearchStamp();
    const std::uint32_t opened = stamp * 2;
    const std::uint32_t closed = stamp * 2 + 1;
    const std::int32_t sizeX = grid.gridSizeX;
    const std::int32_t sizeY = grid.gridSizeY;
    Node* const cells = grid.grid.data();
    const std::int32_t tx = targetNode->gridX, ty = targetNode->gridY;

    startNode->searchMark = opened;
    open.Add(startNode);
    while (open.Count() > 0) {
        Node* const current = open.RemoveFirst();
        current->searchMark = closed;
        if (current == targetNode) {
            RetracePath(startNode, targetNode, pathEnd, waypoints);
            return !waypoints.empty();
        }
        const std::int32_t cx = current->gridX, cy = current->gridY;
        const auto consider = [&](Node* const neighbour, std::int32_t step) __attribute__((always_inline))
        {
            if (!neighbour->walkable || neighbour->searchMark == closed)
                return;
            const std::int32_t newCost = current->gCost + step + neighbour->movementPenalty;
            // In the open set exactly when this search opened it and has
            // not closed it: the heap's own test, without reading the heap.
            if (neighbour->searchMark == opened) {
                if (newCost < neighbour->gCost) {
                    // hCost stays: the goal is the same.
                    neighbour->gCost = newCost;
                    neighbour->parent = current;
                    open.UpdateItem(neighbour);
                }
            } else {
                neighbour->searchMark = opened;
                neighbour->gCost = newCost;
                neighbour->hCost = octile(neighbour->gridX - tx, neighbour->gridY - ty);
                neighbour->parent = current;
                open.Add(neighbour);
            }
        };
        // Neighbours in the grid's order: column offset outer, row offset inner.
        // A diagonal step is taken even between two unwalkable orthogonal
        // cells; every client computes it so.
        if (cx > 0 && cx < sizeX - 1 && cy > 0 && cy < sizeY - 1) {
            // Away from the edges (nearly every cell), the same order without
            // the bounds tests.
            Node* const c = current;
            consider(c - 1 - sizeX, 14);
            consider(c - 1, 10);
            consider(c - 1 + sizeX, 14);
            consider(c - sizeX, 10);
            consider(c + sizeX, 10);
            consider(c + 1 - sizeX, 14);
            consider(c + 1, 10);
            consider(c + 1 + sizeX, 14);
            continue;
        }
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t x = cx + dx;
            if (x < 0 || x >= sizeX)
                continue;
            for (std::int32_t dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                const std::int32_t y = cy + dy;
                if (y < 0 || y >= sizeY)
                    continue;
                consider(cells + (x + y * sizeX), (dx != 0 && dy != 0) ? 14 : 10);
            }
        }
    }
    return false;
}

void Pathfinding::FindPath(const PathRequest& request, const std::function<void(PathResult)>& callback)
{
    PathResult result = FindPath(request);
    if (callback)
        callback(std::move(result));
}

void Pathfinding::RetracePath(Node* startNode, Node* endNode, const FixVector3& pathEnd,
                              std::vector<FixVector3>& waypoints)
{
    m_route.clear();
    if (startNode == endNode) {
        m_route.push_back(startNode);
    } else {
        for (Node* c = endNode; c != startNode; c = c->parent) {
            CLIENT_ASSERT(m_route.size() < grid.grid.size(), "parent chain does not reach the start");
            m_route.push_back(c);
        }
    }
    grid.setPath(m_route);

    // Cells from the start: c1 = m_route[n - 1] ... cn = m_route[0].
    const std::size_t n = m_route.size();
    const auto turns = [&](std::size_t k) { // k indexes m_route, 0 < k < n - 1
        const Node* prev = m_route[k + 1];
        const Node* cell = m_route[k];
        const Node* next = m_route[k - 1];
        return cell->gridX - prev->gridX != next->gridX - cell->gridX ||
            cell->gridY - prev->gridY != next->gridY - cell->gridY;
    };
    std::size_t count = 3;
    for (std::size_t k = n >= 2 ? n - 2 : 0; k >= 1 && k + 1 < n; --k)
        count += turns(k) ? 1 : 0;

    waypoints.clear();
    waypoints.reserve(count);
    waypoints.push_back(m_route[n - 1]->worldPosition);
    for (std::size_t k = n >= 2 ? n - 2 : 0; k >= 1 && k + 1 < n; --k)
        if (turns(k))
            waypoints.push_back(m_route[k]->worldPosition);
    waypoints.push_back(m_route[0]->worldPosition);
    waypoints.push_back(pathEnd);
}

Pathfinding::Walk Pathfinding::WalkUntil(const FixVector3& start, const FixVector3& direction, Fix64 distance,
                                         bool stopOnWalkable)
{
    Walk walk{start, start, false};
    const Fix64 half = grid.nodeDiameter / 2;
    if (grid.grid.empty() || half <= Fix64())
        return walk;
    // Cells are found by clamping, so a step past the grid's edge would land on
    // the edge cell: a walk that starts on the grid takes such a step as
    // unwalkable and never leaves it.
    const bool keepOnGrid = !stopOnWalkable && grid.Holds(start);
    Fix64 left = distance;
    for (std::int32_t steps = 0; left > Fix64() && steps < kMaxWalkSteps; ++steps) {
        const Fix64 step = Fix64::Min(half, left);
        const FixVector3 next(walk.last.x + direction.x * step, start.y, walk.last.z + direction.z * step);
        const bool walkable = grid.NodeFromWorldPoint(next)->walkable && (!keepOnGrid || grid.Holds(next));
        if (walkable == stopOnWalkable) {
            walk.stop = next;
            walk.stopped = true;
            return walk;
        }
        walk.last = next;
        left = left - step;
    }
    return walk;
}

FixVector3 Pathfinding::GetNewPosition(const FixVector3& start, const FixVector3& direction, Fix64 distance)
{
    // Stops before the first step onto an unwalkable cell.
    return WalkUntil(start, direction, distance, false).last;
}

FixVector3 Pathfinding::GetNewPosition2(const FixVector3& start, const FixVector3& direction, Fix64 distance)
{
    // Stops on the first step onto a walkable cell.
    const Walk walk = WalkUntil(start, direction, distance, true);
    return walk.stopped ? walk.stop : start;
}

bool Pathfinding::CheckWalkable(const FixVector3& pos)
{
    const Node* n = grid.NodeFromWorldPoint(pos);
    return n && n->walkable;
}

bool Pathfinding::OnGrid(const FixVector3& pos) const noexcept { return grid.Holds(pos); }

bool Pathfinding::OpenStep(const FixVector3& pos, bool mustHold) noexcept { return grid.OpenStep(pos, mustHold); }

Fix64 Pathfinding::NodeRadius() const { return grid.FixNodeRadius(); }

bool Pathfinding::HasCells() const noexcept { return !grid.grid.empty(); }

void Pathfinding::SetWalkable(const FixVector3& pos, std::int32_t row, std::int32_t col, bool walkable)
{
    grid.SetWalkable(pos, row, col, walkable);
}

Node* Pathfinding::NodeFormXY(std::int32_t x, std::int32_t y) { return grid.NodeFormXY(x, y); }

Node* Pathfinding::NodeFromWorldPoint(const FixVector3& pos) { return grid.NodeFromWorldPoint(pos); }

FixVector3 Pathfinding::GetRandomWalkablePosition() { return grid.GetRandomWalkablePosition(); }

FixVector3 Pathfinding::GetRandomWalkablePositionInZone(std::int32_t x, std::int32_t y)
{
    return grid.GetRandomWalkablePositionInZone(x, y);
}

} // namespace HotFix_Common
