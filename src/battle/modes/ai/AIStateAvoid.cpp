/*
 * Builders and per-frame steps that make a computer hero dodge. Three builders search the enemy
 * units through a shared scan for one that menaces the hero; the two hurt builders start from
 * recent damage instead and name no attacker. Either way PlayerAI supplies the avoid point, with
 * FixVector3::Infinity meaning there is none, and then no state is made. The point is fixed when
 * the state is built; execute only keeps walking to it and decides when to stop.
 */
#include "battle/modes/ai/AIStateAvoid.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Zero when the hero or its base row is missing, so Gap then falls back to the plain distance
// between positions.
Fix64 HeroWidth(const PlayerAI& player)
{
    return player.m_hero && player.m_hero->m_unitBase ? player.m_hero->m_unitBase->m_unitWidth : Fix64::Zero;
}

// Hero distance to `unit` less the hero's width.
Fix64 Gap(const PlayerAI& player, const BattleUnitObject& unit)
{
    // Reads the hero unchecked, which holds because the reach callbacks run only after FirstThreat
    // has tested it. With a distance of 5 and a hero width of 1 the gap is 4, and a unit reaching
    // 4 still counts, since callers reject only a larger gap.
    return FixVector3::Distance(player.m_hero->m_fixv3LogicPosition, unit.m_fixv3LogicPosition) - HeroWidth(player);
}

// The first enemy unit (treasure team included, list order) that `qualifies`
// and gives an avoid point, with that point.
template <class Qualifies, class Reach>
std::pair<BattleUnitObject*, FixVector3> FirstThreat(PlayerAI& player, Qualifies qualifies, Reach reach)
{
    // Has to come first: the callbacks passed in dereference the hero without a test of their own.
    if (!player.m_hero || !player.m_troop)
        return {nullptr, FixVector3::Infinity};
    for (Player* enemy : GameData::g_troopManager->getEnemyPlayer(*player.m_troop, true))
        for (const auto& unit : enemy->m_listUnits) {
            // The killed and base-row tests stand before `qualifies`, whose lambdas read
            // m_unitBase directly.
            if (unit->m_bKilled || !unit->m_unitBase || unit->m_unitBase->m_bAIAvoid != 1 || !qualifies(*unit))
                continue;
            // An empty result means the hero is out of this unit's range; otherwise the value is
            // the distance handed to GetAvoidPoint.
            const std::optional<Fix64> distance = reach(*unit);
            if (!distance)
                continue;
            // A threat without a usable point does not end the search; the next unit in the list
            // gets its turn.
            const FixVector3 p = player.GetAvoidPoint(*unit, *distance);
            if (p != FixVector3::Infinity)
                return {unit.get(), p};
        }
    return {nullptr, FixVector3::Infinity};
}

MoveResult Walk(PlayerAI& player, FixVector3 to)
{
    // A missing hero is reported as a failed move, which ends every state here except the magic
    // one.
    if (!player.m_hero)
        return MoveResult::FAILURE;
    return AIUnit::MoveToPosition(*player.m_hero, to, Fix64::Zero, Fix64::Zero);
}

} // namespace

// ---- Magic ---------------------------------------------------------------------

std::shared_ptr<AIState> AIStateAvoid_Magic::Builder::create(PlayerAI& player, bool)
{
    const auto [unit, p] = FirstThreat(
        player, [](const BattleUnitObject& u) { return u.m_unitBase->m_unitType == CardType::Magic; },
        [&](const BattleUnitObject& u) -> std::optional<Fix64> {
            // One value serves as both trigger range and avoid distance, so the hero's width
            // counts in the test but is not added to the distance asked for.
            if (Gap(player, u) > u.m_fixAttackDistance)
                return std::nullopt;
            return u.m_fixAttackDistance;
        });
    return unit ? std::make_shared<AIStateAvoid_Magic>(player, unit, p) : nullptr;
}

AIStateAvoid_Magic::AIStateAvoid_Magic(PlayerAI& player, BattleUnitObject* magic, FixVector3 position)
    : AIState(player), m_lockMagic(magic), m_fixAvoidToPosition(position)
{
    m_bHeroCanMove = false;
}

void AIStateAvoid_Magic::execute()
{
    if (Walk(m_player, m_fixAvoidToPosition) == MoveResult::ARRIVED)
        stop();
    // Tested after the walk, so the hero still gets a move order in the frame in which the spell
    // is found dead.
    if (!m_lockMagic || m_lockMagic->m_bKilled)
        stop();
}

// ---- Building ------------------------------------------------------------------

std::shared_ptr<AIState> AIStateAvoid_Building::Builder::create(PlayerAI& player, bool)
{
    const auto [unit, p] = FirstThreat(
        player,
        [&](const BattleUnitObject& u) {
            // Being in range is not enough: the building must have locked this very hero.
            // FirstThreat has ruled out a null hero, so a building with no lock cannot match by
            // accident.
            return u.m_unitBase->m_unitType == CardType::Building && u.m_lockedAttackUnit == player.m_hero.get();
        },
        [&](const BattleUnitObject& u) -> std::optional<Fix64> {
            if (Gap(player, u) > u.m_fixAttackDistance)
                return std::nullopt;
            return u.m_fixAttackDistance;
        });
    return unit ? std::make_shared<AIStateAvoid_Building>(player, unit, p) : nullptr;
}

