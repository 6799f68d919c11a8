#pragma once
// sim-float: the local hero's predicted render placement works on the engine's float vectors; the simulation never reads it
// The unit a player steers with the joystick (or a computer player through
// its states): a soldier with its own logic frame. Stamina drains while it
// moves and recovers while it stands; it opens the treasure boxes next to
// it; it keeps the two hurt windows the computer player reads and answers
// whether an enemy counter unit is locked on it.
//
// Two copies of its movement exist. The logic copy (position, facing, speed,
// stamina) changes only from frame records. The render copy exists for the
// local player only: it runs ahead on the operations this client issued and
// is rolled back when the simulation disagrees; nothing of the simulation
// reads it.

#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/UnitSoldier.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace HotFix_Common {

class UnitTreasure;

class UnitHero : public UnitSoldier {
public:
    // One predicted move of the local player's hero.
    struct RenderFrameData {
        std::int32_t packetId = 0;
        LockStep::Fix64 speed;
        LockStep::FixVector3 face;
    };

    // A bare hero without row (tests).
    UnitHero();
    UnitHero(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
             std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // ---- Overrides ----------------------------------------------------------
    // Other heroes interpolate their logic positions; the local player's hero
    // places its scene object between its last two predicted positions.
    void updateRenderPosition(RenderFraction interpolation) override;
    void recordLastPos() override;
    // Kind Hero, movable, attackable, in battle at once; full stamina; the
    // render copy starts at the logic position facing the origin.
    void onCreate() override;
    // Treasures; the computer player's or the frame record's steering;
    // stamina; the prediction of the local operations; the vision cache
    // cleared; the soldier's enter-battle skills.
    void OnLogic(LockStep::Fix64 dt) override;
    // The soldier's death, then the player and the map are told.
    void onDie() override;
    void loadProperties() override {}
    // False while the player holds a card or its hand lock runs.
    [[nodiscard]] bool CanAttack() const override;
    // At 0 stamina (when it counts) 0.6 of the unit's speed.
    [[nodiscard]] LockStep::Fix64 getMoveSpeed() const override;
    void doAttackOrMove(LockStep::Fix64 dt) override;

    // ---- Called by the player and the computer player ----------------------
    // Steers the hero by the frame's operation: nothing for none or for a
    // computer player's hero; the local hero records the operation's packet
    // id (and counts a moving record past the start packet's frame); a
    // non-zero (x, y) faces the hero along it (each component / 100 in single
    // precision) and sets it moving at its move speed, a zero one stops it.
    void SetLogicLastDirection(const Packet::GameOpToClient* op);
    // End of every logic frame: both hurt windows move on by one slot and
    // forget what the reused slot held.
    void RecordHurt();
    // Render position := logic position (skills that move the hero at once).
    void ResetRenderPosition() { m_v3RenderPosition = m_fixv3LogicPosition; }
    // The nearest enemy (treasure team included) within vision; computed at
    // most once between two logic steps of the hero.
    [[nodiscard]] TargetObject GetNearestUnitInVision();
    [[nodiscard]] bool CheckTreasureInList(const UnitTreasure* treasure) const;
    // The first id of `unitIds` whose living enemy unit (other teams, not the
    // treasure team) is locked on this hero with a counter pairing kept on
    // top; 0 when none, or at once when `target`'s row has the id being tested.
    [[nodiscard]] std::int32_t CheckLockedByUnit(std::span<const std::int32_t> unitIds,
                                                 const BattleUnitObject* target) const;
    // Hands the player to the main camera.
    void SetCameraFollow();
    [[nodiscard]] bool checkTargetRace() const { return true; }
    void checkNearbyUnit() {}

    // ---- The render copy ----------------------------------------------------
    [[nodiscard]] std::int32_t stregth() const noexcept { return m_strength; }
    [[nodiscard]] const LockStep::FixVector3& RenderPosition() const noexcept { return m_v3RenderPosition; }
    [[nodiscard]] const LockStep::FixVector3& LastRenderPosition() const noexcept { return m_v3LastRenderPosition; }
    [[nodiscard]] const LockStep::FixVector3& RenderFaceDirection() const noexcept { return m_v3RenderFaceDirection; }
    void RenderFaceDirection(LockStep::FixVector3 face) noexcept { m_v3RenderFaceDirection = face; }
    [[nodiscard]] LockStep::Fix64 RenderMoveSpeed() const noexcept { return m_fixRenderMoveSpeed; }
    // The local hero's view is asked for its idle or move state first; a
    // refusal keeps the speed.
    void RenderMoveSpeed(LockStep::Fix64 value);

    // ---- State ---------------------------------------------------------------
    // A hero is made anew at every respawn: its lists take recycled blocks
    // (a deque would take two blocks as it is made and more as it moves).
    detail::PoolList<RenderFrameData> m_queueRenderFrameData; // predicted, not yet simulated; oldest first
    std::int32_t m_strength;                                  // 0 to GameData::g_nMaxStrength
    LockStep::Fix64 m_strengthNextRecovery;                   // s toward the next recovery step
    LockStep::Fix64 m_strengthNextDec;                        // s toward the next drain step
    std::int32_t m_strength_render;
    LockStep::Fix64 m_strengthNextRecovery_render;
    LockStep::Fix64 m_strengthNextDec_render;
    std::int32_t m_nLastMovePacketId_render = 0;
    detail::PoolList<UnitTreasure*> m_listNearbyTreasure; // boxes within 1
    // OpenTreasure's copy of the list above, its capacity kept for the next call.
    detail::PoolList<UnitTreasure*> m_listOpeningTreasure;
    // The nearest enemy in vision until the hero's next logic step; empty:
    // not asked since.
    std::optional<TargetObject> m_targetInVision;
    LockStep::Fix64 m_fixNextOpenTreasure = LockStep::Fix64::One; // logic time of the next try
    LockStep::FixVector3 m_v3RenderPosition;
    LockStep::FixVector3 m_v3LastRenderPosition;
    LockStep::Fix64 m_fixRenderMoveSpeed;
    LockStep::FixVector3 m_v3RenderFaceDirection;

private:
    // The local player's hero outside replay mode predicts and rolls back.
    [[nodiscard]] bool Predicts() const;
    void CheckTreasure();
    void OpenTreasure();
    // One frame of the hero that a frame record steers.
    void Move();
    void Rollback(std::int32_t packetId);
    void PredictLocalOperations(LockStep::Fix64 dt);
    [[nodiscard]] LockStep::Fix64 getMoveSpeed_render() const;
    // A tip for the local player, when the view has its hit point.
    void ShowTip(const char* name) const;
};

} // namespace HotFix_Common
