#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// The simulated unit: every hero, soldier, building, crystal, arsenal tower,
// spell and treasure box. It holds all unit state; the kinds add overrides.
// Units are made only by UnitFactory::make, owned by their player's list (and
// kept until the battle's end by the team manager once removed), and refer to
// each other by plain pointers that stay valid until TroopManager::Clear.
//
// The simulation reads only logic positions and table values; a view's
// positions, hit point and loaded animations serve the view alone.
//
// Main thread, inside the logic frame; views read it between frames.

#include "battle/model/buff/Buff.h"
#include "battle/model/skill/BeatBackData.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TargetFilter.h"
#include "battle/model/unit/BaseObject.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitCreateType.h"
#include "battle/view/RenderFraction.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class Buff;
class CardLevel;
class CardLevelEffect;
class Halo;
class HitEffect;
class HurtObject;
class MapPath;
class Player;
class SkillData;
class SkillTargetData;
class UnitBase;
class UnitController;
class UnitCreateParams;

class BattleUnitObject : public BaseObject, public std::enable_shared_from_this<BattleUnitObject> {
public:
    // Placement-zone highlight written by the card-placement preview.
    enum class InPlaceZone : std::int32_t { None = 0, FriendIn = 1, Enemery = 2, ArensalTowerAccept = 3 };

    // A bare unit without row (tests, computer-player probes).
    BattleUnitObject();
    // A unit of `ucp`'s row for `player` with the card level's effects (both
    // may be none); `row` is that row (UnitFactory looked it up).
    BattleUnitObject(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                     std::shared_ptr<const CardLevelEffect> cardLevelEffect,
                     std::shared_ptr<const CardLevel> cardLevel);
    virtual ~BattleUnitObject();
    BattleUnitObject(const BattleUnitObject&) = delete;
    BattleUnitObject& operator=(const BattleUnitObject&) = delete;

    // The construction steps that run the kind's own rules (virtual calls):
    // the requested position through RetrievePosition becomes the logic
    // position (stopping any skill), then onCreate. UnitFactory::make calls it.
    void OnCreated(LockStep::FixVector3 position);
    // The kind's creation step; here OnInited.
    virtual void onCreate();

    // ---- Per frame ---------------------------------------------------------
    // Copies the logic position to the last logic position (opens each logic frame).
    void recordLastPos() override;
    // Places the scene object (SceneBoundObject), then lets the view follow.
    void updateRenderPosition(RenderFraction interpolation) override;
    // One logic frame, in order: a treasure box does nothing; the entry delay
    // counts down (and nothing more runs); entering the battle; the attack
    // delay; the attack-speed factor; a knock-back step; the first active
    // frame ends here; a killed unit only advances its skill; the buffs; the
    // death check; the nearest enemy in vision and the target lock; OnLogic;
    // the clocks; settling in the weight list past 1 s; ended buffs leave.
    virtual void updateLogic(LockStep::Fix64 dt);
    // The kind's behaviour of one frame; here the current skill advances.
    virtual void OnLogic(LockStep::Fix64 dt);
    // Kills the unit when out of hit points, or when its life time (above 0)
    // is exceeded by its active time.
    virtual void checkIsDead();
    // Called once by killSelf; the view plays the death.
    virtual void onDie();
    // Separation, first pass: overlap against the units before this one in
    // `list` (the weight list), second pass: move by what was recorded.
    virtual void AdjustPositionPrepare(const std::vector<BattleUnitObject*>& list);
    virtual void AdjustPositionMove();

