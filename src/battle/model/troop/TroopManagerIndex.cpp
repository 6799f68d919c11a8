// The unit grid of TroopManager: building it for a frame's world step,
// following moves, joins and leaves, the scan-order tie rule of the indexed
// queries, and the first separation pass through the grid. Declared in the
// spatial index section of TroopManager.h.

#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include <algorithm>
#include <bit>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;

Fix64 bodyWidth(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitBodyWidth : Fix64::Zero; }

// Below 0 a width lengthens no reach.
Fix64 rowWidth(const BattleUnitObject& u)
{
    return u.m_unitBase ? Fix64::Max(u.m_unitBase->m_unitWidth, Fix64::Zero) : Fix64::Zero;
}

template <class List, class Item>
std::size_t indexIn(const List& list, const Item* item)
{
    std::size_t i = 0;
    for (const auto& entry : list) {
        if (&*entry == item)
            return i;
        ++i;
    }
    return i;
}

} // namespace

void TroopManager::BeginSpatialIndex()
{
    m_bIndexLive = false;
    if (!m_bSpatialIndex)
        return;
    m_listIndexScratch.clear();
    m_fixWidestUnit = Fix64::Zero;
    m_nScanSequence = 0;
    for (const Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                m_listIndexScratch.push_back(unit.get());
                m_fixWidestUnit = Fix64::Max(m_fixWidestUnit, rowWidth(*unit));
                AssignScanRank(*unit);
            }
    m_unitGrid.Rebuild(m_listIndexScratch, static_cast<std::int32_t>(m_listTroopPtrs.size()));
    m_bIndexLive = true;
}

void TroopManager::EndSpatialIndex()
{
    // Every indexed unit is still alive here (removed units are kept until
    // Clear), so the grid lets go of them all before any can be freed.
    if (m_unitGrid.Built())
        m_unitGrid.Clear();
    m_bIndexLive = false;
}

void TroopManager::OnUnitMoved(BattleUnitObject& unit)
{
    if (m_bIndexLive && unit.m_nGridCell != UnitGrid::kNotIndexed)
        m_unitGrid.Place(unit);
}

void TroopManager::OnUnitJoined(BattleUnitObject& unit)
{
    if (!m_bIndexLive)
        return;
    // Appended to its player's list: after every unit already there. Filed
    // anew, under the team it joins.
    AssignScanRank(unit);
    m_unitGrid.Remove(unit);
    m_unitGrid.Place(unit);
    m_fixWidestUnit = Fix64::Max(m_fixWidestUnit, rowWidth(unit));
}

void TroopManager::AssignScanRank(BattleUnitObject& unit)
{
    const Troop* troop = unit.m_player ? unit.m_player->m_troop : nullptr;
    const std::int64_t t = troop ? static_cast<std::int64_t>(indexIn(m_listTroopPtrs, troop)) : 0xFFFF;
    const std::int64_t p = troop ? static_cast<std::int64_t>(indexIn(troop->m_listPlayer, unit.m_player)) : 0xFFFF;
    unit.m_nScanRank = (std::min<std::int64_t>(t, 0xFFFF) << 48) | (std::min<std::int64_t>(p, 0xFFFF) << 32) |
        (++m_nScanSequence & 0xFFFFFFFF);
    unit.m_nGridTeam = static_cast<std::int32_t>(std::min<std::int64_t>(t, UnitGrid::kMaxTeams));
}

std::uint64_t TroopManager::GridListsOf(const std::vector<Troop*>& troops) const
{
    const std::int32_t others = m_unitGrid.OthersList();
    std::uint64_t lists = std::uint64_t{1} << others;
    for (const Troop* troop : troops)
        if (const std::size_t t = indexIn(m_listTroopPtrs, troop); t < static_cast<std::size_t>(others))
            lists |= std::uint64_t{1} << t;
    return lists;
}

void TroopManager::OnUnitLeft(BattleUnitObject& unit)
{
    if (m_bIndexLive)
        m_unitGrid.Remove(unit);
}

bool TroopManager::ScansBefore(const BattleUnitObject& a, const BattleUnitObject& b) const
{
    // Removals keep the order of the rest; a join ranks after its player's
    // units; players and teams join at the ends of their lists.
    return a.m_nScanRank < b.m_nScanRank;
}

