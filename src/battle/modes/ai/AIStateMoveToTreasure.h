#pragma once
// The treasure-hunting states of a computer player's hero: walk to an energy
// treasure, a treasure box, a purify bot or an arsenal tower of the treasure
// team (in vision, or near the protected unit for the exceed-distance
// forms), and to the treasure slot the treasure modes choose. Each class
// holds its one builder (field `builder`), shared by every state machine, for
// the maps' builder lists; the base map's rules and the forced treasure pick
// use the energy, purify-bot and exceed-distance box builders directly.
// While one is current the computer player's own movement step leaves the
// hero alone. Main thread, inside the logic frame.

#include "battle/modes/ai/AIState.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class BattleUnitObject;
class MapTreasure;
class Player;
class UnitTreasure;

// Unit ids the treasure rules name.
namespace TreasureId {
inline constexpr std::int32_t Box = 4001;
inline constexpr std::int32_t CentreEnergy = 4004;
inline constexpr std::int32_t PreferredBox = 4005;
inline constexpr std::int32_t PurifyBot = 4007;
inline constexpr std::int32_t RandomEnergy = 4009;
} // namespace TreasureId

class AIStateMoveToTreasure_Energy : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_Energy";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToTreasure_Energy(PlayerAI& player, UnitTreasure* energy);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;
    // True from 5 away.
    [[nodiscard]] bool canCancelInTargetDistance() override;

    UnitTreasure* m_lockEnergy;
};

// Taken at most once per battle: its builder leaves a player's list once it made a state.
class AIStateMoveToExceedDistanceTreasure_Energy : public AIStateMoveToTreasure_Energy {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToExceedDistanceTreasure_Energy";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    using AIStateMoveToTreasure_Energy::AIStateMoveToTreasure_Energy;
    [[nodiscard]] std::string_view className() const override { return kClassName; }
};

class AIStateMoveToTreasure_Box : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_Box";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToTreasure_Box(PlayerAI& player, UnitTreasure* box);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    UnitTreasure* m_lockBox;
};

class AIStateMoveToExceedDistanceTreasure_Box : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToExceedDistanceTreasure_Box";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
        // Not a kept kind (4004, 4006-4009), of id `treasureId` (0: any), affordable and allowed by the map.
        [[nodiscard]] static bool CheckPick(UnitTreasure& treasure, Player& player, std::int32_t treasureId);
    };
    static inline Builder builder;

    AIStateMoveToExceedDistanceTreasure_Box(PlayerAI& player, UnitTreasure* box, bool canCancel);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    // Cancellable (when built so) once the box is gone or no nearer than the worked-on counter unit.
    [[nodiscard]] bool CanCancel() const override;
    void execute() override;
    void stop() override;
    // The box was opened by `opener`.
    void OnTreasureOpen(UnitTreasure& treasure, Player& opener);

    UnitTreasure* m_lockBox;
};

class AIStateMoveToTreasure_BotPurify : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_BotPurify";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToTreasure_BotPurify(PlayerAI& player, UnitTreasure* bot);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    UnitTreasure* m_lockBot;
};

class AIStateMoveToTreasure_ArsenalTower : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_ArsenalTower";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToTreasure_ArsenalTower(PlayerAI& player, BattleUnitObject* tower);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;
    // True farther than GameData::g_fixPlaceCardSizeUnit from the tower.
    [[nodiscard]] bool canCancelInTargetDistance() override;

    BattleUnitObject* m_lockArsenalTower;
    bool m_bMoveArrived = false;
};

class AIStateMoveToExceedDistanceTreasure_ArsenalTower : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToExceedDistanceTreasure_ArsenalTower";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToExceedDistanceTreasure_ArsenalTower(PlayerAI& player, BattleUnitObject* tower);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    BattleUnitObject* m_lockArsenalTower;
};

// The slot chosen by the three-against-three treasure map (AIMap::GetNearestTreasure).
class AIStateMoveToTreasure_BoxAT3v3Treasure : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_BoxAT3v3Treasure";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    AIStateMoveToTreasure_BoxAT3v3Treasure(PlayerAI& player, MapTreasure* slot);
    [[nodiscard]] std::string_view className() const override { return kClassName; }
    void execute() override;

    MapTreasure* m_lockBox;
};

// The slot chosen by the adventure treasure hunt (AIMap::GetNearestTreasure).
class AIStateMoveToTreasure_BoxATPickTreasure : public AIStateMoveToTreasure_BoxAT3v3Treasure {
public:
    static constexpr std::string_view kClassName = "AIStateMoveToTreasure_BoxATPickTreasure";
    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI& player, bool canCancel) override;
    };
    static inline Builder builder;
    using AIStateMoveToTreasure_BoxAT3v3Treasure::AIStateMoveToTreasure_BoxAT3v3Treasure;
    [[nodiscard]] std::string_view className() const override { return kClassName; }
};

} // namespace HotFix_Common
