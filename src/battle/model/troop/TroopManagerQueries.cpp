// The target queries of TroopManager: the units a skill node, a whole skill
// or a unit's vision can reach, walked in team, player and unit order.
// Declared in the target queries section of TroopManager.h.

#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/UnitWidthUtils.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

bool Attackable(const BattleUnitObject& u) { return !u.m_bKilled && u.canBeAttacked(); }

bool Invisible(const BattleUnitObject& u) { return u.checkStatus(Status::Invisible); }

bool ArmorPasses(const BattleUnitObject& u, std::int32_t mask)
{
    const std::int32_t armor = u.m_unitBase ? u.m_unitBase->m_unitArmor : 0;
    return armor != 0 && (mask == 0 || (armor & mask) == armor);
}

bool RacePasses(const BattleUnitObject& u, std::int32_t race)
{
    return race == 0 || (u.m_unitBase && u.m_unitBase->m_unitRace == race);
}

bool AntiStealth(const BattleUnitObject& u) { return u.m_unitBase && u.m_unitBase->m_unitAntiStealth; }

bool Excluded(std::span<BattleUnitObject* const> list, const BattleUnitObject* u)
{
    return !list.empty() && std::find(list.begin(), list.end(), u) != list.end();
}

// Below this raw offset on every axis no square of a difference wraps and no
// square root overflows, so the bound below holds.
constexpr std::int64_t kBoundedRaw = std::int64_t{1} << 30;
// From this raw offset on, the rounding of the squares and of the root loses
// less than two raw steps.
constexpr std::int64_t kBoundFrom = 8192;
// How much farther than its last nearest enemy a unit's vision query first
// looks: an eighth of a unit, about a frame of walking. The narrower the
// first walk the fewer cells and units it tests; when the nearest enemy has
// drawn farther away than that, the second walk finds it.
constexpr std::int64_t kVisionGuessMarginRaw = 512;

// The bound below for the largest axis offset `largest`; also the bound for
// every unit of a cell whose larger ground-axis gap it is (the bound grows
// with the largest offset).
Fix64 CellLowerBound(std::int64_t largest) { return largest >= kBoundFrom ? Fix64::FromRaw(largest - 2) : Fix64::Zero; }

// A lower bound of FixVector3::Distance(a, b) as it is computed: the root is
// taken by Newton steps from above, which never fall below the integer root,
// and the truncated squares lose less than one raw step each; so from
// kBoundFrom on the distance is at least the largest axis offset less 2 raw.
// None (no bound) when the offsets are large enough for the computation to
// wrap or fail: the plain computation decides those.
std::optional<Fix64> DistanceLowerBound(const FixVector3& a, const FixVector3& b)
{
    const auto offset = [](Fix64 p, Fix64 q) {
        const std::int64_t d = (p - q).RawValue();
        return d < 0 ? (d == std::numeric_limits<std::int64_t>::min() ? kBoundedRaw : -d) : d;
    };
    const std::int64_t dx = offset(a.x, b.x);
    const std::int64_t dy = offset(a.y, b.y);
    const std::int64_t dz = offset(a.z, b.z);
    if (dx >= kBoundedRaw || dy >= kBoundedRaw || dz >= kBoundedRaw)
        return std::nullopt;
    return CellLowerBound(std::max({dx, dy, dz}));
}

// The same bound for the ground distance of UnitWidthUtils::PolarCoordinate
// (x and z only), computed the same way.
std::optional<Fix64> GroundDistanceLowerBound(const FixVector3& a, const FixVector3& b)
{
    return DistanceLowerBound(FixVector3(a.x, Fix64::Zero, a.z), FixVector3(b.x, Fix64::Zero, b.z));
}

// How far on each ground axis from a point a unit can lie whose rim is
// within `attackDistance` of it, for units of rim width at most `widest`:
// the edge distance needs a ground distance within the reach plus the width
// (footprint factors are at most 1), and the ground distance is at least the
// larger axis offset less 2 raw from kBoundFrom on (DistanceLowerBound).
std::int64_t RimReach(Fix64 attackDistance, Fix64 widest)
{
    constexpr std::int64_t kFar = std::int64_t{1} << 40;
    const std::int64_t sum = std::clamp(attackDistance.RawValue(), std::int64_t{0}, kFar) +
        std::clamp(widest.RawValue(), std::int64_t{0}, kFar);
    return std::max(sum + 2, kBoundFrom - 1);
}

