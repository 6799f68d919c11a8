#pragma once
// A state bound to a point that does nothing each frame and never stops by
// itself; it leaves the hero to the computer player's own steps. Its builder
// makes no state.

#include "battle/modes/ai/AIState.h"

#include "lockstep/FixVector3.h"

namespace HotFix_Common {

class AIStateHoldPosition : public AIState {
public:
    static constexpr std::string_view kClassName = "AIStateHoldPosition";

    class Builder : public AIStateBuilder {
    public:
        [[nodiscard]] std::shared_ptr<AIState> create(PlayerAI&, bool) override { return nullptr; }
    };
    static inline Builder builder;

    AIStateHoldPosition(PlayerAI& player, LockStep::FixVector3 pos) : AIState(player), m_holdPosition(pos) {}

    [[nodiscard]] std::string_view className() const override { return kClassName; }
    [[nodiscard]] std::string ToString() const override
    {
        return std::string(kClassName) + ", m_lockPosition: " + m_holdPosition.ToString();
    }
    [[nodiscard]] LockStep::FixVector3 HoldPosition() const noexcept { return m_holdPosition; }

private:
    LockStep::FixVector3 m_holdPosition;
};

} // namespace HotFix_Common
