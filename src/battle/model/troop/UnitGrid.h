#pragma once
// A uniform grid over the ground plane (x, z) that buckets units by their
// logic position, so that the per-frame target queries and the separation
// pass look only at nearby units instead of every unit. It only narrows the
// candidates: callers apply the plain scan's own tests and its tie rule, so
// every answer equals the plain scan's. Units far outside the grid's area
// (beyond the range in which distances are computed without wrapping) are
// kept in an overflow list that every query visits.
//
// Each cell holds one list per team, so that a query for enemies never
// visits friends, and a last list for units of no indexed team. An entry
// carries a copy of its unit's position (Place keeps it equal), so that the
// distance tests that refuse most candidates read the cell's own memory and
// not the unit.
//
// Cells keep their capacity between rebuilds, and their lists take recycled
// blocks, so a running battle allocates nothing once the cells have grown to
// their working sizes; room for the most cells the grid can have is made at
// its first rebuild. The grid lives from frame to frame (Follow), laid anew
// only when its units outgrow its area. Owned by the TroopManager; main
// thread, used inside the logic frame.

#include "battle/detail/BlockPool.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

class UnitGrid {
public:
    // What a unit's m_nGridCell holds besides a cell number.
    static constexpr std::int32_t kNotIndexed = -1;
    static constexpr std::int32_t kOverflow = -2;
    // Coordinates beyond this magnitude (raw) go to the overflow list: below
    // it no offset between two indexed points reaches the range where the
    // distance computation could wrap.
    static constexpr std::int64_t kIndexedRaw = std::int64_t{1} << 27;

    // The most teams with lists of their own; units of later teams go to
    // the last list.
    static constexpr std::int32_t kMaxTeams = 62;

    struct Entry {
        LockStep::FixVector3 position; // the unit's m_fixv3LogicPosition
        BattleUnitObject* unit;
    };

    // Empties the grid and lays it over the given units (cell side 4 units,
    // doubled while the grid would exceed kMaxCells), each put in its cell
    // and in its team's list there: team t (m_nGridTeam) in list t when
    // 0 <= t < teams (at most kMaxTeams), every other unit in list teams.
    void Rebuild(const std::vector<BattleUnitObject*>& units, std::int32_t teams);
    // The same grid for the next frame, kept where it can be: when it holds
    // units, has the same number of lists and its area still covers every
    // indexable one, each unit is placed (its entry checked first, so a unit
    // whose fields name no entry of this grid is filed afresh) and the grid
    // keeps its cells; otherwise Rebuild. The grid must hold no unit outside
    // `units`: a unit leaving the battle's lists is Removed.
    void Follow(const std::vector<BattleUnitObject*>& units, std::int32_t teams);
    // Takes every unit out (their m_nGridCell back to kNotIndexed).
    void Clear();
    // Adds a unit not yet indexed; moves an indexed one whose cell changed,
    // and copies its position into its entry.
    void Place(BattleUnitObject& unit);
    // Takes the unit out when this grid holds it; a unit whose fields name
    // no entry of this grid only has them reset.
    void Remove(BattleUnitObject& unit);
    // For validation, which walks every cell. Holds: the unit is indexed in
    // the cell of its logic position and the list of its team, at its entry.
    // HoldsOnly: every entry points back at its own place (so no unit is held
    // twice), carries its unit's position, lies in that position's cell and
    // its team's list; the occupied bits are those of the non-empty lists;
    // and `units` entries are held in all. Together, over every unit: the
    // grid holds exactly those units, each where it stands.
    [[nodiscard]] bool Holds(const BattleUnitObject& unit) const;
    [[nodiscard]] bool HoldsOnly(std::size_t units) const;

