/*
 * Decides whether a row's conditions hold in the current battle and, if asked, picks a point to
 * play at. Building a row parses its cells, gives each condition a text key and reserves cache
 * slots for the counts it will need. Check then walks the conditions, takes each count from the
 * shared cache, which fills a slot at its first use in a walk, and compares it with the
 * thresholds. The slots, the walk number and the gathered list are static, so all rows share them.
 * ClearCache has to run before each walk, because counts are neither keyed by player nor refreshed
 * when the battle changes.
 */
#include "battle/model/ai/AISelectCard.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/MapCatalog.h"
#include "battle/model/ai/AITableCells.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

#include "lockstep/SRandom.h"

#include <nlohmann/json.hpp>

#include <span>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

// A new key is numbered by the map's size and entries are not erased, so the slot numbers that
// conditions remember stay valid.
std::map<std::string, std::size_t> AISelectCard::m_dictSlots;
std::deque<AISelectCard::CachedResult> AISelectCard::m_listCached;
// Starts at 1 while a new slot's walk is 0, so a slot that has never been filled counts as stale.
std::uint64_t AISelectCard::m_nWalk = 1;
detail::PoolList<BattleUnitObject*> AISelectCard::m_listGathered;

namespace {

// The name is part of the cache key as well as of the traces. Sides are cast from table integers
// without a range check, so an unlisted value is written as its number, which keeps such keys
// apart.
std::string SideName(AISelectSide side)
{
    switch (side) {
    case AISelectSide::Friend:
        return "Friend";
    case AISelectSide::Enemy:
        return "Enemy";
    case AISelectSide::All:
        return "All";
    }
    return std::to_string(static_cast<std::int32_t>(side));
}

std::string RangeName(AISelectRange range)
{
    switch (range) {
    case AISelectRange::None:
        return "None";
    case AISelectRange::Unit:
        return "Unit";
    case AISelectRange::InVision:
        return "InVision";
    case AISelectRange::InPlaceCardSize:
        return "InPlaceCardSize";
    case AISelectRange::InCards:
        return "InCards";
    case AISelectRange::InDecks:
        return "InDecks";
    }
    return std::to_string(static_cast<std::int32_t>(range));
}

std::string SignName(AISelectSign sign)
{
    switch (sign) {
    case AISelectSign::None:
        return "None";
    case AISelectSign::Equal:
        return "Equal";
    case AISelectSign::GreaterEqual:
        return "GreaterEqual";
    case AISelectSign::LessEqual:
        return "LessEqual";
    }
    return std::to_string(static_cast<std::int32_t>(sign));
}

std::string EffectSignName(AIEffectSign sign)
{
    switch (sign) {
    case AIEffectSign::NotExists:
        return "NotExists";
    case AIEffectSign::Exists:
        return "Exists";
    }
    return std::to_string(static_cast<std::int32_t>(sign));
}

// Equal is an exact fixed-point comparison without tolerance. None and unlisted signs set no limit
// and pass.
bool Passes(AISelectSign sign, Fix64 value, Fix64 threshold)
{
    switch (sign) {
    case AISelectSign::LessEqual:
        return value <= threshold;
    case AISelectSign::GreaterEqual:
        return value >= threshold;
    case AISelectSign::Equal:
        return value == threshold;
    default:
        return true;
    }
}

// One shared bit is enough. Mask 6 accepts bits 2, since 6 & 2 is 2, and rejects bits 1; bits 0
// pass only under mask 0.
bool Masks(std::int32_t mask, std::int32_t bits) { return mask == 0 || (mask & bits) != 0; }

// Here linked means that the unit or card already has an opposing card assigned to it; unlisted
// types filter nothing.
bool Included(AIIncludeType type, bool linked)
{
    switch (type) {
    case AIIncludeType::OnlyInTarget:
        return linked;
    case AIIncludeType::OnlyNotInTarget:
        return !linked;
    default:
        return true;
    }
}

} // namespace