// The ground-axis prefilter of the rim tests for two indexable points: a
// unit at raw ground offsets (dx, dz) whose rim may lie within `limit`, for
// rim widths at most `widest`, has dx^2 + dz^2 below the returned value. The
// centre distance Sqrt(s), s = floor(dx^2 / 2^12) + floor(dz^2 / 2^12), is at
// least the integer root of s << 12, and s << 12 exceeds dx^2 + dz^2 - 2^13;
// so from dx^2 + dz^2 >= l^2 + 2^13, l = limit + widest + 1 raw, the centre
// lies at least l away and the rim, at most the width nearer (the footprint
// factor is at most 1), beyond the limit. When l falls outside [0, 2^31)
// nothing is refused.
std::int64_t RimGroundFrom(Fix64 limit, Fix64 widest)
{
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    const Fix64 bound = UnitWidthUtils::ScaledWidthBound(widest);
    constexpr std::int64_t kLargest = std::int64_t{1} << 31;
    if (bound == Fix64::MaxValue || limit.RawValue() >= kLargest || limit.RawValue() <= -kLargest)
        return kNone;
    const std::int64_t l = limit.RawValue() + bound.RawValue() + 1;
    if (l < 0 || l >= kLargest)
        return kNone;
    return l * l + (std::int64_t{1} << (Fix64::FRACTIONAL_PLACES + 1));
}

// The squared ground offset of two indexable points, raw, without shifts.
inline std::int64_t GroundSquare(const FixVector3& a, const FixVector3& b)
{
    const std::int64_t dx = a.x.RawValue() - b.x.RawValue();
    const std::int64_t dz = a.z.RawValue() - b.z.RawValue();
    return dx * dx + dz * dz;
}

// Calls f(entry, others) for the entries of the lists `lists` (a bit per
// list) of cell (x, z); `others` for the list of the units of no indexed
// team, whose team the caller still has to check.
template <class F>
void ForEachListed(const UnitGrid& grid, std::int32_t x, std::int32_t z, std::uint64_t lists, F&& f)
{
    const std::int32_t others = grid.OthersList();
    for (std::uint64_t m = lists & grid.Occupied(x, z); m != 0; m &= m - 1) {
        const auto l = static_cast<std::int32_t>(std::countr_zero(m));
        for (const UnitGrid::Entry& e : grid.Cell(x, z, l))
            f(e, l == others);
    }
}

// Calls f(entry, others) as ForEachListed for the cells of `cells`, but only
// for the entries whose squared ground offset from `from` (GroundSquare) is
// below `groundFrom`: rows and then cells whose gaps together reach it are
// skipped whole. `groundFrom` is read at every test, so f may lower it.
template <class F>
void ForEachOnGround(const UnitGrid& grid, const UnitGrid::Span& cells, const FixVector3& from, std::uint64_t lists,
                     const std::int64_t& groundFrom, F&& f)
{
    for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
        const std::int64_t rowGap = grid.RowGap(from, z);
        const std::int64_t rowPart = rowGap * rowGap;
        if (rowPart >= groundFrom)
            continue;
        const std::uint64_t* occupied = grid.OccupiedRow(z);
        for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
            if ((occupied[x] & lists) == 0)
                continue;
            const std::int64_t columnGap = grid.ColumnGap(from, x);
            if (columnGap * columnGap + rowPart >= groundFrom)
                continue;
            ForEachListed(grid, x, z, lists, [&](const UnitGrid::Entry& e, bool others) {
                if (GroundSquare(e.position, from) < groundFrom)
                    f(e, others);
            });
        }
    }
}

// GroundDistanceLowerBound for two indexable points.
inline Fix64 IndexedGroundLowerBound(const FixVector3& a, const FixVector3& b)
{
    const std::int64_t dx = a.x.RawValue() - b.x.RawValue();
    const std::int64_t dz = a.z.RawValue() - b.z.RawValue();
    return CellLowerBound(std::max(dx < 0 ? -dx : dx, dz < 0 ? -dz : dz));
}

// Whether c, at `at`, may have its rim within `limit` of `from`: c is in
// one of `troops` (tested when `checkTeam`, else c comes from a team's cell
// list, so both points are indexable) and the ground bound less its width
// does not put it farther (the widest unit's first, which needs nothing of
// c). The rim lies at least the ground distance less the width away; the
// ground distance at least the larger axis offset less 2 raw.
bool RimMayBeWithin(const FixVector3& from, const BattleUnitObject& c, const FixVector3& at, bool checkTeam,
                    const std::vector<Troop*>& troops, Fix64 limit, Fix64 widest)
{
    if (checkTeam) {
        const Troop* troop = c.m_player ? c.m_player->m_troop : nullptr;
        if (!troop || std::find(troops.begin(), troops.end(), troop) == troops.end())
            return false;
    }
    const std::optional<Fix64> bound =
        checkTeam ? GroundDistanceLowerBound(from, at) : std::optional(IndexedGroundLowerBound(from, at));
    if (!bound)
        return true;
    if (*bound - widest > limit)
        return false;
    const Fix64 width = c.m_unitBase ? Fix64::Max(c.m_unitBase->m_unitWidth, Fix64::Zero) : Fix64::Zero;
    return *bound - width <= limit;
}

