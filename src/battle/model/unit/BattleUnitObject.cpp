#include "battle/model/unit/BattleUnitObject.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/view/UnitController.h"

#include "services/EngineTools.h"

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

} // namespace

BattleUnitObject::BattleUnitObject() = default;

BattleUnitObject::BattleUnitObject(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                                   std::shared_ptr<const CardLevelEffect> cardLevelEffect,
                                   std::shared_ptr<const CardLevel> cardLevel)
    : m_player(player), m_unitBase(std::move(row)), m_maker(ucp.maker), m_unitCreateType(ucp.UnitCreateType)
{
    if (player) {
        m_strUniqueId = std::to_string(player->m_nPlayerId) + "_" + std::to_string(ucp.unitId) + "_" +
            std::to_string(GameData::g_uGameLogicFrame);
    } else {
        m_strUniqueId =
            "null_" + std::to_string(ucp.unitId) + "_" + ucp.position.x.ToString() + "," + ucp.position.z.ToString();
    }
    m_nDelayInBattle = ucp.DelayInBattle;
    m_nDelayToAttack = ucp.DelayToAttack;
    m_fScale = ucp.Scale;
    m_strSkin = ucp.Skin;
    if (m_unitBase) {
        m_fixHp = Fix64(m_unitBase->m_unitHp);
        m_fixOrignalHp = m_fixHp;
        m_fixBaseDuration = Fix64(m_unitBase->m_unitLiveDuration);
        m_fixAttackDistance = m_unitBase->m_unitAtkDistance;
        m_fixBaseMoveSpeed = m_unitBase->m_unitMoveSpeed;
        m_fixVisionDistance = m_unitBase->m_unitVisionDistance;
        m_fScale = ucp.Scale * m_unitBase->m_unitScale;
        if (m_strSkin.empty())
            m_strSkin = m_unitBase->m_unitSkin;
    }
    if (ucp.VisionDistance != Fix64::Zero)
        m_fixVisionDistance = ucp.VisionDistance;
    if (ucp.BaseDuration > Fix64::Zero)
        m_fixBaseDuration = ucp.BaseDuration;
    if (ucp.maxHp > Fix64::Zero)
        m_fixOrignalHp = ucp.maxHp;
    if (ucp.hp > Fix64::Zero)
        m_fixHp = ucp.hp;
    m_bEnableStrength = ucp.EnableStrength;
    m_bMoveToEmenyHero = ucp.moveToEmenyHero;
    m_fixActuallyDuration = ucp.ActuallyDuration;
    m_fixDuration = ucp.Duration;
    m_bIsCacheView = ucp.cacheView;
    m_bShowSpawn = ucp.ShowSpawn;
    m_cardLevelEffect = std::move(cardLevelEffect);
    m_cardLevel = std::move(cardLevel);
    if (m_cardLevelEffect) {
        for (const LevelEffect_Unit& e : m_cardLevelEffect->m_effectSelf) {
            switch (e.m_id) {
            case 1:
                if (ucp.hp == Fix64::Zero) {
                    m_fixOrignalHp = m_fixOrignalHp + e.m_value;
                    m_fixHp = m_fixOrignalHp;
                }
                break;
            case 2:
                if (ucp.hp == Fix64::Zero) {
                    m_fixOrignalHp = m_fixOrignalHp * (Fix64(100) + e.m_value) / 100;
                    m_fixHp = m_fixOrignalHp;
                }
                break;
            case 17:
                m_fixAttackDistance = m_fixAttackDistance + e.m_value;
                break;
            case 18:
                m_fixBaseMoveSpeed = m_fixBaseMoveSpeed + e.m_value;
                break;
            case 19:
                m_fixBaseMoveSpeed = m_fixBaseMoveSpeed * (Fix64(100) + e.m_value) / 100;
                break;
            case 21:
                m_fixBaseDuration = m_fixBaseDuration + e.m_value;
                break;
            default:
                break;
            }
        }
    }
    // Facing: the given direction, else toward the map origin.
    if (ucp.direction != FixVector3::Infinity) {
        m_v3CurrentFaceDirection = ucp.direction;
    } else if (ucp.position != FixVector3::Infinity) {
        m_v3CurrentFaceDirection = (FixVector3::Zero - ucp.position).GetNormalized();
    }
    m_fixv3LogicPosition = ucp.position;
    m_mapPath = ucp.mapPath;
    // Last: the skills read the attack distance and the clock set above.
    InitSkills();
}

BattleUnitObject::~BattleUnitObject() = default;

void BattleUnitObject::recordLastPos() { m_fixv3LastLogicPosition = m_fixv3LogicPosition; }

void BattleUnitObject::updateRenderPosition(RenderFraction interpolation)
{
    if (m_viewController)
        m_viewController->UpdateRenderPosition(*this, interpolation);
}

