// The unit grid of TroopManager: building it for a frame's world step,
// following moves, joins and leaves, the scan-order tie rule of the indexed
// queries, and the first separation pass through the grid. Declared in the
// spatial index section of TroopManager.h.

#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/SeparationRoles.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/SeparationBound.h"
#include "lockstep/UnitWidthUtils.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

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

// The separation snapshot's rows are at least a quarter unit high; bodies
// this wide or wider either way take the plain pass.
constexpr std::int32_t kSeparationMinRowShift = 10;
constexpr std::int64_t kSeparationWidthLimit = std::int64_t{1} << 29;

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
    // The last frame's grid, its units placed where they now stand (they may
    // have moved between frames, when no move is followed); a unit kept under
    // a team place that has changed leaves the grid one entry too many, and
    // Follow lays it afresh.
    m_unitGrid.Follow(m_listIndexScratch, static_cast<std::int32_t>(m_listTroopPtrs.size()));
    m_listEnemyGridLists.clear();
    for (Troop* troop : m_listTroopPtrs)
        m_listEnemyGridLists.push_back(GridListsOf(getEnemyTroop(*troop)));
    m_bIndexLive = true;
}

void TroopManager::EndSpatialIndex()
{
    // The grid keeps its units for the next frame: every unit that leaves a
    // player's list leaves it (OnUnitLeft), and ClearTroopList empties it
    // while the units still live.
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
    // Also between frames: the grid outlives the frame, so it must never
    // keep a unit that has left.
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
    // The pass moves nobody and changes nothing SeparatesAsEarlier and
    // SeparatesAsLater read, so its pairs are fixed when it begins: they are
    // all found here, each unordered pair of units near enough tested once.
    // The units that take part are taken in rows across z (a counting sort in
    // weight order), each row then sorted by x, so that a unit meets only
    // those after it in its row within its reach on x, and those within its
    // reach in the row above.
    m_bSeparationIndexed = false;
    m_listSeparationOutside.clear();
    m_listSeparationScratch.clear();
    m_listSeparationPairKeys.clear();
    m_listSeparationPairStart.assign(list.size() + 1, 0);
    std::int64_t widest = 0;
    std::int64_t narrowest = 0;
    std::int64_t minZ = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxZ = std::numeric_limits<std::int64_t>::min();
    for (std::size_t j = 0; j < list.size(); ++j) {
        BattleUnitObject& u = *list[j];
        u.m_nWeightIndex = static_cast<std::int32_t>(j);
        // AdjustPositionPrepareAll's test and AdjustPositionPrepare's own.
        const auto [earlier, later] = SeparationRolesOf(u);
        m_listSeparationPairStart[j] = later ? 1 : 0;
        if (!later && !earlier)
            continue;
        const Fix64 width = bodyWidth(u);
        const FixVector3& at = u.m_fixv3LogicPosition;
        widest = std::max(widest, width.RawValue());
        narrowest = std::min(narrowest, width.RawValue());
        if (UnitGrid::Indexable(at)) {
            // A width beyond the bodies' limit wraps here: the plain pass
            // takes over below.
            const std::uint32_t flags = (earlier ? kSeparatesEarlier : 0) | (later ? kSeparatesLater : 0) |
                (LockStep::SeparationBound::Bounded(width) ? kWidthBounded : 0) |
                (LockStep::SeparationBound::Scaled(u.m_type) ? kWidthScaled : 0);
            m_listSeparationScratch.push_back(
                {static_cast<std::int32_t>(at.x.RawValue()), static_cast<std::int32_t>(at.z.RawValue()),
                 static_cast<std::int32_t>(width.RawValue()), static_cast<std::int32_t>(j), u.m_type, flags});
            minZ = std::min(minZ, at.z.RawValue());
            maxZ = std::max(maxZ, at.z.RawValue());
        } else {
            m_listSeparationOutside.push_back({at.x, at.z, width, static_cast<std::int32_t>(j), u.m_type,
                                               UnitWidthUtils::ScaledWidthBound(width), earlier, later});
        }
    }
    // An indexable place is below 2^27 raw: below this width either way a
    // place, a reach, and the sum and difference of two take 31 bits. Wider
    // bodies, and more units than a sort key can tell apart, take the plain
    // pass.
    if (widest >= kSeparationWidthLimit || narrowest <= -kSeparationWidthLimit ||
        m_listSeparationScratch.size() > 0x7FFFFFFF)
        return;
    // Rows higher than twice the widest body (a power of two above it): a
    // unit's reach (its width and the widest) ends in its row or the next.
    std::int32_t shift = std::max(kSeparationMinRowShift,
                                  static_cast<std::int32_t>(std::bit_width(static_cast<std::uint64_t>(widest))) + 1);
    std::size_t rows = 0;
    if (!m_listSeparationScratch.empty()) {
        while (((maxZ - minZ) >> shift) >= kSeparationRows)
            ++shift;
        rows = static_cast<std::size_t>((maxZ - minZ) >> shift) + 1;
    }
    m_listSeparationStart.assign(rows + 1, 0);
    const auto rowOf = [minZ, shift](const SeparationBody& e) {
        return static_cast<std::size_t>((e.z - minZ) >> shift);
    };
    for (const SeparationBody& e : m_listSeparationScratch)
        ++m_listSeparationStart[rowOf(e) + 1];
    for (std::size_t r = 1; r <= rows; ++r)
        m_listSeparationStart[r] += m_listSeparationStart[r - 1];
    // Each row by x: the rows' sort keys (x, then the place in the indexable
    // list) by an insertion sort, rows are short; then the bodies in that
    // order.
    std::vector<std::uint64_t>& order = m_listSeparationPairKeys;
    order.resize(m_listSeparationScratch.size());
    m_listSeparationFill.assign(m_listSeparationStart.begin(), m_listSeparationStart.end() - 1);
    for (std::size_t i = 0; i < m_listSeparationScratch.size(); ++i) {
        const SeparationBody& e = m_listSeparationScratch[i];
        const auto x = static_cast<std::uint64_t>(e.x + UnitGrid::kIndexedRaw);
        order[static_cast<std::size_t>(m_listSeparationFill[rowOf(e)]++)] = (x << 32) | i;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint64_t* const first = order.data() + m_listSeparationStart[r];
        std::uint64_t* const last = order.data() + m_listSeparationStart[r + 1];
        for (std::uint64_t* k = first + 1; k < last; ++k) {
            const std::uint64_t key = *k;
            std::uint64_t* i = k;
            for (; i > first && *(i - 1) > key; --i)
                *i = *(i - 1);
            *i = key;
        }
    }
    m_listSeparationBodies.resize(m_listSeparationScratch.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        m_listSeparationBodies[k] = m_listSeparationScratch[static_cast<std::size_t>(order[k] & 0xFFFFFFFF)];
    order.clear();
    const SeparationBody* const bodies = m_listSeparationBodies.data();

    // Files the pair of a and b, past BattleUnitObject::AdjustPositionPair's
    // box test, when it is one of the pass: the earlier unit's place first in
    // the weight list, then its SeparationBound test (a refused pair has no
    // effect; the test answers the same either way round).
    std::vector<std::uint64_t>& keys = m_listSeparationPairKeys;
    const auto file = [&keys](std::int32_t aWeight, std::uint32_t aFlags, std::int32_t bWeight, std::uint32_t bFlags,
                              const auto& refuses) {
        const bool aFirst = aWeight < bWeight;
        const std::uint32_t first = aFirst ? aFlags : bFlags;
        const std::uint32_t second = aFirst ? bFlags : aFlags;
        if ((first & kSeparatesEarlier) == 0 || (second & kSeparatesLater) == 0 || refuses())
            return;
        const auto earlier = static_cast<std::uint32_t>(aFirst ? aWeight : bWeight);
        const auto later = static_cast<std::uint64_t>(static_cast<std::uint32_t>(aFirst ? bWeight : aWeight));
        keys.push_back((later << 32) | earlier);
    };
    const auto flagsOf = [](const SeparationEntry& e) {
        return (e.earlier ? kSeparatesEarlier : 0) | (e.later ? kSeparatesLater : 0);
    };
    const auto pair = [&file, &flagsOf](const SeparationEntry& a, const SeparationEntry& b) {
        const Fix64 w = a.width + b.width;
        if (Fix64::Abs(b.x - a.x) > w || Fix64::Abs(b.z - a.z) > w)
            return;
        file(a.weight, flagsOf(a), b.weight, flagsOf(b), [&a, &b] {
            return LockStep::SeparationBound::Refuses(b.x - a.x, b.z - a.z, a.width, a.bound, a.type, b.width, b.bound,
                                                      b.type);
        });
    };
    // Beyond the indexable area: against every other unit.
    for (std::size_t a = 0; a < m_listSeparationOutside.size(); ++a) {
        for (std::size_t b = a + 1; b < m_listSeparationOutside.size(); ++b)
            pair(m_listSeparationOutside[a], m_listSeparationOutside[b]);
        for (const SeparationBody& e : m_listSeparationScratch) {
            const Fix64 width = Fix64::FromRaw(e.width);
            pair(m_listSeparationOutside[a],
                 {Fix64::FromRaw(e.x), Fix64::FromRaw(e.z), width, e.weight, e.type,
                  UnitWidthUtils::ScaledWidthBound(width), (e.flags & kSeparatesEarlier) != 0,
                  (e.flags & kSeparatesLater) != 0});
        }
    }
    // Indexable: a pair's box test passes only within the reach of either unit
    // (its width and the widest, below the row height) on both axes, so in
    // its row or the row above. Each unit meets those after it in its row up
    // to its reach on x, then those of the row above within its reach on x
    // when its reach on z gets there; that row's window starts at or after a
    // cursor that follows the unit's x less twice the widest. The unit is
    // copied out first: the pairs filed could otherwise alias it.
    const auto widestRaw = static_cast<std::int32_t>(widest);
    const auto body = [&file](const SeparationBody& a, const SeparationBody& b) {
        const std::int32_t w = a.width + b.width;
        const std::int32_t dx = b.x - a.x;
        const std::int32_t dz = b.z - a.z;
        if (static_cast<int>(std::abs(dx) > w) | static_cast<int>(std::abs(dz) > w))
            return;
        file(a.weight, a.flags, b.weight, b.flags, [&a, &b, dx, dz] {
            using LockStep::SeparationBound;
            if ((a.flags & b.flags & kWidthBounded) != 0)
                return SeparationBound::RefusesBounded(Fix64::FromRaw(dx), Fix64::FromRaw(dz), Fix64::FromRaw(a.width),
                                                       (a.flags & kWidthScaled) != 0, Fix64::FromRaw(b.width),
                                                       (b.flags & kWidthScaled) != 0);
            const Fix64 aw = Fix64::FromRaw(a.width);
            const Fix64 bw = Fix64::FromRaw(b.width);
            return SeparationBound::Refuses(Fix64::FromRaw(dx), Fix64::FromRaw(dz), aw,
                                            UnitWidthUtils::ScaledWidthBound(aw), a.type, bw,
                                            UnitWidthUtils::ScaledWidthBound(bw), b.type);
        });
    };
    for (std::size_t r = 0; r < rows; ++r) {
        const SeparationBody* const last = bodies + m_listSeparationStart[r + 1];
        const SeparationBody* const aboveLast = r + 1 < rows ? bodies + m_listSeparationStart[r + 2] : last;
        const std::int64_t aboveStart = static_cast<std::int64_t>((r + 1) << shift) + minZ;
        const SeparationBody* cursor = last;
        for (const SeparationBody* a = bodies + m_listSeparationStart[r]; a != last; ++a) {
            const SeparationBody unit = *a;
            const std::int32_t reach = unit.width + widestRaw;
            if (reach < 0)
                continue;
            const std::int32_t hi = unit.x + reach;
            for (const SeparationBody* b = a + 1; b != last && b->x <= hi; ++b)
                body(unit, *b);
            const std::int32_t from = unit.x - widestRaw - widestRaw;
            while (cursor != aboveLast && cursor->x < from)
                ++cursor;
            if (static_cast<std::int64_t>(unit.z) + reach < aboveStart)
                continue;
            const std::int32_t lo = unit.x - reach;
            const SeparationBody* b = cursor;
            while (b != aboveLast && b->x < lo)
                ++b;
            for (; b != aboveLast && b->x <= hi; ++b)
                body(unit, *b);
        }
    }

    // Into the plain pass's order: by later unit, then by earlier unit.
    std::sort(keys.begin(), keys.end());
    m_listSeparationPairs.clear();
    for (const std::uint64_t key : keys)
        m_listSeparationPairs.push_back(static_cast<std::int32_t>(key & 0xFFFFFFFF));
    // Per weight place the number of pairs of the units before it, twice,
    // plus one for a later unit: each pair counted after its later unit's
    // place, then summed up.
    std::int32_t* const start = m_listSeparationPairStart.data();
    for (const std::uint64_t key : keys)
        start[(key >> 32) + 1] += 2;
    std::int32_t before = 0;
    for (std::size_t j = 0; j <= list.size(); ++j) {
        before += start[j] & ~1;
        start[j] = before | (start[j] & 1);
    }
    m_nSeparationListSize = list.size();
    m_bSeparationIndexed = true;
}

std::optional<std::span<const std::int32_t>> TroopManager::SeparationCandidates(
    const BattleUnitObject& u, const std::vector<BattleUnitObject*>& list) const
{
    return SeparationCandidatesAt(&u, u.m_nWeightIndex, list);
}

} // namespace HotFix_Common