// TargetObject::EdgeDistance(from, c) when it may be at most `limit`; none
// when it is surely larger: the footprint factor is at most 1, so the rim
// lies no nearer than the centre distance less the positive width, and the
// arctangent is taken only for those that may be in reach.
std::optional<Fix64> EdgeDistanceWithin(const FixVector3& from, const BattleUnitObject& c, Fix64 limit,
                                        LockStep::PolarAngleMemo& angles)
{
    const Fix64 dx = c.m_fixv3LogicPosition.x - from.x;
    const Fix64 dz = c.m_fixv3LogicPosition.z - from.z;
    const Fix64 distance = UnitWidthUtils::PolarDistance(dx, dz);
    const UnitBase* row = c.m_unitBase.get();
    if (!row)
        return distance;
    const Fix64 bound = UnitWidthUtils::ScaledWidthBound(row->m_unitWidth);
    if (bound != Fix64::MaxValue && distance - bound > limit)
        return std::nullopt;
    const LockStep::FixVector2 polar(distance, angles.Angle(dx, dz));
    return distance - row->m_unitWidth * UnitWidthUtils::WidthScale(polar, row->m_unitType);
}

// The nearest-candidate step of the queries: c, at `distance`, becomes the
// best when there is none yet, when it is nearer, or when it is as near and
// `tieWins()` says so (asked only then; by default the first found keeps
// the place). Whether c took it.
struct FirstFoundKeeps {
    bool operator()() const noexcept { return false; }
};

template <class TieWins = FirstFoundKeeps>
bool TakeIfNearer(TargetObject& best, BattleUnitObject& c, Fix64 distance, TieWins&& tieWins = {})
{
    if (best.m_target && !(distance < best.m_distance) && !(distance == best.m_distance && tieWins()))
        return false;
    best.m_target = &c;
    best.m_distance = distance;
    return true;
}

// Calls f(c, edge) for each unit c of `troops`, in team, player and unit
// order, that `node` lets a skill aim at and whose rim lies within
// `attackDistance` of `from` (edge, TargetObject::EdgeDistance): the plain
// scan of the skill-range queries.
template <class F>
void ForEachInNodeReach(const FixVector3& from, const std::vector<Troop*>& troops, const TargetFilter& node,
                        Fix64 attackDistance, F&& f)
{
    for (const Troop* troop : troops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || !ArmorPasses(c, node.m_stTargetArmor) || !RacePasses(c, node.m_stTargetRace))
                    continue;
                const Fix64 edge = TargetObject::EdgeDistance(from, c);
                if (edge <= attackDistance)
                    f(c, edge);
            }
}

} // namespace

// ---- Target queries ---------------------------------------------------------------

namespace {

[[noreturn]] void ThrowNoTeam(const BattleUnitObject& unit, const char* query)
{
    throw std::runtime_error(std::string("TroopManager::") + query + ": unit " + unit.m_strUniqueId +
                             " belongs to no team");
}

} // namespace

Troop& TroopManager::TeamOf(const BattleUnitObject& unit, const char* query) const
{
    if (!unit.m_player || !unit.m_player->m_troop) [[unlikely]]
        ThrowNoTeam(unit, query);
    return *unit.m_player->m_troop;
}

const std::vector<Troop*>* TroopManager::TroopsFor(Troop& own, TargetType side)
{
    switch (side) {
    case TargetType::All:
        return &m_listTroopPtrs;
    case TargetType::Friend:
        return &getFriendTroop(own);
    case TargetType::Enemy:
        return &getEnemyTroop(own);
    default:
        return nullptr;
    }
}

void TroopManager::AppendNode(BattleUnitObject& unit, const std::vector<Troop*>& troops, const TargetFilter& node,
                              Fix64 attackDistance, std::vector<TargetObject>& out) const
{
    ForEachInNodeReach(unit.m_fixv3LogicPosition, troops, node, attackDistance,
                       [&](BattleUnitObject& c, Fix64 edge) { out.emplace_back(&c, edge); });
}

