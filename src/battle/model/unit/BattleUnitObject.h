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
// Index (the operations live in five sources):
//   BattleUnitObject.cpp         creation, the frame step, position, death,
//                                attacker lists, status, templates, logging
//   BattleUnitObjectMove.cpp     speed, walk requests and path following,
//                                separation, knock-back
//   BattleUnitObjectTarget.cpp   attack permission, the nearest-unit search,
//                                the target lock, skill choice and release
//   BattleUnitObjectSkills.cpp   skills and their schedule, effects, buffs
//                                and halos
//   BattleUnitObjectHurt.cpp     taking a hit, hit point changes, death counts
//
// Main thread, inside the logic frame; views read it between frames.

#include "battle/detail/BlockPool.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/HaloOnUnit.h"
#include "battle/model/nav/AStarPath.h"
#include "battle/model/skill/BeatBackData.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TargetFilter.h"
#include "battle/model/unit/AdjustMoveData.h"
#include "battle/model/unit/BaseObject.h"
#include "battle/model/unit/CollisionState.h"
#include "battle/model/unit/MoveResult.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitCreateType.h"
#include "battle/view/RenderFraction.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class Buff;
class BulletObject;
class CardLevel;
class CardLevelEffect;
class Halo;
class HitEffect;
class HurtObject;
class MapPath;
class Player;
class SkillData;
class SkillTargetData;
class Troop;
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
    [[nodiscard]] bool checkStatus(Status id) const
    {
        const auto key = static_cast<std::int32_t>(id);
        if (key >= 0 && key < kQuickStatuses)
            return m_arrStatus[static_cast<std::size_t>(key)] > 0;
        const auto it = m_dicStatus.find(key);
        return it != m_dicStatus.end() && it->second > 0;
    }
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
    // Read or written in every frame of a unit in battle (its update, the
    // target queries, movement and separation): kept together, in their
    // sections' order, so that a frame touches few cache lines of each unit.
    Player* m_player = nullptr;
    std::shared_ptr<const UnitBase> m_unitBase;
    LockStep::Fix64 m_fixHp;
    LockStep::Fix64 m_fixBaseDuration;     // s; 0 unlimited
    LockStep::Fix64 m_fixActuallyDuration; // s in battle
    LockStep::Fix64 m_fixDuration;         // s; the skill clock
    static constexpr std::int32_t kQuickStatuses = 16;
    std::array<std::int32_t, kQuickStatuses> m_arrStatus{}; // counters of ids 0..15, 0 when absent
    LockStep::Fix64 m_fixAttackDistance;
    LockStep::Fix64 m_fixAttackSpeed = LockStep::Fix64::One; // ratio; 1 normal speed
    LockStep::Fix64 m_fixVisionDistance;
    TargetObject m_toNearstInVision;              // refreshed every active frame
    LockStep::Fix64 m_fixTargetInVisionLogicTime; // logic time an enemy came into vision; 0 while none
    bool m_bIsCooling = false;
    bool m_bInited = false; // set by the first active frame
    BattleUnitObject* m_lockedAttackUnit = nullptr;
    bool m_bInBattle = false;
    std::int32_t m_nDelayInBattle = 0; // frames before it enters the battle
    std::int32_t m_nDelayToAttack = 0; // frames before it may attack
    bool m_beAttacked = true;
    bool m_bFixedWeight = false; // settled in the weight list
    LockStep::Fix64 m_fixBaseMoveSpeed;
    LockStep::Fix64 m_fixCurrentMoveSpeed;
    bool m_bCreateSkillRelease = false; // the kinds set it once their on-create skill ran
    bool m_bStartAttack = false;        // the kinds set it once their start-attack skill ran
    // Set with the normal attack by the skill code: side, armour and race of
    // its first target node.
    std::optional<TargetFilter> m_normalAttackFilter;
    detail::PoolList<std::unique_ptr<SkillData>> m_listSkills; // definition order
    SkillData* m_normalAttack = nullptr;
    SkillData* m_currentSkill = nullptr;
    // Effect id -> stored effect; its entries take recycled blocks, as the
    // first effect of each id a unit stores comes with a hit.
    std::map<std::int32_t, SkillEffectData, std::less<std::int32_t>,
             detail::PoolAllocator<std::pair<const std::int32_t, SkillEffectData>>>
        m_dicEffects;
    detail::PoolList<std::unique_ptr<Buff>> m_listBuff; // in the order added
    // The halo lists take recycled blocks: every cast of a halo skill raises
    // one more halo, so they grow as the battle goes on.
    detail::PoolList<std::unique_ptr<HaloOnUnit>> m_listHalo; // halos acting on this unit, as they reached it
    detail::PoolList<std::shared_ptr<Halo>> m_listMakeHalos;  // halos this unit raised
    // Removed halo records kept for the next halo this unit takes, and the
    // list the records of ResetHalo are moved into while they are removed:
    // a moving unit drops and retakes its halos every frame.
    detail::PoolList<std::unique_ptr<HaloOnUnit>> m_spareHaloRecords;
    detail::PoolList<std::unique_ptr<HaloOnUnit>> m_haloRecordsLeaving;
    std::optional<BeatBackData> m_beatBackData;
    BattleUnitObject* m_moveTarget = nullptr;
    std::optional<AStarPath> m_path;
    CollisionState m_collisionState;
    detail::PoolList<AdjustMoveData> m_listAdjustMoveData; // this frame's pushes
    // Spatial index bookkeeping, written by the team manager's unit grid and
    // separation pass only.
    std::int32_t m_nGridCell = -1;    // UnitGrid cell, UnitGrid::kOverflow, or -1 when not indexed
    std::int32_t m_nGridTeam = -1;    // its team's place in the team list, when it joined the grid
    std::int32_t m_nGridEntry = -1;   // its place in its cell's list
    std::int32_t m_nWeightIndex = -1; // place in the weight list at the last separation pass
    std::int64_t m_nScanRank = 0;     // team, player, then list order while the unit grid is live
    // A guess at how far its next nearest enemy in vision lies, from the last
    // answer through the grid (below 0: none); only narrows the first walk.
    LockStep::Fix64 m_fixVisionGuess = LockStep::Fix64::FromRaw(-1);

    std::string m_strUniqueId;
    BattleUnitObject* m_maker = nullptr;      // the unit whose skill made this one
    BattleUnitObject* m_beckonUnit = nullptr; // the arsenal tower it belongs to
    bool m_bEnableStrength = true;
    LockStep::Fix64 m_fixOrignalHp;
    LockStep::Fix64 m_fixAiDecHp; // hit points missing after the last damage or heal
    bool m_bMoveToEmenyHero = false;
    // Status -> counter; written only by setStatus, which keeps the counters
    // of the small ids also in m_arrStatus for the tests of every frame. Its
    // entries take recycled blocks: every buff that grants a status may add one.
    std::map<std::int32_t, std::int32_t, std::less<std::int32_t>,
             detail::PoolAllocator<std::pair<const std::int32_t, std::int32_t>>>
        m_dicStatus;
    std::vector<BattleUnitObject*> m_listAttackMe;      // units attacking this one
    std::vector<BattleUnitObject*> m_listAttackingList; // units this one attacks
    std::shared_ptr<const CardLevelEffect> m_cardLevelEffect;
    std::shared_ptr<const CardLevel> m_cardLevel;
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
    // Where a script makes the unit walk, and the facing it forces on the view
    // (the view's horizontal scale sign); Infinity and 0 for none.
    LockStep::FixVector3 m_v3MovePositionByForced = LockStep::FixVector3::Infinity;
    std::int32_t m_nFaceByForced = 0;
    void MoveForced(LockStep::FixVector3 pos) { m_v3MovePositionByForced = pos; }
    void FaceForced(std::int32_t face) { m_nFaceByForced = face; }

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
    // A buff of the node, by the node's overlay rule.
    void addBuff(SkillTargetData& node);
    // Ends the buffs whose node may be removed (they leave the list at the end
    // of the frame), and drops a stored effect 3 or 4 below 0 and a stored
    // effect 7 or 8 above 0 (percentages compare their stored factor).
    void RemoveDebuff();
    // A halo of the node around the unit, registered with the halos of the battle.
    Halo* MakeHalo(SkillTargetData& node);
    // The halos this unit made are flagged for the next pass and taken off
    // every unit; this unit drops the halos it carries and takes back those
    // that still reach it. Run when its logic position is set and when it dies.
    void ResetHalo();
    // The effects units made by this unit get; none without a card-level effect.
    [[nodiscard]] std::shared_ptr<const CardLevelEffect> getMakeUnitEffects() const;

    // Attribute id -> value, from the card-level effects: recycled blocks, as
    // a unit made mid-battle (a respawned hero) fills its own.
    std::map<std::int32_t, LockStep::Fix64, std::less<std::int32_t>,
             detail::PoolAllocator<std::pair<const std::int32_t, LockStep::Fix64>>>
        m_dicAttributes;
    std::shared_ptr<MapPath> m_mapPath; // its lane route, or none

    // The kind's properties from its row; nothing here.
    virtual void loadProperties() {}

    // ==== Halo records, bullets at the unit, the view ========================
    // Takes the halo: nothing when a record of it is held already, or when
    // the halo's overlay mode is not 1, its overlay id not 0 and a held halo
    // has that overlay id; otherwise a new record (its statuses counted up).
    void AddHalo(Halo& halo);
    // The first record of the halo leaves the list and is removed (its
    // statuses counted down, its view reference dropped).
    void RemoveHalo(const Halo& halo);
    // Removes every record of m_listHalo, which is left empty; the records
    // are kept as spares.
    void RemoveHaloRecords();
    // Bullets flying at this unit: added once, removed at the first occurrence.
    void addAttackMeBulletObj(BulletObject* bullet);
    void removeAttackMeBulletObj(BulletObject* bullet);
    // Builds the view through the registered unit views (UnitViews): the
    // view component of the unit's kind (with a buff controller for all but
    // spells and treasure boxes), parked at (1000, 0, 1000) for a cached view,
    // then the pooled view object of the skin. A kind without view component
    // logs "view controller is null! " and the kind's name. Headless (no
    // views registered) nothing is made or logged. `path` is not read.
    void createFromTemplate(const std::string& path);

    // Counter-card pairings of computer players that point at this unit,
    // newest first; the first is the unit's pairing (AgainstCardData).
    [[nodiscard]] AIAgainstCard* AgainstCardData() const noexcept
    {
        return m_againstCardDataList.empty() ? nullptr : m_againstCardDataList.front().get();
    }
    void AddAgainstCardData(std::shared_ptr<AIAgainstCard> data);
    void RemoveAgainstCardData(const AIAgainstCard* data);
    // The first live buff with the overlay id, or none.
    [[nodiscard]] Buff* getBuffByOverlayId(std::int32_t overlayId) const;

    detail::PoolList<BulletObject*> m_listAttackMeBullet; // bullets flying at this unit
    std::vector<std::shared_ptr<AIAgainstCard>> m_againstCardDataList;

    // ==== Movement, paths and separation =====================================
    // BattleUnitObjectMove.cpp (with the separation passes and the knock-back
    // step declared above). Every move goes through SetLogicPosition; path
    // steps also stop the current skill.

    enum class FindPathResult : std::int32_t { FAILURE = 0, SUCCESS = 1, ARRIVED = 2 };

    // Movable, no entry or attack delay left, neither MoveDisabled nor Frozen.
    [[nodiscard]] bool CanMove() const;
    // Units per second: 0.4 under Sheep; else the base speed with the stored
    // effects 18 (flat) and 19 (factor), the buffs' 18 and 19, the halos' 19;
    // 0.1 when that falls below 0.
    [[nodiscard]] virtual LockStep::Fix64 getMoveSpeed() const;
    // Walks toward `target`: a new target (or none before) searches a path
    // this frame; one that moved more than 1 searches again and steps; else
    // one step. SUCCESS without moving when the unit cannot move.
    MoveResult MoveToTarget(BattleUnitObject* target, LockStep::Fix64 threshold, bool forceMove);
    // Walks toward `position`: within 1 of the stored destination one step,
    // else a new search (ARRIVED, and the path cleared, when already there).
    MoveResult MoveToPosition(LockStep::FixVector3 position, LockStep::Fix64 thresholdDistance,
                              LockStep::Fix64 correctOffset);
    // A path from the logic position to the destination (an unwalkable one
    // moved toward the unit by up to `correctOffset`); ARRIVED when within
    // the threshold. `forceMove` is not read.
    FindPathResult FindPath(LockStep::Fix64 thresholdDistance, LockStep::Fix64 correctOffset, bool forceMove);
    // FindPath; on arrival the owner is told, the move target dropped and the
    // destination cleared. Anything else is SUCCESS.
    FindPathResult _FindPath(LockStep::Fix64 threshold, LockStep::Fix64 correctOffset, bool forceMove);
    // A found path replaces the current one; a failed search keeps it.
    void OnPathFound(const std::vector<LockStep::FixVector3>& waypoints, bool pathSuccessful,
                     LockStep::Fix64 thresholdDistance);
    // One frame of walking along the path; without one, a search (no step).
    MoveResult FollowPath(LockStep::Fix64 thresholdDistance);
    // start + the step along `direction` when walkable; else, with
    // `changeDirection`, its x part alone, its z part alone, or start; without
    // it FixVector3::Infinity.
    [[nodiscard]] LockStep::FixVector3 GetNextPosition(LockStep::Fix64 distance, LockStep::FixVector3 start,
                                                       LockStep::FixVector3 direction, bool changeDirection) const;
    // Drops path, move target and destination; the speed becomes 0. A computer
    // player's hero tells its owner first.
    virtual void ClearPath();
    // Appended only while the unit can move.
    void AddAdjustMove(const AdjustMoveData& adjustMoveData);
    // Moves `distance` along `direction`, or along its x or z part alone: the
    // first walkable one; false when none is.
    bool MoveDistanceOnDirection(LockStep::Fix64 distance, LockStep::FixVector3 direction);
    // Without a running skill's success: attack, else walk toward the owner's hero.
    virtual void doAttackOrMove(LockStep::Fix64 dt);
    [[nodiscard]] std::int32_t FaceByForced() const noexcept { return m_nFaceByForced; }
    // The separation overlap test of the pair (`other` before this unit in
    // the weight list); the first pass runs it for every such pair.
    void AdjustPositionPair(BattleUnitObject& other);
    // AdjustPositionPair for a pair past its box test and not refused by
    // SeparationBound, given this unit's body width and
    // UnitWidthUtils::ScaledWidthBound of it.
    void AdjustPositionBoxed(BattleUnitObject& other, LockStep::Fix64 ownWidth, LockStep::Fix64 ownBound);
    // Whether `other` takes part as the earlier unit of a pair at all.
    [[nodiscard]] bool SeparatesAsEarlier() const;
    // The first pass's own test: whether this unit looks for overlaps at all.
    [[nodiscard]] bool SeparatesAsLater() const;

    LockStep::FixVector3 m_moveTargetStartPosition = LockStep::FixVector3::Infinity; // the destination
    // The look points of the last dropped path: the next path takes the list,
    // with its capacity, so a warm unit finds paths without allocating.
    detail::PoolList<LockStep::FixVector3> m_listSpareLookPoints;
    std::int32_t m_nPathIndex = 0; // the look point approached
    std::int32_t m_nContinuousAdjustMoveTimes = 0;

    // ==== Targeting, attack and skill release ================================
    // BattleUnitObjectTarget.cpp (with canBeAttacked, doSkill, stopSkill,
    // checkSkillCanRelease, ResetSkillCoolDown and the lock declared above).
    // Skill 0 is the normal attack; with two skills, skill 1 is the special one.

    // False under AttackDisabled, Frozen or Sheep or during a knock-back;
    // otherwise true once the attack delay is over.
    [[nodiscard]] virtual bool CanAttack() const;
    // The target's rim (polar distance less its width by footprint) lies
    // within the normal attack's distance; false without a normal attack.
    [[nodiscard]] bool CanAttackUnit(const BattleUnitObject& target) const;
    // The normal attack's first node accepts the target's armour, then its race.
    [[nodiscard]] bool CheckCanAttackUnit(const BattleUnitObject& target) const;
    // `hurtType` is not 0 and `hurt` has no bit outside it (0 included).
    [[nodiscard]] static bool checkHurtType(std::int32_t hurtType, std::int32_t hurt) noexcept;
    // The nearest attackable unit of the teams in `list` within `vision`
    // (centre distance) that the normal attack's first node accepts; invisible
    // ones only with anti-stealth. The first found wins ties; empty (none,
    // distance 0) without a normal attack or a candidate.
    [[nodiscard]] TargetObject getNearestUnit(const std::vector<Troop*>& list, LockStep::Fix64 vision) const;
    [[nodiscard]] BattleUnitObject* lockedAttackUnit() const noexcept { return m_lockedAttackUnit; }
    void lockedAttackUnit(BattleUnitObject* unit) { SetLockedAttackUnit(unit); }
    // Seconds an enemy has been in vision without a break; 0 while none.
    [[nodiscard]] LockStep::Fix64 TargetInVisionTime() const;
    [[nodiscard]] SkillData* getNormalAttackSkill() const noexcept { return m_normalAttack; }
    // With exactly two skills the special one goes (soldier construction).
    void RemoveMainAttackSkill();
    // None under AttackDisabled; skill 0 unless there are exactly two skills;
    // with two, skill 0 under SkillDisabled, else skill 1.
    [[nodiscard]] SkillData* getAttackSkill() const;
    // True while a skill runs. Otherwise, with `skill`, the special skill when
    // it may be released and no knock-back runs, else the normal attack when
    // it may be released; true when one started.
    virtual bool Attack(bool skill);
    [[nodiscard]] bool isAttacking() const noexcept { return m_currentSkill != nullptr; }

    // ==== Damage, healing and death bookkeeping ==============================
    // BattleUnitObjectHurt.cpp. Hit points move only through DoDecHp and
    // DoAddHp (besides setHp, effect 30 and construction); a unit brought to 0
    // stays alive until its own death check.

    // One hit, in this order: the remove-debuff flag, Invincible stops it, the
    // hit view, the hit's effects (37, 2, 1 change the amount, the others are
    // recorded), shields, reflection, effects 7 and 8, the buffs' 7, 8 and 6,
    // the hurt-type defences (magic 5/6, building 32/33, near 36, far 39),
    // the hit point change, and a knock-back from the node's row.
    void doHurt(HurtObject& hurtObject);
    // Removes Floor(hp) hit points (`hit` is not read). For an exact UnitHero
    // the maker's avoid class fills the hurt windows; reaching 0 credits kill
    // energy, a destroyed tower, or a death and a kill by the unit's kind.
    // Nothing for a unit already at 0, so a death is counted once.
    void DoDecHp(LockStep::Fix64 hp, BattleUnitObject* maker, std::string_view hit = {});
    // Adds Floor(hp), capped at the maximum; nothing for a unit at 0.
    void DoAddHp(LockStep::Fix64 hp);
    // After each damage, with the amount removed; nothing here.
    virtual void OnHit(LockStep::Fix64 hp);

    // The hero's recent damage for the computer player's avoidance: window 2
    // from makers of avoid class 2, window 3 from classes 2 and 3. Rings of
    // GameData::g_nAIHeroHurtInFrame slots and their totals; the hero moves the
    // slot index on and expires slots, DoDecHp adds to the current slot.
    LockStep::Fix64 m_fixCumulativeHurtInLimit2;
    std::vector<LockStep::Fix64> m_listHurtInFrame2 = HurtWindowSlots();
    std::int32_t m_nHurtIndex2 = 0;
    LockStep::Fix64 m_fixCumulativeHurtInLimit3;
    std::vector<LockStep::Fix64> m_listHurtInFrame3 = HurtWindowSlots();
    std::int32_t m_nHurtIndex3 = 0;
    // GameData::g_nAIHeroHurtInFrame zero slots (none while it is not above 0).
    [[nodiscard]] static std::vector<LockStep::Fix64> HurtWindowSlots();
};

} // namespace HotFix_Common
