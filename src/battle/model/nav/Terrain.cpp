// sim-float: grid settings from the map template, loading progress, collider scan on engine float hits
#include "battle/model/nav/Terrain.h"

#include "engine/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RayCaster.h"
#include "lockstep/SRandom.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Draws that may miss before the random queries make sure that there is a
// walkable cell to find at all, and the draws after which they give up.
constexpr int kDrawsBeforeCheck = 64;
constexpr int kMaxDraws = 1 << 24;

// floor: the arithmetic shift rounds toward minus infinity.
std::int64_t floorOf(Fix64 v) noexcept { return v.RawValue() >> 12; }

std::string mapLabel(const std::string& name) { return name.empty() ? std::string("(unnamed)") : name; }

} // namespace

// ---- Set-up and building ---------------------------------------------------

void Terrain::deserialize(const nlohmann::json& fields)
{
    // A field of the wrong kind throws; the template builder logs it.
    if (fields.contains("displayGridGizmos"))
        displayGridGizmos = fields["displayGridGizmos"].get<bool>();
    if (fields.contains("editable"))
        editable = fields["editable"].get<bool>();
    // A field that is absent keeps its current value. Both entries are read before the assignment,
    // so an array with fewer than two numbers throws out of at() and leaves gridWorldSize as it
    // was.
    if (fields.contains("gridWorldSize")) {
        const nlohmann::json& size = fields["gridWorldSize"];
        gridWorldSize = {size.at(0).get<float>(), size.at(1).get<float>()};
    }
    if (fields.contains("nodeRadius"))
        nodeRadius = fields["nodeRadius"].get<float>();
}

// Resets the derived state first and writes the new sizes only after every check has passed, so a
// failed call leaves sizes of 0 and MaxSize() of 0. It creates no cells: those come with the first
// build step.
bool Terrain::Init()
{
    if (m_onObject)
        position = transform().position();
    // Cells of an earlier grid must not outlive its sizes: every lookup
    // indexes the cell array by the sizes derived here.
    grid.clear();
    m_path.clear();
    // Raised even when a check below fails, because the cells are already gone and pointers held
    // by a search no longer refer to anything.
    ++m_gridVersion;
    m_buildState = BuildState::Idle;
    gridSizeX = gridSizeY = 0;
    nodeDiameter = gridWidth = gridHeight = m_fixNodeRadius = Fix64();
    m_initOk = false;
    const std::string where = "Terrain of map '" + mapLabel(mapName) + "': ";
    // Written as a negated comparison so that NaN is rejected too; `nodeRadius <= 0.0f` would let
    // it through.
    if (!(nodeRadius > 0.0f)) {
        EngineTools::LogError(where + "nodeRadius must be above 0, got " + std::to_string(nodeRadius));
        return false;
    }
    const Fix64 fixRadius(nodeRadius);
    // Fixed point has 12 fraction bits, a step of 1/4096. A positive float such as 0.0001 becomes
    // 0 there, and the divisions by nodeDiameter below would then divide by zero.
    if (fixRadius.RawValue() <= 0) {
        EngineTools::LogError(where + "nodeRadius " + std::to_string(nodeRadius) + " is below the fixed-point step");
        return false;
    }
    if (!(gridWorldSize.x > 0.0f) || !(gridWorldSize.y > 0.0f)) {
        EngineTools::LogError(where + "gridWorldSize must be above 0 on both axes, got " +
                              std::to_string(gridWorldSize.x) + " x " + std::to_string(gridWorldSize.y));
        return false;
    }
    nodeDiameter = fixRadius * 2;
    // The extent is rounded to whole cells: 10.3 units with a radius of 0.5 (diameter 1) give 10
    // columns.
    const std::int32_t sizeX = Fix64::RoundToInt(Fix64(gridWorldSize.x) / nodeDiameter);
    const std::int32_t sizeY = Fix64::RoundToInt(Fix64(gridWorldSize.y) / nodeDiameter);
    // The product is taken in 64 bits, since two large int32 sizes could overflow before the
    // comparison. Once it passes, MaxSize() fits in int32.
    if (sizeX < 1 || sizeY < 1 || std::int64_t{sizeX} * sizeY > kMaxCells) {
        EngineTools::LogError(where + "gridWorldSize " + std::to_string(gridWorldSize.x) + " x " +
                              std::to_string(gridWorldSize.y) + " with nodeRadius " + std::to_string(nodeRadius) +
                              " gives " + std::to_string(sizeX) + " x " + std::to_string(sizeY) +
                              " cells, outside 1 to " + std::to_string(kMaxCells));
        // The only derived size set before this check; it goes back to zero so that failure leaves
        // no half-written state.
        nodeDiameter = Fix64();
        return false;
    }
    m_fixNodeRadius = fixRadius;
    gridSizeX = sizeX;
    gridSizeY = sizeY;
    // Taken from the whole cells, not from gridWorldSize, so the sides match the cells exactly. In
    // the 10.3 example the width becomes 10, which is what SpotOf divides by.
    gridWidth = gridSizeX * nodeDiameter;
    gridHeight = gridSizeY * nodeDiameter;
    m_initOk = true;
    return true;
}

