#include "battle/model/unit/UnitSoldier.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/MapPath.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"

#include "lockstep/UnitWidthUtils.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// The special skill of the units that hold still as soon as it is ready.
constexpr std::int32_t kHoldsForMainSkill[] = {608, 640};

bool holdsForMainSkill(const BattleUnitObject& unit)
{
    if (!unit.m_unitBase)
        return false;
    for (const std::int32_t id : kHoldsForMainSkill)
        if (unit.m_unitBase->m_id == id)
            return true;
    return false;
}

BattleUnitObject* liveHero(const Player* player)
{
    if (!player || !player->m_hero || player->m_hero->m_bKilled)
        return nullptr;
    return player->m_hero.get();
}

// On-create skills started inside another's start: a unit made by an
// on-create skill starts its own on-create skill within that call. The unit
// table refuses rows whose on-create skills make each other, but a copy or a
// transform makes the row of whatever it hits, so a loop can still close at
// run time and would recurse until the stack runs out. Past this depth the
// skill does not start. The counter is back at 0 whenever no start runs.
constexpr std::int32_t kMaxOnCreateDepth = 4;
std::int32_t s_onCreateDepth = 0;

class OnCreateDepth {
public:
    OnCreateDepth() noexcept { ++s_onCreateDepth; }
    ~OnCreateDepth() { --s_onCreateDepth; }
    OnCreateDepth(const OnCreateDepth&) = delete;
    OnCreateDepth& operator=(const OnCreateDepth&) = delete;
};

} // namespace

