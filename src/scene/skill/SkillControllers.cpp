/*
 * Adds the effects of particular units to the shared skill run. Most controllers load one template
 * in Init, keep it by handle and restart it in OnStart or Attack; others drive a script or an
 * object that is already part of the unit's view. The handle and the loading flag together keep
 * repeated Init calls from loading twice. Overrides of Init, OnStart and Attack call the base
 * first, so the unit's state is set before their own animation. An effect that has not arrived yet
 * is skipped and the run goes on without it.
 */
#include "scene/skill/SkillControllers.h"

#include "scene/detail/SceneFind.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/SizeModify.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/util/GameUtility.h"

namespace HotFix_Common {

namespace {

// The scene object of a unit's view, when it has one.
Engine::Transform* ViewOf(const BattleUnitObject* unit)
{
    // The cast gives null for a missing view and for one that is not a scene view, so callers test
    // only the result.
    auto* view = unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
    return view ? &view->transform() : nullptr;
}

} // namespace

// ---- The player-effect family ------------------------------------------------------------

void PlayerEffectController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    if (m_effect.get()) {
        // On reuse the loaded effect is kept and only silenced.
        if (AnimationPlay* play = m_animationPlay.get())
            play->Stop();
        return;
    }
    if (m_bLoading)
        return;
    m_bLoading = true;
    LoadEffect(m_bundle, m_name, [this](Engine::GameObject& effect) {
        m_bLoading = false;
        m_effect = &effect;
        Parent(effect);
        if (m_sized)
            Size(effect);
        // Looked up on the template's root only, while Size searches the children too. It is
        // stopped on arrival so that nothing plays before a run asks for it.
        if (auto* play = effect.getComponent<AnimationPlay>()) {
            m_animationPlay = play;
            play->Stop();
        }
    });
}

void PlayerEffectController::Size(Engine::GameObject& effect)
{
    if (auto* modify = FindInChildren<JSCModify>(effect))
        modify->SetSize(UnitAttackDistance());
}

// Stop comes first so that a hit during playback starts the effect from the beginning. The
// controller itself is moved, and the effect follows as its child.
void PlayerEffectController::RestartAtUnit()
{
    if (AnimationPlay* play = m_animationPlay.get()) {
        play->Stop();
        play->Play(AttackSpeed());
    }
    if (UnitControllerBase* unit = UnitScene())
        transform().setPosition(unit->transform().position());
}

// Replaces whatever plays on track 0 and queues "stand" behind it, so the unit returns to its loop
// without waiting for Stop. Call it after the base's OnStart, whose state change could otherwise
// come on top of it.
void SkillControllerBase::UnitTrack(const char* once)
{
    UnitControllerBase* unit = UnitScene();
    Engine::SkeletonAnimation* skeleton = unit ? unit->skeletonAnimation.get() : nullptr;
    if (!skeleton || !skeleton->state())
        return;
    skeleton->state()->setAnimation(0, once, false);
    skeleton->state()->addAnimation(0, "stand", true, 0.0F);
}

void DemonSkillController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    // Turns the controller, and with it the effect parented to it. A target without a scene view
    // leaves the last heading.
    if (const Engine::Transform* view = ViewOf(target))
        transform().lookAt(view->position());
}

void DemonSkillController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    // Without a player there is no effect to place, so the controller is not moved either.
    if (m_animationPlay.get())
        RestartAtUnit();
}

void DoomAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    UnitTrack("skill2");
    // The effect starts with the run here, not with the hit as in DemonSkillController.
    if (AnimationPlay* play = m_animationPlay.get())
        play->Play(AttackSpeed());
}

void TemplarSkillController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    UnitTrack("skill2");
    if (AnimationPlay* play = m_animationPlay.get())
        play->Play(AttackSpeed());
}

void TitanAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    if (!m_animationPlay.get())
        return;
    // Move first, then aim: the heading is worked out from the new position, and in the other
    // order it would belong to the old one. The first target alone decides it.
    RestartAtUnit();
    if (!targets.empty())
        if (const Engine::Transform* view = ViewOf(targets.front().m_target))
            transform().lookAt(view->position());
}

void TitanSkillController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    if (m_animationPlay.get())
        RestartAtUnit();
}

void SDTAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    AnimationPlay* play = m_animationPlay.get();
    if (!play)
        return;
    // Sized again at each start, so the effect follows the attack distance the unit has now and
    // not the one it had when the template loaded.
    if (Engine::GameObject* effect = m_effect.get())
        if (auto* modify = FindInChildren<JSCModify>(*effect))
            modify->SetSize(UnitAttackDistance());
    play->Play(AttackSpeed());
}