// The callback is taken by value because the coroutine goes on running after the caller's
// arguments are gone.
Engine::Routine Terrain::CreateGrid(ProgressCallback callback)
{
    StartBuild(std::move(callback));
    while (StepCreateGrid())
        co_await Engine::nextFrame;
}

// Needs the sizes of an earlier Init. Calling it again rewinds to column 0, and the next
// StepCreateGrid then makes the cells anew.
void Terrain::StartBuild(ProgressCallback callback)
{
    m_buildCallback = std::move(callback);
    m_buildColumn = 0;
    m_buildState = data.empty() ? BuildState::Scanning : BuildState::FromData;
}

bool Terrain::StepCreateGrid()
{
    switch (m_buildState) {
    case BuildState::Idle:
    case BuildState::Built:
        return false;
    case BuildState::Scanning:
        AllocateGrid();
        if (m_initOk && !rayCaster)
            EngineTools::LogError("Terrain of map '" + mapLabel(mapName) +
                                  "': no grid data and no colliders to scan; every cell is unwalkable");
        for (std::int32_t x = 0; x < gridSizeX; ++x)
            for (std::int32_t y = 0; y < gridSizeY; ++y)
                ScanCell(grid[static_cast<std::size_t>(x + y * gridSizeX)]);
        ShowGrid();
        m_buildState = BuildState::Built;
        return false;
    case BuildState::FromData:
        // Cells are made on the first step, not in StartBuild. After a failed Init there are 0
        // columns, so this same step falls through to the end and the state becomes Built with an
        // empty grid.
        if (m_buildColumn == 0) {
            AllocateGrid();
            const std::size_t need = static_cast<std::size_t>(MaxSize());
            if (data.size() < need)
                EngineTools::LogError("Terrain of map '" + mapLabel(mapName) + "': grid data holds " +
                                      std::to_string(data.size()) + " bytes, the " + std::to_string(gridSizeX) + " x " +
                                      std::to_string(gridSizeY) + " grid needs " + std::to_string(need) +
                                      "; the missing cells are unwalkable");
        }
        if (m_buildColumn < gridSizeX) {
            BuildColumn(m_buildColumn);
            // The share is that of the column just built, counted from 0: with 4 columns it
            // reports 0, 0.25, 0.5 and 0.75, never 1. A fifth call finishes the build and returns
            // false.
            if (m_buildCallback)
                m_buildCallback(static_cast<float>(m_buildColumn) / static_cast<float>(gridSizeX));
            ++m_buildColumn;
            return true;
        }
        ShowGrid();
        m_buildState = BuildState::Built;
        return false;
    }
    return false;
}

// The assignment replaces every cell and may move the array, so the pointers in m_path are dropped
// and the version is raised with it. The corner lies half a width and half a height below
// `position` on x and z, and keeps its y.
void Terrain::AllocateGrid()
{
    grid.assign(static_cast<std::size_t>(m_initOk ? MaxSize() : 0), Node());
    m_path.clear();
    ++m_gridVersion;
    m_corner = FixVector3(position) - FixVector3(gridWidth / 2, Fix64(), Fix64()) -
        FixVector3(Fix64(), Fix64(), gridHeight / 2);
}

// With the corner at -25 and a cell edge of 1, column 3 has its centre at -25 + 3 + 0.5 = -21.5.
FixVector3 Terrain::CellCentre(std::int32_t x, std::int32_t y) const
{
    return FixVector3(m_corner.x + x * nodeDiameter + m_fixNodeRadius, m_corner.y,
                      m_corner.z + y * nodeDiameter + m_fixNodeRadius);
}

