/*
 * Sorts battle units into square cells over the ground plane, with one entry list per team in each
 * cell and a bitmask per cell of the lists in use. Rebuild lays the area around the units'
 * positions and inserts them; Follow then keeps entries current and falls back to Rebuild when the
 * layout no longer fits. Place and Remove do the same for a single unit. Each held unit carries
 * its own cell and slot in m_nGridCell and m_nGridEntry, so entry and unit must change together.
 * Units whose cell is kOverflow sit in a plain side list.
 */
#include "battle/model/troop/UnitGrid.h"

#include "battle/model/unit/BattleUnitObject.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// At 4096 raw per unit this is 8 units, or two cells of the starting size, on every side.
constexpr std::int64_t kMarginRaw = 8 * 4096; // room to move before a unit leaves the grid's area
// Entries a new cell list has room for. The grid's cells move with the
// units' extent from frame to frame, so every list meets crowds of every
// size; without the room lists would keep growing, one allocation at a time,
// long after the battle has warmed up.
constexpr std::size_t kListRoom = 8;

} // namespace

// Walks cells by the current m_nx, m_nz and m_lists, so it must run before Rebuild changes them.
// It writes through the stored pointers, so a held unit must still be alive here.
void UnitGrid::Clear()
{
    for (std::int32_t cell = 0; cell < m_nx * m_nz; ++cell) {
        std::uint64_t& occupied = m_occupied[static_cast<std::size_t>(cell)];
        // Each round drops the lowest set bit: a mask of 0b101 visits lists 0 and 2 and skips list
        // 1.
        for (std::uint64_t m = occupied; m != 0; m &= m - 1) {
            detail::PoolList<Entry>& list = m_cells[static_cast<std::size_t>(cell * m_lists + std::countr_zero(m))];
            for (const Entry& e : list)
                e.unit->m_nGridCell = kNotIndexed;
            list.clear();
        }
        occupied = 0;
    }
    for (BattleUnitObject* u : m_overflow)
        u->m_nGridCell = kNotIndexed;
    m_overflow.clear();
    m_nHeld = 0;
}

void UnitGrid::Rebuild(const std::vector<BattleUnitObject*>& units, std::int32_t teams)
{
    // A grid that holds no unit has nothing to let go of.
    if (m_nHeld > 0)
        Clear();
    m_lists = std::clamp(teams, 0, kMaxTeams) + 1;
    std::int64_t minX = 0;
    std::int64_t maxX = 0;
    std::int64_t minZ = 0;
    std::int64_t maxZ = 0;
    // The first indexable unit seeds the bounds. Without this flag the origin would always be
    // pulled into the area.
    bool any = false;
    for (const BattleUnitObject* u : units) {
        const FixVector3& p = u->m_fixv3LogicPosition;
        if (!Indexable(p))
            continue;
        const std::int64_t x = p.x.RawValue();
        const std::int64_t z = p.z.RawValue();
        minX = any ? std::min(minX, x) : x;
        maxX = any ? std::max(maxX, x) : x;
        minZ = any ? std::min(minZ, z) : z;
        maxZ = any ? std::max(maxZ, z) : z;
        any = true;
    }
    m_minXRaw = minX - kMarginRaw;
    m_minZRaw = minZ - kMarginRaw;
    // Units at raw x 0 and 40960 give a span of 40960 + 65536 = 106496, which at shift 14 makes 6
    // + 1 = 7 columns. The + 1 covers a position at the far edge.
    const std::int64_t spanX = maxX - minX + 2 * kMarginRaw;
    const std::int64_t spanZ = maxZ - minZ + 2 * kMarginRaw;
    m_cellShift = 14; // 4 units
    // Widely spread units get coarser cells instead of more of them: each step doubles the cell
    // side until the count fits kMaxCells.
    while (((spanX >> m_cellShift) + 1) * ((spanZ >> m_cellShift) + 1) > kMaxCells)
        ++m_cellShift;
    m_cellRaw = std::int64_t{1} << m_cellShift;
    m_nx = static_cast<std::int32_t>((spanX >> m_cellShift) + 1);
    m_nz = static_cast<std::int32_t>((spanZ >> m_cellShift) + 1);
    // Room for the most cells at once: a grid that widens as the units
    // spread then only adds lists.
    if (const auto most = static_cast<std::size_t>(kMaxCells * m_lists); m_cells.capacity() < most)
        m_cells.reserve(most);
    if (m_occupied.capacity() < static_cast<std::size_t>(kMaxCells))
        m_occupied.reserve(static_cast<std::size_t>(kMaxCells));
    // m_cells only grows, so after a smaller layout it may have more lists than are in use; those
    // stay empty.
    if (const auto lists = static_cast<std::size_t>(m_nx * m_nz * m_lists); m_cells.size() < lists) {
        const std::size_t made = m_cells.size();
        m_cells.resize(lists);
        for (std::size_t i = made; i < lists; ++i)
            m_cells[i].reserve(kListRoom);
    }
    if (m_occupied.size() < static_cast<std::size_t>(m_nx * m_nz))
        m_occupied.resize(static_cast<std::size_t>(m_nx * m_nz));
    // Units skipped for the bounds are inserted too. Insert doesn't look for an earlier entry,
    // which is why the old ones were cleared first.
    for (BattleUnitObject* u : units)
        Insert(*u, CellIndexOf(u->m_fixv3LogicPosition));
}

