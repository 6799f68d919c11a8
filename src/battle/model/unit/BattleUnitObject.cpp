/*
 * Carries a battle unit from its creation parameters and table row through its logic frames to
 * death or a change of side. The constructor settles the figures and makes the skills, OnCreated
 * moves the unit to usable ground, and updateLogic then runs entry delay, knock-back, buffs, death
 * check, target choice, current skill and clocks in that order. Attackers and targets hold plain
 * pointers to each other, one at both ends, so killSelf must undo both ends before the unit goes.
 * The view is optional and is tested for null before use, so the logic runs the same without one.
 */
#include "battle/model/unit/BattleUnitObject.h"

#include "battle/core/GameData.h"
#include "battle/core/MapPath.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/BattleViews.h"
#include "battle/view/UnitController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// The place type of a pairing the computer player placed itself.
constexpr std::int32_t kAIPlace = 3;

} // namespace

BattleUnitObject::BattleUnitObject() = default;

// Later steps override earlier ones: the row gives the base figures, non-zero creation parameters
// replace them, and the card level's effects are worked on top of the result. Moving a block
// changes the final numbers.
BattleUnitObject::BattleUnitObject(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                                   std::shared_ptr<const CardLevelEffect> cardLevelEffect,
                                   std::shared_ptr<const CardLevel> cardLevel)
    : m_player(player), m_unitBase(std::move(row)), m_maker(ucp.maker), m_unitCreateType(ucp.UnitCreateType)
{
    // The frame number tells apart units made from the same id at different times: player 2, unit
    // 15, frame 300 gives "2_15_300". Without a player the ground position takes the frame's
    // place.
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
    m_fBaseScale = ucp.Scale;
    m_strSkin = ucp.Skin;
    if (m_unitBase) {
        m_fixHp = Fix64(m_unitBase->m_unitHp);
        m_fixOrignalHp = m_fixHp;
        m_fixBaseDuration = Fix64(m_unitBase->m_unitLiveDuration);
        m_fixAttackDistance = m_unitBase->m_unitAtkDistance;
        m_fixBaseMoveSpeed = m_unitBase->m_unitMoveSpeed;
        m_fixVisionDistance = m_unitBase->m_unitVisionDistance;
        // Only the full scale takes in the row's factor; m_fBaseScale keeps the creation value. A
        // creation scale of 1.5 with a row scale of 2 gives 3 here and leaves the base at 1.5.
        m_fScale = ucp.Scale * m_unitBase->m_unitScale;
        if (m_strSkin.empty())
            m_strSkin = m_unitBase->m_unitSkin;
    }
    // Zero means "not given" for this and the next three parameters, so the row's value stays.
    if (ucp.VisionDistance != Fix64::Zero)
        m_fixVisionDistance = ucp.VisionDistance;
    if (ucp.BaseDuration > Fix64::Zero)
        m_fixBaseDuration = ucp.BaseDuration;
    if (ucp.maxHp > Fix64::Zero)
        m_fixOrignalHp = ucp.maxHp;
    // Maximum and current hit points are set apart, so a unit can enter already hurt: maxHp 100
    // with hp 40 starts at 40 of 100.
    if (ucp.hp > Fix64::Zero)
        m_fixHp = ucp.hp;
    m_bEnableStrength = ucp.EnableStrength;
    m_bMoveToEmenyHero = ucp.moveToEmenyHero;
    // A non-zero value makes the unit count as having lived that long already; checkIsDead
    // measures its life from here.
    m_fixActuallyDuration = ucp.ActuallyDuration;
    m_fixDuration = ucp.Duration;
    m_bIsCacheView = ucp.cacheView;
    m_bShowSpawn = ucp.ShowSpawn;
    m_cardLevelEffect = std::move(cardLevelEffect);
    m_cardLevel = std::move(cardLevel);
    // Level effect 17 also lengthens the skills with a reach of their own.
    Fix64 skillReachBonus;
    if (m_cardLevelEffect) {
        for (const LevelEffect_Unit& e : m_cardLevelEffect->m_effectSelf) {
            switch (e.m_id) {
            case 1:
                // Effects 1 and 2 refill the unit to its new maximum, so they are skipped when the
                // creator gave the hit points; otherwise that figure would be lost.
                if (ucp.hp == Fix64::Zero) {
                    m_fixOrignalHp = m_fixOrignalHp + e.m_value;
                    m_fixHp = m_fixOrignalHp;
                }
                break;
            case 2:
                if (ucp.hp == Fix64::Zero) {
                    // Effects apply in list order, and the order counts: from 100, plus 20 and
                    // then 10 percent gives 132, while 10 percent and then plus 20 gives 130.
                    m_fixOrignalHp = m_fixOrignalHp * (Fix64(100) + e.m_value) / 100;
                    m_fixHp = m_fixOrignalHp;
                }
                break;
            case 3:
            case 6: {
                // Inserts the first value of an id and adds later ones to it: values 5 and 7 under
                // id 3 leave 12.
                const auto [it, added] = m_dicAttributes.try_emplace(e.m_id, e.m_value);
                if (!added)
                    it->second = it->second + e.m_value;
                break;
            }
            case 17:
                m_fixAttackDistance = m_fixAttackDistance + e.m_value;
                // Summed up for later, because the skills are not made until InitSkills runs
                // below.
                skillReachBonus = skillReachBonus + e.m_value;
                break;
            case 18:
                m_fixBaseMoveSpeed = m_fixBaseMoveSpeed + e.m_value;
                break;
            case 19:
                // The value is a percentage change: 25 turns a speed of 2 into 2.5, and a negative
                // value slows the unit.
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
    // The row's status grants (effect 99) last for the unit's whole life.
    if (m_unitBase)
        for (const HitEffect& e : m_unitBase->m_unitAddAttributes)
            if (e.id() == EffectId::kGrantStatus)
                setStatus(static_cast<Status>(static_cast<std::int32_t>(e.value())), 1);
    // Facing: the given direction as it is, else toward the map origin.
    if (ucp.direction != FixVector3::Infinity) {
        m_v3CurrentFaceDirection = ucp.direction;
    } else if (ucp.position != FixVector3::Infinity) {
        // Infinity stands for "not given". A unit at (10, 0, 0) faces (-1, 0, 0); with neither
        // direction nor position the default facing stays.
        m_v3CurrentFaceDirection = (FixVector3::Zero - ucp.position).GetNormalized();
    }
    // Written straight to the field, without the grid, halo and skill work of SetLogicPosition.
    // OnCreated makes that call once the unit is complete.
    m_fixv3LogicPosition = ucp.position;
    // A copy with its own cursor: a record may make several units.
    m_mapPath = ucp.mapPath ? ucp.mapPath->New() : nullptr;
    // Last: the skills read the attack distance and the clock set above.
    InitSkills();
    // The test reads the skill's basic data, while the sum goes into the distance held by the
    // skill itself. A skill with a basic distance of 0 is left as it is.
    if (skillReachBonus != Fix64::Zero)
        for (const auto& skill : m_listSkills)
            if (skill->basicData().m_skillAtkDistance != Fix64::Zero)
                skill->AttackDistance(skill->AttackDistance() + skillReachBonus);
}

// Second step of creation, after the constructor. The position may be shifted to walkable ground,
// and passing true for stop ends any skill already running.
void BattleUnitObject::OnCreated(FixVector3 position)
{
    SetLogicPosition(RetrievePosition(position), true);
    onCreate();
}

void BattleUnitObject::onCreate() { OnInited(); }

BattleUnitObject::~BattleUnitObject() = default;

void BattleUnitObject::recordLastPos() { BaseObject::recordLastPos(); }

void BattleUnitObject::updateRenderPosition(RenderFraction interpolation)
{
    // The base class goes first, so the view is handed a unit whose own render step is done.
    SceneBoundObject::updateRenderPosition(interpolation);
    if (m_viewController)
        m_viewController->UpdateRenderPosition(*this, interpolation);
}

void BattleUnitObject::updateLogic(Fix64 dt)
{
    // A halo that removes debuffs does so in every frame, once per such halo,
    // also while the unit waits to enter. By index: the list may change.
    for (std::size_t i = 0; i < m_listHalo.size(); ++i)
        if (m_listHalo[i]->halo().CanRemoveDebuff())
            RemoveDebuff();
    // A treasure box only waits to be opened.
    if (m_type == CardType::Treasure)
        return;
    // A delay of 2 makes the unit sit out two frames (2 to 1, 1 to 0) and enter in the third.
    if (m_nDelayInBattle > 0) {
        --m_nDelayInBattle;
        return;
    }
    PlaceInBattle();
    // Reached only after the entry delay has run out, so the two delays follow each other and do
    // not overlap.
    if (m_nDelayToAttack > 0)
        --m_nDelayToAttack;
    // Skill times are divided by the factor: it stays above 0 whatever slows it.
    m_fixAttackSpeed = Fix64::Max(GetAttackRatio(), Fix64::FromRaw(kMinAttackSpeedRaw));
    // Stands before the ready and killed checks, so it is also called for a killed unit and in the
    // frame that only marks the unit ready.
    static_cast<void>(UpdateBeatBack(dt));
    // The first active frame only marks the unit ready.
    if (!m_bInited) {
        m_bInited = true;
        return;
    }
    // A killed unit only finishes the skill it started in its death.
    if (m_bKilled) {
        UpdateCurrentSkill(dt);
        return;
    }
    // The size is read anew on every pass, so a buff appended by another buff is updated in the
    // same frame. Buffs that have ended are erased at the bottom of this method.
    for (std::size_t i = 0; i < m_listBuff.size(); ++i)
        m_listBuff[i]->updateLogic(dt);
    // Checked between buffs and targeting, so a unit whose hit points ran out in a buff's update
    // neither picks a target nor runs a skill in this frame.
    checkIsDead();
    if (m_bKilled)
        return;
    m_toNearstInVision = GameData::g_troopManager->getNearestTargetInVision(*this, Fix64::Zero);
    // Holds the time since which some target has been in view, with zero for none. It is stamped
    // once and kept while the nearest target changes, until a frame finds nobody.
    if (m_toNearstInVision.IsNull())
        m_fixTargetInVisionLogicTime = Fix64::Zero;
    else if (m_fixTargetInVisionLogicTime == Fix64::Zero)
        m_fixTargetInVisionLogicTime = GameData::g_fixGameLogicTime;
    // The lock changes only between skills, so a running skill keeps its target. With a vision of
    // 6, a target at 5 is locked; one at 7 stays locked if it already was, but as a newcomer it
    // clears the old lock.
    if ((!m_currentSkill || m_currentSkill->Completed()) && m_toNearstInVision.m_target) {
        if (m_toNearstInVision.m_distance <= m_fixVisionDistance)
            SetLockedAttackUnit(m_toNearstInVision.m_target);
        else if (m_lockedAttackUnit != m_toNearstInVision.m_target)
            SetLockedAttackUnit(nullptr);
    }
    OnLogic(dt);
    // Time lived, which goes on during stuns and knock-backs, unlike the skill clock below. It
    // advances after OnLogic, so skills see the time at the start of the frame.
    m_fixActuallyDuration = m_fixActuallyDuration + dt;
    // The skill clock stands still while the unit is stunned or knocked back
    // (also by a knock-back that a hit of this frame started).
    if (!checkStatus(Status::AttackDisabled) && !m_beatBackData)
        m_fixDuration = m_fixDuration + dt;
    // Once past its first second in the battle the unit settles in the weight list.
    if (!m_bFixedWeight && m_fixActuallyDuration > Fix64::One) {
        m_bFixedWeight = true;
        GameData::g_troopManager->MoveUnitIndexByWeight(this);
    }
    // Walked backward, so an erase shifts only entries that were already looked at.
    for (std::size_t i = m_listBuff.size(); i-- > 0;)
        if (m_listBuff[i]->m_bIsEnd)
            m_listBuff.erase(m_listBuff.begin() + static_cast<std::ptrdiff_t>(i));
}

void BattleUnitObject::OnLogic(Fix64 dt) { UpdateCurrentSkill(dt); }

void BattleUnitObject::checkIsDead()
{
    // A bare unit without row (a probe) has no hit points to run out of.
    if (m_unitBase && m_fixHp <= Fix64::Zero)
        killSelf();
    // A base duration of 0 means no time limit. The comparison is strict: with a limit of 10 the
    // unit still lives at exactly 10. If both tests hold, the second killSelf returns at once.
    if (m_fixBaseDuration > Fix64::Zero && m_fixActuallyDuration > m_fixBaseDuration)
        killSelf();
}

void BattleUnitObject::onDie()
{
    if (m_viewController)
        m_viewController->OnDie();
}

void BattleUnitObject::PlaceInBattle()
{
    // Called in every frame after the delay; the flag lets the spawn show just once.
    if (m_nDelayInBattle != 0 || m_bIsInBattle)
        return;
    m_bIsInBattle = true;
    if (m_viewController)
        m_viewController->ShowSpawn();
}

// Finds walkable ground by stepping from pos toward the player's living hero, or toward the map
// origin without one. With the hero at the origin and ground walkable up to x = 3, a unit asked
// for at (5, 0, 0) tries x = 4 and settles at x = 3.
FixVector3 BattleUnitObject::RetrievePosition(FixVector3 pos)
{
    if (PathRequestManager::CheckWalkable(FixVector3(pos.x, Fix64::Zero, pos.z)))
        return pos;
    const BattleUnitObject* hero = m_player ? m_player->m_hero.get() : nullptr;
    const FixVector3 reference = hero && !hero->m_bKilled ? hero->m_fixv3LogicPosition : FixVector3::Zero;
    // A position more than 100 from the reference is returned unchanged, walkable or not, since 20
    // steps of at most 1 could not bridge the gap.
    if (FixVector3::Distance(reference, pos) > Fix64(100))
        return pos;
    FixVector3 step = (reference - pos).GetNormalized();
    // Height is dropped after normalizing, so a step covers less than 1 on the ground when the two
    // heights differ. A position found by stepping has height 0.
    step.y = Fix64::Zero;
    for (std::int32_t i = 0; i < 20; ++i) {
        pos = FixVector3(pos.x + step.x, Fix64::Zero, pos.z + step.z);
        if (PathRequestManager::CheckWalkable(pos))
            return pos;
    }
    // No step found walkable ground; the reference itself is returned without a check.
    return reference;
}

void BattleUnitObject::SetLogicPosition(FixVector3 pos, bool stop)
{
    // The position must be written first: the grid files the unit by its logic position, and the
    // halos are reset after the move as well.
    SceneBoundObject::SetLogicPosition(pos, stop);
    // The team manager's unit grid follows every move made inside a frame.
    if (GameData::g_troopManager)
        GameData::g_troopManager->OnUnitMoved(*this);
    ResetHalo();
    if (stop)
        stopSkill();
}

void BattleUnitObject::AddDuration(Fix64 duration)
{
    // Moves the limit, not the time lived: a unit with a limit of 10 that has lived 8 has 7 left
    // after 5 is added.
    m_fixBaseDuration = m_fixBaseDuration + duration;
    if (m_viewController)
        m_viewController->UpdateDuration();
}

void BattleUnitObject::killSelf()
{
    // Lets checkIsDead, RemoveImmediately and RemoveAfterDieView call this freely; the death work
    // below runs once.
    if (m_bKilled)
        return;
    // Dropped first, so a current skill that updateLogic later finds on a killed unit was started
    // during or after the death.
    m_currentSkill = nullptr;
    sendDeadInfoToRelativeObj();
    ResetHalo();
    m_bKilled = true;
    // Runs after the flag is set, so whatever it calls already sees a killed unit. DestroySkills
    // comes last, after onDie.
    RemoveAllEffect();
    // The computer player's card that answered this unit is free again,
    // unless the pairing was the computer player's own placement.
    if (const AIAgainstCard* pairing = AgainstCardData(); pairing && pairing->m_placeType != kAIPlace)
        if (const std::shared_ptr<CardData> linked = pairing->m_linkedCardData.lock())
            linked->m_againstCardDataInAI.reset();
    onDie();
    DestroySkills();
}

// Cuts every attack link at both ends, so that no other unit keeps a plain pointer to this one.
// The loops run backward because each pass erases the entry it stands on.
void BattleUnitObject::sendDeadInfoToRelativeObj()
{
    // The bullets still land where they aim; they are only forgotten here.
    for (std::size_t i = m_listAttackMeBullet.size(); i-- > 0;)
        removeAttackMeBulletObj(m_listAttackMeBullet[i]);
    for (std::size_t i = m_listAttackingList.size(); i-- > 0;) {
        // Copied out before the erase below removes the list entry it came from.
        BattleUnitObject* target = m_listAttackingList[i];
        target->removeAttackMeObj(this);
        removeAttackingObj(target);
    }
    for (std::size_t i = m_listAttackMe.size(); i-- > 0;) {
        BattleUnitObject* attacker = m_listAttackMe[i];
        attacker->removeAttackingObj(this);
        removeAttackMeObj(attacker);
    }
}

namespace {

// Null and repeated units are ignored. As a unit is listed at most once, removeFirst is enough to
// remove it entirely.
void addOnce(std::vector<BattleUnitObject*>& list, BattleUnitObject* unit)
{
    if (unit && std::find(list.begin(), list.end(), unit) == list.end())
        list.push_back(unit);
}

void removeFirst(std::vector<BattleUnitObject*>& list, BattleUnitObject* unit)
{
    if (const auto it = std::find(list.begin(), list.end(), unit); it != list.end())
        list.erase(it);
}

} // namespace

void BattleUnitObject::addAttackingObj(BattleUnitObject* unit) { addOnce(m_listAttackingList, unit); }
void BattleUnitObject::addAttackMeObj(BattleUnitObject* unit) { addOnce(m_listAttackMe, unit); }
void BattleUnitObject::removeAttackingObj(BattleUnitObject* unit) { removeFirst(m_listAttackingList, unit); }
void BattleUnitObject::removeAttackMeObj(BattleUnitObject* unit) { removeFirst(m_listAttackMe, unit); }

void BattleUnitObject::addAttackMeBulletObj(BulletObject* bullet)
{
    if (bullet &&
        std::find(m_listAttackMeBullet.begin(), m_listAttackMeBullet.end(), bullet) == m_listAttackMeBullet.end())
        m_listAttackMeBullet.push_back(bullet);
}

void BattleUnitObject::removeAttackMeBulletObj(BulletObject* bullet)
{
    if (const auto it = std::find(m_listAttackMeBullet.begin(), m_listAttackMeBullet.end(), bullet);
        it != m_listAttackMeBullet.end())
        m_listAttackMeBullet.erase(it);
}

// Sets maximum and current hit points together: a unit at 60 of 100 given 80 stands at 80 of 80.
// Use it to redefine the unit, not to heal or hurt it.
void BattleUnitObject::setHp(Fix64 value)
{
    m_fixHp = value;
    m_fixOrignalHp = value;
    m_fixAiDecHp = Fix64::Zero;
}

void BattleUnitObject::RemoveImmediately()
{
    // Killed while the view is still linked, so onDie can reach it before it is taken away.
    killSelf();
    if (UnitController* view = m_viewController) {
        // The view goes away with this call; the unit keeps no link to it.
        m_viewController = nullptr;
        view->RemoveView();
    }
}

// Unlike RemoveImmediately, this leaves the view linked; the view gets OnDie first, if the unit
// was still alive, and then this call.
void BattleUnitObject::RemoveAfterDieView()
{
    killSelf();
    if (m_viewController)
        m_viewController->OnRemoveAfterDieView();
}

// Moves the living unit to another player, or to none when player is null. The unit must be owned
// by a shared_ptr, or shared_from_this throws. The two flags are ignored, and naming the current
// player changes nothing.
void BattleUnitObject::SetPlayer(Player* player, bool, bool)
{
    if (player == m_player)
        return;
    // Owned through the lists: keep this unit alive while it changes hands.
    // Taken, not removed: the unit lives on, so the team manager does not
    // keep it among the removed ones.
    const std::shared_ptr<BattleUnitObject> self = shared_from_this();
    m_againstCardDataList.clear();
    if (m_player) {
        // A computer player waiting to place a card beside this unit lets go.
        m_player->RemoveRelationCardData(this);
        m_player->TakeUnit(*this);
    }
    // Both clocks restart, so a unit with a limited life gets its full duration again under the
    // new side.
    m_fixActuallyDuration = Fix64::Zero;
    m_fixDuration = Fix64::Zero;
    // A running skill ends with the old side, except the one that runs through.
    if (m_currentSkill && m_currentSkill->skillId() != SkillId::kRunsThroughStun) {
        m_currentSkill->Stop();
        m_currentSkill = nullptr;
    }
    // Set before AddUnit and ResetHalo, so both work with the unit's new side.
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

// Being killed is not enough: the unit counts as dead only when its last skill is finished, which
// updateLogic keeps driving until then.
bool BattleUnitObject::IsDie() const { return m_bKilled && !HasUnfinishedSkill(); }

// Statuses are counted, so grants from several sources overlap: two grants of 1 and one removal of
// 1 leave the status on. Every grant needs a matching negative amount.
void BattleUnitObject::setStatus(Status id, std::int32_t amount)
{
    const auto key = static_cast<std::int32_t>(id);
    std::int32_t& counter = m_dicStatus[key];
    // Added as unsigned because signed overflow is undefined in C++; here the count wraps instead.
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(amount));
    // The array repeats the map's counts for the low keys, so both must change together.
    if (key >= 0 && key < kQuickStatuses)
        m_arrStatus[static_cast<std::size_t>(key)] = counter;
    if (id != Status::AttackDisabled)
        return;
    // Runs on every change of this status, not just on the turn between on and off: going from 2
    // to 1 stops the skill and sets the stun view again.
    if (counter <= 0) {
        ResetSkillCoolDown(static_cast<std::int32_t>(BreakType::BlockOut));
        if (m_viewController)
            m_viewController->FSMControlSetState(UnitController::kViewIdle, false);
    } else {
        stopSkill();
        if (m_viewController)
            m_viewController->FSMControlSetState(UnitController::kViewStun, false);
    }
}

namespace {

const char* CardTypeName(CardType type) noexcept
{
    switch (type) {
    case CardType::None:
        return "none";
    case CardType::Soldier:
        return "Soldier";
    case CardType::Building:
        return "Building";
    case CardType::Magic:
        return "Magic";
    case CardType::Hero:
        return "Hero";
    case CardType::Treasure:
        return "Treasure";
    case CardType::Tower:
        return "Tower";
    case CardType::ArsenalTower:
        return "ArsenalTower";
    case CardType::Monster:
        return "Monster";
    case CardType::Crystal:
        return "Crystal";
    }
    return "unknown";
}

// None, Tower and Monster have no component here and give nullopt, which createFromTemplate logs
// as an error.
std::optional<UnitViews::Component> ViewComponentOf(CardType type) noexcept
{
    switch (type) {
    case CardType::Soldier:
        return UnitViews::Component::SoldierController;
    case CardType::Building:
        return UnitViews::Component::BuildingController;
    case CardType::Magic:
        return UnitViews::Component::MagicController;
    case CardType::Hero:
        return UnitViews::Component::HeroController;
    case CardType::Treasure:
        return UnitViews::Component::TreasureController;
    case CardType::ArsenalTower:
        return UnitViews::Component::ArsenalTowerController;
    case CardType::Crystal:
        return UnitViews::Component::CrystalController;
    default:
        return std::nullopt;
    }
}

} // namespace

// Builds the view in two stages: a scene object with its controller now, then the visible model,
// handed over through a callback and hung beneath it. The string argument is not used.
void BattleUnitObject::createFromTemplate(const std::string&)
{
    // Headless battles have no scene to show a unit in: nothing is missing.
    UnitViews& views = BattleViews::Units();
    if (!views.ShowsUnits())
        return;
    const std::optional<UnitViews::Component> component = ViewComponentOf(m_type);
    if (!component) {
        // The unit runs on without a view.
        EngineTools::LogError(std::string("view controller is null! ") + CardTypeName(m_type));
        return;
    }
    const bool withBuffController = m_type != CardType::Magic && m_type != CardType::Treasure;
    const UnitViews::Made made = views.CreateUnitView(*this, m_unitBase ? m_unitBase->m_unitName : std::string(),
                                                      *component, withBuffController);
    // Both links are stored before GetCachedUnit is called, because its callback reads them.
    m_sceneObject = made.sceneObject;
    m_viewController = made.view;
    if (!made.view)
        return;
    // A view made in advance waits out of sight.
    if (m_bIsCacheView && m_sceneObject)
        m_sceneObject->transform().setPosition(Engine::Vector3{1000, 0, 1000});
    // A weak pointer, so a waiting callback does not keep the unit alive.
    const std::weak_ptr<BattleUnitObject> self = weak_from_this();
    views.GetCachedUnit(*this, [self](Engine::GameObject& object) {
        const std::shared_ptr<BattleUnitObject> unit = self.lock();
        if (!unit || !unit->m_sceneObject) {
            // The unit or its scene object is gone, so the model has nothing to hang on and is
            // destroyed here.
            object.destroy();
            return;
        }
        // Attached without keeping its world position and then set to local zero, so the model
        // sits exactly on the unit's scene object.
        object.transform().setParent(&unit->m_sceneObject->transform(), false);
        object.transform().setLocalPosition(Engine::Vector3{0, 0, 0});
        object.setName("View");
        if (unit->m_viewController)
            unit->m_viewController->InitView(object);
    });
}

void BattleUnitObject::LogToFile() const
{
    std::string line = "log:" + m_strUniqueId + ", (" + m_fixv3LogicPosition.x.ToString() + ", " +
        m_fixv3LogicPosition.y.ToString() + ", " + m_fixv3LogicPosition.z.ToString() + "), hp = " + m_fixHp.ToString();
    // The line ends with the current skill's id and elapsed time, or with the move speed when
    // there is no skill.
    if (m_currentSkill)
        line += ", skill = " + std::to_string(m_currentSkill->skillId()) + "@" +
            m_currentSkill->fixAccumilatedTime().ToString();
    else
        line += ", speed =" + m_fixCurrentMoveSpeed.ToString();
    EngineTools::LogToFile(line);
}

void BattleUnitObject::AddAgainstCardData(std::shared_ptr<AIAgainstCard> data)
{
    // Inserted at the front, so the newest pairing comes first; null is ignored.
    if (data)
        m_againstCardDataList.insert(m_againstCardDataList.begin(), std::move(data));
}

void BattleUnitObject::RemoveAgainstCardData(const AIAgainstCard* data)
{
    // Compares addresses without reading through data, so a pointer that is not in the list does
    // nothing. The erase may free the pairing if the list held its last reference.
    const auto it = std::find_if(m_againstCardDataList.begin(), m_againstCardDataList.end(),
                                 [data](const std::shared_ptr<AIAgainstCard>& entry) { return entry.get() == data; });
    if (it != m_againstCardDataList.end())
        m_againstCardDataList.erase(it);
}

Buff* BattleUnitObject::getBuffByOverlayId(std::int32_t overlayId) const
{
    // Skips buffs that have ended but wait for the erase at the end of updateLogic. The list keeps
    // ownership, so the returned pointer must not be kept beyond the buff's life.
    for (const auto& buff : m_listBuff)
        if (!buff->m_bIsEnd && buff->OverlayId() == overlayId)
            return buff.get();
    return nullptr;
}

} // namespace HotFix_Common
