/*
 * Links a follow-up state only into an empty slot, so the first one set wins.
 */
#include "battle/modes/ai/AIState.h"

#include "services/util/EngineTools.h"

namespace HotFix_Common {

void AIState::next(std::shared_ptr<AIState> state)
{
    if (m_nextState) {
        EngineTools::LogError("next state is not null, can't set the next");
        return;
    }
    m_nextState = std::move(state);
}

} // namespace HotFix_Common