void TroopManager::AppendNodeIndexed(BattleUnitObject& unit, const std::vector<Troop*>& troops, std::uint64_t lists,
                                     const TargetFilter& node, Fix64 attackDistance,
                                     std::vector<TargetObject>& out) const
{
    const FixVector3 from = unit.m_fixv3LogicPosition;
    // The cells that can hold a unit whose rim is in reach.
    const std::int64_t reach = RimReach(attackDistance, m_fixWidestUnit);
    const UnitGrid::Span cells = m_unitGrid.Around(from, reach);
    const std::size_t first = out.size();
    // `at` is c's position; `checkTeam` unless c's list is one of the teams'
    // (then c is in a cell, has passed the ground test below and needs no
    // other bound). The cheapest tests first: the bounds of the rim, c's own
    // state, the rim itself.
    const auto consider = [&](BattleUnitObject& c, const FixVector3& at, bool checkTeam) {
        if (checkTeam && !RimMayBeWithin(from, c, at, true, troops, attackDistance, m_fixWidestUnit))
            return;
        if (!Attackable(c) || !ArmorPasses(c, node.m_stTargetArmor) || !RacePasses(c, node.m_stTargetRace))
            return;
        const std::optional<Fix64> edge = EdgeDistanceWithin(from, c, attackDistance, m_polarAngles);
        if (edge && *edge <= attackDistance)
            out.emplace_back(&c, *edge);
    };
    for (BattleUnitObject* c : m_unitGrid.Overflow())
        consider(*c, c->m_fixv3LogicPosition, true);
    // Units in cells, and so whole rows and cells by their gaps, are refused
    // first on the ground axes (RimGroundFrom).
    const std::int64_t groundFrom = RimGroundFrom(attackDistance, m_fixWidestUnit);
    ForEachOnGround(m_unitGrid, cells, from, lists, groundFrom,
                    [&](const UnitGrid::Entry& e, bool others) { consider(*e.unit, e.position, others); });
    // Ranks are unique, so the order is the plain scan's whatever the sort.
    std::sort(
        out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
        [](const TargetObject& a, const TargetObject& b) { return a.m_target->m_nScanRank < b.m_target->m_nScanRank; });
}

void TroopManager::getTargetInSkillRange(BattleUnitObject& unit, const TargetFilter& node, Fix64 attackDistance,
                                         std::vector<TargetObject>& out)
{
    getTargetInSkillRange(unit, std::span<const TargetFilter>(&node, 1), attackDistance, out);
}

void TroopManager::getTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                         Fix64 attackDistance, std::vector<TargetObject>& out)
{
    out.clear();
    for (const TargetFilter& node : nodes) {
        if (node.m_stTarget == TargetType::Self) {
            out.emplace_back(&unit, &unit);
            continue;
        }
        Troop& own = TeamOf(unit, "getTargetInSkillRange");
        if (const std::vector<Troop*>* troops = TroopsFor(own, node.m_stTarget)) {
            std::int32_t cx = 0;
            std::int32_t cz = 0;
            if (m_bIndexLive && m_bSpatialIndex && m_unitGrid.CellOf(unit.m_fixv3LogicPosition, cx, cz))
                AppendNodeIndexed(unit, *troops, NodeGridLists(unit, own, node.m_stTarget, *troops), node,
                                  attackDistance, out);
            else
                AppendNode(unit, *troops, node, attackDistance, out);
        }
    }
}

TargetObject TroopManager::getNearestTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                                        Fix64 attackDistance)
{
    TargetObject best(nullptr, Fix64::Zero);
    if (nodes.empty())
        return best;
    if (m_bIndexLive && m_bSpatialIndex)
        if (std::int32_t cx = 0, cz = 0; m_unitGrid.CellOf(unit.m_fixv3LogicPosition, cx, cz))
            return NearestInSkillRangeIndexed(unit, nodes, attackDistance);
    // The same entries in the same order as the list query, without the list.
    const bool enemySkill = nodes.front().m_stTarget == TargetType::Enemy;
    const bool seesAll = AntiStealth(unit);
    const auto consider = [&](BattleUnitObject& c, Fix64 distance) {
        if (!(enemySkill && Invisible(c) && !seesAll))
            TakeIfNearer(best, c, distance);
    };
    for (const TargetFilter& node : nodes) {
        if (node.m_stTarget == TargetType::Self) {
            consider(unit, TargetObject(&unit, &unit).m_distance);
            continue;
        }
        const std::vector<Troop*>* troops = TroopsFor(TeamOf(unit, "getNearestTargetInSkillRange"), node.m_stTarget);
        if (troops)
            ForEachInNodeReach(unit.m_fixv3LogicPosition, *troops, node, attackDistance, consider);
    }
    return best;
}

