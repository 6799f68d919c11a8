/*
 * Runs the single state slot of a computer hero. A frame goes through the lock check, pre-emption,
 * choice and execution in that order, so a state chosen in a frame also runs in it. States end by
 * marking themselves stopped, and the slot is then passed to their follow-up or emptied. Since a
 * running state may change the slot through the manager, the code holds its own reference while
 * calling into one.
 */
#include "battle/modes/ai/AIStateManager.h"

#include "battle/core/GameData.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

#include <algorithm>

namespace HotFix_Common {

// Without a hero this is false, so the lock rules do not apply.
bool AIStateManager::HeroLocked() const { return m_player.m_hero && AIUnit::CheckLockedByUnit(*m_player.m_hero) > 0; }

void AIStateManager::logicUpdate()
{
    // 1. A hero held by a listed enemy unit keeps only a move-to toward a holder.
    if (HeroLocked()) {
        // A held hero with no state gets no new one; choice waits until the hold ends.
        if (!m_currentAiState)
            return;
        const auto* moveTo = AIState::IsExactly(m_currentAiState.get(), AIStateMoveTo::kClassName)
            ? static_cast<const AIStateMoveTo*>(m_currentAiState.get())
            : nullptr;
        // Clearing also ends the frame, so no replacement is chosen while held. A move-to that is
        // kept falls through to the steps below.
        if (!moveTo || moveTo->CancelForLockedByUnit()) {
            ClearCurrentAiState();
            return;
        }
    }
    // 2. Pre-emption by the first builder.
    const Packet::RoomType room = GameData::g_GameType.load();
    if ((room == Packet::ROOM_SINGLE || room == Packet::ROOM_2V2) && m_currentAiState &&
        !AIState::IsExactly(m_currentAiState.get(), kAttackArsenalTower) &&
        m_currentAiState->canCancelInTargetDistance() && !builders.empty()) {
        // The new state is created before the old one is stopped, so a null result leaves the
        // running state untouched. The replaced state's follow-up is not taken over.
        if (std::shared_ptr<AIState> state = builders.front()->create(m_player, true)) {
            m_currentAiState->stop();
            m_currentAiState = std::move(state);
        }
    }
    // 3. Choice.
    if (!m_currentAiState) {
        // Blocks only the choice of a new state; one already current keeps running.
        if (m_player.LockedAgainstCard())
            return;
        if (!m_listAiState.empty()) {
            m_currentAiState = std::move(m_listAiState.front());
            m_listAiState.pop_front();
        } else {
            // Lower index means higher priority. With builders A, B, C, where A yields nothing and
            // B yields a state and asks for removal, the list becomes A, C. The break right after
            // the erase keeps the shifted index from being used.
            for (std::size_t i = 0; i < builders.size(); ++i) {
                AIStateBuilder* builder = builders[i];
                if (std::shared_ptr<AIState> state = builder->create(m_player, true)) {
                    m_currentAiState = std::move(state);
                    if (builder->NeedRmove())
                        builders.erase(builders.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
        if (!m_currentAiState)
            return;
    }
    // 4. One frame of the state; 5. hand-over once it stopped.
    const std::shared_ptr<AIState> running = m_currentAiState;
    running->execute();
    // Looks at the slot again, not at `running`, because execute may have emptied or replaced it.
    // A follow-up taken here first executes in the next frame.
    if (m_currentAiState && m_currentAiState->Stopped()) {
        if (std::shared_ptr<AIState> follow = m_currentAiState->NextState())
            m_currentAiState = std::move(follow);
        else
            ClearCurrentAiState();
    }
}

void AIStateManager::NoTargetAction()
{
    if (!m_currentAiState)
        for (AIStateBuilder* builder : buildersNoTarget)
            if ((m_currentAiState = builder->create(m_player, true)))
                break;
    if (m_currentAiState) {
        const std::shared_ptr<AIState> running = m_currentAiState;
        // Stopped is not examined here; hand-over happens only in logicUpdate.
        running->execute();
    }
}

void AIStateManager::SetCurrentAiState(std::shared_ptr<AIState> state)
{
    if (m_currentAiState || !state)
        return;
    m_currentAiState = std::move(state);
    // The test comes first so that the text is not built when tracing is off.
    if (m_player.TracesAI())
        m_player.LogAITrace("SetCurrentAiState: " + m_currentAiState->ToString());
}

void AIStateManager::InsertState(std::shared_ptr<AIState> state)
{
    // The current state in front of itself would follow itself for ever.
    if (!state || state == m_currentAiState)
        return;
    // The displaced state is not stopped, only queued: inserting B over A and then C gives the
    // order C, B, A.
    if (m_currentAiState)
        state->next(m_currentAiState);
    m_currentAiState = std::move(state);
}

void AIStateManager::ClearCurrentAiState()
{
    if (!m_currentAiState)
        return;
    // Taken first: stop may call back into the manager.
    const std::shared_ptr<AIState> ended = std::move(m_currentAiState);
    m_currentAiState.reset();
    // logicUpdate also gets here with a state that has already stopped itself, so stop must
    // tolerate a repeated call.
    ended->stop();
}

void AIStateManager::CancelCurrentAiState()
{
    if (m_currentAiState && m_currentAiState->CanCancel())
        ClearCurrentAiState();
}

void AIStateManager::ForceToPickTreasure(LockStep::Fix64 timeThreshold, bool canCancel)
{
    // The time test is strict: with the timer at 30 and a threshold of 10, a call at 39 is refused
    // and one at 40 passes.
    if (!m_bCanForceToPickTreasure || m_player.GetAICardRelationData() ||
        GameData::g_fixGameLogicTime - m_fixForceToPickTreasureTime < timeThreshold ||
        !AIMap::Current().CheckHasTreasureBox() || HeroLocked())
        return;
    if (m_currentAiState) {
        // These three are left to finish; any other state is cleared below without asking
        // CanCancel.
        if (AIState::IsExactly(m_currentAiState.get(), kAttackArsenalTower) ||
            AIState::IsExactly(m_currentAiState.get(), kExceedDistanceTreasureBox) ||
            AIState::IsExactly(m_currentAiState.get(), kTreasureBotPurify))
            return;
        ClearCurrentAiState();
    }
    if (!m_forcePickTreasureBuilder)
        return;
    m_currentAiState = m_forcePickTreasureBuilder->create(m_player, canCancel);
    // The permission is used up only when a state was really made, so after a null result a later
    // call may try again.
    if (m_currentAiState)
        m_bCanForceToPickTreasure = false;
}

void AIStateManager::RemovePickTreasure()
{
    if (AIState::IsExactly(m_currentAiState.get(), kExceedDistanceTreasureBox))
        ClearCurrentAiState();
}

void AIStateManager::ResetPickTreasureTime()
{
    // Works once per grant: it uses up its own flag, renews the pick permission and starts the
    // timer now. A reset at 50 with a threshold of 20 allows the next forced pick from 70.
    if (!m_bCanResetPickTreasureTime)
        return;
    m_bCanForceToPickTreasure = true;
    m_bCanResetPickTreasureTime = false;
    m_fixForceToPickTreasureTime = GameData::g_fixGameLogicTime;
}

} // namespace HotFix_Common
