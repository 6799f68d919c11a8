#include "battle/modes/ai/AIUnitActions.h"

#include "battle/core/GameData.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

#include <algorithm>

namespace HotFix_Common::AIUnit {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

MoveResult Arrive(BattleUnitObject& unit, FixVector3 destination)
{
    unit.m_fixCurrentMoveSpeed = Fix64::Zero;
    if (unit.m_type == CardType::Hero && unit.m_player && unit.m_player->m_bAiOpen)
        unit.m_player->OnMovePositionFinish(destination);
    return MoveResult::ARRIVED;
}

MoveResult Step(BattleUnitObject& unit, FixVector3 destination, Fix64 remaining)
{
    const FixVector3 from = unit.m_fixv3LogicPosition;
    FixVector3 toward = destination - from;
    toward.y = Fix64::Zero;
    const FixVector3 direction = toward.GetNormalized();
    const Fix64 speed = unit.m_fixBaseMoveSpeed;
    const Fix64 step = speed * GameData::g_fixFrameLen;
    // A last step shorter than a frame's lands on the goal itself: a step
    // cut to the remaining distance could round to no move at all.
    const FixVector3 goal{destination.x, from.y, destination.z};
    const FixVector3 next = step >= remaining && PathRequestManager::CheckWalkable(goal)
        ? goal
        : unit.GetNextPosition(step, from, direction, true);
    if (next.x == from.x && next.z == from.z)
        return MoveResult::FAILURE;
    unit.m_v3CurrentFaceDirection = direction;
    unit.m_fixCurrentMoveSpeed = speed;
    unit.SetLogicPosition(next, true);
    return MoveResult::SUCCESS;
}

Fix64 GroundDistance(FixVector3 a, FixVector3 b)
{
    a.y = Fix64::Zero;
    b.y = Fix64::Zero;
    return FixVector3::Distance(a, b);
}

} // namespace

bool CanMove(const BattleUnitObject& unit)
{
    return unit.m_nDelayInBattle <= 0 && unit.m_nDelayToAttack <= 0 && !unit.checkStatus(Status::MoveDisabled) &&
        !unit.checkStatus(Status::Frozen) && unit.m_fixBaseMoveSpeed > Fix64::Zero;
}

MoveResult MoveToTarget(BattleUnitObject& unit, BattleUnitObject& target, Fix64 threshold, bool)
{
    if (!CanMove(unit))
        return MoveResult::SUCCESS;
    const FixVector3 destination = target.m_fixv3LogicPosition;
    const Fix64 rim = target.m_unitBase ? target.m_unitBase->m_unitWidth : Fix64::Zero;
    const Fix64 distance = GroundDistance(unit.m_fixv3LogicPosition, destination) - rim;
    if (distance <= threshold)
        return Arrive(unit, destination);
    return Step(unit, destination, distance + rim);
}

MoveResult MoveToPosition(BattleUnitObject& unit, FixVector3 position, Fix64 threshold, Fix64)
{
    if (!CanMove(unit))
        return MoveResult::SUCCESS;
    const Fix64 distance = GroundDistance(unit.m_fixv3LogicPosition, position);
    if (distance <= threshold)
        return Arrive(unit, position);
    return Step(unit, position, distance);
}

bool Attack(BattleUnitObject& unit, bool skill)
{
    if (unit.m_currentSkill)
        return true;
    if (skill && unit.m_listSkills.size() >= 2 && !unit.checkStatus(Status::SkillDisabled) &&
        unit.checkSkillCanRelease(*unit.m_listSkills[1]) && !unit.m_beatBackData) {
        unit.doSkill(*unit.m_listSkills[1], nullptr, nullptr);
        return true;
    }
    if (!unit.m_listSkills.empty() && unit.checkSkillCanRelease(*unit.m_listSkills[0])) {
        unit.doSkill(*unit.m_listSkills[0], nullptr, nullptr);
        return true;
    }
    return false;
}

std::int32_t CheckLockedByUnit(const UnitHero& hero, const BattleUnitObject* target)
{
    if (!hero.m_player || !hero.m_player->m_troop)
        return 0;
    const std::vector<Player*>& enemies = GameData::g_troopManager->getEnemyPlayer(*hero.m_player->m_troop, false);
    for (const std::int32_t id : GameData::g_listCheckLockUnit) {
        if (target && target->m_unitBase && target->m_unitBase->m_id == id)
            return 0;
        for (Player* enemy : enemies)
            for (const auto& unit : enemy->m_listUnits) {
                const AIAgainstCard* record = unit->AgainstCardData();
                if (unit->m_unitBase && unit->m_unitBase->m_id == id && !unit->m_bKilled &&
                    unit->m_lockedAttackUnit == &hero && record && record->m_bFixOnTop == 1)
                    return id;
            }
    }
    return 0;
}

bool CheckTreasureInList(const UnitHero& hero, const BattleUnitObject& treasure)
{
    const Fix64 rims = (hero.m_unitBase ? hero.m_unitBase->m_unitWidth : Fix64::Zero) +
        (treasure.m_unitBase ? treasure.m_unitBase->m_unitWidth : Fix64::Zero);
    return GroundDistance(hero.m_fixv3LogicPosition, treasure.m_fixv3LogicPosition) - rims <=
        GameData::g_fixMoveCompletedThreshold;
}

Fix64 CumulativeHurtInLimit2(const UnitHero&) { return Fix64::Zero; }

Fix64 CumulativeHurtInLimit3(const UnitHero&) { return Fix64::Zero; }

} // namespace HotFix_Common::AIUnit