void TroopManager::getTargetsInRange(BattleUnitObject& unit, Troop& troop, FixVector3 position, TargetType targetType,
                                     Fix64 attackDistance, std::int32_t armor, std::int32_t race, bool anti_stealth,
                                     std::span<BattleUnitObject* const> excludeList,
                                     detail::PoolList<TargetObject>& out)
{
    out.clear();
    if (targetType == TargetType::Self) {
        out.emplace_back(&unit, &unit);
        return;
    }
    const std::vector<Troop*>* troops = TroopsFor(troop, targetType);
    if (!troops)
        return;
    for (const Troop* t : *troops)
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || !ArmorPasses(c, armor) || !RacePasses(c, race) || Excluded(excludeList, &c) ||
                    (!anti_stealth && Invisible(c)))
                    continue;
                const Fix64 edge = TargetObject::EdgeDistance(position, c);
                if (edge <= attackDistance)
                    out.emplace_back(&c, edge);
            }
}

TargetObject TroopManager::getNearestTarget(Troop& troop, FixVector3 position,
                                            std::span<BattleUnitObject* const> excludeList)
{
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(troop))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (best.m_target && m_bPrefilter) {
                    const std::optional<Fix64> bound = DistanceLowerBound(position, c.m_fixv3LogicPosition);
                    if (bound && *bound >= best.m_distance)
                        continue;
                }
                if (Invisible(c) || Excluded(excludeList, &c) || !Attackable(c))
                    continue;
                TakeIfNearer(best, c, FixVector3::Distance(position, c.m_fixv3LogicPosition));
            }
    return best;
}

TargetObject TroopManager::getNearestTargetInVision(BattleUnitObject& unit, Fix64 vision)
{
    const Fix64 range = vision == Fix64::Zero ? unit.m_fixVisionDistance : vision;
    if (m_bIndexLive && m_bSpatialIndex)
        if (std::int32_t cx = 0, cz = 0; m_unitGrid.CellOf(unit.m_fixv3LogicPosition, cx, cz))
            return NearestInVisionIndexed(unit, range, cx, cz);
    return NearestInVisionScanned(unit, range);
}

TargetObject TroopManager::NearestInVisionScanned(BattleUnitObject& unit, Fix64 range)
{
    const TargetFilter* filter = unit.NormalAttackFilter();
    const bool seesAll = AntiStealth(unit);
    const FixVector3 from = unit.m_fixv3LogicPosition;
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(TeamOf(unit, "getNearestTargetInVision")))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                // The bound first: a candidate it rules out could not win
                // whatever the other tests say, and it is the cheapest test.
                if (m_bPrefilter) {
                    const std::optional<Fix64> bound = DistanceLowerBound(from, c.m_fixv3LogicPosition);
                    if (bound && (*bound > range || (best.m_target && *bound >= best.m_distance)))
                        continue;
                }
                if (!Attackable(c) || (!seesAll && Invisible(c)))
                    continue;
                if (filter && (!ArmorPasses(c, filter->m_stTargetArmor) || !RacePasses(c, filter->m_stTargetRace)))
                    continue;
                const Fix64 distance = FixVector3::Distance(from, c.m_fixv3LogicPosition);
                if (distance <= range)
                    TakeIfNearer(best, c, distance);
            }
    return best;
}