AISelectCard::AISelectCondition::AISelectCondition(const nlohmann::json& cells)
{
    const AITable::Row row(cells, 10, "condition");
    Type = static_cast<AIIncludeType>(row.integer(0));
    Side = static_cast<AISelectSide>(row.integer(1));
    aISelectRange = static_cast<AISelectRange>(row.integer(2));
    Catalog = row.integer(3);
    Sort = row.integer(4);
    OwnId = row.integer(5);
    NumberSign = static_cast<AISelectSign>(row.integer(6));
    Number = row.read(7, [](const nlohmann::json& c) { return AITable::Number(c, "cell"); });
    PointSign = static_cast<AISelectSign>(row.integer(8));
    Point = row.read(9, [](const nlohmann::json& c) { return AITable::Number(c, "cell"); });
    // Cells after the tenth are read two at a time. With 12 cells one pair remains; with 13 the
    // last sign would have no effect id, and the error names column 12, the final cell.
    if ((row.size() - 10) % 2 != 0) {
        TableCellError e("condition has " + std::to_string(row.size()) +
                         " cells: its effect cells after the tenth must come in pairs");
        e.setColumn(static_cast<std::int32_t>(row.size() - 1));
        throw e;
    }
    // Has to come before the effects: BuildKey assigns the key from scratch, while AddEffect
    // appends to it.
    BuildKey();
    for (std::size_t c = 10; c < row.size(); c += 2)
        AddEffect(row.integer(c), row.integer(c + 1));
}

AISelectCard::AISelectCondition::AISelectCondition(AISelectSide side, AISelectRange range, std::int32_t catalog,
                                                   std::int32_t sort, std::int32_t ownid, AISelectSign numberSign,
                                                   Fix64 number, AISelectSign pointSign, Fix64 point,
                                                   AIIncludeType type)
    : Type(type), Side(side), aISelectRange(range), Catalog(catalog), Sort(sort), OwnId(ownid), NumberSign(numberSign),
      Number(number), PointSign(pointSign), Point(point)
{
    // The condition starts without effects; pairs added later through AddEffect extend this key.
    BuildKey();
}

void AISelectCard::AISelectCondition::BuildKey()
{
    // Side and include type are left out because CacheSlot puts them in front, and the two signs
    // because they matter only after counting. The thresholds are included, so conditions that
    // differ only in a threshold are counted in separate slots. The key is a snapshot: changing
    // the public fields afterwards does not update it.
    m_strKey = "_" + RangeName(aISelectRange) + "_" + std::to_string(Catalog) + "_" + std::to_string(Sort) + "_" +
        std::to_string(OwnId) + "_" + Number.ToString() + "_" + Point.ToString();
}

void AISelectCard::AISelectCondition::AddEffect(std::int32_t effectSign, std::int32_t effectId)
{
    const auto sign = static_cast<AIEffectSign>(effectSign);
    Effects.emplace_back(sign, effectId);
    // Pairs enter the key in the order they are added, so the same effects in another order take
    // another slot.
    m_strKey += "_" + std::to_string(effectId) + "_" + EffectSignName(sign);
    // The remembered slots belong to the shorter key. Keeping them would let this condition read
    // counts made without the new effect.
    for (auto& bySide : m_slots)
        for (std::size_t& slot : bySide)
            slot = kNoSlot;
}

std::size_t AISelectCard::AISelectCondition::CacheSlot(AISelectSide side, AIIncludeType type) const
{
    // Sides are shifted down by one to index the array: side 1 with type 2 uses m_slots[0][2].
    // Values outside the array still get a slot, but look it up by key on each call.
    const auto s = static_cast<std::int32_t>(side) - 1;
    const auto t = static_cast<std::int32_t>(type);
    const bool remembered = s >= 0 && s < 3 && t >= 0 && t < 3;
    if (remembered && m_slots[s][t] != kNoSlot)
        return m_slots[s][t];
    const std::string key = SideName(side) + "_" + std::to_string(t) + m_strKey;
    // The size is read before the insertion, so a new key gets the next free number, and a known
    // key ignores it and returns its old one. With four keys stored, a fifth gets slot 4 and the
    // cache grows to five entries.
    const std::size_t slot = m_dictSlots.emplace(key, m_dictSlots.size()).first->second;
    if (slot >= m_listCached.size())
        m_listCached.resize(slot + 1);
    if (remembered)
        m_slots[s][t] = slot;
    return slot;
}

bool AISelectCard::AISelectCondition::Check(const AISelectRangeResult& result) const
{
    // A threshold whose sign is None passes, so a condition with two such signs holds for any
    // count.
    return Passes(NumberSign, result.Number, Number) && Passes(PointSign, result.Point, Point);
}

