// The unit grid of TroopManager: building it for a frame's world step,
// following moves, joins and leaves, the scan-order tie rule of the indexed
// queries, and the first separation pass through the grid. Declared in the
// spatial index section of TroopManager.h.

#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/SeparationBound.h"

#include <algorithm>
#include <bit>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

Fix64 bodyWidth(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitBodyWidth : Fix64::Zero; }

// Below 0 a width lengthens no reach.
Fix64 rowWidth(const BattleUnitObject& u)
{
    return u.m_unitBase ? Fix64::Max(u.m_unitBase->m_unitWidth, Fix64::Zero) : Fix64::Zero;
}

// A unit's scan rank: its team's place, its player's place in the team (each
// 0xFFFF at most), then its place in the order units were ranked.
std::int64_t scanRank(std::int64_t team, std::int64_t player, std::int64_t sequence)
{
    return (std::min<std::int64_t>(team, 0xFFFF) << 48) | (std::min<std::int64_t>(player, 0xFFFF) << 32) |
        (sequence & 0xFFFFFFFF);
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
    for (const Troop* troop : m_listTroopPtrs) {
        // AssignScanRank's places, looked up once per team and player for
        // the units listed under their own player and team.
        const auto t = static_cast<std::int64_t>(indexIn(m_listTroopPtrs, troop));
        const auto team = static_cast<std::int32_t>(std::min<std::int64_t>(t, UnitGrid::kMaxTeams));
        for (const auto& player : troop->m_listPlayer) {
            const auto p = static_cast<std::int64_t>(indexIn(troop->m_listPlayer, player.get()));
            const bool own = player->m_troop == troop;
            for (const auto& unit : player->m_listUnits) {
                m_listIndexScratch.push_back(unit.get());
                m_fixWidestUnit = Fix64::Max(m_fixWidestUnit, rowWidth(*unit));
                if (own && unit->m_player == player.get()) {
                    unit->m_nScanRank = scanRank(t, p, ++m_nScanSequence);
                    unit->m_nGridTeam = team;
                } else {
                    AssignScanRank(*unit);
                }
            }
        }
    }
    m_unitGrid.Rebuild(m_listIndexScratch, static_cast<std::int32_t>(m_listTroopPtrs.size()));
    m_listEnemyGridLists.clear();
    for (Troop* troop : m_listTroopPtrs)
        m_listEnemyGridLists.push_back(GridListsOf(getEnemyTroop(*troop)));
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

bool TroopManager::SpatialIndexHoldsItsUnits() const
{
    if (!m_bIndexLive)
        return true;
    // Counted, not collected: validation allocates nothing in the frame.
    std::size_t units = 0;
    for (const Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                if (!m_unitGrid.Holds(*unit))
                    return false;
                ++units;
            }
    return m_unitGrid.HoldsOnly(units);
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
    m_unitGrid.Remove(unit); // under the team it was filed with
    AssignScanRank(unit);
    m_unitGrid.Place(unit);
    m_fixWidestUnit = Fix64::Max(m_fixWidestUnit, rowWidth(unit));
}

void TroopManager::AssignScanRank(BattleUnitObject& unit)
{
    const Troop* troop = unit.m_player ? unit.m_player->m_troop : nullptr;
    const std::int64_t t = troop ? static_cast<std::int64_t>(indexIn(m_listTroopPtrs, troop)) : 0xFFFF;
    const std::int64_t p = troop ? static_cast<std::int64_t>(indexIn(troop->m_listPlayer, unit.m_player)) : 0xFFFF;
    unit.m_nScanRank = scanRank(t, p, ++m_nScanSequence);
    unit.m_nGridTeam = static_cast<std::int32_t>(std::min<std::int64_t>(t, UnitGrid::kMaxTeams));
}

std::uint64_t TroopManager::EnemyGridLists(const BattleUnitObject& unit, Troop& own)
{
    // An indexed unit's team place is that of the team it is in (a change of
    // sides inside the frame files it anew).
    const std::int32_t t = unit.m_nGridTeam;
    if (unit.m_nGridCell != UnitGrid::kNotIndexed && t >= 0 &&
        static_cast<std::size_t>(t) < m_listEnemyGridLists.size() && t < m_unitGrid.OthersList())
        return m_listEnemyGridLists[static_cast<std::size_t>(t)];
    return GridListsOf(getEnemyTroop(own));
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
    if (m_bIndexLive)
        SnapshotSeparation(list);
    // Index loop: the list may change under the pass.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->m_type != CardType::Building && list[i]->m_type != CardType::Crystal)
            list[i]->AdjustPositionPrepare(list);
    m_bSeparationIndexed = false;
}

void TroopManager::SnapshotSeparation(const std::vector<BattleUnitObject*>& list)
{
    // The pass moves nobody and changes nothing SeparatesAsEarlier reads, so
    // the earlier units, their places and widths are taken once, sorted by
    // cell (a counting sort over the grid's cells).
    const auto cells = static_cast<std::size_t>(m_unitGrid.Width() * m_unitGrid.Height());
    m_listSeparationStart.assign(cells + 1, 0);
    m_listSeparationOutside.clear();
    m_fixWidestBody = Fix64::Zero;
    std::size_t inside = 0;
    for (std::size_t j = 0; j < list.size(); ++j) {
        BattleUnitObject& u = *list[j];
        u.m_nWeightIndex = static_cast<std::int32_t>(j);
        u.m_nSeparationCell = -1;
        if (!u.SeparatesAsEarlier())
            continue;
        m_fixWidestBody = Fix64::Max(m_fixWidestBody, bodyWidth(u));
        std::int32_t cx = 0;
        std::int32_t cz = 0;
        if (m_unitGrid.CellOf(u.m_fixv3LogicPosition, cx, cz)) {
            u.m_nSeparationCell = cz * m_unitGrid.Width() + cx;
            ++m_listSeparationStart[static_cast<std::size_t>(u.m_nSeparationCell) + 1];
            ++inside;
        } else {
            m_listSeparationOutside.push_back(SeparationEntry{u.m_fixv3LogicPosition.x, u.m_fixv3LogicPosition.z,
                                                              bodyWidth(u), static_cast<std::int32_t>(j), u.m_type});
        }
    }
    for (std::size_t c = 1; c <= cells; ++c)
        m_listSeparationStart[c] += m_listSeparationStart[c - 1];
    m_listSeparationEntries.resize(inside);
    // Filled in weight order, so each cell's entries ascend.
    m_listSeparationFill.assign(m_listSeparationStart.begin(), m_listSeparationStart.end() - 1);
    for (std::size_t j = 0; j < list.size(); ++j) {
        const BattleUnitObject& u = *list[j];
        if (u.m_nSeparationCell < 0)
            continue;
        std::int32_t& at = m_listSeparationFill[static_cast<std::size_t>(u.m_nSeparationCell)];
        m_listSeparationEntries[static_cast<std::size_t>(at++)] = SeparationEntry{
            u.m_fixv3LogicPosition.x, u.m_fixv3LogicPosition.z, bodyWidth(u), static_cast<std::int32_t>(j), u.m_type};
    }
    m_nSeparationListSize = list.size();
    m_bSeparationIndexed = true;
}

const std::vector<std::int32_t>* TroopManager::SeparationCandidates(const BattleUnitObject& u,
                                                                    const std::vector<BattleUnitObject*>& list)
{
    if (!m_bSeparationIndexed || &list != &m_listUnitsOrderByWeight || list.size() != m_nSeparationListSize)
        return nullptr;
    const std::int32_t self = u.m_nWeightIndex;
    if (self < 0 || static_cast<std::size_t>(self) >= list.size() || list[static_cast<std::size_t>(self)] != &u)
        return nullptr;
    const FixVector3& p = u.m_fixv3LogicPosition;
    const Fix64 ownWidth = bodyWidth(u);
    m_listPairScratch.clear();
    // The earlier units before u whose pair passes the box test of
    // BattleUnitObject::AdjustPositionPair and is not refused by its
    // SeparationBound test (a refused pair has no effect), told from the
    // snapshot's places, widths and kinds; AdjustPositionBoxed takes them
    // from there.
    // The three box conditions are taken together, one branch for all: which
    // of them fails is hard to predict.
    const auto pairWith = [&](const SeparationEntry& e) {
        const Fix64 w = e.width + ownWidth;
        const bool boxed = static_cast<int>(e.weight < self) & static_cast<int>(Fix64::Abs(e.x - p.x) <= w) &
            static_cast<int>(Fix64::Abs(e.z - p.z) <= w);
        if (boxed && !LockStep::SeparationBound::Refuses(p.x - e.x, p.z - e.z, e.width, e.type, ownWidth, u.m_type))
            m_listPairScratch.push_back(e.weight);
    };
    for (const SeparationEntry& e : m_listSeparationOutside)
        pairWith(e);
    std::int32_t cx = 0;
    std::int32_t cz = 0;
    if (m_unitGrid.CellOf(p, cx, cz)) {
        // Every entry whose box test can pass lies within this reach on both
        // axes, so within these columns and rows.
        const std::int64_t reach = (ownWidth + m_fixWidestBody).RawValue();
        if (reach >= 0) {
            const UnitGrid::Span cells = m_unitGrid.Around(p, reach);
            for (std::int32_t z = cells.z0; z <= cells.z1; ++z)
                for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
                    const auto cell = static_cast<std::size_t>(z * m_unitGrid.Width() + x);
                    const auto last = static_cast<std::size_t>(m_listSeparationStart[cell + 1]);
                    // A cell's entries ascend by weight place: from the first
                    // one after u on, none can pair.
                    for (auto k = static_cast<std::size_t>(m_listSeparationStart[cell]);
                         k < last && m_listSeparationEntries[k].weight < self; ++k)
                        pairWith(m_listSeparationEntries[k]);
                }
        }
    } else {
        // Outside the grid: every entry.
        for (const SeparationEntry& e : m_listSeparationEntries)
            pairWith(e);
    }
    // The plain pass's order: the earlier units of the weight list first.
    std::sort(m_listPairScratch.begin(), m_listPairScratch.end());
    return &m_listPairScratch;
}

} // namespace HotFix_Common
