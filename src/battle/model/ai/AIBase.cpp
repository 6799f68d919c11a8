/*
 * Turns placement rows from table text into rule lists and, for a given rule list, finds the point
 * where a computer player puts a card. The row constructor resolves the card and its unit, then
 * parses each rule. A search tries the rules in order; Yield runs one of them through fixed
 * stages: side, candidate units, candidate points, then the choice of one point. The stages share
 * one static set of scratch lists, so searches must not overlap or nest. The random stream is
 * touched only after a rule's last chance to fail, so a rejected rule leaves it unchanged.
 */
#include "battle/model/ai/AIBase.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/MapCatalog.h"
#include "battle/model/ai/AITableCells.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

#include "lockstep/SRandom.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <span>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;
using LockStep::FixVector3;

AITargetBase::AITargetBase(const nlohmann::json& cells)
{
    // Enum cells are cast without a range check, and the search deals with unnamed numbers: an
    // unknown state keeps no unit, an unknown distance uses the unit's width, and an unknown
    // position rejects the rule.
    const AITable::Row row(cells, 7, "placement rule");
    m_nSort = row.integer(0);
    m_nTarget = row.integer(1);
    m_nTargetArmor = row.integer(2);
    m_nTargetState = static_cast<AITargetState>(row.integer(3));
    m_nTargetUnit = row.read(4, [](const nlohmann::json& c) {
        std::vector<std::vector<std::int32_t>> groups;
        // An empty text cell is accepted as no id groups, which later lets each unit that passed
        // the state filter become a candidate.
        if (c.is_string() && c.get_ref<const std::string&>().empty())
            return groups;
        for (const nlohmann::json& group : TableCells::parseArray(c, "unit id groups"))
            groups.push_back(AITable::IntegerList(group, "unit id group"));
        return groups;
    });
    m_targetDistance = static_cast<AITargetDistance>(row.integer(5));
    m_nPosition = static_cast<AITargetPositionType>(row.integer(6));
}

// Units given here bypass the armor, state and reach tests of the search. With an empty list the
// rule gathers its own units as a table rule does. The pointers are not owned, so the units must
// still exist when the rule is searched.
AITargetBase::AITargetBase(std::int32_t sort, std::int32_t targetType, std::int32_t armor, std::int32_t targetState,
                           std::int32_t targetDistance, std::int32_t positionType,
                           std::vector<BattleUnitObject*> listTargets)
    : m_nSort(sort), m_nTarget(targetType), m_nTargetArmor(armor),
      m_nTargetState(static_cast<AITargetState>(targetState)),
      m_targetDistance(static_cast<AITargetDistance>(targetDistance)),
      m_nPosition(static_cast<AITargetPositionType>(positionType)), m_listTargets(std::move(listTargets))
{}

bool AITargetBase::checkTargetArmor(std::int32_t armor) const noexcept
{
    // Needed before the mask test, because flags of 0 have no bit outside any mask and would pass
    // it.
    if (armor == 0)
        return false;
    // With mask 6, armor 2 passes, while armor 3 fails because its bit 1 lies outside the mask.
    return m_nTargetArmor == 0 || (armor & ~m_nTargetArmor) == 0;
}

namespace {
// Declared ahead of its definition so that the row constructor below can have the lists built.
struct YieldLists;
YieldLists& Lists();
} // namespace