Fix64 AISelectCard::AISelectCondition::GetRateByHp(const BattleUnitObject& unit)
{
    // A Fix64 division by zero gives 0, so a unit without maximum hit points weighs least.
    const Fix64 f = unit.m_fixHp / unit.m_fixOrignalHp;
    // Each quarter is rounded up to the next step, with the limits inclusive; raw 4096 is 1. A
    // unit with 60 of 100 hit points has a share of about 0.6, passes the raw 2048 limit and
    // weighs 0.75. Exactly one half also weighs 0.75, and anything just below it 0.5.
    if (f >= Fix64::FromRaw(3072))
        return Fix64::FromRaw(4096);
    if (f >= Fix64::FromRaw(2048))
        return Fix64::FromRaw(3072);
    if (f >= Fix64::FromRaw(1024))
        return Fix64::FromRaw(2048);
    return Fix64::FromRaw(1024);
}

AISelectCard::AISelectRangeResult AISelectCard::AISelectCondition::getSelectRangeResult(TroopManager& troopManager,
                                                                                        Player& player,
                                                                                        AISelectSide side,
                                                                                        AIIncludeType type) const
{
    AISelectRangeResult result;
    fillSelectRangeResult(troopManager, player, side, type, result);
    return result;
}

void AISelectCard::AISelectCondition::fillSelectRangeResult(TroopManager& troopManager, Player& player,
                                                            AISelectSide side, AIIncludeType type,
                                                            AISelectRangeResult& result) const
{
    // The result is usually a cache entry from an earlier walk, so it is emptied first. The early
    // returns below then leave a valid count of zero.
    result.Number = Fix64();
    result.Point = Fix64();
    result.Targets.clear();
    // Each player of `side` in the troop manager's order, read in place.
    const auto eachPlayer = [&](auto&& visit) {
        // A player outside any troop has neither friends nor enemies to visit, so the count stays
        // zero. The same holds for side All, which matches neither branch; Check asks for the two
        // sides separately instead.
        if (!player.m_troop)
            return;
        if (side == AISelectSide::Enemy)
            for (Player* p : troopManager.getEnemyPlayer(*player.m_troop, false))
                visit(*p);
        else if (side == AISelectSide::Friend)
            for (const auto& p : troopManager.getFriendPlayer(*player.m_troop))
                visit(*p);
    };
    const auto range = static_cast<std::int32_t>(aISelectRange);
    // The range comes from the table as an unchecked integer. Zero and values above 5 count
    // nothing.
    if (range < 1 || range > 5)
        return;
    // Ranges 1 to 3 count units on the field, 4 and 5 count cards. Only the unit ranges fill
    // Targets.
    if (range <= 3) {
        // On a map of this catalog the distance test is dropped, so ranges 2 and 3 count the same
        // units as range 1.
        const bool everywhere = GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic;
        const UnitHero* hero = player.m_hero.get();
        eachPlayer([&](Player& ownerPlayer) {
            const Player* owner = &ownerPlayer;
            for (const auto& unit : owner->m_listUnits) {
                const UnitBase* row = unit->m_unitBase.get();
                if (!row || row->m_unitType == CardType::Magic || row->m_unitType == CardType::Treasure ||
                    unit->m_bKilled)
                    continue;
                if (range != 1 && !everywhere) {
                    // Out of the rows' reach without a hero: nothing is near it.
                    if (!hero)
                        continue;
                    // Distance is measured from the asking player's hero, whoever owns the unit.
                    // Range 2 compares it with that hero's vision, range 3 with the place size of
                    // the player whose units are being counted. A unit exactly at the limit is
                    // kept.
                    const Fix64 d = FixVector3::Distance(unit->m_fixv3LogicPosition, hero->m_fixv3LogicPosition);
                    const Fix64 reach = range == 2 ? hero->m_fixVisionDistance : owner->m_fixPlaceCardSizeUnit;
                    if (d > reach)
                        continue;
                }
                if (!Included(type, unit->AgainstCardData() != nullptr) || !Masks(Catalog, row->m_nAICatalog) ||
                    !Masks(Sort, row->m_nAISort) || (OwnId > 0 && OwnId != row->m_id))
                    continue;
                // All pairs have to hold: Exists needs the effect on the unit, NotExists needs it
                // absent. The first pair that fails ends the loop.
                bool effects = true;
                for (const AISelectEffect& e : Effects) {
                    if (e.EffectSign == AIEffectSign::Exists && !unit->HasEffect(e.EffectId))
                        effects = false;
                    else if (e.EffectSign == AIEffectSign::NotExists && unit->HasEffect(e.EffectId))
                        effects = false;
                    if (!effects)
                        break;
                }
                if (!effects)
                    continue;
                // Wounded units count for less. One at 60 percent with a card energy of 4 adds
                // 0.75 to Number and 0.75 * 4 = 3 to Point.
                const Fix64 rate = GetRateByHp(*unit);
                result.Number += rate;
                // A unit without a card row (a crystal, a map building) adds no energy.
                if (row->m_cardBase)
                    result.Point += rate * Fix64(row->m_cardBase->m_nCardEnergy);
                // A plain pointer without ownership, meant to be read only during the walk that
                // counted it; the list is rebuilt before a later walk uses it.
                result.Targets.push_back(unit.get());
            }
        });
        return;
    }
    // A card weighs a full 1 and has no effects to test, so the condition's effect pairs are
    // ignored here. Two cards of energy 3 and 5 add 2 to Number and 8 to Point.
    const auto count = [&](std::span<const std::shared_ptr<CardData>> cards) {
        for (const auto& card : cards) {
            if (!card || !card->m_cardBase)
                continue;
            const CardBase& base = *card->m_cardBase;
            if (!Included(type, card->m_againstCardDataInAI != nullptr) || !Masks(Catalog, base.m_nAICatalog) ||
                !Masks(Sort, base.m_nAISort) || (OwnId > 0 && OwnId != base.m_nCardId))
                continue;
            result.Number += Fix64::One;
            result.Point += Fix64(base.m_nCardEnergy);
        }
    };
    eachPlayer([&](Player& owner) {
        count(owner.m_cardsInHands.m_listAllCard);
        // Range 5 adds the deck to the hand instead of replacing it.
        if (range == 5)
            count(owner.m_listDecks);
    });
}

