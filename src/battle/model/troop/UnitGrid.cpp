#include "battle/model/troop/UnitGrid.h"

#include "battle/model/unit/BattleUnitObject.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

constexpr std::int64_t kMarginRaw = 8 * 4096; // room to move before a unit leaves the grid's area

bool indexable(const FixVector3& p) noexcept
{
    const auto inside = [](Fix64 v) {
        const std::int64_t r = v.RawValue();
        return r > -UnitGrid::kIndexedRaw && r < UnitGrid::kIndexedRaw;
    };
    return inside(p.x) && inside(p.y) && inside(p.z);
}

} // namespace

void UnitGrid::Clear()
{
    for (std::int32_t i = 0; i < m_nx * m_nz; ++i) {
        for (BattleUnitObject* u : m_cells[static_cast<std::size_t>(i)])
            u->m_nGridCell = kNotIndexed;
        m_cells[static_cast<std::size_t>(i)].clear();
    }
    for (BattleUnitObject* u : m_overflow)
        u->m_nGridCell = kNotIndexed;
    m_overflow.clear();
}

void UnitGrid::Rebuild(const std::vector<BattleUnitObject*>& units)
{
    Clear();
    std::int64_t minX = 0;
    std::int64_t maxX = 0;
    std::int64_t minZ = 0;
    std::int64_t maxZ = 0;
    bool any = false;
    for (const BattleUnitObject* u : units) {
        const FixVector3& p = u->m_fixv3LogicPosition;
        if (!indexable(p))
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
    const std::int64_t spanX = maxX - minX + 2 * kMarginRaw;
    const std::int64_t spanZ = maxZ - minZ + 2 * kMarginRaw;
    m_cellRaw = 2 * 4096;
    while ((spanX / m_cellRaw + 1) * (spanZ / m_cellRaw + 1) > kMaxCells)
        m_cellRaw *= 2;
    m_nx = static_cast<std::int32_t>(spanX / m_cellRaw + 1);
    m_nz = static_cast<std::int32_t>(spanZ / m_cellRaw + 1);
    if (m_cells.size() < static_cast<std::size_t>(m_nx * m_nz))
        m_cells.resize(static_cast<std::size_t>(m_nx * m_nz));
    for (BattleUnitObject* u : units)
        Insert(*u, CellIndexOf(u->m_fixv3LogicPosition));
}

bool UnitGrid::CellOf(const FixVector3& p, std::int32_t& cx, std::int32_t& cz) const noexcept
{
    if (m_nx == 0 || !indexable(p))
        return false;
    const std::int64_t dx = p.x.RawValue() - m_minXRaw;
    const std::int64_t dz = p.z.RawValue() - m_minZRaw;
    if (dx < 0 || dz < 0)
        return false;
    const std::int64_t x = dx / m_cellRaw;
    const std::int64_t z = dz / m_cellRaw;
    if (x >= m_nx || z >= m_nz)
        return false;
    cx = static_cast<std::int32_t>(x);
    cz = static_cast<std::int32_t>(z);
    return true;
}

std::int32_t UnitGrid::CellIndexOf(const FixVector3& p) const noexcept
{
    std::int32_t cx = 0;
    std::int32_t cz = 0;
    return CellOf(p, cx, cz) ? cz * m_nx + cx : kOverflow;
}

void UnitGrid::Insert(BattleUnitObject& unit, std::int32_t cell)
{
    unit.m_nGridCell = cell;
    if (cell == kOverflow)
        m_overflow.push_back(&unit);
    else
        m_cells[static_cast<std::size_t>(cell)].push_back(&unit);
}

void UnitGrid::Erase(BattleUnitObject& unit)
{
    std::vector<BattleUnitObject*>& list =
        unit.m_nGridCell == kOverflow ? m_overflow : m_cells[static_cast<std::size_t>(unit.m_nGridCell)];
    // Order inside a cell carries no meaning: callers break ties themselves.
    if (const auto it = std::find(list.begin(), list.end(), &unit); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    unit.m_nGridCell = kNotIndexed;
}

void UnitGrid::Place(BattleUnitObject& unit)
{
    if (m_nx == 0)
        return;
    const std::int32_t cell = CellIndexOf(unit.m_fixv3LogicPosition);
    if (unit.m_nGridCell == cell)
        return;
    if (unit.m_nGridCell != kNotIndexed)
        Erase(unit);
    Insert(unit, cell);
}

void UnitGrid::Remove(BattleUnitObject& unit)
{
    if (unit.m_nGridCell != kNotIndexed)
        Erase(unit);
}

} // namespace HotFix_Common