void Terrain::BuildColumn(std::int32_t x)
{
    for (std::int32_t y = 0; y < gridSizeY; ++y) {
        const std::size_t index = static_cast<std::size_t>(x + y * gridSizeX);
        // Bytes past the end of a short file count as 0: not walkable.
        const std::uint8_t b = index < data.size() ? data[index] : std::uint8_t{0};
        // Bit 0 means walkable; bit 1 counts only together with it. So 1 is walkable, 3 is
        // walkable and buildable, and 2 is neither.
        const bool walkable = (b & 1) != 0;
        const bool buildable = (b & 3) == 3;
        grid[index] = Node(walkable, buildable, CellCentre(x, y), x, y, walkable ? 0 : 10);
    }
}

// A cell starts unwalkable and becomes walkable only at the last line, after the centre ray has
// hit, the slope has passed and no corner has differed too much in height.
void Terrain::ScanCell(Node& node) const
{
    // The scan runs on the engine's float results; the comparisons are made in
    // double as the maps' designers tuned them.
    const std::int32_t index = static_cast<std::int32_t>(&node - grid.data());
    // The index comes from the node's address, so `node` must be an element of `grid`. With 10
    // columns, index 23 is column 3, row 2.
    const std::int32_t x = index % gridSizeX;
    const std::int32_t y = index / gridSizeX;
    const FixVector3 c = CellCentre(x, y);
    node = Node(false, true, c, x, y, 0);
    if (!rayCaster)
        return;
    const Engine::Vector3 centre = c.ToVector3<Engine::Vector3>();
    const float r = nodeRadius;
    // Rays start 10 above the cell's centre height and are 20 long, so they find surfaces from 10
    // above to 10 below it. A surface's height over the centre is therefore 10 minus the hit
    // distance.
    const auto cast = [&](float dx, float dz) {
        return rayCaster->Raycast(centre + Engine::Vector3{dx, 10.0f, dz}, Engine::kDown, 20.0f, kScanLayerMask);
    };
    const auto hit = cast(0.0f, 0.0f);
    if (!hit)
        return;
    // Stays 0 for a centre hit on any layer but 9, so the corners are then compared with the
    // grid's own height rather than with the surface that was hit.
    double h = 0.0;
    if (hit->layer == 9) {
        const Engine::Vector3 n = Engine::normalizedOrZero(hit->normal);
        const double up = static_cast<double>(Engine::dot(n, Engine::kUp));
        // An upward part of 0.7 is a slope of about 45.6 degrees; steeper ground is refused. A
        // zero normal gives 0 and is refused as well.
        if (up < 0.7) {
            node.movementPenalty = 10;
            return;
        }
        h = 10.0 - static_cast<double>(hit->distance);
    }
    const float corners[4][2] = {{r, r}, {-r, r}, {-r, -r}, {r, -r}};
    for (const auto& corner : corners) {
        const auto cornerHit = cast(corner[0], corner[1]);
        // With h = 0.5, a corner hit at distance 9.4 (height 0.6) passes, while one at 9.0 (height
        // 1.0) blocks the cell. A corner ray that hits nothing does not block.
        if (cornerHit && std::fabs((10.0 - static_cast<double>(cornerHit->distance)) - h) > 0.2) {
            node.movementPenalty = 10;
            return;
        }
    }
    node.walkable = true;
}

std::uint32_t Terrain::NextSearchStamp() noexcept
{
    if (++m_searchStamp == (std::uint32_t{1} << 31)) {
        // After 2^31 searches the marks (2 x stamp + 1) would wrap: start over
        // and forget every old one.
        for (Node& n : grid)
            n.searchMark = 0;
        // Restarts at 1, not 0, because 0 is the mark the cells have just been reset to.
        m_searchStamp = 1;
    }
    return m_searchStamp;
}

// ---- Queries -----------------------------------------------------------------

Terrain::CellSpot Terrain::SpotOf(const FixVector3& worldPosition) const noexcept
{
    // The halves are recomputed only when a side has changed. This writes members inside a const
    // method, so even plain queries must not run on two threads at once.
    if (gridWidth != m_halvedWidth) {
        m_halfWidth = gridWidth / 2;
        m_halvedWidth = gridWidth;
    }
    if (gridHeight != m_halvedHeight) {
        m_halfHeight = gridHeight / 2;
        m_halvedHeight = gridHeight;
    }
    // With 10 columns over a width of 10, x = 2.5 gives 10 * 0.75 = 7.5, column 7. Just outside, x
    // = -5.625 gives -0.625 and floors to -1; truncation would give 0 and make Inside accept the
    // point. The sides must not be zero, so callers test for an empty grid first.
    return {floorOf(gridSizeX * ((worldPosition.x + m_halfWidth) / gridWidth)),
            floorOf(gridSizeY * ((worldPosition.z + m_halfHeight) / gridHeight))};
}

