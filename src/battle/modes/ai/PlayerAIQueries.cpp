// The queries the behaviour states ask of their computer player: the hero's
// hurt checks, avoid points, the longest-standing enemy, the soldier cards in
// hand, and placing a soldier card on an arsenal tower.

#include "battle/core/AIHeroHurt.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

#include "lockstep/SRandom.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <array>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

// The unit whose approach the hero meets at once, whoever else stood longer.
constexpr std::int32_t kLongestFirstUnitId = 644;
// cos 45 degrees as Fix64 (raw 2895).
const Fix64 kDiagonal = Fix64::FromRaw(2895);

// True as soon as one row has both its limits met, so the order of rows does not matter. With 1500
// of 2000 HP left p is 75; a row with Limit 70 and Hurt 300 then matches a windowDamage of 320 but
// not one of 299.
bool HurtCheck(const UnitHero* hero, const std::vector<AIHeroHurt>& rows, Fix64 windowDamage)
{
    // The original HP is the divisor below, so a hero with zero or less never counts as hurt.
    if (!hero || hero->m_fixOrignalHp <= Fix64::Zero)
        return false;
    const Fix64 p = hero->m_fixHp / hero->m_fixOrignalHp * Fix64::Hunderd;
    for (const AIHeroHurt& row : rows)
        if (p >= row.Limit && windowDamage >= row.Hurt)
            return true;
    return false;
}

} // namespace

bool PlayerAI::CheckHeroHurtInFrames2() const
{
    // The null test has to stand first: *m_hero is evaluated as an argument before HurtCheck could
    // look at its own pointer.
    return m_hero && HurtCheck(m_hero.get(), GameData::g_listAIHeroHurt2, AIUnit::CumulativeHurtInLimit2(*m_hero));
}

bool PlayerAI::CheckHeroHurtInFrames3() const
{
    return m_hero && HurtCheck(m_hero.get(), GameData::g_listAIHeroHurt3, AIUnit::CumulativeHurtInLimit3(*m_hero));
}

// Tries eight points on a ring around the attacker and returns the walkable one nearest to the
// hero. FixVector3::Infinity means that no point was found, so a caller has to test for it before
// using the result as a target.
FixVector3 PlayerAI::GetAvoidPoint(const BattleUnitObject& attacker, Fix64 attackDistance)
{
    if (!m_hero)
        return FixVector3::Infinity;
    const FixVector3 hero = m_hero->m_fixv3LogicPosition;
    const FixVector3 origin = attacker.m_fixv3LogicPosition;
    const Fix64 width = m_hero->m_unitBase ? m_hero->m_unitBase->m_unitWidth : Fix64::Zero;
    Fix64 d = attackDistance;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // One random draw per attempt, so the number of draws depends on whether the first ring
        // had a walkable point.
        d = d + (width + SRandom::Range(Fix64::Zero, Fix64::One));
        // Both parts of a diagonal offset are d times cos 45 degrees, which puts the diagonal
        // points about as far from the attacker as the four on the axes.
        const Fix64 e = d * kDiagonal;
        const Fix64 z0 = Fix64::Zero;
        const std::array<FixVector3, 8> offsets{FixVector3{d, z0, z0},  FixVector3{-d, z0, z0}, FixVector3{z0, z0, d},
                                                FixVector3{z0, z0, -d}, FixVector3{e, z0, e},   FixVector3{e, z0, -e},
                                                FixVector3{-e, z0, -e}, FixVector3{-e, z0, e}};
        // The second ring grows from the diagonal part, not from d. With attack distance 6, width
        // 1 and draws of 0.5 the first radius is 7.5, e is about 5.3, and the second radius is
        // about 6.8.
        d = e;
        bool found = false;
        FixVector3 best;
        Fix64 bestDistance;
        for (const FixVector3& offset : offsets) {
            const FixVector3 candidate = origin + offset;
            if (!PathRequestManager::CheckWalkable(candidate))
                continue;
            const Fix64 distance = FixVector3::Distance(candidate, hero);
            // bestDistance holds nothing useful until found is set, so found is tested first. The
            // strict comparison keeps the earlier offset on a tie, which favours the axis points.
            if (!found || distance < bestDistance) {
                found = true;
                best = candidate;
                bestDistance = distance;
            }
        }
        if (found)
            return best;
    }
    return FixVector3::Infinity;
}

