/*
 * Two states that send the computer player's hero at a chosen unit, each with a builder that looks
 * for that unit. A builder's create returns a state only when a unit passes its tests; the state
 * then keeps a plain pointer to it and steers the hero in execute, frame by frame. Both switch off
 * the player's own hero movement, so that only execute moves the hero, and both end by calling
 * stop, which merely sets a flag.
 */
#include "battle/modes/ai/AIStateAttack.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// With a protect target, only units within 3 of it.
bool NearProtected(const PlayerAI& player, const BattleUnitObject& unit)
{
    // Without a protect target every unit passes; with one, a distance of exactly 3 still counts
    // as near.
    const BattleUnitObject* protect = player.ProtectTarget();
    return !protect || FixVector3::Distance(protect->m_fixv3LogicPosition, unit.m_fixv3LogicPosition) <= Fix64(3);
}

Fix64 WidthOf(const BattleUnitObject* unit)
{
    return unit && unit->m_unitBase ? unit->m_unitBase->m_unitWidth : Fix64::Zero;
}

} // namespace

// ---- Arsenal tower ---------------------------------------------------------------

std::shared_ptr<AIState> AIStateAttack_ArsenalTower::Builder::create(PlayerAI& player, bool)
{
    // The enemy lookup below needs the player's own troop.
    if (!player.m_troop)
        return nullptr;
    for (Player* enemy : GameData::g_troopManager->getEnemyPlayer(*player.m_troop, true))
        for (const auto& unit : enemy->m_listUnits) {
            if (!NearProtected(player, *unit))
                continue;
            // The first unit that passes is taken, in player and list order, not the nearest.
            // Players of a treasure troop are ruled out, and the tower's duration must have
            // reached the player's set time.
            if (unit->m_unitBase && unit->m_unitBase->m_unitType == CardType::ArsenalTower && !unit->m_bKilled &&
                !(enemy->m_troop && enemy->m_troop->IsTreasure()) && player.m_bAIAttackArsenalTower &&
                unit->m_fixActuallyDuration >= player.AiAttackArsenalTowerTime())
                return std::make_shared<AIStateAttack_ArsenalTower>(player, unit.get());
        }
    return nullptr;
}

// The arrival threshold is half the tower's width: a width of 3 gives 1.5.
AIStateAttack_ArsenalTower::AIStateAttack_ArsenalTower(PlayerAI& player, BattleUnitObject* tower)
    : AIState(player), m_lockArsenalTower(tower), m_fixDistanceThreshold(WidthOf(tower) / Fix64(2))
{
    // Fixed for this state, whatever canCancel the builder was asked with.
    m_bCanCancel = false;
    m_bHeroCanMove = false;
}

void AIStateAttack_ArsenalTower::execute()
{
    UnitHero* hero = m_player.m_hero.get();
    // stop only marks the state, so the move and the kill check below still run in this frame.
    if (hero && AIUnit::CheckLockedByUnit(*hero, nullptr) > 0)
        stop();
    if (hero && !m_bMoveSuccessed &&
        AIUnit::MoveToPosition(*hero, m_lockArsenalTower->m_fixv3LogicPosition, m_fixDistanceThreshold,
                               WidthOf(m_lockArsenalTower)) == MoveResult::ARRIVED) {
        // Arrival is remembered: from here on the hero is not moved again, and the player's own
        // attack step may run until the state ends.
        m_bMoveSuccessed = true;
        m_bHeroCanAttack = true;
    }
    if (m_lockArsenalTower->m_bKilled)
        stop();
}

// ---- Longest-standing unit ---------------------------------------------------------

std::shared_ptr<AIState> AIStateAttack_LongestUnit::Builder::create(PlayerAI& player, bool)
{
    // The stamp moves on before the search, so a search without result also uses up its turn. With
    // stamp 10, step 2 and time 15, successive asks raise it to 12, 14 and 16, and further asks
    // then give nothing until the time passes 16.
    if (GameData::g_fixGameLogicTime <= player.CheckUnitLongestTime())
        return nullptr;
    // From the old stamp, so a long pause is caught up over several asks.
    player.CheckUnitLongestTime(player.CheckUnitLongestTime() + player.AiTime());
    Fix64 threshold;
    BattleUnitObject* unit = player.GetUnitPositionLongestTime(threshold);
    // An excluded unit ends this ask; no second-best unit is tried.
    if (!unit || AIExcludeUnitsManager::CheckExistUnit(unit, GameData::g_uGameLogicFrame))
        return nullptr;
    if (!NearProtected(player, *unit))
        return nullptr;
    return std::make_shared<AIStateAttack_LongestUnit>(player, unit, threshold);
}

// The arrival threshold is the unit's whole width, not half as for the tower. The state stays
// cancellable.
AIStateAttack_LongestUnit::AIStateAttack_LongestUnit(PlayerAI& player, BattleUnitObject* unit, Fix64)
    : AIState(player), m_lockUnit(unit), m_fixDistanceThreshold(WidthOf(unit))
{
    m_bHeroCanMove = false;
}

void AIStateAttack_LongestUnit::execute()
{
    if (m_lockUnit->m_bKilled)
        stop();
    if (!m_player.m_hero)
        return;
    const MoveResult r = AIUnit::MoveToTarget(*m_player.m_hero, *m_lockUnit, m_fixDistanceThreshold, false);
    if (r == MoveResult::FAILURE) {
        // Excluding the unreachable unit keeps the builder from choosing it again at once; it
        // becomes eligible after kExcludeFrames logic frames.
        AIExcludeUnitsManager::AddUnit(m_lockUnit, GameData::g_uGameLogicFrame + kExcludeFrames);
        stop();
    } else if (r == MoveResult::ARRIVED) {
        // Arriving completes this state, which never enables the attack step itself.
        stop();
    }
}

} // namespace HotFix_Common