TargetObject TroopManager::NearestInVisionIndexed(BattleUnitObject& unit, Fix64 range, std::int32_t cx, std::int32_t cz)
{
    Troop& own = TeamOf(unit, "getNearestTargetInVision");
    // The enemy teams are looked up only for units whose team the grid's
    // lists do not tell.
    const std::vector<Troop*>* enemyTeams = nullptr;
    const auto enemies = [&]() -> const std::vector<Troop*>& {
        if (!enemyTeams)
            enemyTeams = &getEnemyTroop(own);
        return *enemyTeams;
    };
    const FixVector3 from = unit.m_fixv3LogicPosition;
    TargetObject best(nullptr, Fix64::Zero);
    // The squared test of the units in cells, below, refuses those farther
    // than the range or than the best so far: SqrtSurelyAtLeast(s, limit + 1
    // raw). For two indexable points s is at most 2^46 raw, so the test is
    // s >= ceil((limit + 1)^2 / 2^12) whenever limit + 1 lies in [0, 2^31)
    // (otherwise nothing is refused); `refuseFrom` is that threshold, kept
    // up to date as the best changes.
    std::int64_t refuseFrom = 0;
    // s is at least floor(dx^2 / 2^12) + floor(dz^2 / 2^12), and that sum is
    // below refuseFrom only when dx^2 + dz^2 < (refuseFrom + 1) * 2^12 (the
    // two floors lose less than 2^13 together): `groundFrom`, a test on the
    // ground axes without shifts that passes every unit the squared test
    // passes, and nearly only those.
    std::int64_t groundFrom = 0;
    // No gap beyond `reach` passes: floor(g^2 / 2^12) < ceil(l^2 / 2^12)
    // needs g <= l when l >= 2^11 (for g > l, g^2 - l^2 > 2l >= 2^12), and
    // g <= 2^11 below (then refuseFrom is at most 2^10, and the floored
    // square of 2^11 + 1 is 2^10 + 1). Every gap in the grid is far below
    // 2^40 raw, where reach stands for no limit.
    std::int64_t reach = 0;
    // Before a best is found the walk may keep within `cap` (at most the
    // range, not negative), below.
    Fix64 cap = range;
    const auto limitTo = [&](Fix64 limit) {
        const std::int64_t l = limit.RawValue() + 1;
        if (l >= 0 && l < (std::int64_t{1} << 31)) {
            refuseFrom = (l * l + ((std::int64_t{1} << Fix64::FRACTIONAL_PLACES) - 1)) >> Fix64::FRACTIONAL_PLACES;
            groundFrom = (refuseFrom + 1) << Fix64::FRACTIONAL_PLACES;
            reach = std::max(l, std::int64_t{1} << 11);
        } else {
            refuseFrom = std::numeric_limits<std::int64_t>::max();
            groundFrom = std::numeric_limits<std::int64_t>::max();
            reach = std::int64_t{1} << 40;
        }
    };
    const auto newLimit = [&] { limitTo(best.m_target ? Fix64::Min(range, best.m_distance) : cap); };
    // The plain scan's tests; its first-found rule among equal distances
    // becomes the scan-order comparison, since cells hold units in no order
    // (so neither the order of the cells nor that inside them matters).
    // The distance tests come first: they rule out only what could not win,
    // farther than the range or than the best so far (an equal distance may
    // still win the tie). Then c's own tests (`checkTeam` unless c's list is
    // one of the enemy teams'), the root of its squared distance s, the tie.
    const auto accept = [&](BattleUnitObject& c, Fix64 s, bool checkTeam) {
        if (checkTeam) {
            const Troop* troop = c.m_player ? c.m_player->m_troop : nullptr;
            if (!troop || std::find(enemies().begin(), enemies().end(), troop) == enemies().end())
                return;
        }
        if (!Attackable(c) || (!AntiStealth(unit) && Invisible(c)))
            return;
        if (const TargetFilter* filter = unit.NormalAttackFilter();
            filter && (!ArmorPasses(c, filter->m_stTargetArmor) || !RacePasses(c, filter->m_stTargetRace)))
            return;
        const Fix64 distance = Fix64::Sqrt(s);
        if (distance <= range && TakeIfNearer(best, c, distance, [&] { return ScansBefore(c, *best.m_target); }))
            limitTo(distance);
    };
    for (BattleUnitObject* c : m_unitGrid.Overflow()) {
        const FixVector3& at = c->m_fixv3LogicPosition;
        if (const std::optional<Fix64> bound = DistanceLowerBound(from, at);
            bound && (*bound > range || (best.m_target && *bound > best.m_distance)))
            continue;
        accept(*c, FixVector3::SqrMagnitude(from - at), true);
    }
    if (range < Fix64::Zero)
        return best;
    // The first walk keeps within the unit's guess (the last answer's
    // distance and a margin) when it is nearer than the range. What it
    // leaves out, cells and units, lies farther than the cap, so a best
    // within the cap is the answer; else the walk goes again to the range,
    // keeping the best it found.
    const Fix64 guess = unit.m_fixVisionGuess;
    if (best.m_target == nullptr && guess >= Fix64::Zero && guess < range)
        cap = guess;
    newLimit();
    const std::uint64_t lists = EnemyGridLists(unit, own);
    const std::int32_t othersList = m_unitGrid.OthersList();
    const std::int64_t fx = from.x.RawValue();
    const std::int64_t fz = from.z.RawValue();
    const std::int64_t side = std::int64_t{1} << m_unitGrid.CellShift();
    // A cell (row, column) all of whose units lie at least gx from the point
    // on x and gz on z holds none that the squared test passes when
    // floor(gx^2 / 2^12) + floor(gz^2 / 2^12) reaches refuseFrom. The gaps
    // of the columns (rows) next to the point's own, each band farther adding
    // a cell's side (the point lies gapLeft - 1 past its cell's low side,
    // gapRight before the next cell's); every gap in the grid is below 2^30
    // raw, so the squares do not wrap.
    const auto floorSquare = [](std::int64_t g) { return (g * g) >> Fix64::FRACTIONAL_PLACES; };
    const std::int64_t gapRight = m_unitGrid.ColumnGap(from, cx + 1);
    const std::int64_t gapLeft = side + 1 - gapRight;
    const std::int64_t gapUp = m_unitGrid.RowGap(from, cz + 1);
    const std::int64_t gapDown = side + 1 - gapUp;
    const auto bandGap = [side](std::int32_t c, std::int32_t own, std::int64_t low, std::int64_t high) {
        return c < own ? low + (own - 1 - c) * side : (c > own ? high + (c - own - 1) * side : 0);
    };
    for (;;) {
        // The columns and rows within reach of the point.
        const std::int32_t x0 = m_unitGrid.ColumnAt(fx - reach);
        const std::int32_t x1 = m_unitGrid.ColumnAt(fx + reach);
        const std::int32_t z0 = m_unitGrid.RowAt(fz - reach);
        const std::int32_t z1 = m_unitGrid.RowAt(fz + reach);
        // Every cell that holds an enemy list and is not refused by its two
        // gaps together. The limit starts near the last answer's distance,
        // so the order of the rows matters little.
        for (std::int32_t z = z0; z <= z1; ++z) {
            const std::int64_t rowPart = floorSquare(bandGap(z, cz, gapDown, gapUp));
            if (rowPart >= refuseFrom)
                continue;
            const std::uint64_t* occupied = m_unitGrid.OccupiedRow(z);
            for (std::int32_t x = x0; x <= x1; ++x) {
                std::uint64_t m = occupied[x] & lists;
                if (m == 0 || floorSquare(bandGap(x, cx, gapLeft, gapRight)) + rowPart >= refuseFrom)
                    continue;
                for (; m != 0; m &= m - 1) {
                    const auto l = static_cast<std::int32_t>(std::countr_zero(m));
                    for (const UnitGrid::Entry& e : m_unitGrid.Cell(x, z, l)) {
                        const std::int64_t dx = e.position.x.RawValue() - fx;
                        const std::int64_t dz = e.position.z.RawValue() - fz;
                        if (dx * dx + dz * dz < groundFrom) [[unlikely]] {
                            const Fix64 s = FixVector3::SqrMagnitude(from - e.position);
                            if (s.RawValue() < refuseFrom)
                                accept(*e.unit, s, l == othersList);
                        }
                    }
                }
            }
        }
        if (cap >= range || (best.m_target && best.m_distance <= cap))
            break;
        cap = range;
        newLimit();
    }
    unit.m_fixVisionGuess =
        best.m_target ? best.m_distance + Fix64::FromRaw(kVisionGuessMarginRaw) : Fix64::FromRaw(-1);
    return best;
}