    // ---- Battle entry, position, death -------------------------------------
    // Enters the battle unless an entry delay runs or it already entered.
    virtual void PlaceInBattle();
    // A walkable position for the unit near `pos`.
    [[nodiscard]] virtual LockStep::FixVector3 RetrievePosition(LockStep::FixVector3 pos);
    // Sets the logic position and re-tests the halos; with `stop` the current
    // skill stops.
    void SetLogicPosition(LockStep::FixVector3 pos, bool stop) override;
    // Adds to the base duration (life time).
    void AddDuration(LockStep::Fix64 duration);
    // Current and maximum hit points become `value`; nothing is missing.
    void setHp(LockStep::Fix64 value);
    // The death, once: the current skill is dropped, the attack links undone,
    // the halos let go, the unit marked killed, its effects and buffs removed,
    // onDie, and every skill destroyed.
    void killSelf() override;
    // Undoes the attack links both ways.
    void sendDeadInfoToRelativeObj();
    // Attack bookkeeping: added once, removed at the first occurrence.
    void addAttackingObj(BattleUnitObject* unit);
    void addAttackMeObj(BattleUnitObject* unit);
    void removeAttackingObj(BattleUnitObject* unit);
    void removeAttackMeObj(BattleUnitObject* unit);
    // Kills the unit and removes its view at once / after the death animation.
    void RemoveImmediately();
    void RemoveAfterDieView();
    // Moves the unit to another owner: nothing when `player` owns it already;
    // otherwise it leaves its owner, its clocks restart at 0, its current skill
    // stops (except skill 100) and is dropped, it joins `player`, its halos
    // are re-tested, its skills cleared and its view recoloured.
    // `changeEnter` and `enter` are not read.
    void SetPlayer(Player* player, bool changeEnter, bool enter);
    // Stops the current skill (skill code).
    void stopSkill();
    // Killed, and no skill still running: the player removes it.
    [[nodiscard]] bool IsDie() const;
    // A skill of this unit still runs (also after death); none in this form.
    [[nodiscard]] bool HasUnfinishedSkill() const;

    // ---- Targeting ---------------------------------------------------------
    // False when not attackable at all, waiting to enter, killed, or with an
    // Invincible counter other than 0.
    [[nodiscard]] virtual bool canBeAttacked() const;
    // The status counter exists and is above 0.
    [[nodiscard]] bool checkStatus(Status id) const;
    // Adds a signed amount to a status counter. Every change of the
    // AttackDisabled counter acts: at 0 or below the block-out cool-downs are
    // reset and the view goes idle; above 0 the current skill stops and the
    // view is stunned.
    void setStatus(Status id, std::int32_t amount);
    // The filter of the first target node of the normal attack, or none.
    [[nodiscard]] const TargetFilter* NormalAttackFilter() const noexcept
    {
        return m_normalAttackFilter ? &*m_normalAttackFilter : nullptr;
    }

    // Writes the unit's state to the log file (prints nothing in this build).
    void LogToFile() const;

