#pragma once
// The animation state machine of one unit view: which skeleton animation the
// unit plays (stand, run, attack, skill, stun, die). Requests that would cut
// an attack or a skill short are refused; the attack and skill states hand
// back to standing themselves: the local player's hero by the simulation
// clock, every other unit when its skill reports completion. A view without
// skeleton keeps the bookkeeping and plays nothing. A component on the unit's
// scene object, made and filled by the unit view's InitView. Main thread.
//
// Sections: the machine | the states

#include "scene/unit/StateType.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class SkeletonAnimation;
}

namespace HotFix_Common {

class FSMControl;
class SkillData;

// ---- The states ---------------------------------------------------------------

class StateBase {
public:
    StateBase(FSMControl& fSM, Engine::SkeletonAnimation* skeletonAnimation);
    virtual ~StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}

protected:
    // The skeleton, or none (never bound, or destroyed since).
    [[nodiscard]] Engine::SkeletonAnimation* Skeleton() const noexcept { return m_skeleton.get(); }
    // Track 0 plays `name`, looping or once, when there is a skeleton.
    void PlayTrack0(const char* name, bool loop) const;

    FSMControl& fSM;

private:
    Engine::Handle<Engine::SkeletonAnimation> m_skeleton;
};

// "stand", looping.
class IdleState final : public StateBase {
public:
    using StateBase::StateBase;
    void OnEnter() override { PlayTrack0("stand", true); }
};

// "run", looping.
class MoveState final : public StateBase {
public:
    using StateBase::StateBase;
    void OnEnter() override { PlayTrack0("run", true); }
};

// "yun", looping.
class StunState final : public StateBase {
public:
    using StateBase::StateBase;
    void OnEnter() override { PlayTrack0("yun", true); }
};

// "die", once.
class DeadState final : public StateBase {
public:
    using StateBase::StateBase;
    void OnEnter() override { PlayTrack0("die", false); }
};

// A skill's animation, timed: entered, it plays the skill's animation once
// (its first `before` seconds skipped), "stand" queued after it; it ends at
// fixEndTime for the local hero outside replays, else when the skill reports
// completion, and then asks the machine for IDLE.
class AttackState : public StateBase {
public:
    // `skill` outlives the state (the unit owns both through its view).
    AttackState(FSMControl& fSM, Engine::SkeletonAnimation* skeletonAnimation, const SkillData& skill);

    void OnEnter() override;
    void OnUpdate() override;

    const SkillData& skillData;
    std::string animationName;
    float before = 0.0F; // s skipped at the start of the animation
    LockStep::Fix64 fixStartTime;
    LockStep::Fix64 fixTotalTime; // the skill's total time less `before`
    LockStep::Fix64 fixEndTime;

private:
    [[nodiscard]] bool Complete() const;
};

// The same behaviour under SKILL (the unit's main attack skill).
class SkillState final : public AttackState {
public:
    using AttackState::AttackState;
};

// ---- The machine ----------------------------------------------------------------

class FSMControl : public Engine::Component {
public:
    // Registers `stateBase` under `stateType`; a second registration of a type is ignored.
    void AddState(StateType stateType, std::unique_ptr<StateBase> stateBase);
    // The running type: true, nothing happens. A running attack or skill:
    // false. An unregistered type: false. Otherwise the running state exits,
    // the registered one enters; true.
    bool SetState(StateType stateType);
    // False while DEAD runs; otherwise SetState after forgetting the running
    // type, so it passes a running attack or skill and re-enters the same type.
    bool ForceSetState(StateType stateType);
    // The running state's OnUpdate; once per rendered frame, by the unit view.
    void OnTick();
    // Forgets the running type (the next SetState enters even the same type).
    void ResetType() noexcept { stateType = StateType::NONE; }

    [[nodiscard]] StateType Type() const noexcept { return stateType; }
    [[nodiscard]] bool Has(StateType type) const { return allSaveState.contains(type); }

private:
    StateBase* currentStateBase = nullptr;
    StateType stateType = StateType::NONE;
    std::map<StateType, std::unique_ptr<StateBase>> allSaveState;
};

} // namespace HotFix_Common