TargetObject TroopManager::NearestInSkillRangeIndexed(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                                      Fix64 attackDistance)
{
    TargetObject best(nullptr, Fix64::Zero);
    const bool enemySkill = nodes.front().m_stTarget == TargetType::Enemy;
    const bool seesAll = AntiStealth(unit);
    const FixVector3 from = unit.m_fixv3LogicPosition;
    // The cells that can hold a unit whose rim is in reach.
    const std::int64_t reach = RimReach(attackDistance, m_fixWidestUnit);
    const UnitGrid::Span cells = m_unitGrid.Around(from, reach);
    // Farther than the reach or than the best so far cannot win (an equal
    // distance still may): `limit`, and `groundFrom` its prefilter on the
    // ground axes (RimGroundFrom), kept up to date as the best changes.
    Fix64 limit = attackDistance;
    std::int64_t groundFrom = RimGroundFrom(limit, m_fixWidestUnit);
    const auto take = [&](BattleUnitObject& c, Fix64 distance, bool tieWins) {
        if (!TakeIfNearer(best, c, distance, [&] { return tieWins && ScansBefore(c, *best.m_target); }))
            return false;
        if (best.m_distance < limit) {
            limit = best.m_distance;
            groundFrom = RimGroundFrom(limit, m_fixWidestUnit);
        }
        return true;
    };
    // `teams()` gives the node's teams, looked up only for units whose team
    // the grid's lists do not tell.
    const auto considerNode = [&](const TargetFilter& node, const auto& teams, std::uint64_t lists) {
        // A later node never takes an equal distance from an earlier one;
        // inside a node the scan order decides.
        bool fromThisNode = false;
        // `at` is c's position; `checkTeam` unless c's list is one of the
        // teams' (then c is in a cell, has passed the ground test below and
        // needs no other bound).
        const auto consider = [&](BattleUnitObject& c, const FixVector3& at, bool checkTeam) {
            if (checkTeam && !RimMayBeWithin(from, c, at, true, teams(), limit, m_fixWidestUnit))
                return;
            if (!Attackable(c) || !ArmorPasses(c, node.m_stTargetArmor) || !RacePasses(c, node.m_stTargetRace))
                return;
            const std::optional<Fix64> within = EdgeDistanceWithin(from, c, limit, m_polarAngles);
            if (!within)
                return;
            const Fix64 edge = *within;
            if (edge > attackDistance || (enemySkill && Invisible(c) && !seesAll))
                return;
            if (take(c, edge, fromThisNode))
                fromThisNode = true;
        };
        for (BattleUnitObject* c : m_unitGrid.Overflow())
            consider(*c, c->m_fixv3LogicPosition, true);
        // Units in cells, and whole rows and cells by their gaps, are refused
        // first on the ground axes, against the threshold as the best lowers it.
        ForEachOnGround(m_unitGrid, cells, from, lists, groundFrom,
                        [&](const UnitGrid::Entry& e, bool others) { consider(*e.unit, e.position, others); });
    };
    for (const TargetFilter& node : nodes) {
        if (node.m_stTarget == TargetType::Self) {
            if (!(enemySkill && Invisible(unit) && !seesAll))
                take(unit, TargetObject(&unit, &unit).m_distance, false);
            continue;
        }
        Troop& own = TeamOf(unit, "getNearestTargetInSkillRange");
        if (node.m_stTarget == TargetType::Enemy) {
            const std::vector<Troop*>* enemies = nullptr;
            const auto teams = [&]() -> const std::vector<Troop*>& {
                if (!enemies)
                    enemies = &getEnemyTroop(own);
                return *enemies;
            };
            considerNode(node, teams, EnemyGridLists(unit, own));
        } else if (const std::vector<Troop*>* troops = TroopsFor(own, node.m_stTarget)) {
            considerNode(
                node, [troops]() -> const std::vector<Troop*>& { return *troops; }, GridListsOf(*troops));
        }
    }
    return best;
}

