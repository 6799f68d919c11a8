// Least forms of the walk, attack and hit members the unit kinds call, until
// the unit's own movement, targeting and damage code defines them: a walk is
// a straight step at the base speed, an attack starts the special skill or
// the normal attack when it may be released, and hits change nothing more.
// Declared in BattleUnitObject.h under the same heading.

#include "battle/core/GameData.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

bool BattleUnitObject::CanMove() const
{
    // Both delay counters must have run out and neither status may be set; MoveToPosition asks
    // this before every step.
    return m_movable && m_nDelayInBattle <= 0 && m_nDelayToAttack <= 0 && !checkStatus(Status::MoveDisabled) &&
        !checkStatus(Status::Frozen);
}

Fix64 BattleUnitObject::getMoveSpeed() const { return m_fixBaseMoveSpeed; }

BattleUnitObject::MoveResult BattleUnitObject::MoveToTarget(BattleUnitObject* target, Fix64 threshold, bool)
{
    if (!target)
        return MoveResult::SUCCESS;
    const Fix64 width = target->m_unitBase ? target->m_unitBase->m_unitWidth : Fix64::Zero;
    // The target's width is added to the threshold, so wide units count as reached from further
    // off: a threshold of 2 and a width of 1 stop the walk at distance 3.
    return MoveToPosition(target->m_fixv3LogicPosition, threshold + width, Fix64::Zero);
}

// Makes at most one frame's step per call, so the caller repeats it until ARRIVED. SUCCESS also
// covers a unit that may not move now; FAILURE means the way is blocked.
BattleUnitObject::MoveResult BattleUnitObject::MoveToPosition(FixVector3 position, Fix64 thresholdDistance, Fix64)
{
    if (!CanMove())
        return MoveResult::SUCCESS;
    const FixVector3 to = position - m_fixv3LogicPosition;
    const Fix64 distance = FixVector3::Distance(position, m_fixv3LogicPosition);
    const Fix64 step = getMoveSpeed() * GameData::g_fixFrameLen;
    // With a threshold the unit stops where it stands. With a threshold of zero it must reach the
    // exact point, so a remainder within one step is covered by placing it there: at step 0.5 and
    // distance 0.3 it would otherwise overshoot.
    if (distance <= thresholdDistance || (thresholdDistance == Fix64::Zero && distance <= step)) {
        if (thresholdDistance == Fix64::Zero)
            SetLogicPosition(position, true);
        ClearPath();
        return MoveResult::ARRIVED;
    }
    // Height is dropped before normalizing, so the whole step length goes into the ground plane.
    const FixVector3 direction = FixVector3(to.x, Fix64::Zero, to.z).GetNormalized();
    const FixVector3 next = GetNextPosition(step, m_fixv3LogicPosition, direction, true);
    // An unchanged place means no step was possible. Returning here leaves speed, facing and
    // position as they were.
    if (next.x == m_fixv3LogicPosition.x && next.z == m_fixv3LogicPosition.z)
        return MoveResult::FAILURE;
    m_fixCurrentMoveSpeed = getMoveSpeed();
    m_v3CurrentFaceDirection = direction;
    SetLogicPosition(next, true);
    return MoveResult::SUCCESS;
}

bool BattleUnitObject::CanAttack() const
{
    // A knock-back in progress blocks attacks just as the disabling statuses do.
    if (checkStatus(Status::AttackDisabled) || checkStatus(Status::Frozen) || checkStatus(Status::Sheep) ||
        m_beatBackData)
        return false;
    return m_nDelayToAttack <= 0;
}

// True means the unit is busy with a skill, whether already running or just started;
// doAttackOrMove walks only on false. Entry 1 of the list is the special skill and entry 0 the
// normal attack, which is also the fallback when the special one can't be released.
bool BattleUnitObject::Attack(bool skill)
{
    if (m_currentSkill)
        return true;
    if (skill && m_listSkills.size() >= 2 && !checkStatus(Status::SkillDisabled) &&
        checkSkillCanRelease(*m_listSkills[1])) {
        doSkill(*m_listSkills[1], nullptr, nullptr);
        return true;
    }
    if (!m_listSkills.empty() && checkSkillCanRelease(*m_listSkills[0])) {
        doSkill(*m_listSkills[0], nullptr, nullptr);
        return true;
    }
    return false;
}

void BattleUnitObject::doAttackOrMove(Fix64)
{
    if (Attack(true))
        return;
    if (m_player && m_player->m_hero)
        MoveToTarget(m_player->m_hero.get(), GameData::g_fixMoveCompletedThreshold, false);
}

bool BattleUnitObject::CheckCanAttackUnit(const BattleUnitObject& target) const
{
    if (!m_normalAttack)
        return false;
    const SkillTargetData* node = m_normalAttack->getMainTarget();
    // A target without base data has no armor or race to test, so it passes as long as the normal
    // attack has a main target node.
    if (!node || !target.m_unitBase)
        return node != nullptr;
    return node->checkTargetArmor(target.m_unitBase->m_unitArmor) && node->checkRace(target.m_unitBase->m_unitRace);
}

// Scans every unit of the given troops and compares no sides itself, so the list decides who can
// be found. The result is empty without a normal attack or a match.
TargetObject BattleUnitObject::getNearestUnit(const std::vector<Troop*>& list, Fix64 vision)
{
    BattleUnitObject* best = nullptr;
    Fix64 bestDistance;
    if (!m_normalAttack)
        return {};
    for (Troop* troop : list)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                if (!unit->canBeAttacked() || !CheckCanAttackUnit(*unit))
                    continue;
                if (unit->checkStatus(Status::Invisible) && !(m_unitBase && m_unitBase->m_unitAntiStealth))
                    continue;
                const Fix64 d = FixVector3::Distance(unit->m_fixv3LogicPosition, m_fixv3LogicPosition);
                // Vision is inclusive, and the strict comparison keeps the first of equally
                // distant units, so ties follow the order of troops, players and units.
                if (d <= vision && (!best || d < bestDistance)) {
                    best = unit.get();
                    bestDistance = d;
                }
            }
    if (!best)
        return {};
    return TargetObject(best, bestDistance);
}

void BattleUnitObject::RemoveMainAttackSkill()
{
    // Acts only on a list of exactly two: the special skill goes and the normal attack stays at
    // entry 0, where Attack expects it. A second call changes nothing.
    if (m_listSkills.size() == 2)
        m_listSkills.erase(m_listSkills.begin() + 1);
}

void BattleUnitObject::OnHit(Fix64) {}

void BattleUnitObject::createFromTemplate(const std::string&) {}

} // namespace HotFix_Common