UnitSoldier::UnitSoldier(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                         std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
    : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
{
    m_type = CardType::Soldier;
    // Without a player there is no race level to test: the skills stay.
    if (player && player->m_nRaceLevel <= 5 && m_unitBase && m_unitBase->m_unitType == CardType::Hero)
        RemoveMainAttackSkill();
}

void UnitSoldier::onCreate()
{
    m_type = CardType::Soldier;
    m_movable = true;
    m_beAttacked = true;
    loadProperties();
    createFromTemplate("unit");
}

bool UnitSoldier::StartFirstSkillOf(SkillTriggerType trigger)
{
    for (const auto& skill : m_listSkills)
        if (skill->basicData().m_skillTrigger == trigger) {
            doSkill(*skill, nullptr, nullptr);
            return true;
        }
    return false;
}

void UnitSoldier::PlaceInBattle()
{
    BattleUnitObject::PlaceInBattle();
    if (m_nDelayInBattle > 0 || m_bCreateSkillRelease)
        return;
    m_bCreateSkillRelease = true;
    if (!m_player)
        return;
    if (s_onCreateDepth >= kMaxOnCreateDepth) {
        const std::string what = "on-create skills nested deeper than " + std::to_string(kMaxOnCreateDepth) +
            " levels; the deeper ones do not start";
        detail::LogOnce::Error("UnitSoldier: " + what,
                               "UnitSoldier: frame " + std::to_string(GameData::g_uGameLogicFrame) + ": unit " +
                                   std::to_string(m_unitBase ? m_unitBase->m_id : 0) + ": " + what);
        return;
    }
    const OnCreateDepth depth;
    StartFirstSkillOf(SkillTriggerType::OnCreate);
}

void UnitSoldier::OnLogic(Fix64 dt)
{
    onEnterBattle();
    if (!m_currentSkill) {
        doAttackOrMove(dt);
        return;
    }
    UpdateCurrentSkill(dt);
}

void UnitSoldier::onEnterBattle()
{
    if (!m_bInBattle && !m_toNearstInVision.IsNull()) {
        for (const auto& skill : m_listSkills) {
            if (skill->basicData().m_skillCDType == CDType::Delay)
                skill->StartCoolDown();
            if (skill->basicData().m_skillTrigger == SkillTriggerType::OnEnter) {
                doSkill(*skill, nullptr, nullptr);
                break;
            }
        }
        m_bInBattle = true;
    }
    if (!m_bStartAttack && m_normalAttack) {
        std::vector<TargetFilter>& filters = GameData::g_troopManager->m_releaseFilters;
        filters.clear();
        for (const auto& node : m_normalAttack->SkillTargets())
            filters.push_back(node->Filter());
        const TargetObject nearest =
            GameData::g_troopManager->getNearestTargetInSkillRange(*this, filters, m_normalAttack->AttackDistance());
        if (!nearest.IsNull()) {
            StartFirstSkillOf(SkillTriggerType::OnStartAttack);
            m_bStartAttack = true;
        }
    }
}

void UnitSoldier::onDie()
{
    stopSkill();
    StartFirstSkillOf(SkillTriggerType::OnDie);
    if (m_viewController)
        m_viewController->OnDie();
}

void UnitSoldier::ClearPath()
{
    BattleUnitObject::ClearPath();
    m_lockPathPoint = FixVector3::Infinity;
}

void UnitSoldier::MoveToEnemyCrystal()
{
    BattleUnitObject* crystal = nullptr;
    if (GameData::g_map && m_player && m_player->m_troop)
        crystal = GameData::g_map->GetEnemyCrystal(m_player->m_troop->m_troopId);
    if (crystal)
        MoveToTarget(crystal, GameData::g_fixMoveCompletedThreshold, false);
    else
        FollowHero();
}

void UnitSoldier::doAttackOrMove(Fix64)
{
    // 1. An attack that is ready holds the soldier where it stands.
    if (m_normalAttack && checkSkillCanRelease(*m_normalAttack))
        m_fixCurrentMoveSpeed = Fix64::Zero;
    else if (holdsForMainSkill(*this))
        if (SkillData* main = getMainAttackSkill(); main && checkSkillCanRelease(*main))
            m_fixCurrentMoveSpeed = Fix64::Zero;
    // 2. Attack, or stand when it may not move.
    if (CanAttack() && Attack(true))
        return;
    if (!CanMove())
        return;
    // 3. A point a script forces.
    if (m_v3MovePositionByForced != FixVector3::Infinity) {
        MoveToPosition(m_v3MovePositionByForced, Fix64::Zero, Fix64::Zero);
        return;
    }
    // 4. The locked enemy: held when within reach, else walked to. A killed
    //    one stays locked and the chain goes on.
    if (BattleUnitObject* enemy = m_lockedAttackUnit; enemy && !enemy->m_bKilled) {
        const bool friendly = m_player && enemy->m_player && enemy->m_player->m_troop == m_player->m_troop;
        if (enemy->checkStatus(Status::Invisible) || friendly) {
            SetLockedAttackUnit(nullptr);
        } else {
            const LockStep::FixVector2 polar =
                UnitWidthUtils::PolarCoordinate(m_fixv3LogicPosition, enemy->m_fixv3LogicPosition);
            const Fix64 ownWidth = m_unitBase ? m_unitBase->m_unitWidth : Fix64::Zero;
            const Fix64 enemyWidth = enemy->m_unitBase ? enemy->m_unitBase->m_unitWidth : Fix64::Zero;
            const CardType enemyType = enemy->m_unitBase ? enemy->m_unitBase->m_unitType : enemy->m_type;
            if (polar.x > (ownWidth + enemyWidth) * UnitWidthUtils::WidthScale(polar, enemyType))
                MoveToTarget(enemy, GameData::g_fixMoveCompletedThreshold, false);
            return;
        }
    }
    // 5. The lane: a finished lane (current point Infinity) goes on.
    if (m_mapPath && m_mapPath->Current() != FixVector3::Infinity) {
        if (m_lockPathPoint == FixVector3::Infinity) {
            const FixVector3 point = m_mapPath->Current();
            const MoveResult result = MoveToPosition(point, Fix64::Zero, Fix64::Zero);
            if (result == MoveResult::SUCCESS)
                m_lockPathPoint = point;
            if (result != MoveResult::ARRIVED)
                return;
        } else if (MoveToPosition(m_lockPathPoint, Fix64::Zero, Fix64::Zero) != MoveResult::ARRIVED) {
            return;
        }
        m_lockPathPoint = FixVector3::Infinity;
        m_mapPath->Next();
        return;
    }
    // 6. The enemy the own hero sees.
    if (auto* hero = static_cast<UnitHero*>(liveHero(m_player))) {
        const TargetObject seen = hero->GetNearestUnitInVision();
        if (seen.m_target && CheckCanAttackUnit(*seen.m_target)) {
            MoveToTarget(seen.m_target, GameData::g_fixMoveCompletedThreshold, false);
            return;
        }
    }
    // 7. March on the enemy hero, else the enemy crystal.
    if (m_bMoveToEmenyHero) {
        UnitHero* enemyHero = nullptr;
        if (m_player && m_player->m_troop) {
            const auto& enemies = GameData::g_troopManager->getEnemyPlayer(*m_player->m_troop, true);
            if (!enemies.empty())
                enemyHero = enemies.front()->m_hero.get();
        }
        if (enemyHero && !enemyHero->checkStatus(Status::Invisible))
            MoveToTarget(enemyHero, GameData::g_fixMoveCompletedThreshold, false);
        else
            MoveToEnemyCrystal();
        return;
    }
    // 8. Without a maker: with the hero.
    if (!m_maker) {
        FollowHero();
        return;
    }
    // 9. With a maker: to the hero from 2 away, else on the enemy crystal.
    if (BattleUnitObject* hero = liveHero(m_player))
        MoveToTarget(hero, GameData::g_fixFollowDistance, false);
    else
        MoveToEnemyCrystal();
}

void UnitSoldier::FollowHero()
{
    BattleUnitObject* hero = liveHero(m_player);
    if (!hero) {
        m_fixCurrentMoveSpeed = Fix64::Zero;
        return;
    }
    const Fix64 d = FixVector3::Distance(m_fixv3LogicPosition, hero->m_fixv3LogicPosition);
    if (m_fixCurrentMoveSpeed == Fix64::Zero) {
        if (d <= GameData::g_fixFollowDistance)
            return;
    } else if (d <= GameData::g_fixFollowCompleteDistance) {
        ClearPath();
        return;
    }
    MoveToTarget(hero, GameData::g_fixFollowCompleteDistance, false);
}

} // namespace HotFix_Common
