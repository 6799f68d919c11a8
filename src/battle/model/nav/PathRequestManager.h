#pragma once
// The one door from the battle to the navigation grid and its search: static
// operations for walkability, cells, walks, random walkable points, blocking
// and routes. The component is added to the map's grid object ("AStar") once
// the grid is built and handed the battle's Pathfinding; it becomes the
// static instance when there is none and stops being it when destroyed, so
// the facade of a finished battle never dangles. Every operation but
// RequestPathSync answers a fixed default while there is no grid.
// Main thread only; the result queue alone is locked.

#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequest.h"
#include "battle/model/nav/PathResult.h"
#include "battle/model/nav/Pathfinding.h"

#include "engine/Component.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace HotFix_Common {

class PathRequestManager : public Engine::Component {
public:
    // Creation: an empty result queue; becomes the instance when none exists.
    PathRequestManager();
    ~PathRequestManager() override;

    void SetPathfinding(std::unique_ptr<Pathfinding> search) noexcept { pathfinding = std::move(search); }
    [[nodiscard]] Pathfinding* GetPathfinding() noexcept { return pathfinding.get(); }
    // The current facade, or null.
    [[nodiscard]] static PathRequestManager* Instance() noexcept { return instance; }

    // Per rendered frame (the component's update): hands every result queued
    // before this call to its callback (waypoints, success, zero), oldest
    // first. Results queued by those callbacks wait for the next frame.
    void Update();
    // Queues a result for the next Update.
    void FinishedProcessingPath(PathResult result);

    // ---- Routes -------------------------------------------------------------
    // The search's result; without a grid a failure result and an error line,
    // once a battle (callers must only ask once the grid exists).
    [[nodiscard]] static PathResult RequestPathSync(const PathRequest& request);
    // The same search into the facade's own list, which the next search
    // overwrites: the waypoints, or null when there is no route or no grid
    // (logged as above). The list keeps its capacity, so a warm search
    // allocates nothing.
    [[nodiscard]] static const std::vector<LockStep::FixVector3>* RequestPathPoints(
        const LockStep::FixVector3& pathStart, const LockStep::FixVector3& pathEnd);
    // Searches now; the result reaches request.callback on the next Update.
    // Nothing happens without a grid.
    static void RequestPath(const PathRequest& request);

    // ---- Queries, with their defaults while there is no grid ----------------
    [[nodiscard]] static bool CheckWalkable(const LockStep::FixVector3& pos); // true
    [[nodiscard]] static bool OnGrid(const LockStep::FixVector3& pos);        // true
    // CheckWalkable(pos) && (!mustHold || OnGrid(pos)), one look-up; true.
    [[nodiscard]] static bool OpenStep(const LockStep::FixVector3& pos, bool mustHold);
    static void SetWalkable(const LockStep::FixVector3& pos, std::int32_t row, std::int32_t col,
                            bool walkable);                                         // nothing
    [[nodiscard]] static LockStep::Fix64 GetNodeRadius();                           // 0
    [[nodiscard]] static Node* NodeFormXY(std::int32_t x, std::int32_t y);          // null
    [[nodiscard]] static Node* NodeFromWorldPoint(const LockStep::FixVector3& pos); // null
    [[nodiscard]] static LockStep::FixVector3 GetNewPosition(const LockStep::FixVector3& start,
                                                             const LockStep::FixVector3& direction,
                                                             LockStep::Fix64 distance); // start
    [[nodiscard]] static LockStep::FixVector3 GetNewPosition2(const LockStep::FixVector3& start,
                                                              const LockStep::FixVector3& direction,
                                                              LockStep::Fix64 distance); // start
    // Both draw from the battle's random stream: logic tick only.
    [[nodiscard]] static LockStep::FixVector3 GetRandomPosition(); // zero vector
    [[nodiscard]] static LockStep::FixVector3 GetRandomWalkablePositionInZone(std::int32_t x,
                                                                              std::int32_t y); // zero vector

protected:
    void update() override { Update(); }
    void onDestroy() override;

private:
    // The current facade's search when it has a built grid, else null.
    [[nodiscard]] static Pathfinding* Search() noexcept;

    inline static PathRequestManager* instance = nullptr;

    std::mutex m_resultsLock;       // guards results
    std::deque<PathResult> results; // waiting for the next Update
    std::unique_ptr<Pathfinding> pathfinding;
    std::vector<LockStep::FixVector3> m_waypoints; // RequestPathPoints' answer
};

} // namespace HotFix_Common
