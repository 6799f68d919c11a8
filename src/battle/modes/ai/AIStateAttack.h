#pragma once
// The attack states of a computer player's hero: walk up to an enemy arsenal
// tower that has stood long enough and fight it (not cancellable, exempt
// from pre-emption), and walk to the enemy unit that has stood longest. Each
// class holds its one builder (field `builder`) for the map's builder lists.
// Main thread, inside the logic frame.

#include "battle/modes/ai/AIState.h"

#include "lockstep/Fix64.h"

#include <memory>

namespace HotFix_Common {

class BattleUnitObject;

class AIStateAttack_ArsenalTower : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAttack_ArsenalTower";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    AIStateAttack_ArsenalTower(PlayerAI& player, BattleUnitObject* tower);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    BattleUnitObject* m_lockArsenalTower;
    LockStep::Fix64 m_fixDistanceThreshold; // half the tower's unit width
    bool m_bMoveSuccessed = false;
};

class AIStateAttack_LongestUnit : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateAttack_LongestUnit";
    // Frames a unit the hero could not reach is left out.
    static constexpr std::int32_t kExcludeFrames = 75;
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;

    // `threshold` is not used: the state's is the unit's width.
    AIStateAttack_LongestUnit(PlayerAI& player, BattleUnitObject* unit, LockStep::Fix64 threshold);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    BattleUnitObject* m_lockUnit;
    LockStep::Fix64 m_fixDistanceThreshold;
};

} // namespace HotFix_Common