AIStateAvoid_Building::AIStateAvoid_Building(PlayerAI& player, BattleUnitObject* building, FixVector3 position)
    : AIState(player), m_lockBuilding(building), m_fixAvoidToPosition(position)
{
    m_bHeroCanMove = false;
}

void AIStateAvoid_Building::execute()
{
    const MoveResult r = Walk(m_player, m_fixAvoidToPosition);
    // A failed move ends this state at once, leaving the manager free to choose again, possibly
    // with a fresh point.
    if (r == MoveResult::FAILURE || r == MoveResult::ARRIVED)
        stop();
    if (!m_lockBuilding || m_lockBuilding->m_bKilled)
        stop();
}

// ---- Soldier -------------------------------------------------------------------

std::shared_ptr<AIState> AIStateAvoid_Soldier::Builder::create(PlayerAI& player, bool)
{
    const auto [unit, p] = FirstThreat(
        player,
        [&](const BattleUnitObject& u) {
            // Tests the skill before its main target, and both before the reach callback below
            // dereferences them.
            return u.m_unitBase->m_unitType == CardType::Soldier && u.m_currentSkill &&
                u.m_lockedAttackUnit == player.m_hero.get() && u.m_currentSkill->getMainTarget();
        },
        [&](const BattleUnitObject& u) -> std::optional<Fix64> {
            const Fix64 reach = u.m_currentSkill->getMainTarget()->AttackDistance();
            if (Gap(player, u) > reach)
                return std::nullopt;
            // Asks for more room than the trigger needs. With a reach of 3 and a hero width of 1,
            // the soldier counts up to a distance of 4, while the avoid distance is 5, one width
            // further out.
            return reach + Fix64(2) * HeroWidth(player);
        });
    return unit ? std::make_shared<AIStateAvoid_Soldier>(player, unit, p) : nullptr;
}

AIStateAvoid_Soldier::AIStateAvoid_Soldier(PlayerAI& player, BattleUnitObject* soldier, FixVector3 position)
    : AIState(player), m_lockSoldier(soldier), m_fixAvoidToPosition(position)
{
    m_bHeroCanMove = false;
}

void AIStateAvoid_Soldier::execute()
{
    // The countdown sits before the walk, so the arrival frame itself is not counted: from 15, the
    // first frame after arrival leaves 14 and the fifteenth reaches 0 and stops. m_bStopping is
    // not cleared again, so the count runs on whatever later walks return.
    if (m_bStopping && --m_nDelayStopFrames <= 0)
        stop();
    const MoveResult r = Walk(m_player, m_fixAvoidToPosition);
    if (r == MoveResult::FAILURE)
        stop();
    else if (r == MoveResult::ARRIVED)
        m_bStopping = true;
    // The soldier's death cuts the wait short.
    if (!m_lockSoldier || m_lockSoldier->m_bKilled)
        stop();
}

// ---- Heavy damage ----------------------------------------------------------------

std::shared_ptr<AIState> AIStateAvoid_Hurt2::Builder::create(PlayerAI& player, bool)
{
    if (!player.m_hero || !player.CheckHeroHurtInFrames2())
        return nullptr;
    // The 2 matches the hurt window tested above; keep both in step.
    const FixVector3 p = player.GetAvoidPointFromMultiAttacker(2);
    return p == FixVector3::Infinity ? nullptr : std::make_shared<AIStateAvoid_Hurt2>(player, p);
}

AIStateAvoid_Hurt2::AIStateAvoid_Hurt2(PlayerAI& player, FixVector3 position)
    : AIState(player), m_fixAvoidToPosition(position)
{
    m_bHeroCanMove = false;
}

void AIStateAvoid_Hurt2::execute()
{
    const MoveResult r = Walk(m_player, m_fixAvoidToPosition);
    // No unit is tracked here, so the result of the move is the only thing that ends the state
    // from inside.
    if (r == MoveResult::FAILURE || r == MoveResult::ARRIVED)
        stop();
}

std::shared_ptr<AIState> AIStateAvoid_Hurt3::Builder::create(PlayerAI& player, bool)
{
    // Same course as the Hurt2 builder, with the window 3 test and the matching argument below.
    if (!player.m_hero || !player.CheckHeroHurtInFrames3())
        return nullptr;
    const FixVector3 p = player.GetAvoidPointFromMultiAttacker(3);
    return p == FixVector3::Infinity ? nullptr : std::make_shared<AIStateAvoid_Hurt3>(player, p);
}

AIStateAvoid_Hurt3::AIStateAvoid_Hurt3(PlayerAI& player, FixVector3 position)
    : AIState(player), m_fixAvoidToPosition(position)
{
    m_bHeroCanMove = false;
}

void AIStateAvoid_Hurt3::execute()
{
    const MoveResult r = Walk(m_player, m_fixAvoidToPosition);
    if (r == MoveResult::FAILURE || r == MoveResult::ARRIVED)
        stop();
}

} // namespace HotFix_Common