bool Terrain::Inside(CellSpot spot) const noexcept
{
    return spot.x >= 0 && spot.x < gridSizeX && spot.y >= 0 && spot.y < gridSizeY;
}

Node& Terrain::ClampedNode(CellSpot spot) noexcept
{
    // Clamps in 64 bits and narrows afterwards, so a far-off coordinate cannot wrap round into the
    // grid.
    const auto clamp = [](std::int64_t c, std::int32_t size) {
        return static_cast<std::int32_t>(c < 0 ? 0 : (c > size - 1 ? size - 1 : c));
    };
    return grid[static_cast<std::size_t>(clamp(spot.x, gridSizeX) + clamp(spot.y, gridSizeY) * gridSizeX)];
}

Node* Terrain::NodeFromWorldPoint(const FixVector3& worldPosition) noexcept
{
    return grid.empty() ? nullptr : &ClampedNode(SpotOf(worldPosition));
}

bool Terrain::Holds(const FixVector3& worldPosition) const noexcept
{
    return !grid.empty() && Inside(SpotOf(worldPosition));
}

bool Terrain::OpenStep(const FixVector3& worldPosition, bool mustHold) noexcept
{
    if (grid.empty())
        return false;
    const CellSpot spot = SpotOf(worldPosition);
    // A point off the grid is judged by the nearest edge cell, which may well be walkable; only
    // `mustHold` turns such a point down.
    return ClampedNode(spot).walkable && (!mustHold || Inside(spot));
}

Node* Terrain::NodeFormXY(std::int32_t x, std::int32_t y) noexcept
{
    // The test for an empty grid matters between Init and the first build step, when the sizes are
    // already set but there are no cells.
    if (x < 0 || y < 0 || x >= gridSizeX || y >= gridSizeY || grid.empty())
        return nullptr;
    return &grid[static_cast<std::size_t>(x + y * gridSizeX)];
}

// Unwalkable cells are included, so the caller has to filter them. In a 10 x 10 grid a corner cell
// gets 3 neighbours, an edge cell 5 and an inner cell 8.
void Terrain::GetNeighbours(const Node& node, std::vector<Node*>& neighbours)
{
    neighbours.clear();
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            if (Node* n = NodeFormXY(node.gridX + dx, node.gridY + dy))
                neighbours.push_back(n);
        }
    }
}

// ---- Blocking and random cells -------------------------------------------------

void Terrain::SetWalkable(const FixVector3& pos, std::int32_t row, std::int32_t col, bool walkable)
{
    // A point off the grid is clamped, so the block is laid around the nearest edge cell.
    const Node* centre = NodeFromWorldPoint(pos);
    if (!centre)
        return;
    // Both ends are inclusive: col 2 and row 1 cover 5 x 3 cells away from the edges, and 0 and 0
    // just the one cell. Only the walkable flag changes; buildable and the penalty stay.
    const std::int32_t x0 = std::max(0, centre->gridX - col), x1 = std::min(centre->gridX + col, gridSizeX - 1);
    const std::int32_t y0 = std::max(0, centre->gridY - row), y1 = std::min(centre->gridY + row, gridSizeY - 1);
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t y = y0; y <= y1; ++y)
            grid[static_cast<std::size_t>(x + y * gridSizeX)].walkable = walkable;
}

// Draws cells from columns x0 to x1 - 1 and rows y0 to y1 - 1 until one is walkable. The number of
// draws taken from the shared random stream thus depends on the walkable flags, so clients whose
// flags differ would also drift apart in later draws.
FixVector3 Terrain::RandomWalkableIn(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                                     const char* what)
{
    const auto fail = [&](const char* why) {
        EngineTools::LogError("Terrain of map '" + mapLabel(mapName) + "': no random walkable cell in " + what + ": " +
                              why + "; using the zero vector");
        return FixVector3();
    };
    if (grid.empty() || x1 <= x0 || y1 <= y0)
        return fail("it holds no cell");
    for (int draws = 0;; ++draws) {
        // Runs once, after 64 misses, and takes nothing from the random stream. It ends the loop
        // early for a fully blocked area, which would otherwise go through all 16,777,216 draws.
        if (draws == kDrawsBeforeCheck) {
            bool any = false;
            for (std::int32_t y = y0; y < y1 && !any; ++y)
                for (std::int32_t x = x0; x < x1 && !any; ++x)
                    any = grid[static_cast<std::size_t>(x + y * gridSizeX)].walkable;
            if (!any)
                return fail("none of its cells is walkable");
        }
        if (draws == kMaxDraws)
            return fail("the draws never met a walkable cell");
        // Column first, then row: swapping the two draws would pick other cells from the same
        // stream.
        const std::int32_t x = LockStep::SRandom::Range(x0, x1);
        const std::int32_t y = LockStep::SRandom::Range(y0, y1);
        const Node& n = grid[static_cast<std::size_t>(x + y * gridSizeX)];
        if (n.walkable)
            return n.worldPosition;
    }
}