AIBase::AIBase(const std::string& text)
{
    const nlohmann::json cells = TableCells::parseArrayText(text, "placement row");
    const AITable::Row row(cells, 3, "placement row");
    m_nCardId = row.integer(0);
    // The card table has to be filled before rows are built, since the lookup happens here and its
    // result is kept in the row.
    m_cardBase = CardManager::Instance().getCardById(m_nCardId);
    m_unitBase = m_cardBase ? m_cardBase->getUnitBase() : nullptr;
    // A null unit row covers both failures, an unknown card and a card without a unit; the message
    // tells them apart.
    if (!m_unitBase) {
        TableCellError e("card id " + std::to_string(m_nCardId) +
                         (m_cardBase ? " has no unit row" : " is not in the card table"));
        e.setColumn(0);
        throw e;
    }
    m_sCardName = row.read(1, [](const nlohmann::json& c) { return TableCells::text(c); });
    row.read(2, [this](const nlohmann::json& c) {
        const nlohmann::json rules = TableCells::parseArray(c, "placement rule list");
        for (std::size_t i = 0; i < rules.size(); ++i) {
            // The rule's index and inner column move into the message text, giving for example
            // "placement rule 2, its column 4: ...", because a column number alone would not say
            // which rule it belongs to.
            try {
                m_aiTargetList.emplace_back(TableCells::parseArray(rules[i], "placement rule"));
            } catch (TableCellError& e) {
                throw TableCellError("placement rule " + std::to_string(i) +
                                     (e.column() ? ", its column " + std::to_string(*e.column()) : std::string()) +
                                     ": " + e.detail());
            }
        }
        // The rules are already in the member; the returned value carries nothing.
        return 0;
    });
    // The placement search's lists are made with the table, not at the first
    // search in a battle's frames.
    static_cast<void>(Lists());
}

