#pragma once
// sim-float: grid settings from the map template, loading progress, collider scan on engine float hits
// The navigation grid of a battle map: square cells over the ground plane
// (x and z), built from the map's grid data file one column per rendered
// frame, or by probing the scene's colliders with downward rays when the map
// has none. Lives on the map's grid object ("AStar") for one battle; main
// thread only. The search (Pathfinding) keeps its state in the cells, so a
// grid serves one search at a time.
//
// Sections: settings | set-up and building | queries | blocking and random
// cells | editing mode | derived state

#include "battle/model/nav/Node.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class RayCaster;
} // namespace Engine

namespace HotFix_Common {

class Terrain : public Engine::Component {
public:
    struct WorldSize {
        float x = 0.0f; // extent along x, world units
        float y = 0.0f; // extent along z, world units
    };
    using ProgressCallback = std::function<void(float share)>;

    // Largest grid Init accepts; a bigger one comes from a broken setting.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;
    // Colliders the scan probes: layers 9 (ground, sloped or not) and 10.
    static constexpr std::uint32_t kScanLayerMask = 1536;

    // ---- Settings, from the map's grid object template --------------------
    // The template gives displayGridGizmos, editable, gridWorldSize ([x, z])
    // and nodeRadius (deserialize); whoever loads the map sets the grid data
    // file's bytes, the colliders and the names.
    bool displayGridGizmos = false; // editor debug drawing (tools/TerrainGizmos)
    bool editable = false;          // editing mode: toggle cells, save the file
    WorldSize gridWorldSize;        // extent of the grid, world units
    std::vector<std::uint8_t> data; // grid data file; empty: build by scanning
    float nodeRadius = 0.0f;        // half the edge of a cell, world units
    // Centre of the grid. On a scene object Init takes it from the transform;
    // a Terrain on no object (tools, tests) uses what is set here.
    Engine::Vector3 position;
    std::string mapName;                          // names the map in error lines
    const Engine::RayCaster* rayCaster = nullptr; // the scene's colliders, for scanning
    std::string dataFolder = ".";                 // where the editing mode saves "level1.bytes"

    void deserialize(const nlohmann::json& fields) override;

    // ---- Set-up and building ----------------------------------------------
    // Drops the cells of any earlier grid (a new grid version; build again)
    // and derives the sizes from the settings. A node radius that is not above 0
    // (or too small for a fixed-point step), an extent that is not above 0, or
    // a grid above kMaxCells is rejected with an error line: returns false and
    // leaves an empty grid.
    [[nodiscard]] bool Init();
    // The building routine, to run on this component (startRoutine), one
    // resumption per rendered frame. From data: the first resumption
    // allocates the cells and builds column 0, each one builds the next
    // column and reports x / gridSizeX to `callback`; the (gridSizeX + 1)-th
    // runs the editing display and ends. By scanning: everything in the first
    // resumption, without `callback`.
    [[nodiscard]] Engine::Routine CreateGrid(ProgressCallback callback);
    // The same, stepped by hand: StartBuild, then StepCreateGrid once per
    // resumption until it returns false (it returns true while the routine
    // would wait for the next frame).
    void StartBuild(ProgressCallback callback);
    bool StepCreateGrid();
    [[nodiscard]] bool IsGridBuilt() const noexcept { return m_buildState == BuildState::Built; }
    // Changes at every Init and whenever the cell array is made anew; searches
    // drop references into an older one.
    [[nodiscard]] std::uint32_t GridVersion() const noexcept { return m_gridVersion; }
    // A new number for the marks of the search about to run: 1 to 2^31 - 1.
    // Kept with the cells, not with a search object: any search on this grid
    // must see the marks of every earlier one as stale.
    [[nodiscard]] std::uint32_t NextSearchStamp() noexcept;

    // ---- Queries -----------------------------------------------------------
    [[nodiscard]] std::int32_t MaxSize() const noexcept { return gridSizeX * gridSizeY; }
    // nodeRadius in fixed point (zero before a successful Init).
    [[nodiscard]] LockStep::Fix64 FixNodeRadius() const noexcept { return m_fixNodeRadius; }
    // The cell holding a point (y ignored), clamped to the grid's edges; null
    // only while there are no cells.
    [[nodiscard]] Node* NodeFromWorldPoint(const LockStep::FixVector3& worldPosition) noexcept;
    // The point (y ignored) lies on the grid: its cell, unclamped, is one of
    // the grid's. False while there are no cells.
    [[nodiscard]] bool Holds(const LockStep::FixVector3& worldPosition) const noexcept;
    // NodeFromWorldPoint(p) is walkable and, with `mustHold`, Holds(p): the
    // cell found once for both. False while there are no cells.
    [[nodiscard]] bool OpenStep(const LockStep::FixVector3& worldPosition, bool mustHold) noexcept;
    // The cell at column x and row y; null outside the grid.
    [[nodiscard]] Node* NodeFormXY(std::int32_t x, std::int32_t y) noexcept;
    // Replaces the list with the up to 8 cells around `node`: column offset
    // -1, 0, 1 outer, row offset -1, 0, 1 inner.
    void GetNeighbours(const Node& node, std::vector<Node*>& neighbours);
    void setPath(const std::vector<Node*>& path) { m_path.assign(path.begin(), path.end()); }

