#pragma once
// Walks the computer player's hero to a unit or a point, fighting on the way
// unless the move is forced (a unit of id 2003 is fought even then). While it
// is current the computer player's own operator and chase steps leave the
// hero to it. Made by the computer player for its orders and its counter and
// relation cards.

#include "battle/modes/ai/AIState.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

namespace HotFix_Common {

class BattleUnitObject;

class AIStateMoveTo : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveTo";
    // The unit fought even during a forced move.
    static constexpr std::int32_t kAlwaysFoughtUnitId = 2003;

    // Toward a unit, default threshold, not forced, cancellable.
    AIStateMoveTo(PlayerAI& player, BattleUnitObject* target);
    // Toward a unit with a threshold and forced flag; not cancellable.
    AIStateMoveTo(PlayerAI& player, BattleUnitObject* target, LockStep::Fix64 completedThreshold, bool forceMove);
    // Toward a point, default threshold, not forced, cancellable.
    AIStateMoveTo(PlayerAI& player, LockStep::FixVector3 target);
    // Toward a point with a threshold and forced flag; cancellable.
    AIStateMoveTo(PlayerAI& player, LockStep::FixVector3 target, LockStep::Fix64 completedThreshold, bool forceMove);

    // The state as the matching constructor makes it: toward `target` when
    // set (not cancellable when forced), else toward `point`. For a walk
    // object no one else holds, taken again instead of a new one.
    void Renew(BattleUnitObject* target, LockStep::FixVector3 point, LockStep::Fix64 completedThreshold, bool forceMove,
               bool canCancel);

    [[nodiscard]] std::string_view className() const override { return kClassName; }
    [[nodiscard]] std::string ToString() const override;
    void execute() override;
    void start() override {}
    void stop() override;

    // The lock unit's current position, else the point.
    [[nodiscard]] LockStep::FixVector3 LockPosition() const;
    [[nodiscard]] bool SameTarget(const BattleUnitObject* target) const noexcept
    {
        return m_lockUnit && m_lockUnit == target;
    }
    // False only while walking to a unit whose id is in GameData::g_listCheckLockUnit.
    [[nodiscard]] bool CancelForLockedByUnit() const;

    [[nodiscard]] bool MoveCompleted() const noexcept { return m_bMoveCompleted; }
    [[nodiscard]] bool ForceMove() const noexcept { return m_bForceMove; }
    [[nodiscard]] LockStep::Fix64 MoveCompletedThreshold() const noexcept { return m_fixMoveCompletedThreshold; }

private:
    BattleUnitObject* m_lockUnit = nullptr;
    LockStep::FixVector3 m_lockPosition;
    bool m_bMoveCompleted = false;
    bool m_bMoveStop = false;
    LockStep::Fix64 m_fixMoveCompletedThreshold;
    bool m_bForceMove = false;
};

} // namespace HotFix_Common