// Returns null when the unit's slot is out of range or holds another unit, so stale fields are
// detected. The cell itself isn't checked: the caller must pass one inside the grid.
const UnitGrid::Entry* UnitGrid::EntryOf(const BattleUnitObject& unit, std::int32_t cell) const noexcept
{
    const detail::PoolList<Entry>& list = m_cells[static_cast<std::size_t>(cell * m_lists + ListFor(unit.m_nGridTeam))];
    const std::int32_t at = unit.m_nGridEntry;
    if (at < 0 || static_cast<std::size_t>(at) >= list.size() || list[static_cast<std::size_t>(at)].unit != &unit)
        return nullptr;
    return &list[static_cast<std::size_t>(at)];
}

UnitGrid::Entry* UnitGrid::EntryOf(const BattleUnitObject& unit, std::int32_t cell) noexcept
{
    return const_cast<Entry*>(std::as_const(*this).EntryOf(unit, cell));
}

void UnitGrid::Follow(const std::vector<BattleUnitObject*>& units, std::int32_t teams)
{
    // A different team count changes the stride of m_cells, so existing entries can't be kept.
    if (m_nHeld == 0 || m_nx == 0 || std::clamp(teams, 0, kMaxTeams) + 1 != m_lists) {
        Rebuild(units, teams);
        return;
    }
    for (BattleUnitObject* u : units) {
        const FixVector3& p = u->m_fixv3LogicPosition;
        const std::int32_t cell = CellIndexOf(p);
        // Out of the area while indexable: the area is laid anew.
        if (cell == kOverflow && Indexable(p)) {
            Rebuild(units, teams);
            // Rebuild has inserted every unit in the list, so nothing is left for the loop.
            return;
        }
        // Most units are still in their cell: their entry takes the position.
        if (cell == u->m_nGridCell && cell != kOverflow)
            if (Entry* entry = EntryOf(*u, cell)) {
                entry->position = p;
                continue;
            }
        // Fields that name no real entry are reset first; otherwise Place would use them to
        // overwrite or erase another unit's slot.
        if (u->m_nGridCell != kNotIndexed && !HoldsEntryOf(*u)) {
            u->m_nGridCell = kNotIndexed;
            u->m_nGridEntry = -1;
        }
        Place(*u);
    }
    // More entries than units: one the units' fields no longer name (the
    // grid's account has gone wrong somewhere). Laid afresh.
    if (m_nHeld != units.size())
        Rebuild(units, teams);
}

bool UnitGrid::HoldsEntryOf(const BattleUnitObject& unit) const noexcept
{
    const std::int32_t cell = unit.m_nGridCell;
    // Insert records no slot for overflow units, so they have to be searched for.
    if (cell == kOverflow)
        return std::find(m_overflow.begin(), m_overflow.end(), &unit) != m_overflow.end();
    return cell >= 0 && cell < m_nx * m_nz && EntryOf(unit, cell) != nullptr;
}

// The last list takes every team outside the range: with m_lists at 3, teams 0 and 1 have their
// own lists, while -1 and 5 share list 2.
std::int32_t UnitGrid::ListFor(std::int32_t team) const noexcept
{
    return team >= 0 && team < m_lists - 1 ? team : m_lists - 1;
}

detail::PoolList<UnitGrid::Entry>& UnitGrid::ListOf(std::int32_t cell, std::int32_t team) noexcept
{
    return m_cells[static_cast<std::size_t>(cell * m_lists + ListFor(team))];
}

void UnitGrid::Insert(BattleUnitObject& unit, std::int32_t cell)
{
    ++m_nHeld;
    unit.m_nGridCell = cell;
    if (cell == kOverflow) {
        m_overflow.push_back(&unit);
        return;
    }
    detail::PoolList<Entry>& list = ListOf(cell, unit.m_nGridTeam);
    // Read before the push, the size is the slot the new entry will get.
    unit.m_nGridEntry = static_cast<std::int32_t>(list.size());
    list.push_back(Entry{unit.m_fixv3LogicPosition, &unit});
    m_occupied[static_cast<std::size_t>(cell)] |= std::uint64_t{1} << ListFor(unit.m_nGridTeam);
}

