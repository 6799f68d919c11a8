/*
 * Turns a map's requests about a player into operations on that player's state machine. Each call
 * first finds the machine through MachineOf, and the two that add a state then let a builder
 * decide whether there is one to add.
 */
#include "battle/modes/ai/AIMapStates.h"

#include "battle/modes/ai/AIState.h"
#include "battle/modes/ai/AIStateKinds.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/PlayerAI.h"

#include "lockstep/Fix64.h"

namespace HotFix_Common {

namespace {

// Null covers both a player of another class and a computer player without a machine, so callers
// need one test.
AIStateManager* MachineOf(const Player& ai)
{
    const auto* p = dynamic_cast<const PlayerAI*>(&ai);
    return p ? p->GetAIStateManager() : nullptr;
}

} // namespace

std::optional<MapAIStates::Current> AIMapStates::CurrentState(const Player& ai) const
{
    const AIStateManager* machine = MachineOf(ai);
    const AIState* state = machine ? machine->CurrentAiState() : nullptr;
    if (!state)
        return std::nullopt;
    return Current{AIStateKinds::KindOf(*state).value_or(AIStateKind::Other), state->CanCancel()};
}

bool AIMapStates::InsertFromBuilder(Player& ai, AIStateKind kind, bool canCancel)
{
    AIStateManager* machine = MachineOf(ai);
    AIStateBuilder* builder = AIStateKinds::SharedBuilder(kind);
    if (!machine || !builder)
        return false;
    // The static_cast is valid because a non-null machine proves that `ai` is a PlayerAI. The
    // builder may still decline, and then nothing is inserted.
    std::shared_ptr<AIState> state = builder->create(static_cast<PlayerAI&>(ai), canCancel);
    if (!state)
        return false;
    machine->InsertState(std::move(state));
    return true;
}

bool AIMapStates::ReplaceFromNewBuilder(Player& ai, AIStateKind kind, bool canCancel)
{
    AIStateManager* machine = MachineOf(ai);
    // A builder made for this call alone, unlike the shared one in InsertFromBuilder. It is
    // destroyed on return, so the state must not refer back to it.
    const std::unique_ptr<AIStateBuilder> builder = AIStateKinds::NewBuilder(kind);
    if (!machine || !builder)
        return false;
    std::shared_ptr<AIState> state = builder->create(static_cast<PlayerAI&>(ai), canCancel);
    if (!state)
        return false;
    // The running state is cleared only once its successor exists; a builder that declines leaves
    // it untouched.
    machine->ClearCurrentAiState();
    machine->SetCurrentAiState(std::move(state));
    return true;
}

void AIMapStates::ForceToPickTreasure(Player& ai, std::int32_t threshold, bool canCancel)
{
    if (AIStateManager* machine = MachineOf(ai))
        machine->ForceToPickTreasure(LockStep::Fix64(threshold), canCancel);
}

} // namespace HotFix_Common