// Counts the enemies to avoid in the four quadrants around the hero, then looks for a walkable
// point in the quadrant with the fewest. Returns Infinity when all three tries fail.
FixVector3 PlayerAI::GetAvoidPointFromMultiAttacker(std::int32_t avoid)
{
    if (!m_hero || !m_troop)
        return FixVector3::Infinity;
    const FixVector3 hero = m_hero->m_fixv3LogicPosition;
    std::array<std::int32_t, 4> counters{};
    for (Player* enemy : GameData::g_troopManager->getEnemyPlayer(*m_troop, true))
        for (const auto& unit : enemy->m_listUnits) {
            if (unit->m_bKilled || !unit->m_unitBase)
                continue;
            // Kind 2 counts whatever the caller asks for; other kinds count only when they equal
            // avoid.
            const std::int32_t kind = unit->m_unitBase->m_bAIAvoid;
            if (kind != 2 && kind != avoid)
                continue;
            const bool right = unit->m_fixv3LogicPosition.x > hero.x;
            const bool ahead = unit->m_fixv3LogicPosition.z > hero.z;
            // Quadrants by sign of x and z: 0 is (+,+), 1 is (-,+), 2 is (-,-), 3 is (+,-). The
            // directions table below must keep this order. A unit level with the hero on an axis
            // falls on the negative side.
            ++counters[right ? (ahead ? 0 : 3) : (ahead ? 1 : 2)];
        }
    // min_element returns the first minimum, so a tie goes to the lower index; with no counted
    // enemy the hero heads for quadrant 0.
    const auto q = static_cast<std::size_t>(std::min_element(counters.begin(), counters.end()) - counters.begin());
    constexpr std::array<std::array<std::int32_t, 2>, 4> directions{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    // Both factors are drawn once, before the loop, so the tries lie on one line from the hero.
    // With q 1, a 1.5 and b 1.2 the offsets are (-4.5, 3.6), (-3, 2.4) and (-1.5, 1.2), farthest
    // first.
    const Fix64 a = SRandom::Range(Fix64::One, Fix64::Two);
    const Fix64 b = SRandom::Range(Fix64::One, Fix64::Two);
    for (const std::int32_t k : {3, 2, 1}) {
        const FixVector3 point{hero.x + Fix64(k * directions[q][0]) * a, hero.y,
                               hero.z + Fix64(k * directions[q][1]) * b};
        if (PathRequestManager::CheckWalkable(point))
            return point;
    }
    return FixVector3::Infinity;
}

// Finds the listed enemy with the greatest m_fixActuallyDuration and returns it only while it is
// farther from the hero than thresold. thresold is an output: it is left untouched without a hero
// or troop, and is otherwise set even when the result is null.
BattleUnitObject* PlayerAI::GetUnitPositionLongestTime(Fix64& thresold)
{
    if (!m_hero || !m_troop)
        return nullptr;
    thresold = m_hero->m_fixAttackDistance;
    const Fix64 heroWidth = m_hero->m_unitBase ? m_hero->m_unitBase->m_unitBodyWidth : Fix64::Zero;
    const auto& listed = GameData::g_listAILongestLimit;
    // The scan, ending at once at a unit of kLongestFirstUnitId.
    const auto scan = [&]() -> BattleUnitObject* {
        BattleUnitObject* longest = nullptr;
        for (Player* enemy : GameData::g_troopManager->getEnemyPlayer(*m_troop, true))
            for (const auto& unit : enemy->m_listUnits) {
                if (unit->m_bKilled || !unit->m_unitBase)
                    continue;
                // Tested before the list, so this id needs no entry there, and it wins over a unit
                // already found. It also replaces the attack distance in thresold with the sum of
                // the two body widths.
                if (unit->m_unitBase->m_id == kLongestFirstUnitId) {
                    thresold = unit->m_unitBase->m_unitBodyWidth + heroWidth;
                    return unit.get();
                }
                if (std::find(listed.begin(), listed.end(), unit->m_unitBase->m_id) != listed.end() &&
                    (!longest || unit->m_fixActuallyDuration > longest->m_fixActuallyDuration))
                    longest = unit.get();
            }
        return longest;
    };
    BattleUnitObject* const result = scan();
    // A unit exactly at thresold still gives null: with 5, a distance of 5 returns nothing and 5.1
    // returns the unit.
    if (!result || FixVector3::Distance(result->m_fixv3LogicPosition, m_hero->m_fixv3LogicPosition) <= thresold)
        return nullptr;
    return result;
}

std::int32_t PlayerAI::GetUnitCardAmount() const
{
    return static_cast<std::int32_t>(
        std::count_if(m_cardsInHands.m_listAllCard.begin(), m_cardsInHands.m_listAllCard.end(),
                      [](const auto& c) { return c && c->m_cardBase->m_cardType == CardType::Soldier; }));
}

// True does not prove that a card was placed: it also comes back for a tower that does not belong
// to the treasure troop and for a full hand without soldiers. False means that nothing was done
// for now, or is HoldOrPlace's own answer.
bool PlayerAI::PlaceCardInArsenalTower(BattleUnitObject& tower)
{
    if (GameData::g_fixGameLogicTime < m_fixNextPlaceCard)
        return false;
    if (!tower.m_player || tower.m_player->m_nPlayerId != TroopManager::TreasureTroopId)
        return true;
    const auto& slots = m_cardsInHands.m_listNormalCard;
    if (slots.empty())
        return false;
    // Shared pointers, so the picked card stays alive through HoldOrPlace even if the hand lets go
    // of it.
    std::vector<std::shared_ptr<CardData>> soldiers;
    for (const auto& card : slots)
        if (card && card->m_cardBase->m_cardType == CardType::Soldier)
            soldiers.push_back(card);
    if (!soldiers.empty()) {
        const CardData& card =
            *soldiers[static_cast<std::size_t>(SRandom::Next(static_cast<std::int32_t>(soldiers.size())))];
        // The reserve is kept on top of the cost: with cost 3 and reserve 2, energy 4 is refused
        // and 5 goes on. The card is drawn anew on each call, so a later try may pick another one.
        if (Energy() < card.m_cardBase->m_nCardEnergy + AiEnergyRemain())
            return false;
        return HoldOrPlace(card, tower.m_fixv3LogicPosition.x, tower.m_fixv3LogicPosition.z, m_op, false, false);
    }
    // Reached only without a soldier card in the slots. A hand below g_nMaxCards falls through to
    // false instead.
    if (static_cast<std::int32_t>(slots.size()) == GameData::g_nMaxCards && !m_listDecks.empty()) {
        EngineTools::LogError("no card for arsenal tower");
        return true;
    }
    return false;
}

} // namespace HotFix_Common