    // Every coordinate of p below kIndexedRaw in magnitude.
    [[nodiscard]] static bool Indexable(const LockStep::FixVector3& p) noexcept
    {
        const auto inside = [](LockStep::Fix64 v) { return v.RawValue() > -kIndexedRaw && v.RawValue() < kIndexedRaw; };
        return inside(p.x) && inside(p.y) && inside(p.z);
    }
    // The cell coordinates of a point; false outside the grid.
    [[nodiscard]] bool CellOf(const LockStep::FixVector3& p, std::int32_t& cx, std::int32_t& cz) const noexcept
    {
        if (m_nx == 0 || !Indexable(p))
            return false;
        const std::int64_t dx = p.x.RawValue() - m_minXRaw;
        const std::int64_t dz = p.z.RawValue() - m_minZRaw;
        if (dx < 0 || dz < 0)
            return false;
        const std::int64_t x = dx >> m_cellShift;
        const std::int64_t z = dz >> m_cellShift;
        if (x >= m_nx || z >= m_nz)
            return false;
        cx = static_cast<std::int32_t>(x);
        cz = static_cast<std::int32_t>(z);
        return true;
    }
    // The units of one list of cell (cx, cz); list < Lists().
    [[nodiscard]] std::span<const Entry> Cell(std::int32_t cx, std::int32_t cz, std::int32_t list) const noexcept
    {
        return m_cells[static_cast<std::size_t>((cz * m_nx + cx) * m_lists + list)];
    }
    // A bit per list of cell (cx, cz) that holds a unit.
    [[nodiscard]] std::uint64_t Occupied(std::int32_t cx, std::int32_t cz) const noexcept
    {
        return m_occupied[static_cast<std::size_t>(cz * m_nx + cx)];
    }
    // The occupied bits of row z, one per column (Occupied(x, z) at x).
    [[nodiscard]] const std::uint64_t* OccupiedRow(std::int32_t z) const noexcept
    {
        return m_occupied.data() + static_cast<std::size_t>(z * m_nx);
    }
    // Lists per cell: one per indexed team, then the list of the others.
    [[nodiscard]] std::int32_t Lists() const noexcept { return m_lists; }
    [[nodiscard]] std::int32_t OthersList() const noexcept { return m_lists - 1; }
    // The larger of the two ground-axis offsets from p to the nearest point
    // of cell (cx, cz), raw: every unit in that cell is at least this far
    // from p on x or on z. p must be indexable (CellOf true for it).
    [[nodiscard]] std::int64_t CellGap(const LockStep::FixVector3& p, std::int32_t cx, std::int32_t cz) const noexcept
    {
        const std::int64_t gx = ColumnGap(p, cx);
        const std::int64_t gz = RowGap(p, cz);
        return gx > gz ? gx : gz;
    }
    // The offset on x (z) from p to the nearest point of column x (row z),
    // raw: every unit of that column (row) is at least this far from p on x (z).
    [[nodiscard]] std::int64_t ColumnGap(const LockStep::FixVector3& p, std::int32_t x) const noexcept
    {
        return AxisGap(p.x.RawValue(), m_minXRaw, x);
    }
    [[nodiscard]] std::int64_t RowGap(const LockStep::FixVector3& p, std::int32_t z) const noexcept
    {
        return AxisGap(p.z.RawValue(), m_minZRaw, z);
    }
    // The cells, clamped to the grid, that hold every point within `reach`
    // (raw, at most 2^40) of p on both ground axes.
    struct Span {
        std::int32_t x0, x1, z0, z1;
    };
    [[nodiscard]] Span Around(const LockStep::FixVector3& p, std::int64_t reach) const noexcept
    {
        return {ColumnAt(p.x.RawValue() - reach), ColumnAt(p.x.RawValue() + reach), RowAt(p.z.RawValue() - reach),
                RowAt(p.z.RawValue() + reach)};
    }
    // The column (row) holding raw ground coordinate x (z), clamped to the grid.
    [[nodiscard]] std::int32_t ColumnAt(std::int64_t x) const noexcept { return Clamped(x - m_minXRaw, m_nx); }
    [[nodiscard]] std::int32_t RowAt(std::int64_t z) const noexcept { return Clamped(z - m_minZRaw, m_nz); }
    [[nodiscard]] const std::vector<BattleUnitObject*>& Overflow() const noexcept { return m_overflow; }
    [[nodiscard]] std::int32_t Width() const noexcept { return m_nx; }
    [[nodiscard]] std::int32_t Height() const noexcept { return m_nz; }
    [[nodiscard]] LockStep::Fix64 CellSize() const noexcept { return LockStep::Fix64::FromRaw(m_cellRaw); }
    // CellSize's raw value is 1 << CellShift().
    [[nodiscard]] std::int32_t CellShift() const noexcept { return m_cellShift; }
    [[nodiscard]] bool Built() const noexcept { return m_nx > 0; }

    static constexpr std::int32_t kMaxCells = 64 * 64;

private:
    // The offset from v to band c of an axis whose band 0 starts at min.
    [[nodiscard]] std::int64_t AxisGap(std::int64_t v, std::int64_t min, std::int32_t c) const noexcept
    {
        const std::int64_t lo = min + static_cast<std::int64_t>(c) * m_cellRaw;
        const std::int64_t hi = lo + m_cellRaw - 1;
        return v < lo ? lo - v : (v > hi ? v - hi : 0);
    }
    [[nodiscard]] std::int32_t Clamped(std::int64_t offset, std::int32_t n) const noexcept
    {
        if (offset <= 0)
            return 0;
        const std::int64_t c = offset >> m_cellShift;
        return c >= n ? n - 1 : static_cast<std::int32_t>(c);
    }
    [[nodiscard]] std::int32_t CellIndexOf(const LockStep::FixVector3& p) const noexcept
    {
        std::int32_t cx = 0;
        std::int32_t cz = 0;
        return CellOf(p, cx, cz) ? cz * m_nx + cx : kOverflow;
    }
    [[nodiscard]] std::int32_t ListFor(std::int32_t team) const noexcept;
    // The unit's m_nGridCell, team and m_nGridEntry name its own entry here.
    [[nodiscard]] bool HoldsEntryOf(const BattleUnitObject& unit) const noexcept;
    // The entry in the unit's team list of cell `cell` (one of the grid's
    // cells, not the overflow list) at its m_nGridEntry, when it is the
    // unit's; else none.
    [[nodiscard]] const Entry* EntryOf(const BattleUnitObject& unit, std::int32_t cell) const noexcept;
    [[nodiscard]] Entry* EntryOf(const BattleUnitObject& unit, std::int32_t cell) noexcept;
    [[nodiscard]] detail::PoolList<Entry>& ListOf(std::int32_t cell, std::int32_t team) noexcept;
    void Insert(BattleUnitObject& unit, std::int32_t cell);
    void Erase(BattleUnitObject& unit);

    std::int64_t m_minXRaw = 0;
    std::int64_t m_minZRaw = 0;
    std::int64_t m_cellRaw = 4 * 4096; // a power of two: 1 << m_cellShift
    std::int32_t m_cellShift = 14;
    std::int32_t m_nx = 0;
    std::int32_t m_nz = 0;
    std::int32_t m_lists = 1;
    // Row-major by z, then x, then list; may hold more than nx * nz * lists.
    std::vector<detail::PoolList<Entry>> m_cells;
    std::vector<std::uint64_t> m_occupied; // per cell, as Occupied
    std::vector<BattleUnitObject*> m_overflow;
    std::size_t m_nHeld = 0; // entries, the overflow list's included
};

} // namespace HotFix_Common
