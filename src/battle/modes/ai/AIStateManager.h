#pragma once
// The behaviour state machine of one computer player's hero: at most one
// current state; the map's builder list (in priority order) makes a new one
// when none is current, the first builder may pre-empt the current state in
// one-against-one and two-against-two rooms, and a hero held by a listed
// enemy unit drops every state but a move-to toward the holder. logicUpdate
// runs once per logic frame from PlayerAI::logicAI. Owned by its computer
// player; main thread, inside the logic frame.

#include "battle/detail/BlockPool.h"
#include "battle/modes/ai/AIState.h"

#include "lockstep/Fix64.h"

#include <memory>
#include <vector>

namespace HotFix_Common {

class PlayerAI;

class AIStateManager {
public:
    explicit AIStateManager(PlayerAI& player) : m_player(player) {}
    AIStateManager(const AIStateManager&) = delete;
    AIStateManager& operator=(const AIStateManager&) = delete;

    // One step: locked hero, pre-emption, choice, execute, hand-over.
    void logicUpdate();
    // With no current state, the first state of buildersNoTarget; then the
    // current state (new or old) executes once.
    void NoTargetAction();
    // Makes `state` current when none is; otherwise drops it.
    void SetCurrentAiState(std::shared_ptr<AIState> state);
    // Puts `state` in front of the current one, which continues after it.
    void InsertState(std::shared_ptr<AIState> state);
    // Stops the current state and leaves none.
    void ClearCurrentAiState();
    // ClearCurrentAiState when the current state may be cancelled.
    void CancelCurrentAiState();
    // Sends the hero to a treasure box through m_forcePickTreasureBuilder,
    // at most once per permission and `timeThreshold` seconds.
    void ForceToPickTreasure(LockStep::Fix64 timeThreshold, bool canCancel);
    // Clears a current treasure-box-beyond-distance state.
    void RemovePickTreasure();
    // Restarts the forced-pick timer when the permission is given.
    void ResetPickTreasureTime();

    [[nodiscard]] AIState* CurrentAiState() const noexcept { return m_currentAiState.get(); }
    [[nodiscard]] bool CanMove() const noexcept { return !m_currentAiState || m_currentAiState->HeroCanMove(); }
    [[nodiscard]] bool CanAttack() const noexcept { return !m_currentAiState || m_currentAiState->HeroCanAttack(); }
    [[nodiscard]] LockStep::Fix64 ForceToPickTreasureTime() const noexcept { return m_fixForceToPickTreasureTime; }
    [[nodiscard]] bool CanForceToPickTreasure() const noexcept { return m_bCanForceToPickTreasure; }
    void CanForceToPickTreasure(bool value) noexcept { m_bCanForceToPickTreasure = value; }
    [[nodiscard]] bool CanResetPickTreasureTime() const noexcept { return m_bCanResetPickTreasureTime; }
    void CanResetPickTreasureTime(bool value) noexcept { m_bCanResetPickTreasureTime = value; }

    // The exact class names the rules single out.
    static constexpr std::string_view kAttackArsenalTower = "AIStateAttack_ArsenalTower";
    static constexpr std::string_view kExceedDistanceTreasureBox = "AIStateMoveToExceedDistanceTreasure_Box";
    static constexpr std::string_view kTreasureBotPurify = "AIStateMoveToTreasure_BotPurify";

    // Filled by the map (builders are static and shared, never owned here).
    std::vector<AIStateBuilder*> builders;
    std::vector<AIStateBuilder*> buildersNoTarget;
    // The treasure box beyond distance builder of the mode; none: no forced pick.
    AIStateBuilder* m_forcePickTreasureBuilder = nullptr;
    // Waiting states, front first; no rule adds to it (follow-ups use next).
    detail::PoolQueue<std::shared_ptr<AIState>> m_listAiState;

private:
    [[nodiscard]] bool HeroLocked() const;

    PlayerAI& m_player;
    std::shared_ptr<AIState> m_currentAiState;
    LockStep::Fix64 m_fixForceToPickTreasureTime;
    bool m_bCanForceToPickTreasure = true;
    bool m_bCanResetPickTreasureTime = false;
};

} // namespace HotFix_Common