FixVector3 Terrain::GetRandomWalkablePosition() { return RandomWalkableIn(0, gridSizeX, 0, gridSizeY, "the grid"); }

FixVector3 Terrain::GetRandomWalkablePositionInZone(std::int32_t row, std::int32_t col)
{
    if (row < 1 || row > 3 || col < 1 || col > 3)
        throw std::invalid_argument("grid zone row and column must be 1 to 3, got " + std::to_string(row) + ", " +
                                    std::to_string(col));
    // Integer division leaves the remainder in no zone: 50 columns give zones of 16, and columns
    // 48 and 49 are never drawn. Under 3 cells the size is 0, which RandomWalkableIn reports as
    // holding no cell.
    const std::int32_t w = gridSizeX / 3, h = gridSizeY / 3;
    const std::string what = "zone (" + std::to_string(row) + ", " + std::to_string(col) + ")";
    return RandomWalkableIn((col - 1) * w, col * w, (row - 1) * h, row * h, what.c_str());
}

// ---- Editing mode ----------------------------------------------------------------

void Terrain::setNodeWalkable(Node& node, bool walkable)
{
    node.walkable = walkable;
    // Set also when the cell is being blocked. A cell loaded as byte 1 and switched off and on
    // again is therefore saved as 3.
    node.buildable = true;
}

// Writes in the order BuildColumn reads, x + y * gridSizeX, so saved bytes load back to the same
// flags, except that an unwalkable cell loses its buildable flag.
std::vector<std::uint8_t> Terrain::GridBytes() const
{
    std::vector<std::uint8_t> bytes(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i)
        bytes[i] = grid[i].walkable ? (grid[i].buildable ? 3 : 1) : 0;
    return bytes;
}

bool Terrain::save()
{
    const std::vector<std::uint8_t> bytes = GridBytes();
    std::size_t unwalkable = 0, walkable = 0, buildable = 0;
    for (const Node& n : grid) {
        if (!n.walkable) {
            ++unwalkable;
            continue;
        }
        ++walkable;
        if (n.buildable)
            ++buildable;
    }
    EngineTools::Log(std::to_string(gridSizeX) + ", " + std::to_string(gridSizeY));
    EngineTools::Log("[" + std::to_string(unwalkable) + ", " + std::to_string(walkable) + ", " +
                     std::to_string(buildable) + "]");
    return Createfile(dataFolder, "level1.bytes", bytes);
}

bool Terrain::Createfile(const std::string& path, const std::string& name, const std::vector<std::uint8_t>& buff)
{
    const std::string target = path + "//" + name;
    const std::string temp = target + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(buff.data()), static_cast<std::streamsize>(buff.size()));
        // Closed by hand so that an error in the final flush shows in the test below; the
        // destructor would swallow it. The stream must also be closed before the rename.
        if (out)
            out.close();
        if (!out) {
            // Read before the remove, which may change errno.
            const int err = errno;
            std::filesystem::remove(temp, ec);
            EngineTools::LogError("Terrain: could not write grid data file '" + target +
                                  "': " + (err ? std::strerror(err) : "write failed"));
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // Copied first, since the remove below overwrites `ec`.
        const std::string reason = ec.message();
        std::filesystem::remove(temp, ec);
        EngineTools::LogError("Terrain: could not replace grid data file '" + target + "': " + reason);
        return false;
    }
    return true;
}

void Terrain::ShowGrid()
{
    // The display cubes need the engine's scene objects; nothing to show
    // outside the editing mode.
    if (!editable)
        return;
    EngineTools::Log("int grid start!");
    EngineTools::Log("int grid end!");
}

} // namespace HotFix_Common