std::string AISelectCard::AISelectCondition::ToString() const
{
    std::string s = SideName(Side) + " " + RangeName(aISelectRange) + " " + std::to_string(Catalog) + " " +
        std::to_string(Sort) + " " + std::to_string(OwnId) + " " + SignName(NumberSign) + " " + Number.ToString() +
        " " + SignName(PointSign) + " " + Point.ToString();
    // Prints the id before the sign, the reverse of the order in the table cells. The include type
    // is not printed.
    for (const AISelectEffect& e : Effects)
        s += ", " + std::to_string(e.EffectId) + ", " + EffectSignName(e.EffectSign);
    return s;
}

std::string AISelectCard::AISelectRangeResult::ToString() const
{
    return "number = " + Number.ToString() + ", point = " + Point.ToString();
}

const AISelectCard::AISelectRangeResult& AISelectCard::GetSelectRangeResult(const AISelectCondition& condition,
                                                                            Player& player, AISelectSide side,
                                                                            AIIncludeType type)
{
    // The slot key does not name the player, so a walk has to stay with one player: another
    // player's question in the same walk would get the first one's counts.
    CachedResult& cached = m_listCached[condition.CacheSlot(side, type)];
    if (cached.walk != m_nWalk) {
        // The troop manager is dereferenced without a check, so a battle has to be set up first.
        // The walk number is stored after the fill, so a fill that throws leaves the slot stale.
        condition.fillSelectRangeResult(*GameData::g_troopManager, player, side, type, cached.result);
        cached.walk = m_nWalk;
    }
    return cached.result;
}