std::uint64_t TroopManager::NodeGridLists(const BattleUnitObject& unit, Troop& own, TargetType side,
                                          const std::vector<Troop*>& troops)
{
    // The enemies' lists are kept per team; the other sides are rare.
    return side == TargetType::Enemy ? EnemyGridLists(unit, own) : GridListsOf(troops);
}

TargetObject TroopManager::getTargetInRectRange(BattleUnitObject& unit, std::int32_t x1, std::int32_t x2,
                                                std::int32_t y1, std::int32_t y2)
{
    const TargetFilter* filter = unit.NormalAttackFilter();
    if (!filter)
        throw std::runtime_error("TroopManager::getTargetInRectRange: unit " + unit.m_strUniqueId +
                                 " has no normal attack");
    const bool seesAll = AntiStealth(unit);
    const Fix64 left(x1);
    const Fix64 right(x2);
    const Fix64 bottom(y1);
    const Fix64 top(y2);
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(TeamOf(unit, "getTargetInRectRange")))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || (!seesAll && Invisible(c)) || !ArmorPasses(c, filter->m_stTargetArmor) ||
                    !RacePasses(c, filter->m_stTargetRace))
                    continue;
                const FixVector3 p = c.m_fixv3LogicPosition;
                if (!(left < p.x && p.x < right && bottom < p.z && p.z < top))
                    continue;
                const Fix64 distance = FixVector3::Distance(unit.m_fixv3LogicPosition, p);
                if (distance < unit.m_fixVisionDistance)
                    TakeIfNearer(best, c, distance);
            }
    return best;
}

TargetObject TroopManager::GetNearestBuilding(FixVector3 pos)
{
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : m_listTroopPtrs)
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (c.m_bKilled || !c.m_unitBase ||
                    (c.m_unitBase->m_unitType != CardType::ArsenalTower &&
                     c.m_unitBase->m_unitType != CardType::Building))
                    continue;
                TakeIfNearer(best, c, FixVector3::Distance(pos, c.m_fixv3LogicPosition));
            }
    return best;
}

const std::vector<Troop*>* TroopManager::getTargetTroops(BattleUnitObject& unit, const TargetFilter& node)
{
    if (node.m_stTarget != TargetType::All && node.m_stTarget != TargetType::Friend &&
        node.m_stTarget != TargetType::Enemy)
        return nullptr;
    return TroopsFor(TeamOf(unit, "getTargetTroops"), node.m_stTarget);
}

} // namespace HotFix_Common
