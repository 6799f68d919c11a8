// Sections: the states | the machine
#include "scene/unit/FSMControl.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "lockstep/CardType.h"

namespace HotFix_Common {

// ---- The states ---------------------------------------------------------------

StateBase::StateBase(FSMControl& machine, Engine::SkeletonAnimation* skeletonAnimation)
    : fSM(machine), m_skeleton(skeletonAnimation)
{}

// Without a skeleton or its animation state this does nothing, so the machine can still change
// states.
void StateBase::PlayTrack0(const char* name, bool loop) const
{
    Engine::SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton || !skeleton->state())
        return;
    skeleton->state()->setAnimation(0, name, loop);
}

// The initialisers rely on the header's member order: `before` is declared ahead of fixTotalTime,
// which subtracts it.
AttackState::AttackState(FSMControl& machine, Engine::SkeletonAnimation* skeletonAnimation, const SkillData& skill)
    : StateBase(machine, skeletonAnimation), skillData(skill),
      animationName(skill.basicData().skillControllerData().animation), before(static_cast<float>(skill.SkillBefore())),
      // The float goes back to fixed point by truncation, as it was given.
      fixTotalTime(skill.TotalTime() - LockStep::Fix64(before))
{}

void AttackState::OnEnter()
{
    Engine::SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton || !skeleton->state())
        return;
    fixStartTime = GameData::g_fixGameLogicTime;
    // One extra logic frame is added to the end. Starting at 10.0 with a total of 1.2, `before` of
    // 0.2 and a frame of 0.05, the end is 10.0 + 1.0 + 0.05 = 11.05.
    fixEndTime = fixStartTime + fixTotalTime + GameData::g_fixFrameLen;
    // Clears what the previous animation left on bones and slots that the new one does not key.
    if (Engine::Skeleton* pose = skeleton->skeleton())
        pose->setToSetupPose();
    Engine::AnimationState& state = *skeleton->state();
    state.setAnimation(0, animationName, false);
    // Queued behind the attack, so the figure stands if the animation ends before the state does.
    state.addAnimation(0, "stand", true, 0.0F);
    // The first `before` seconds of the animation are not shown.
    if (before > 0.0F)
        state.update(before);
}

// The local player's hero outside a replay goes by the end time fixed in OnEnter; any other unit
// waits for its skill's own report.
bool AttackState::Complete() const
{
    const BattleUnitObject* unit = skillData.Unit();
    const bool localHero = !GameData::g_bReplayMode && unit && unit->type() == CardType::Hero && unit->m_player &&
        unit->m_player->m_bLocal;
    if (localHero)
        return GameData::g_fixGameLogicTime >= fixEndTime;
    return skillData.Completed();
}

void AttackState::OnUpdate()
{
    // A dead unit's machine is left alone, so a finished skill cannot make it stand up again.
    if (!Complete() || fSM.Type() == StateType::DEAD)
        return;
    // Needed before the request: SetState refuses to leave ATTACK or SKILL, so without the reset
    // the unit would never return to IDLE.
    fSM.ResetType();
    fSM.SetState(StateType::IDLE);
}

// ---- The machine ----------------------------------------------------------------

void FSMControl::AddState(StateType type, std::unique_ptr<StateBase> state)
{
    // The first registration wins, which also keeps currentStateBase valid: a registered state is
    // never replaced while it may be running.
    if (!state || allSaveState.contains(type))
        return;
    allSaveState.emplace(type, std::move(state));
}

bool FSMControl::SetState(StateType type)
{
    // Tested ahead of the attack guard, so asking for ATTACK during ATTACK returns true without
    // restarting the animation.
    if (type == stateType)
        return true;
    if (stateType == StateType::ATTACK || stateType == StateType::SKILL)
        return false;
    // The lookup comes before OnExit, so a request for an unregistered type does not disturb the
    // running state.
    const auto it = allSaveState.find(type);
    if (it == allSaveState.end())
        return false;
    if (currentStateBase)
        currentStateBase->OnExit();
    currentStateBase = it->second.get();
    // The type changes before OnEnter, so an entering state that asks the machine already sees
    // itself as running.
    stateType = type;
    currentStateBase->OnEnter();
    return true;
}

bool FSMControl::ForceSetState(StateType type)
{
    if (stateType == StateType::DEAD)
        return false;
    // A refused request (an unregistered type) leaves the running state as it
    // was, a running attack still guarded.
    const StateType running = stateType;
    // NONE gets past both the same-type test and the attack guard in SetState. Forcing ATTACK
    // during ATTACK therefore exits and re-enters the same state object, restarting its timing.
    stateType = StateType::NONE;
    if (SetState(type))
        return true;
    stateType = running;
    return false;
}

void FSMControl::OnTick()
{
    // Before the first successful SetState there is no state to update.
    if (currentStateBase)
        currentStateBase->OnUpdate();
}

} // namespace HotFix_Common
