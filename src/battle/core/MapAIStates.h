#pragma once
// What the map's per-frame rules ask of a computer player's state machine:
// its current state, inserting or replacing a state made by a state class's
// builder, and the forced treasure pick. The computer player implements it
// and hands it to the map (MapObject::m_aiStates); without one the map's
// computer-player pulls do nothing. Main thread, inside the logic frame.

#include "battle/core/AIStateKind.h"

#include <cstdint>
#include <optional>

namespace HotFix_Common {

class Player;

class MapAIStates {
public:
    struct Current {
        AIStateKind kind;
        bool canCancel = false; // AIState::CanCancel
    };

    virtual ~MapAIStates() = default;

    // The player's current state; none when the player has no state machine
    // or its machine has no current state.
    [[nodiscard]] virtual std::optional<Current> CurrentState(const Player& ai) const = 0;
    // Asks the shared builder of `kind` for a state for the player and, when
    // it answers one, inserts it into the player's machine
    // (AIStateManager::InsertState). True when a state was inserted.
    virtual bool InsertFromBuilder(Player& ai, AIStateKind kind, bool canCancel) = 0;
    // Asks a new builder of `kind` for a state and, when it answers one,
    // clears the current state and makes the new one current
    // (ClearCurrentAiState, SetCurrentAiState). True when replaced.
    virtual bool ReplaceFromNewBuilder(Player& ai, AIStateKind kind, bool canCancel) = 0;
    // AIStateManager::ForceToPickTreasure.
    virtual void ForceToPickTreasure(Player& ai, std::int32_t threshold, bool canCancel) = 0;
};

} // namespace HotFix_Common
