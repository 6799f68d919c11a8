/*
 * Runs a walk order for the computer player's hero, one step per execute call. Each call first
 * tries an attack, and only when none runs does it take a movement step toward the locked unit or
 * the fixed point. A set unit takes priority over the point everywhere, so exactly one of them
 * steers the walk. Arrival or the death of the unit leads to stop, which marks the walk completed
 * and halts the hero. The unit is held by plain pointer and not owned, so it must outlive the
 * walk.
 */
#include "battle/modes/ai/AIStateMoveTo.h"

#include "battle/core/GameData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

AIStateMoveTo::AIStateMoveTo(PlayerAI& player, BattleUnitObject* target)
    : AIState(player), m_lockUnit(target), m_fixMoveCompletedThreshold(GameData::g_fixMoveCompletedThreshold)
{
    m_bHeroCanMove = false;
}

AIStateMoveTo::AIStateMoveTo(PlayerAI& player, BattleUnitObject* target, Fix64 completedThreshold, bool forceMove)
    : AIState(player), m_lockUnit(target), m_fixMoveCompletedThreshold(completedThreshold), m_bForceMove(forceMove)
{
    m_bHeroCanMove = false;
    m_bCanCancel = false;
}

AIStateMoveTo::AIStateMoveTo(PlayerAI& player, FixVector3 target)
    : AIState(player), m_lockPosition(target), m_fixMoveCompletedThreshold(GameData::g_fixMoveCompletedThreshold)
{
    m_bHeroCanMove = false;
}

AIStateMoveTo::AIStateMoveTo(PlayerAI& player, FixVector3 target, Fix64 completedThreshold, bool forceMove)
    : AIState(player), m_lockPosition(target), m_fixMoveCompletedThreshold(completedThreshold), m_bForceMove(forceMove)
{
    m_bHeroCanMove = false;
}

void AIStateMoveTo::Renew(BattleUnitObject* target, FixVector3 point, Fix64 completedThreshold, bool forceMove,
                          bool canCancel)
{
    // The base reset comes first so that the flags assigned below are the ones that stay.
    RenewState();
    m_lockUnit = target;
    // A unit target clears the old point, so a reused object keeps no position from its previous
    // walk.
    m_lockPosition = target ? FixVector3() : point;
    m_bMoveCompleted = false;
    m_bMoveStop = false;
    m_fixMoveCompletedThreshold = completedThreshold;
    m_bForceMove = forceMove;
    m_bHeroCanMove = false;
    m_bCanCancel = canCancel;
}

std::string AIStateMoveTo::ToString() const
{
    if (m_lockUnit)
        return std::string(kClassName) +
            ", m_lockUnit: " + (m_lockUnit->m_unitBase ? m_lockUnit->m_unitBase->m_unitName : "");
    return std::string(kClassName) + ", m_lockPosition: " + m_lockPosition.ToString();
}

FixVector3 AIStateMoveTo::LockPosition() const
{
    return m_lockUnit ? m_lockUnit->m_fixv3LogicPosition : m_lockPosition;
}

bool AIStateMoveTo::CancelForLockedByUnit() const
{
    // A point walk, or a unit without a base and so without an id to look up, counts as
    // cancellable here.
    if (!m_lockUnit || !m_lockUnit->m_unitBase)
        return true;
    const auto& list = GameData::g_listCheckLockUnit;
    return std::find(list.begin(), list.end(), m_lockUnit->m_unitBase->m_id) == list.end();
}

void AIStateMoveTo::execute()
{
    UnitHero* hero = m_player.m_hero.get();
    if (!hero)
        return;
    if (hero->CanAttack()) {
        const BattleUnitObject* locked = hero->m_lockedAttackUnit;
        const bool alwaysFought = locked && locked->m_unitBase && locked->m_unitBase->m_id == kAlwaysFoughtUnitId;
        // A forced walk attacks only when the hero's locked unit has the always-fought id; an
        // unforced walk attacks whatever the unit's own attack start accepts.
        if ((alwaysFought && AIUnit::Attack(*hero, true)) || (!m_bForceMove && AIUnit::Attack(*hero, true))) {
            // The hero stands still while it fights; the target is kept, so a later call resumes
            // the walk.
            hero->m_fixCurrentMoveSpeed = Fix64::Zero;
            return;
        }
    }
    AIUnit::MoveResult r;
    if (m_lockUnit) {
        if (m_lockUnit->m_bKilled)
            stop();
        r = AIUnit::MoveToTarget(*hero, *m_lockUnit, m_fixMoveCompletedThreshold, m_bForceMove);
    } else {
        // The forced flag is not passed for a point; there it only decides whether the hero may
        // attack on the way.
        r = AIUnit::MoveToPosition(*hero, m_lockPosition, m_fixMoveCompletedThreshold, Fix64::Zero);
    }
    if (r == AIUnit::MoveResult::ARRIVED)
        stop();
}

void AIStateMoveTo::stop()
{
    // The flags are set before the calls below, so anything those calls run already reads the walk
    // as completed.
    m_bMoveCompleted = true;
    m_bMoveStop = true;
    m_player.ResetAiPlaceCardNextStamp();
    if (m_player.m_hero)
        m_player.m_hero->m_fixCurrentMoveSpeed = Fix64::Zero;
    AIState::stop();
    m_player.LogAITrace("AIStateMoveTo stop ");
}

} // namespace HotFix_Common