    // ---- State -------------------------------------------------------------
    std::string m_strUniqueId;
    Player* m_player = nullptr;
    std::shared_ptr<const UnitBase> m_unitBase;
    BattleUnitObject* m_maker = nullptr;      // the unit whose skill made this one
    BattleUnitObject* m_beckonUnit = nullptr; // the arsenal tower it belongs to
    bool m_bEnableStrength = true;
    LockStep::Fix64 m_fixHp;
    LockStep::Fix64 m_fixOrignalHp;
    LockStep::Fix64 m_fixAiDecHp; // hit points missing after the last damage or heal
    bool m_bMoveToEmenyHero = false;
    LockStep::Fix64 m_fixBaseDuration;                // s; 0 unlimited
    LockStep::Fix64 m_fixActuallyDuration;            // s in battle
    LockStep::Fix64 m_fixDuration;                    // s; the skill clock
    std::map<std::int32_t, std::int32_t> m_dicStatus; // Status -> counter
    LockStep::Fix64 m_fixAttackDistance;
    LockStep::Fix64 m_fixAttackSpeed = LockStep::Fix64::One; // ratio; 1 normal speed
    LockStep::Fix64 m_fixVisionDistance;
    TargetObject m_toNearstInVision;                    // refreshed every active frame
    LockStep::Fix64 m_fixTargetInVisionLogicTime;       // logic time an enemy came into vision; 0 while none
    std::vector<BattleUnitObject*> m_listAttackMe;      // units attacking this one
    std::vector<BattleUnitObject*> m_listAttackingList; // units this one attacks
    bool m_bIsCooling = false;
    bool m_bInited = false; // set by the first active frame
    BattleUnitObject* m_lockedAttackUnit = nullptr;
    std::shared_ptr<const CardLevelEffect> m_cardLevelEffect;
    std::shared_ptr<const CardLevel> m_cardLevel;
    bool m_bInBattle = false;
    std::int32_t m_nDelayInBattle = 0; // frames before it enters the battle
    std::int32_t m_nDelayToAttack = 0; // frames before it may attack
    bool m_beAttacked = true;
    bool m_bFixedWeight = false; // settled in the weight list
    LockStep::Fix64 m_fixBaseMoveSpeed;
    LockStep::Fix64 m_fixCurrentMoveSpeed;
    LockStep::FixVector3 m_v3CurrentFaceDirection;
    HotFix_Common::UnitCreateType m_unitCreateType = HotFix_Common::UnitCreateType::None;
    std::string m_strSkin;
    float m_fScale = 1.0F;                      // view scale; written by the view
    float m_fBaseScale = 1.0F;                  // view scale before the row's
    UnitController* m_viewController = nullptr; // registered by the battle scene; none when headless
    InPlaceZone m_bIsInPlaceRange = InPlaceZone::None;
    bool m_bIsCacheView = false;
    bool m_bShowSpawn = true;
    BattleUnitObject* m_AgainstUnitInPlayer = nullptr;
    bool m_bCreateSkillRelease = false; // the kinds set it once their on-create skill ran
    bool m_bStartAttack = false;        // the kinds set it once their start-attack skill ran
    // Where a script makes the unit walk, and the facing it forces on the view
    // (the view's horizontal scale sign); Infinity and 0 for none.
    LockStep::FixVector3 m_v3MovePositionByForced = LockStep::FixVector3::Infinity;
    std::int32_t m_nFaceByForced = 0;
    void MoveForced(LockStep::FixVector3 pos) { m_v3MovePositionByForced = pos; }
    void FaceForced(std::int32_t face) { m_nFaceByForced = face; }
    // Set with the normal attack by the skill code: side, armour and race of
    // its first target node.
    std::optional<TargetFilter> m_normalAttackFilter;

    // ==== Skills, effects, buffs and halos ===================================
    // The skill-facing side of the unit (BattleUnitObjectSkills.cpp): its
    // skills and their schedule, the effect store, the damage intake, HP
    // changes, buffs, halos and knock-back.

    // Builds one SkillData per skill of the row, in definition order: the
    // first is the normal attack. The row constructor calls it.
    void InitSkills();
    // The second skill, or none.
    [[nodiscard]] SkillData* getMainAttackSkill() const noexcept;
    // Clears the path; when no skill is current, starts `skill` and makes it current.
    void doSkill(SkillData& skill, const TargetObject* target, Player* replaceMaker);
    // The skill may start now; sets its start target when it aims at a unit.
    [[nodiscard]] bool checkSkillCanRelease(SkillData& skill);
    // Every skill's resetCooldown(type) (BreakType: 1 move, 2 block-out, 3 knock-back).
    void ResetSkillCoolDown(std::int32_t type);
    // Every skill's StartCoolDown (entering the battle).
    void StartSkillCoolDowns();
    // One logic frame of the current skill (also after death); dropped once completed.
    void UpdateCurrentSkill(LockStep::Fix64 dt);
    // One logic frame of every buff; ended buffs are dropped afterwards.
    void UpdateBuffs(LockStep::Fix64 dt);
    // One logic frame of a knock-back in progress; false without one.
    bool UpdateBeatBack(LockStep::Fix64 dt);
    // Every skill's Destroy (the unit is removed).
    void DestroySkills();
    // The locked attack unit: the unit itself becomes none; a new unit ends the
    // last live buff that carries effect 41.
    void SetLockedAttackUnit(BattleUnitObject* unit);
    // Once per node action, with the number of targets.
    virtual void OnSkillDoAction(SkillData& skill, std::int32_t targetCount);