void TroopManager::AdjustPositionPrepareAll()
{
    std::vector<BattleUnitObject*>& list = m_listUnitsOrderByWeight;
    m_bSeparationIndexed = false;
    if (m_bIndexLive) {
        m_fixWidestBody = Fix64::Zero;
        // A unit of the weight list outside every player's list is not in the
        // grid: then the plain pass runs, so that no pair is missed.
        bool allIndexed = true;
        for (std::size_t j = 0; j < list.size(); ++j) {
            list[j]->m_nWeightIndex = static_cast<std::int32_t>(j);
            allIndexed = allIndexed && list[j]->m_nGridCell != UnitGrid::kNotIndexed;
            if (list[j]->SeparatesAsEarlier())
                m_fixWidestBody = Fix64::Max(m_fixWidestBody, bodyWidth(*list[j]));
        }
        m_bSeparationIndexed = allIndexed;
    }
    // Index loop: the list may change under the pass.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->m_type != CardType::Building && list[i]->m_type != CardType::Crystal)
            list[i]->AdjustPositionPrepare(list);
    m_bSeparationIndexed = false;
}

const std::vector<std::int32_t>* TroopManager::SeparationCandidates(const BattleUnitObject& u,
                                                                    const std::vector<BattleUnitObject*>& list)
{
    if (!m_bSeparationIndexed || &list != &m_listUnitsOrderByWeight)
        return nullptr;
    const std::int32_t self = u.m_nWeightIndex;
    std::int32_t cx = 0;
    std::int32_t cz = 0;
    if (self < 0 || static_cast<std::size_t>(self) >= list.size() || list[static_cast<std::size_t>(self)] != &u ||
        !m_unitGrid.CellOf(u.m_fixv3LogicPosition, cx, cz))
        return nullptr;
    const Fix64 ownWidth = bodyWidth(u);
    // Every unit whose box test can pass lies within this reach on both axes.
    const Fix64 reach = ownWidth + m_fixWidestBody;
    const auto pairWith = [&](BattleUnitObject* other) {
        const std::int32_t j = other->m_nWeightIndex;
        if (j < 0 || j >= self || list[static_cast<std::size_t>(j)] != other)
            return;
        // The pair's own box test (BattleUnitObject::AdjustPositionPair), which
        // refuses it with no other effect: such pairs are left out here.
        const Fix64 w = bodyWidth(*other) + ownWidth;
        if (Fix64::Abs(other->m_fixv3LogicPosition.x - u.m_fixv3LogicPosition.x) > w ||
            Fix64::Abs(other->m_fixv3LogicPosition.z - u.m_fixv3LogicPosition.z) > w)
            return;
        if (other->SeparatesAsEarlier())
            m_listPairScratch.push_back(j);
    };
    const std::int64_t cell = m_unitGrid.CellSize().RawValue();
    const auto span = static_cast<std::int32_t>(std::min<std::int64_t>(reach.RawValue() / cell + 1, 1 << 16));
    const std::int32_t x0 = std::max(cx - span, 0);
    const std::int32_t x1 = std::min(cx + span, m_unitGrid.Width() - 1);
    const std::int32_t z0 = std::max(cz - span, 0);
    const std::int32_t z1 = std::min(cz + span, m_unitGrid.Height() - 1);
    m_listPairScratch.clear();
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::uint64_t m = m_unitGrid.Occupied(x, z); m != 0; m &= m - 1)
                for (const UnitGrid::Entry& e : m_unitGrid.Cell(x, z, std::countr_zero(m)))
                    // Beyond the reach: not an earlier unit, or its box test fails.
                    if (Fix64::Abs(e.position.x - u.m_fixv3LogicPosition.x) <= reach &&
                        Fix64::Abs(e.position.z - u.m_fixv3LogicPosition.z) <= reach)
                        pairWith(e.unit);
    for (BattleUnitObject* other : m_unitGrid.Overflow())
        pairWith(other);
    // The plain pass's order: the earlier units of the weight list first.
    std::sort(m_listPairScratch.begin(), m_listPairScratch.end());
    return &m_listPairScratch;
}

} // namespace HotFix_Common