// The unit must be held, and m_nGridTeam must be the same as at Insert, since it selects the list.
void UnitGrid::Erase(BattleUnitObject& unit)
{
    // Order inside a list carries no meaning: callers break ties themselves.
    if (unit.m_nGridCell == kOverflow) {
        if (const auto it = std::find(m_overflow.begin(), m_overflow.end(), &unit); it != m_overflow.end()) {
            *it = m_overflow.back();
            m_overflow.pop_back();
            --m_nHeld;
        }
    } else {
        detail::PoolList<Entry>& list = ListOf(unit.m_nGridCell, unit.m_nGridTeam);
        const auto at = static_cast<std::size_t>(unit.m_nGridEntry);
        // The last entry fills the gap and its unit learns the new slot. Erasing A from [A, B, C]
        // leaves [C, B] with C's slot set to 0. If the unit is itself last, the values written are
        // its own and are reset below.
        list[at] = list.back();
        list[at].unit->m_nGridEntry = static_cast<std::int32_t>(at);
        list.pop_back();
        if (list.empty())
            m_occupied[static_cast<std::size_t>(unit.m_nGridCell)] &= ~(std::uint64_t{1} << ListFor(unit.m_nGridTeam));
        --m_nHeld;
    }
    unit.m_nGridCell = kNotIndexed;
    unit.m_nGridEntry = -1;
}

// Does nothing until Rebuild has laid out cells. Within the same cell only the stored position is
// refreshed; otherwise the unit leaves its old list before joining the new one.
void UnitGrid::Place(BattleUnitObject& unit)
{
    if (m_nx == 0)
        return;
    const std::int32_t cell = CellIndexOf(unit.m_fixv3LogicPosition);
    if (unit.m_nGridCell == cell) {
        if (cell != kOverflow)
            ListOf(cell, unit.m_nGridTeam)[static_cast<std::size_t>(unit.m_nGridEntry)].position =
                unit.m_fixv3LogicPosition;
        return;
    }
    if (unit.m_nGridCell != kNotIndexed)
        Erase(unit);
    Insert(unit, cell);
}

void UnitGrid::Remove(BattleUnitObject& unit)
{
    if (unit.m_nGridCell == kNotIndexed)
        return;
    // Stale fields are just reset, as Erase would take them at their word and remove another
    // unit's entry.
    if (HoldsEntryOf(unit)) {
        Erase(unit);
    } else {
        unit.m_nGridCell = kNotIndexed;
        unit.m_nGridEntry = -1;
    }
}

bool UnitGrid::Holds(const BattleUnitObject& unit) const
{
    const std::int32_t cell = unit.m_nGridCell;
    // Turns false once the unit has moved into another cell. A move inside the cell goes
    // unnoticed, even though the entry's stored position is then out of date.
    return cell != kNotIndexed && cell == CellIndexOf(unit.m_fixv3LogicPosition) && HoldsEntryOf(unit);
}

// Full consistency check in both directions: masks against lists, entries against their units'
// fields and positions, then the total against the expected count.
bool UnitGrid::HoldsOnly(std::size_t units) const
{
    std::size_t held = 0;
    const auto lists = static_cast<std::size_t>(m_nx * m_nz * m_lists);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const detail::PoolList<Entry>& list = m_cells[i];
        // Lists past the grid's cells are left empty by Clear.
        if (i >= lists) {
            if (!list.empty())
                return false;
            continue;
        }
        // Undoes cell * m_lists + list: with 3 lists per cell, index 7 is cell 2, list 1.
        const auto cell = static_cast<std::int32_t>(i / static_cast<std::size_t>(m_lists));
        const auto at = static_cast<std::int32_t>(i % static_cast<std::size_t>(m_lists));
        const std::uint64_t bits = m_occupied[static_cast<std::size_t>(cell)];
        // Once per cell, no bit may be set beyond the last list. For every list, its bit must be
        // set exactly when the list has entries, since Clear skips lists whose bit is off.
        if ((at == 0 && (bits >> m_lists) != 0) || ((bits >> at & 1U) != 0) == list.empty())
            return false;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const BattleUnitObject& u = *list[k].unit;
            if (u.m_nGridCell != cell || u.m_nGridEntry != static_cast<std::int32_t>(k) ||
                ListFor(u.m_nGridTeam) != at || list[k].position != u.m_fixv3LogicPosition ||
                CellIndexOf(u.m_fixv3LogicPosition) != cell)
                return false;
        }
        held += list.size();
    }
    for (const BattleUnitObject* u : m_overflow)
        if (u->m_nGridCell != kOverflow || CellIndexOf(u->m_fixv3LogicPosition) != kOverflow)
            return false;
    return held + m_overflow.size() == units;
}

} // namespace HotFix_Common