    // Combined value of effect `id` on the unit: the stored hit effect, then
    // the card-level attribute, the row's first attribute of the id and every
    // halo's non-zero value, each by the id's kind (a percentage as the factor
    // 1 + v / 100). Fix64::NegativeInfinity when none applies; buffs are not
    // counted (GetBuffEffectValue).
    [[nodiscard]] LockStep::Fix64 getEffect(std::int32_t id) const;
    // Some source holds effect `id`: a stored effect, a card-level or row
    // attribute, a halo with a non-zero value, or a buff's node (ended ones too).
    [[nodiscard]] bool HasEffect(std::int32_t id) const;
    // Stores or combines an effect without a contributing node.
    void setEffect(const HitEffect& effect);
    // A spell made by a unit takes over its maker's effect 3 (attack bonus).
    virtual void OnInited();
    // The attack-speed factor: 1 times (100 + v) / 100 for every live buff's
    // non-zero effect 10, times the stored factor of effect 10, times
    // (100 + v) / 100 for every halo's non-zero effect 10.
    [[nodiscard]] LockStep::Fix64 GetAttackRatio() const;
    // The factor stored each active frame: GetAttackRatio, at least
    // kMinAttackSpeed, since skill times are divided by it.
    static constexpr std::int64_t kMinAttackSpeedRaw = 41; // 0.01
    // Stops and drops every buff, lets every halo go and empties the stored effects.
    void RemoveAllEffect();
    // The sum over the live buffs; 0 without any.
    [[nodiscard]] LockStep::Fix64 GetBuffEffectValue(std::int32_t effectId) const;
    // Stores or combines one effect of a node's hit (26, 30, 44 and 99 act at once).
    void reckonEffect(const HitEffect& effect, SkillTargetData& node);
    // The damage intake of one hit, then its knock-back.
    void doHurt(HurtObject& hurtObject);
    // Loses `damage` (above 0) hit points; a death counts for `maker`'s side.
    void DoDecHp(LockStep::Fix64 damage, BattleUnitObject* maker);
    // Gains Floor(hp), capped at the maximum; nothing for a unit without HP.
    void DoAddHp(LockStep::Fix64 hp);
    // A buff of the node, by the node's overlay rule.
    void addBuff(SkillTargetData& node);
    // Ends the buffs whose node may be removed (they leave the list at the end
    // of the frame), and drops a stored effect 3 or 4 below 0 and a stored
    // effect 7 or 8 above 0 (percentages compare their stored factor).
    void RemoveDebuff();
    // A halo of the node around the unit, registered with the halos of the battle.
    void MakeHalo(SkillTargetData& node);
    // The halos this unit made are flagged for the next pass and taken off
    // every unit; this unit drops the halos it carries and takes back those
    // that still reach it. Run when its logic position is set and when it dies.
    void ResetHalo();
    // The effects units made by this unit get; none without a card-level effect.
    [[nodiscard]] std::shared_ptr<const CardLevelEffect> getMakeUnitEffects() const;

    // start + the step along `direction` when walkable; else, with
    // `changeDirection`, its x part alone, its z part alone, or start; without
    // it FixVector3::Infinity.
    [[nodiscard]] LockStep::FixVector3 GetNextPosition(LockStep::Fix64 distance, LockStep::FixVector3 start,
                                                       LockStep::FixVector3 direction, bool changeDirection) const;
    // Drops the path: this form keeps none, so the move speed goes to 0.
    virtual void ClearPath();

    std::vector<std::unique_ptr<SkillData>> m_listSkills; // definition order
    SkillData* m_normalAttack = nullptr;
    SkillData* m_currentSkill = nullptr;
    std::map<std::int32_t, SkillEffectData> m_dicEffects; // effect id -> stored effect
    std::map<std::int32_t, LockStep::Fix64> m_dicAttributes;
    std::vector<std::unique_ptr<Buff>> m_listBuff;      // in the order added
    std::vector<Halo*> m_listHalo;                      // halos holding this unit
    std::vector<std::shared_ptr<Halo>> m_listMakeHalos; // halos this unit raised
    std::optional<BeatBackData> m_beatBackData;
    std::shared_ptr<MapPath> m_mapPath; // its lane route, or none

    // Counter pairings aimed at this unit, newest first; only the pairing's
    // Unit setter changes the list. The first is the unit's counter record.
    std::vector<std::shared_ptr<AIAgainstCard>> m_againstCardDataList;
    [[nodiscard]] AIAgainstCard* AgainstCardData() const noexcept
    {
        return m_againstCardDataList.empty() ? nullptr : m_againstCardDataList.front().get();
    }
};

} // namespace HotFix_Common