namespace {

using CardTypes = std::initializer_list<CardType>;

// Units of `side` within `reach` + their width of each node's point, per node.
void Count(std::vector<AITargetPositionNode>& nodes, std::span<Player* const> side, CardTypes types, Fix64 reach)
{
    // A unit counts when its edge touches the reach: with reach 5 and width 1, one at distance 6
    // counts and one at 6.5 does not. Amounts are added to, not reset, so nodes must arrive with
    // amount 0.
    for (Player* p : side)
        for (const auto& u : p->m_listUnits) {
            if (u->m_bKilled || std::find(types.begin(), types.end(), u->m_type) == types.end())
                continue;
            const Fix64 width = u->m_unitBase ? u->m_unitBase->m_unitWidth : Fix64();
            for (AITargetPositionNode& node : nodes)
                if (FixVector3::Distance(node.point, u->m_fixv3LogicPosition) <= reach + width)
                    ++node.amount;
        }
}

void Friends(TroopManager& tm, const Troop& troop, std::vector<Player*>& out)
{
    // The list is reused, so the previous search's players must go first. The raw pointers are
    // borrowed for the current search.
    out.clear();
    for (const auto& p : tm.getFriendPlayer(troop))
        out.push_back(p.get());
}

// The lists of one placement search, their storage kept between searches
// (main thread, inside the logic frame). Room made up front for more than a
// shipped battle's searches take (up to 32 position nodes), so that no
// search grows them in a battle's frames.
struct YieldLists {
    YieldLists()
    {
        for (std::vector<Player*>* players : {&side, &enemies, &friends})
            players->reserve(16);
        for (std::vector<BattleUnitObject*>* units : {&candidates, &gathered, &kept})
            units->reserve(256);
        nodes.reserve(1024);
        extremes.reserve(1024);
    }
    std::vector<Player*> side;
    std::vector<Player*> enemies;
    std::vector<Player*> friends;
    std::vector<BattleUnitObject*> candidates;
    std::vector<BattleUnitObject*> gathered;
    std::vector<BattleUnitObject*> kept;
    std::vector<AITargetPositionNode> nodes;
    std::vector<AITargetPositionNode> extremes;
};

YieldLists& Lists()
{
    // Built on the first call and kept until the program ends. Each caller gets the same lists, so
    // a reference into them is good only until the next search.
    static YieldLists lists;
    return lists;
}

const Fix64 kSqrtHalf = Fix64::FromRaw(2895); // 0.707
const Fix64 kFifth = Fix64::FromRaw(819);     // 0.2

// Kept units of the state filter, in gathered order, into `kept`.
void ByState(AITargetState state, const std::vector<BattleUnitObject*>& gathered, const std::vector<Player*>& side,
             std::vector<BattleUnitObject*>& kept)
{
    // Stays empty when nothing matches or the state has no named value, and the caller then drops
    // the rule.
    kept.clear();
    const auto keepWhere = [&](auto pred) {
        for (BattleUnitObject* u : gathered)
            if (pred(*u))
                kept.push_back(u);
    };
    // A unit without a card row has no energy, and an empty optional equals no number, so such a
    // unit is never kept by the energy states.
    const auto energy = [](const BattleUnitObject& u) -> std::optional<std::int32_t> {
        if (!u.m_unitBase || !u.m_unitBase->m_cardBase)
            return std::nullopt;
        return u.m_unitBase->m_cardBase->m_nCardEnergy;
    };
    switch (state) {
    case AITargetState::None:
        kept = gathered;
        return;
    case AITargetState::HP_Decrease_Max: {
        Fix64 m;
        for (BattleUnitObject* u : gathered)
            m = std::max(m, u->m_fixAiDecHp);
        // When no gathered unit has a value above 0 the filter keeps nothing, instead of keeping
        // all units tied at 0.
        if (m > Fix64())
            keepWhere([&](const BattleUnitObject& u) { return u.m_fixAiDecHp == m; });
        break;
    }
    case AITargetState::HP_Min: {
        if (gathered.empty())
            break;
        Fix64 m = gathered.front()->m_fixHp;
        for (BattleUnitObject* u : gathered)
            m = std::min(m, u->m_fixHp);
        keepWhere([&](const BattleUnitObject& u) { return u.m_fixHp == m; });
        break;
    }
    case AITargetState::HP_Max: {
        Fix64 m;
        for (BattleUnitObject* u : gathered)
            m = std::max(m, u->m_fixHp);
        keepWhere([&](const BattleUnitObject& u) { return u.m_fixHp == m; });
        break;
    }
    case AITargetState::Energy_Min:
    case AITargetState::Energy_Max: {
        const bool lowest = state == AITargetState::Energy_Min;
        // The minimum starts at 5, so it cannot rise above that: energies 3 and 4 give 3, while 6
        // and 7 leave 5 and match no unit.
        std::int32_t e = lowest ? 5 : 0;
        for (BattleUnitObject* u : gathered)
            if (const auto v = energy(*u))
                e = lowest ? std::min(e, *v) : std::max(e, *v);
        keepWhere([&](const BattleUnitObject& u) { return energy(u) == e; });
        break;
    }
    // Heroes come from the side's players and not from the gathered units, so the reach, armor and
    // status tests do not apply to them.
    case AITargetState::Hero:
        for (Player* p : side)
            if (p->m_hero)
                kept.push_back(p->m_hero.get());
        break;
    }
}

// D has three uses here: how near a candidate must be to a ring point, the offset for the attack
// distance kind, and the radius in which units are counted.
std::optional<AITargetPositionNode> Yield(const AITargetBase& rule, Player& player, Fix64 min, Fix64 R, FixVector3 H,
                                          Fix64 D, Fix64 unitBodyWidth)
{
    TroopManager& tm = *GameData::g_troopManager;
    Troop& troop = *player.m_troop;
    YieldLists& lists = Lists();
    std::vector<Player*>& side = lists.side;
    if (rule.m_nTarget == 2) {
        const auto& enemies = tm.getEnemyPlayer(troop, false);
        side.assign(enemies.begin(), enemies.end());
    } else if (rule.m_nTarget == 1)
        Friends(tm, troop, side);
    else if (rule.m_nTarget == 0)
        side = tm.getAllPlayer();
    else
        return std::nullopt;
    // Checked before any work, because the final switch has no default and would treat an unknown
    // position as a largest-count choice with all counts 0.
    const auto position = static_cast<std::int32_t>(rule.m_nPosition);
    if (position < 0 || position > 10)
        return std::nullopt;
    const bool limited = GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic;
    // On the limited map only x is compared and R is ignored. Elsewhere the test is strict: with R
    // 10, a point at exactly 10 is out of reach.
    const auto inReach = [&](FixVector3 p) { return limited ? p.x > min : FixVector3::Distance(p, H) < R; };

    std::vector<BattleUnitObject*>& candidates = lists.candidates;
    // Copied so that the list can be filled below without changing the shared rule.
    candidates = rule.m_listTargets;
    if (candidates.empty()) {
        std::vector<BattleUnitObject*>& gathered = lists.gathered;
        gathered.clear();
        for (Player* p : side)
            for (const auto& u : p->m_listUnits)
                if (!u->m_bKilled && u->m_unitBase && rule.checkTargetArmor(u->m_unitBase->m_unitArmor) &&
                    !u->checkStatus(Status::Invincible) && inReach(u->m_fixv3LogicPosition))
                    gathered.push_back(u.get());
        std::vector<BattleUnitObject*>& kept = lists.kept;
        ByState(rule.m_nTargetState, gathered, side, kept);
        if (kept.empty())
            return std::nullopt;
        if (rule.m_nTargetUnit.empty())
            candidates = kept;
        // The first group with a match wins, and candidates follow the order of its ids. With
        // groups [[5, 7], [9]] and kept units 7, 9 and 5, the candidates are 5 then 7, and 9 is
        // not tried.
        for (const auto& group : rule.m_nTargetUnit) {
            for (const std::int32_t id : group)
                for (BattleUnitObject* u : kept)
                    if (u->m_unitBase && u->m_unitBase->m_id == id)
                        candidates.push_back(u);
            if (!candidates.empty())
                break;
        }
    }
    if (candidates.empty())
        return std::nullopt;

    std::vector<AITargetPositionNode>& nodes = lists.nodes;
    nodes.clear();
    if (rule.m_nPosition == AITargetPositionType::None) {
        for (BattleUnitObject* c : candidates)
            nodes.emplace_back(H, c->m_fixv3LogicPosition);
    } else if (rule.m_nPosition == AITargetPositionType::Min_Distance_To_Center) {
        // Eight directions at R and eight at a fifth of it, around the hero: R 10 gives radii 10
        // and about 2, with diagonal steps of about 7.07 and 1.41. A point is added once per
        // candidate closer than D, and repeats do not change which one is nearest.
        const Fix64 a = R * kSqrtHalf;
        const Fix64 b = R * kFifth;
        const Fix64 c = b * kSqrtHalf;
        const std::pair<Fix64, Fix64> ring[] = {{R, {}},  {-R, {}}, {{}, R},  {{}, -R}, {a, a},  {a, -a},
                                                {-a, -a}, {-a, a},  {b, {}},  {-b, {}}, {{}, b}, {{}, -b},
                                                {c, c},   {c, -c},  {-c, -c}, {-c, c}};
        for (const auto& [x, z] : ring) {
            const FixVector3 p(H.x + x, H.y, H.z + z);
            for (BattleUnitObject* u : candidates)
                if (FixVector3::Distance(u->m_fixv3LogicPosition, p) < D)
                    nodes.emplace_back(H, p);
        }
    } else {
        for (BattleUnitObject* u : candidates) {
            const FixVector3 at = u->m_fixv3LogicPosition;
            const std::size_t before = nodes.size();
            Fix64 w;
            switch (rule.m_targetDistance) {
            case AITargetDistance::Body_Width:
                w = unitBodyWidth + (u->m_unitBase ? u->m_unitBase->m_unitBodyWidth : Fix64());
                // The candidate's own position joins without a reach test, so this kind never
                // needs the fallback below.
                nodes.emplace_back(at, at);
                break;
            case AITargetDistance::Attack_Distance:
                // A unit with attack distance 0 would put all eight offsets on the candidate
                // itself, so 6 is used instead.
                w = D == Fix64() ? Fix64(6) : D;
                break;
            case AITargetDistance::Fixed_Distance1:
                w = GameData::g_fixDistance1;
                break;
            case AITargetDistance::Fixed_Distance2:
                w = GameData::g_fixDistance2;
                break;
            case AITargetDistance::Fixed_Distance3:
                w = GameData::g_fixDistance3;
                break;
            default:
                w = u->m_unitBase ? u->m_unitBase->m_unitWidth : Fix64();
                break;
            }
            const Fix64 a = w * kSqrtHalf;
            const std::pair<Fix64, Fix64> offsets[] = {{w, {}}, {-w, {}}, {{}, w},  {{}, -w},
                                                       {a, a},  {a, -a},  {-a, -a}, {-a, a}};
            for (const auto& [x, z] : offsets) {
                const FixVector3 p(at.x + x, at.y, at.z + z);
                if (inReach(p))
                    nodes.emplace_back(at, p);
            }
            // Gives each candidate at least one node, even when all eight offsets fall out of
            // reach.
            if (nodes.size() == before)
                nodes.emplace_back(at, FixVector3::MoveBackwards(H, at, R));
        }
    }
    // Only the ring can end up empty here, when no candidate is closer than D to any of its
    // points.
    if (nodes.empty())
        return std::nullopt;

    // Each call advances the battle's shared random stream, so an added or dropped draw changes
    // the results that follow it.
    const auto draw = [](const std::vector<AITargetPositionNode>& from) {
        return from[static_cast<std::size_t>(LockStep::SRandom::Range(0, static_cast<std::int32_t>(from.size())))];
    };
    const auto& enemies = tm.getEnemyPlayer(troop, false);
    std::vector<Player*>& friends = lists.friends;
    Friends(tm, troop, friends);
    // These lists refer to arrays that live as long as these locals; they may be passed down but
    // not stored.
    const CardTypes all = {CardType::Soldier, CardType::Building, CardType::Hero, CardType::ArsenalTower};
    const CardTypes buildings = {CardType::Building};
    const CardTypes units = {CardType::Hero, CardType::Soldier};
    bool largest = true;
    switch (rule.m_nPosition) {
    case AITargetPositionType::None:
    case AITargetPositionType::Random:
        return draw(nodes);
    case AITargetPositionType::Min_Distance_To_Center: {
        std::size_t best = 0;
        // Measured from the map origin, not from the hero. The strict comparison keeps the earlier
        // node on ties, and nothing is drawn.
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (FixVector3::Magnitude(nodes[i].point) < FixVector3::Magnitude(nodes[best].point))
                best = i;
        return nodes[best];
    }
    case AITargetPositionType::Max_Enemy:
        Count(nodes, enemies, all, D);
        break;
    case AITargetPositionType::Max_Friend:
        Count(nodes, friends, all, D);
        break;
    case AITargetPositionType::Max_Enemy_Building:
        Count(nodes, enemies, buildings, D);
        break;
    case AITargetPositionType::Max_Friend_Building:
        Count(nodes, friends, buildings, D);
        break;
    case AITargetPositionType::Max_Enemy_Unit:
        Count(nodes, enemies, units, D);
        break;
    case AITargetPositionType::Max_Friend_Unit:
        Count(nodes, friends, units, D);
        break;
    case AITargetPositionType::Min_Enemy:
        Count(nodes, enemies, all, D);
        largest = false;
        break;
    case AITargetPositionType::Min_Friend:
        Count(nodes, friends, all, D);
        largest = false;
        break;
    }
    // Counts are never negative, so 0 is a sound start for the largest, but the smallest must
    // start from a real count or 0 might match no node. Amounts 2, 5, 5 keep the last two nodes.
    std::int32_t extreme = largest ? 0 : nodes.front().amount;
    for (const AITargetPositionNode& n : nodes)
        extreme = largest ? std::max(extreme, n.amount) : std::min(extreme, n.amount);
    std::vector<AITargetPositionNode>& kept = lists.extremes;
    kept.clear();
    for (const AITargetPositionNode& n : nodes)
        if (n.amount == extreme)
            kept.push_back(n);
    // A single best node is returned without a draw, unlike the None and Random positions, which
    // draw even for one node.
    return kept.size() == 1 ? kept.front() : draw(kept);
}

} // namespace

std::optional<AITargetPositionNode> AIBase::getPlacePosition(Player& player, Fix64 min, CardType cardType,
                                                             Fix64 unitAtkDistance, Fix64 unitBodyWidth,
                                                             const std::vector<AITargetBase>& targetList)
{
    // Both are read by every rule: a player without them has no placement.
    if (!player.m_hero || !player.m_troop)
        return std::nullopt;
    // Magic cards have their own placement reach; other card types share the unit reach.
    const Fix64 R = cardType == CardType::Magic ? player.m_fixPlaceCardSizeMagic : player.m_fixPlaceCardSizeUnit;
    const FixVector3 H = player.m_hero->m_fixv3LogicPosition;
    // List order decides, as the rules' sort number is not read here.
    for (const AITargetBase& rule : targetList)
        if (std::optional<AITargetPositionNode> node = Yield(rule, player, min, R, H, unitAtkDistance, unitBodyWidth))
            return node;
    return std::nullopt;
}

} // namespace HotFix_Common