void BattleUnitObject::updateLogic(Fix64 dt)
{
    // A killed unit only finishes its running skill.
    if (m_bKilled) {
        UpdateCurrentSkill(dt);
        return;
    }
    if (m_nDelayInBattle > 0) {
        if (--m_nDelayInBattle == 0)
            PlaceInBattle();
        return;
    }
    const bool knockedBack = UpdateBeatBack(dt);
    UpdateBuffs(dt);
    UpdateCurrentSkill(dt);
    m_fixActuallyDuration = m_fixActuallyDuration + dt;
    // The skill clock stands still while the unit is stunned or knocked back.
    if (!checkStatus(Status::AttackDisabled) && !knockedBack)
        m_fixDuration = m_fixDuration + dt;
    if ((m_unitBase && m_fixHp <= Fix64::Zero) ||
        (m_fixBaseDuration > Fix64::Zero && m_fixActuallyDuration >= m_fixBaseDuration)) {
        killSelf();
        return;
    }
    // Once past its first second in the battle the unit settles in the weight list.
    if (!m_bFixedWeight && m_fixActuallyDuration > Fix64::One) {
        m_bFixedWeight = true;
        GameData::g_troopManager->MoveUnitIndexByWeight(this);
    }
    m_toNearstInVision = GameData::g_troopManager->getNearestTargetInVision(*this, Fix64::Zero);
}

void BattleUnitObject::AdjustPositionPrepare(const std::vector<BattleUnitObject*>&) {}

void BattleUnitObject::AdjustPositionMove() {}

void BattleUnitObject::PlaceInBattle()
{
    if (m_nDelayInBattle > 0 || m_bInBattle)
        return;
    m_bInBattle = true;
    if (m_type == CardType::Soldier || m_type == CardType::Hero || m_type == CardType::Building ||
        m_type == CardType::Magic)
        StartSkillCoolDowns();
}

FixVector3 BattleUnitObject::RetrievePosition(FixVector3 pos) { return pos; }

void BattleUnitObject::SetLogicPosition(FixVector3 pos, bool stop)
{
    m_fixv3LogicPosition = pos;
    ResetHalo();
    if (stop)
        stopSkill();
}

void BattleUnitObject::AddDuration(Fix64 duration) { m_fixBaseDuration = m_fixBaseDuration + duration; }

void BattleUnitObject::killSelf()
{
    if (m_bKilled)
        return;
    m_bKilled = true;
    // A death ends every buff (their statuses given back) and re-tests the
    // halos: those this unit made leave every unit at once.
    for (std::size_t i = 0; i < m_listBuff.size(); ++i)
        if (!m_listBuff[i]->m_bIsEnd)
            m_listBuff[i]->Stop();
    ResetHalo();
}

void BattleUnitObject::RemoveImmediately()
{
    killSelf();
    if (UnitController* view = m_viewController) {
        // The view goes away with this call; the unit keeps no link to it.
        m_viewController = nullptr;
        view->RemoveView();
    }
}

void BattleUnitObject::RemoveAfterDieView()
{
    killSelf();
    if (m_viewController)
        m_viewController->OnRemoveAfterDieView();
}

void BattleUnitObject::SetPlayer(Player* player, bool, bool)
{
    if (player == m_player)
        return;
    // Owned through the lists: keep this unit alive while it changes hands.
    // Taken, not removed: the unit lives on, so the team manager does not
    // keep it among the removed ones.
    const std::shared_ptr<BattleUnitObject> self = shared_from_this();
    if (m_player)
        m_player->TakeUnit(*this);
    m_fixActuallyDuration = Fix64::Zero;
    m_fixDuration = Fix64::Zero;
    stopSkill();
    m_player = player;
    if (player)
        player->AddUnit(self);
    ResetHalo();
    // Root nodes count their actions anew for the new side (a halo node acts again).
    for (const auto& skill : m_listSkills)
        skill->Clear();
    if (m_viewController)
        m_viewController->UpdateSkin();
}

bool BattleUnitObject::IsDie() const { return m_bKilled && !HasUnfinishedSkill(); }

bool BattleUnitObject::canBeAttacked() const
{
    if (!m_beAttacked || m_nDelayInBattle > 0 || m_bKilled)
        return false;
    return !checkStatus(Status::Invincible);
}

bool BattleUnitObject::checkStatus(Status id) const
{
    const auto it = m_dicStatus.find(static_cast<std::int32_t>(id));
    return it != m_dicStatus.end() && it->second > 0;
}

void BattleUnitObject::setStatus(Status id, std::int32_t amount)
{
    std::int32_t& counter = m_dicStatus[static_cast<std::int32_t>(id)];
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(amount));
}

void BattleUnitObject::LogToFile() const
{
    EngineTools::LogToFile("log:" + m_strUniqueId + ", (" + m_fixv3LogicPosition.x.ToString() + ", " +
                           m_fixv3LogicPosition.y.ToString() + ", " + m_fixv3LogicPosition.z.ToString() +
                           "), hp = " + m_fixHp.ToString() + ", speed =" + m_fixCurrentMoveSpeed.ToString());
}

} // namespace HotFix_Common
