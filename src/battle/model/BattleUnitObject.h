#pragma once
// The simulated unit, in the least form that the players, the teams, the
// target queries, the lockstep loop and the battle network manager need: its
// row, owner, positions, hit points, clocks, statuses, reach and vision, the
// per-frame update with its weight settling and vision query, entry into the
// battle, death and removal, and the two separation passes over the weight
// list. Units are made by UnitFactory::make, owned by their player's list
// (and kept until the battle's end by the team manager once removed), and
// refer to each other by plain pointers that stay valid until
// TroopManager::Clear. The full unit family replaces this form.
//
// Main thread, inside the logic frame; views read it between frames.

#include "battle/model/Status.h"
#include "battle/model/TargetFilter.h"
#include "battle/model/TargetObject.h"
#include "battle/model/UnitCreateType.h"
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

class CardLevel;
class CardLevelEffect;
class Player;
class UnitBase;
class UnitController;
class UnitCreateParams;

class BattleUnitObject : public std::enable_shared_from_this<BattleUnitObject> {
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

    // ---- Per frame ---------------------------------------------------------
    // Copies the logic position to the last logic position (opens each logic frame).
    virtual void recordLastPos();
    // Moves the view between the last two logic positions; nothing without a view.
    virtual void updateRenderPosition(RenderFraction interpolation);
    // One logic frame: the entry countdown, the clocks, the life-time check,
    // the weight list settling once past 1 s, the nearest enemy in vision.
    virtual void updateLogic(LockStep::Fix64 dt);
    // Separation, first pass: overlap against the units before this one in
    // `list` (the weight list), second pass: move by what was recorded.
    virtual void AdjustPositionPrepare(const std::vector<BattleUnitObject*>& list);
    virtual void AdjustPositionMove();

    // ---- Battle entry, position, death -------------------------------------
    // Enters the battle unless an entry delay runs or it already entered.
    virtual void PlaceInBattle();
    // A walkable position for the unit near `pos`.
    [[nodiscard]] virtual LockStep::FixVector3 RetrievePosition(LockStep::FixVector3 pos);
    // Sets the logic position; with `stop` the current skill stops.
    virtual void SetLogicPosition(LockStep::FixVector3 pos, bool stop);
    // Adds to the base duration (life time).
    void AddDuration(LockStep::Fix64 duration);
    // Marks the unit killed (once) and runs its death.
    virtual void killSelf();
    // Kills the unit and removes its view at once / after the death animation.
    void RemoveImmediately();
    void RemoveAfterDieView();
    // Moves the unit to another owner: nothing when `player` owns it already;
    // otherwise it leaves its owner, its clocks restart at 0, its current skill
    // stops, and it joins `player`. `changeEnter` and `enter` are not read.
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
    // Adds a signed amount to a status counter.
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
    bool m_bKilled = false;
    CardType m_type = CardType::None;
    LockStep::FixVector3 m_fixv3LogicPosition;
    LockStep::FixVector3 m_fixv3LastLogicPosition;
    Player* m_player = nullptr;
    std::shared_ptr<const UnitBase> m_unitBase;
    BattleUnitObject* m_maker = nullptr;      // the unit whose skill made this one
    BattleUnitObject* m_beckonUnit = nullptr; // the arsenal tower it belongs to
    bool m_bEnableStrength = true;
    LockStep::Fix64 m_fixHp;
    LockStep::Fix64 m_fixOrignalHp;
    bool m_bMoveToEmenyHero = false;
    LockStep::Fix64 m_fixBaseDuration;        // s; 0 unlimited
    LockStep::Fix64 m_fixActuallyDuration;    // s in battle
    LockStep::Fix64 m_fixDuration;            // s; the skill clock
    std::map<std::int32_t, std::int32_t> m_dicStatus; // Status -> counter
    LockStep::Fix64 m_fixAttackDistance;
    LockStep::Fix64 m_fixAttackSpeed;
    LockStep::Fix64 m_fixVisionDistance;
    TargetObject m_toNearstInVision;          // refreshed every active frame
    BattleUnitObject* m_lockedAttackUnit = nullptr;
    std::shared_ptr<const CardLevelEffect> m_cardLevelEffect;
    std::shared_ptr<const CardLevel> m_cardLevel;
    bool m_bInBattle = false;
    std::int32_t m_nDelayInBattle = 0;        // frames before it enters the battle
    std::int32_t m_nDelayToAttack = 0;        // frames before it may attack
    bool m_beAttacked = true;
    bool m_bFixedWeight = false;              // settled in the weight list
    LockStep::Fix64 m_fixBaseMoveSpeed;
    LockStep::Fix64 m_fixCurrentMoveSpeed;
    LockStep::FixVector3 m_v3CurrentFaceDirection;
    HotFix_Common::UnitCreateType m_unitCreateType = HotFix_Common::UnitCreateType::None;
    std::string m_strSkin;
    float m_fScale = 1.0F;                    // view scale; written by the view
    UnitController* m_viewController = nullptr; // registered by the battle scene; none when headless
    InPlaceZone m_bIsInPlaceRange = InPlaceZone::None;
    bool m_bIsCacheView = false;
    bool m_bShowSpawn = true;
    BattleUnitObject* m_AgainstUnitInPlayer = nullptr;
    // Set with the normal attack by the skill code: side, armour and race of
    // its first target node.
    std::optional<TargetFilter> m_normalAttackFilter;
};

} // namespace HotFix_Common