    // ---- Blocking and random cells (inside the logic tick) -----------------
    // Sets the walkable flag of the cells within `col` columns and `row` rows
    // of the cell of `pos`, cut at the grid's edges.
    void SetWalkable(const LockStep::FixVector3& pos, std::int32_t row, std::int32_t col, bool walkable);
    // Centre of a random walkable cell, drawn from the battle's random stream.
    // With no walkable cell: the zero vector and an error line.
    [[nodiscard]] LockStep::FixVector3 GetRandomWalkablePosition();
    // The same within zone (row, col) of the 3 x 3 split, both 1 to 3 (else
    // std::invalid_argument). With no walkable cell in the zone, or a grid
    // under 3 cells wide or high: the zero vector and an error line.
    [[nodiscard]] LockStep::FixVector3 GetRandomWalkablePositionInZone(std::int32_t row, std::int32_t col);

    // ---- Editing mode --------------------------------------------------------
    // Sets the flag, makes the cell buildable and recolours its cube.
    void setNodeWalkable(Node& node, bool walkable);
    // The file's bytes from the cells: 0 not walkable, 1 walkable, 3 buildable.
    [[nodiscard]] std::vector<std::uint8_t> GridBytes() const;
    // Writes GridBytes to dataFolder "//" "level1.bytes"; false and an error
    // line on failure, the grid unchanged.
    bool save();
    // Writes `buff` to path "//" name through a temporary file renamed over
    // the target, so a failed write never leaves a cut file behind.
    static bool Createfile(const std::string& path, const std::string& name, const std::vector<std::uint8_t>& buff);

    // ---- Derived state (written by Init and the building routine) -----------
    LockStep::Fix64 nodeDiameter; // edge of a cell
    std::int32_t gridSizeX = 0;   // columns
    std::int32_t gridSizeY = 0;   // rows
    LockStep::Fix64 gridWidth;    // gridSizeX * nodeDiameter
    LockStep::Fix64 gridHeight;   // gridSizeY * nodeDiameter
    std::vector<Node> grid;       // cell (x, y) at x + y * gridSizeX
    std::vector<Node*> m_path;    // cells of the last path found, goal first (debug drawing)

protected:
    void awake() override { m_onObject = true; }

private:
    enum class BuildState { Idle, FromData, Scanning, Built };
    // A point's cell coordinates, unclamped: NodeFromWorldPoint clamps them
    // to the edges, Holds asks whether they are the grid's.
    struct CellSpot {
        std::int64_t x, y;
    };
    [[nodiscard]] CellSpot SpotOf(const LockStep::FixVector3& worldPosition) const noexcept;
    [[nodiscard]] bool Inside(CellSpot spot) const noexcept;
    // Needs cells.
    [[nodiscard]] Node& ClampedNode(CellSpot spot) noexcept;

    void AllocateGrid();
    void BuildColumn(std::int32_t x);
    void ScanCell(Node& node) const;
    [[nodiscard]] LockStep::FixVector3 CellCentre(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] LockStep::FixVector3 RandomWalkableIn(std::int32_t x0, std::int32_t x1, std::int32_t y0,
                                                        std::int32_t y1, const char* what);
    void ShowGrid();

    LockStep::Fix64 m_fixNodeRadius; // nodeRadius in fixed point
    LockStep::FixVector3 m_corner;   // low corner of the cells
    bool m_initOk = false;
    bool m_onObject = false; // created on a scene object: the position is its transform's
    BuildState m_buildState = BuildState::Idle;
    std::int32_t m_buildColumn = 0;
    ProgressCallback m_buildCallback;
    std::uint32_t m_gridVersion = 0;
    // SpotOf's halves of the grid's sides, each kept with the side it halves.
    mutable LockStep::Fix64 m_halvedWidth, m_halfWidth, m_halvedHeight, m_halfHeight;
    std::uint32_t m_searchStamp = 0; // number of the last search run on the cells
};

} // namespace HotFix_Common
