#pragma once
// A behaviour state of a computer player's hero (AIState) and the builder
// that makes one when the battle calls for it (AIStateBuilder). A state
// steers the hero for a while: move to a unit or a point, hold, avoid a
// threat, attack a chosen unit, seek a treasure. Each state class holds one
// builder in its static field `builder`, shared by every state machine of the
// battle; the map of the mode orders the builders. Owned by
// the state machine (AIStateManager); main thread, inside the logic frame.
//
// Every state class names itself in className(): the state machine's rules
// that ask for a state's exact class compare that name, so a subclass that
// does not name itself anew would match its parent; each class does.

#include <memory>
#include <string>
#include <string_view>

namespace HotFix_Common {

class PlayerAI;

class AIState {
public:
    explicit AIState(PlayerAI& player) : m_player(player) {}
    virtual ~AIState() = default;
    AIState(const AIState&) = delete;
    AIState& operator=(const AIState&) = delete;

    // The exact class's name (see above).
    [[nodiscard]] virtual std::string_view className() const { return "AIState"; }
    // The text form for traces: the class name (states add their target).
    [[nodiscard]] virtual std::string ToString() const { return std::string(className()); }
    // The state may be cancelled by other rules.
    [[nodiscard]] virtual bool CanCancel() const { return m_bCanCancel; }
    // One logic frame of the state.
    virtual void execute() {}
    // Outside the life cycle: the state machine never calls it.
    virtual void start() {}
    // Marks the state stopped; the state machine ends it after execute.
    virtual void stop() { m_bStopped = true; }
    // The state machine may pre-empt the state for the first builder's.
    [[nodiscard]] virtual bool canCancelInTargetDistance() { return true; }

    // Links the state that becomes current when this one stops. An existing
    // follow-up stays, and the error is logged.
    void next(std::shared_ptr<AIState> state);

    [[nodiscard]] bool Stopped() const noexcept { return m_bStopped; }
    [[nodiscard]] const std::shared_ptr<AIState>& NextState() const noexcept { return m_nextState; }
    [[nodiscard]] bool InterruptToNext() const noexcept { return m_bInterruptToNext; }
    void InterruptToNext(bool value) noexcept { m_bInterruptToNext = value; }
    [[nodiscard]] bool HeroCanMove() const noexcept { return m_bHeroCanMove; }
    [[nodiscard]] bool HeroCanAttack() const noexcept { return m_bHeroCanAttack; }

    // Whether `state` is of exactly the class named `name`.
    [[nodiscard]] static bool IsExactly(const AIState* state, std::string_view name)
    {
        return state && state->className() == name;
    }

protected:
    // The base fields as a new state has them, for a state object made anew in place.
    void RenewState() noexcept
    {
        m_bCanCancel = true;
        m_bStopped = false;
        m_nextState.reset();
        m_bInterruptToNext = false;
        m_bHeroCanMove = true;
        m_bHeroCanAttack = false;
    }

    PlayerAI& m_player;
    bool m_bCanCancel = true;
    bool m_bStopped = false;
    std::shared_ptr<AIState> m_nextState;
    bool m_bInterruptToNext = false; // kept for the states; the state machine does not read it
    // While current: the computer player's own operator and chase steps may move the hero.
    bool m_bHeroCanMove = true;
    // While current: the computer player's own attack step may run.
    bool m_bHeroCanAttack = false;
};

class AIStateBuilder {
public:
    AIStateBuilder() = default;
    virtual ~AIStateBuilder() = default;
    AIStateBuilder(const AIStateBuilder&) = delete;
    AIStateBuilder& operator=(const AIStateBuilder&) = delete;

    // A new state when the battle calls for it, else none.
    [[nodiscard]] virtual std::shared_ptr<AIState> create(PlayerAI& /*player*/, bool /*canCancel*/) { return nullptr; }

    // The state machine drops the builder once it made a state.
    [[nodiscard]] bool NeedRmove() const noexcept { return m_bNeedRmove; }

protected:
    bool m_bNeedRmove = false;
};

} // namespace HotFix_Common