// ---- OriginAttackController ---------------------------------------------------------------

void OriginAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    if (Engine::GameObject* effect = m_effect.get()) {
        effect->setActive(false);
        return;
    }
    if (m_bLoading)
        return;
    m_bLoading = true;
    LoadEffect(ABManager::AniBullets, "explosion-631", [this](Engine::GameObject& effect) {
        m_bLoading = false;
        m_effect = &effect;
        Parent(effect);
        const BattleUnitObject* unit = Unit();
        const float s = unit ? unit->m_fScale : 1.0F;
        effect.transform().setLocalScale({s, s, s});
        effect.setActive(false);
    });
}

void OriginAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    if (targets.empty() || !targets.front().m_target)
        return;
    // Only the first target's type counts. If it is neither Hero nor Soldier, the explosion stays
    // hidden even when a later target is one.
    const CardType type = targets.front().m_target->type();
    if (type != CardType::Hero && type != CardType::Soldier)
        return;
    if (Engine::GameObject* effect = m_effect.get()) {
        // Made active before it plays, since Init and the arrival both leave it hidden. It runs at
        // speed 1 whatever the unit's attack speed.
        effect->setActive(true);
        if (auto* play = effect->getComponent<AnimationPlay>())
            play->Play(1.0F);
    }
}

// ---- Script-driven controllers ----------------------------------------------------------------

DDLHScript* DDLHAttackController::GetScript()
{
    // Looked up on demand and tried again at each call until the unit's animation object carries
    // the script; after that the handle answers.
    if (!m_script.get())
        if (UnitControllerBase* unit = UnitScene())
            if (Engine::GameObject* animation = unit->Animation.get())
                m_script = animation->getComponent<DDLHScript>();
    return m_script.get();
}

void DDLHAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    if (DDLHScript* script = GetScript())
        script->SkillStart();
}

void DDLHAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    if (DDLHScript* script = GetScript())
        script->Attack();
}

// Does not go through the base's Stop, so ending the skill stops the script and leaves the unit
// view's state alone.
void DDLHAttackController::End()
{
    if (DDLHScript* script = GetScript())
        script->Stop();
}

void STAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    // Looked up at each Init, not on demand as in DDLHAttackController, so the script has to be on
    // the animation object by then.
    if (UnitControllerBase* unit = UnitScene())
        if (Engine::GameObject* animation = unit->Animation.get())
            m_script = animation->getComponent<SanTiScript>();
}

void STAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    if (SanTiScript* script = m_script.get())
        script->Attack();
}

// ---- Widow, soul tower, bunker, dwarf -------------------------------------------------------------

void WidowSkillController::Size(Engine::GameObject& effect)
{
    // Takes the skill's own attack distance, where PlayerEffectController::Size takes the unit's,
    // and looks for a ModifyBase instead of a JSCModify.
    const SkillData* skill = skillData();
    if (auto* modify = FindInChildren<ModifyBase>(effect); modify && skill)
        modify->SetSize(static_cast<float>(skill->AttackDistance()));
}

void WidowSkillController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    UnitTrack("skill0");
    const float speed = AttackSpeed();
    // The scale is set on the whole animation state and not on one entry, so the queued "stand"
    // runs at this speed too.
    if (UnitControllerBase* unit = UnitScene())
        if (Engine::SkeletonAnimation* skeleton = unit->skeletonAnimation.get(); skeleton && skeleton->state())
            skeleton->state()->timeScale = speed;
    if (AnimationPlay* play = m_animationPlay.get()) {
        // The effect's skeletons get the same speed, which keeps them in step with the unit.
        for (auto& h : play->skeletonAnimations)
            if (Engine::SkeletonAnimation* skeleton = h.get(); skeleton && skeleton->state())
                skeleton->state()->timeScale = speed;
        play->Play(speed);
    }
}

void SoulTowerAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    // The particle system, not the template's root, marks the effect as loaded.
    if (m_fire.get() || m_bLoading)
        return;
    m_bLoading = true;
    LoadEffect(ABManager::TemplateMagic, "SoulTowerAttack", [this](Engine::GameObject& effect) {
        m_bLoading = false;
        // Stopped while the effect is sized and attached, then started once it is in place.
        // Starting it here also covers a run whose OnStart came before the template.
        if (auto* fire = FindInChildren<Engine::ParticleSystem>(effect)) {
            m_fire = fire;
            fire->stop();
        }
        if (auto* modify = FindInChildren<JSCModify>(effect))
            modify->SetSize(UnitAttackDistance());
        Parent(effect);
        if (Engine::ParticleSystem* fire = m_fire.get())
            fire->play();
    });
}

void SoulTowerAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    if (Engine::ParticleSystem* fire = m_fire.get())
        fire->play();
}

// Loads nothing: the effect is part of the unit's view, reached by the path FE_scorpio3_pivot, pt,
// bunker_attack below goAnimation. If a node on that path is missing, the controller runs without
// an effect. With no load to guard, the whole setup repeats on each reuse and takes the current
// attack distance.
void BunkerTowerAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    UnitControllerBase* unit = UnitScene();
    Engine::GameObject* animation = unit ? unit->goAnimation.get() : nullptr;
    Engine::Transform* pivot =
        animation ? GameUtility::GetChild(&animation->transform(), "FE_scorpio3_pivot") : nullptr;
    Engine::Transform* pt = pivot ? GameUtility::GetChild(pivot, "pt") : nullptr;
    Engine::Transform* attack = pt ? GameUtility::GetChild(pt, "bunker_attack") : nullptr;
    if (!attack)
        return;
    m_attack = &attack->gameObject();
    if (auto* modify = FindInChildren<JSCModify>(attack->gameObject()))
        modify->SetSize(UnitAttackDistance());
    if (auto* play = attack->gameObject().getComponent<AnimationPlay>()) {
        m_animationPlay = play;
        play->Stop();
    }
    attack->setLocalPosition({0.0F, 0.0F, 0.0F});
    attack->gameObject().setActive(false);
}

void BunkerTowerAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    UnitControllerBase* unit = UnitScene();
    // The effect shows only while the unit is being rendered and the target has a scene view. The
    // null test on `unit` has to stand before the call on it.
    if (!target || !unit || !unit->IsUnitInRender() || !ViewOf(target))
        return;
    if (Engine::GameObject* attack = m_attack.get())
        attack->setActive(true);
    if (AnimationPlay* play = m_animationPlay.get())
        play->Play(AttackSpeed());
}

// Hides the object without destroying it, since it belongs to the unit's view and the next OnStart
// shows it again.
void BunkerTowerAttackController::MoveEnd()
{
    if (Engine::GameObject* attack = m_attack.get())
        attack->setActive(false);
}

void DwarfAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    if (m_effect.get()) {
        if (Engine::ParticleSystem* beam = m_beam.get())
            beam->stop();
        return;
    }
    if (m_bLoading)
        return;
    m_bLoading = true;
    // Unlike the other templates this one is not parented to the controller. OnStart places it in
    // world coordinates, and End has to destroy it.
    LoadEffect(ABManager::TemplateMagic, "DwarfAttack", [this](Engine::GameObject& effect) {
        m_bLoading = false;
        m_effect = &effect;
        m_beam = FindInChildren<Engine::ParticleSystem>(effect);
    });
}

void DwarfAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    if (!target)
        return;
    UnitTrack("attack1");
    Engine::GameObject* effect = m_effect.get();
    if (!effect)
        return;
    const Engine::Vector3 at = transform().position();
    // The effect is aimed from the controller's own position and shifted to the side only at the
    // end, so the shift does not change the heading.
    effect->transform().setPosition(at);
    if (const Engine::GameObject* aimed = target->sceneObject())
        effect->transform().lookAt(aimed->transform().position());
    if (Engine::ParticleSystem* beam = m_beam.get()) {
        // Stopped first so that a beam still playing starts anew.
        beam->stop();
        beam->play();
    }
    float scaleX = 1.0F;
    if (UnitControllerBase* unit = UnitScene())
        if (Engine::SkeletonAnimation* skeleton = unit->skeletonAnimation.get(); skeleton && skeleton->skeleton())
            scaleX = skeleton->skeleton()->scaleX;
    // The side follows the way the skeleton faces. With the controller at x 2, y 1, a scaleX of 1
    // puts the beam at x 2.35, y 0.77, and a scaleX of -1 puts it at x 1.65.
    effect->transform().setPosition({at.x + scaleX * 0.35F, at.y - 0.23F, at.z});
}

void DwarfAttackController::End()
{
    if (Engine::GameObject* effect = m_effect.get())
        effect->destroy();
    // With the handle empty, the next Init loads a new effect instead of taking the reuse path.
    m_effect = nullptr;
    m_beam = nullptr;
}

} // namespace HotFix_Common
