#pragma once
// The avoidance states of a computer player's hero: step out of a spell's
// area, away from a building or a soldier whose attack is aimed at the hero,
// and out of a crowd after heavy damage in the short hurt windows. Each walks
// the hero to the point its builder found (through PlayerAI's avoid-point
// queries) and stops on arrival, on a failed move or when its threat ends.
// While one is current the computer player's own movement and attack steps
// leave the hero alone; all may be cancelled and pre-empted. Each class holds
// its one builder (field `builder`), shared by every state machine, for the
// map's builder lists. Main thread, inside the logic frame.

#include "battle/modes/ai/AIState.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <memory>

namespace HotFix_Common {

class BattleUnitObject;

// A spell unit the computer player avoids (its row says so) whose reach
// covers the hero; the move is retried until it arrives or the spell ends.
class AIStateAvoid_Magic : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAvoid_Magic";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAvoid_Magic(PlayerAI& player, BattleUnitObject* magic, LockStep::FixVector3 position);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    BattleUnitObject* m_lockMagic;
    LockStep::FixVector3 m_fixAvoidToPosition;
    LockStep::Fix64 m_fixDistanceThreshold;
};

// A building that shoots at the hero from within its reach.
class AIStateAvoid_Building : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAvoid_Building";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAvoid_Building(PlayerAI& player, BattleUnitObject* building, LockStep::FixVector3 position);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    BattleUnitObject* m_lockBuilding;
    LockStep::FixVector3 m_fixAvoidToPosition;
    LockStep::Fix64 m_fixDistanceThreshold;
};

// A soldier whose running skill is aimed at the hero within the skill's
// reach; after arriving the hero stays at the point for 15 more frames.
class AIStateAvoid_Soldier : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAvoid_Soldier";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAvoid_Soldier(PlayerAI& player, BattleUnitObject* soldier, LockStep::FixVector3 position);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;
    [[nodiscard]] BattleUnitObject* AvoidSolider() const noexcept { return m_lockSoldier; }
    [[nodiscard]] LockStep::FixVector3 AvoidToPosition() const noexcept { return m_fixAvoidToPosition; }

    BattleUnitObject* m_lockSoldier;
    LockStep::FixVector3 m_fixAvoidToPosition;
    LockStep::Fix64 m_fixDistanceThreshold;
    std::int32_t m_nDelayStopFrames = 15;
    bool m_bStopping = false;
};

// Heavy damage in hurt window 2: toward the quarter with the fewest threats.
class AIStateAvoid_Hurt2 : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAvoid_Hurt2";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAvoid_Hurt2(PlayerAI& player, LockStep::FixVector3 position);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;
    [[nodiscard]] LockStep::FixVector3 AvoidToPosition() const noexcept { return m_fixAvoidToPosition; }

    LockStep::FixVector3 m_fixAvoidToPosition;
    LockStep::Fix64 m_fixDistanceThreshold;
};

// Heavy damage in hurt window 3, as window 2.
class AIStateAvoid_Hurt3 : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAvoid_Hurt3";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAvoid_Hurt3(PlayerAI& player, LockStep::FixVector3 position);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    LockStep::FixVector3 m_fixAvoidToPosition;
    LockStep::Fix64 m_fixDistanceThreshold;
};

} // namespace HotFix_Common
