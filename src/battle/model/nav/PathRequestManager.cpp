/*
 * Forwards static calls to the Pathfinding owned by the current instance, and holds finished
 * results until the next frame. The static operations here first ask Search(), which gives null
 * unless an instance, its search and built cells all exist. RequestPath searches at once and
 * queues the result through FinishedProcessingPath for Update to deliver, while RequestPathSync
 * and RequestPathPoints answer their caller directly and bypass the queue.
 */
#include "battle/model/nav/PathRequestManager.h"

#include "battle/detail/LogOnce.h"
#include "battle/model/nav/Terrain.h"

#include "services/util/EngineTools.h"

#include <vector>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

PathRequestManager::PathRequestManager()
{
    // A manager made while another is current never takes over, not even after the first is gone,
    // because only this constructor sets the pointer.
    if (!instance)
        instance = this;
}

PathRequestManager::~PathRequestManager()
{
    // The test keeps a manager that never became current from clearing the pointer of the one that
    // is.
    if (instance == this)
        instance = nullptr;
}

void PathRequestManager::onDestroy()
{
    // Same test as in the destructor: whichever runs first clears the pointer, and the other then
    // changes nothing.
    if (instance == this)
        instance = nullptr;
}

Pathfinding* PathRequestManager::Search() noexcept
{
    // The order matters: each test guards the dereference in the next.
    if (!instance || !instance->pathfinding || !instance->pathfinding->HasCells())
        return nullptr;
    return instance->pathfinding.get();
}

void PathRequestManager::Update()
{
    // This only logs; results already queued are still delivered without a grid.
    if (!Search())
        EngineTools::Log("instance.pathfinding is null");
    // The results are taken out under the lock and delivered outside it: a
    // callback that asks for another route queues under the same lock.
    std::vector<PathResult> due;
    {
        std::lock_guard lock(m_resultsLock);
        if (results.empty())
            return;
        due.reserve(results.size());
        while (!results.empty()) {
            due.push_back(std::move(results.front()));
            results.pop_front();
        }
    }
    // Calling an empty std::function throws, so a result without a callback is dropped here.
    for (PathResult& result : due)
        if (result.callback)
            result.callback(result.path, result.success, Fix64());
}

void PathRequestManager::FinishedProcessingPath(PathResult result)
{
    std::lock_guard lock(m_resultsLock);
    results.push_back(std::move(result));
}

namespace {

void LogNoGrid()
{
    const char* line = "PathRequestManager: route asked before the navigation grid exists";
    detail::LogOnce::Error(line, line);
}

} // namespace

PathResult PathRequestManager::RequestPathSync(const PathRequest& request)
{
    if (Pathfinding* search = Search())
        return search->FindPath(request);
    LogNoGrid();
    // The defaults already say failure: success is false and the path empty. The callback is
    // carried along, not called.
    PathResult failed;
    failed.callback = request.callback;
    return failed;
}

const std::vector<FixVector3>* PathRequestManager::RequestPathPoints(const FixVector3& pathStart,
                                                                     const FixVector3& pathEnd)
{
    Pathfinding* search = Search();
    if (!search) {
        LogNoGrid();
        return nullptr;
    }
    // Search() was not null, so instance is set here.
    std::vector<FixVector3>& waypoints = instance->m_waypoints;
    // Room for the longest answer the grid allows (a waypoint per cell of a
    // route and its end point), so that a longer route than any before does
    // not grow the list.
    if (const auto most = static_cast<std::size_t>(search->Grid().MaxSize()) + 1; waypoints.capacity() < most)
        waypoints.reserve(most);
    // A failed search has still cleared the list, so the points of an earlier answer are lost too.
    return search->FindPath(pathStart, pathEnd, waypoints) ? &waypoints : nullptr;
}

void PathRequestManager::RequestPath(const PathRequest& request)
{
    // Without a grid the request is dropped and its callback never runs.
    Pathfinding* search = Search();
    if (!search)
        return;
    // FindPath calls the lambda before it returns, so the captured pointer is used only during
    // this call.
    PathRequestManager* facade = instance;
    search->FindPath(request, [facade](PathResult result) { facade->FinishedProcessingPath(std::move(result)); });
}

bool PathRequestManager::CheckWalkable(const FixVector3& pos)
{
    Pathfinding* search = Search();
    return search ? search->CheckWalkable(pos) : true;
}

bool PathRequestManager::OnGrid(const FixVector3& pos)
{
    Pathfinding* search = Search();
    return search ? search->OnGrid(pos) : true;
}

bool PathRequestManager::OpenStep(const FixVector3& pos, bool mustHold)
{
    Pathfinding* search = Search();
    return search ? search->OpenStep(pos, mustHold) : true;
}

void PathRequestManager::SetWalkable(const FixVector3& pos, std::int32_t row, std::int32_t col, bool walkable)
{
    if (Pathfinding* search = Search())
        search->SetWalkable(pos, row, col, walkable);
}

Fix64 PathRequestManager::GetNodeRadius()
{
    Pathfinding* search = Search();
    return search ? search->NodeRadius() : Fix64();
}

Node* PathRequestManager::NodeFormXY(std::int32_t x, std::int32_t y)
{
    Pathfinding* search = Search();
    return search ? search->NodeFormXY(x, y) : nullptr;
}

Node* PathRequestManager::NodeFromWorldPoint(const FixVector3& pos)
{
    Pathfinding* search = Search();
    // Positions outside the grid are clamped to an edge cell, so null means no grid; OnGrid tells
    // whether a position lies outside.
    return search ? search->NodeFromWorldPoint(pos) : nullptr;
}

FixVector3 PathRequestManager::GetNewPosition(const FixVector3& start, const FixVector3& direction, Fix64 distance)
{
    Pathfinding* search = Search();
    return search ? search->GetNewPosition(start, direction, distance) : start;
}

FixVector3 PathRequestManager::GetNewPosition2(const FixVector3& start, const FixVector3& direction, Fix64 distance)
{
    Pathfinding* search = Search();
    // The start also comes back when the walk meets no walkable cell within the distance.
    return search ? search->GetNewPosition2(start, direction, distance) : start;
}

FixVector3 PathRequestManager::GetRandomPosition()
{
    Pathfinding* search = Search();
    return search ? search->GetRandomWalkablePosition() : FixVector3();
}

FixVector3 PathRequestManager::GetRandomWalkablePositionInZone(std::int32_t x, std::int32_t y)
{
    Pathfinding* search = Search();
    return search ? search->GetRandomWalkablePositionInZone(x, y) : FixVector3();
}

} // namespace HotFix_Common