AISelectCard::AISelectCard(const std::string& text)
{
    const nlohmann::json cells = TableCells::parseArrayText(text, "card-choice row");
    const AITable::Row row(cells, 12, "card-choice row");
    AI = row.integer(0);
    Id = row.integer(1);
    row.read(2, [this](const nlohmann::json& c) {
        const nlohmann::json list = TableCells::parseArray(c, "condition list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            try {
                aISelectConditions.emplace_back(TableCells::parseArray(list[i], "condition"));
            } catch (TableCellError& e) {
                // The location inside the condition goes into the text; the row's column stays 2.
                TableCellError outer("condition " + std::to_string(i) +
                                     (e.column() ? ", its column " + std::to_string(*e.column()) : std::string()) +
                                     ": " + e.detail());
                throw outer;
            }
        }
        // A dummy value: the lambda's work is to append conditions, and what read returns is not
        // used here.
        return 0;
    });
    CardCatalog = row.integer(3);
    CardSort = row.integer(4);
    // Zeros are padding: [0, 12, 0] leaves only 12, and [0] leaves an empty list, which stands for
    // any card.
    for (const std::int32_t id :
         row.read(5, [](const nlohmann::json& c) { return AITable::IntegerList(c, "card id list"); }))
        if (id != 0)
            CardIds.push_back(id);
    Orders = row.read(6, [](const nlohmann::json& c) { return AITable::IntegerList(c, "order list"); });
    Position = row.integer(7);
    ChangeCard = row.integer(8);
    Energy = row.integer(9);
    RaceType = row.integer(10);
    Desc = row.read(11, [](const nlohmann::json& c) { return TableCells::text(c); });
    // The slots Check asks for.
    for (const AISelectCondition& condition : aISelectConditions) {
        // Mirrors the choices in Check: range None is skipped there too, and side All is counted
        // as friends and enemies. It runs once all effects are in place, because AddEffect would
        // forget the slots again.
        if (condition.aISelectRange == AISelectRange::None)
            continue;
        if (condition.Side == AISelectSide::All) {
            (void)condition.CacheSlot(AISelectSide::Friend, condition.Type);
            (void)condition.CacheSlot(AISelectSide::Enemy, condition.Type);
        } else {
            (void)condition.CacheSlot(condition.Side, condition.Type);
        }
    }
}

bool AISelectCard::Check(Player& player)
{
    // Reset before any condition is tested, so a row that fails does not keep the point of an
    // earlier evaluation.
    TargetPosition = FixVector3::Infinity;
    detail::PoolList<BattleUnitObject*>& gathered = m_listGathered;
    // The list is shared by all rows and still holds the units of the previous Check.
    gathered.clear();
    for (const AISelectCondition& condition : aISelectConditions) {
        if (condition.aISelectRange == AISelectRange::None)
            continue;
        AISelectRangeResult difference;
        const AISelectRangeResult* result = &difference;
        if (condition.Side == AISelectSide::All) {
            // This reference has to survive the next call, which may add slots; the deque grows at
            // its end without moving existing entries.
            const AISelectRangeResult& friends =
                GetSelectRangeResult(condition, player, AISelectSide::Friend, condition.Type);
            const AISelectRangeResult& enemies =
                GetSelectRangeResult(condition, player, AISelectSide::Enemy, condition.Type);
            // Side All tests how far the enemies are ahead, and the value may be negative. Enemies
            // at 3 and friends at 2.75 give 0.25, which fails a GreaterEqual 1. Targets stay
            // empty, so such a condition adds no unit to aim at.
            difference.Number = enemies.Number - friends.Number;
            difference.Point = enemies.Point - friends.Point;
        } else {
            result = &GetSelectRangeResult(condition, player, condition.Side, condition.Type);
            // Lists are joined without removing repeats. A unit counted by two conditions stands
            // in the list twice and is drawn twice as often as one counted once.
            if (Position == 1)
                gathered.insert(gathered.end(), result->Targets.begin(), result->Targets.end());
        }
        if (!condition.Check(*result))
            return false;
    }
    // With nobody gathered the row still passes, and TargetPosition stays at Infinity.
    if (Position == 1 && !gathered.empty()) {
        // A single candidate takes no number from the random stream. Drawing here anyway would
        // shift every later draw of the battle.
        const std::size_t index = gathered.size() == 1
            ? 0
            : static_cast<std::size_t>(SRandom::Next(static_cast<std::int32_t>(gathered.size())));
        // The position is copied, so it does not follow the unit. Rows are shared, so the caller
        // has to read it before the row is checked again.
        TargetPosition = gathered[index]->m_fixv3LogicPosition;
    }
    return true;
}

std::string AISelectCard::ToString() const
{
    std::string s = std::to_string(Id) + " " + Desc;
    for (const AISelectCondition& condition : aISelectConditions)
        s += " " + condition.ToString();
    // Each order is followed by a comma, the last one included: orders 1 and 2 end the text with
    // "[1,2,]".
    s += " [";
    for (const std::int32_t order : Orders)
        s += std::to_string(order) + ",";
    return s + "]";
}

} // namespace HotFix_Common
