#include "scene/skill/SkillControllers.h"

#include "scene/effect/AnimationPlay.h"
#include "scene/effect/SizeModify.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

namespace {

template <class T>
T* InTree(Engine::GameObject& root)
{
    if (T* c = root.getComponent<T>())
        return c;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (T* c = InTree<T>(*root.child(i)))
            return c;
    return nullptr;
}

// The scene object of a unit's view, when it has one.
Engine::Transform* ViewOf(const BattleUnitObject* unit)
{
    auto* view = unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
    return view ? &view->transform() : nullptr;
}

} // namespace

// ---- The player-effect family ------------------------------------------------------------

void PlayerEffectController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    if (m_effect.get()) {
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
            if (auto* modify = InTree<JSCModify>(effect))
                modify->SetSize(UnitAttackDistance());
        if (auto* play = effect.getComponent<AnimationPlay>()) {
            m_animationPlay = play;
            play->Stop();
        }
    });
}

void PlayerEffectController::RestartAtUnit()
{
    if (AnimationPlay* play = m_animationPlay.get()) {
        play->Stop();
        play->Play(AttackSpeed());
    }
    if (UnitControllerBase* unit = UnitScene())
        transform().setPosition(unit->transform().position());
}

void PlayerEffectController::UnitTrack(const char* once)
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
    if (const Engine::Transform* view = ViewOf(target))
        transform().lookAt(view->position());
}

void DemonSkillController::Attack(const std::vector<TargetObject>& targets)
{
    SkillControllerBase::Attack(targets);
    if (m_animationPlay.get())
        RestartAtUnit();
}

void DoomAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    UnitTrack("skill2");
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

void TitanAttackController::Attack(const std::vector<TargetObject>& targets)
{
    SkillControllerBase::Attack(targets);
    if (!m_animationPlay.get())
        return;
    RestartAtUnit();
    if (!targets.empty())
        if (const Engine::Transform* view = ViewOf(targets.front().m_target))
            transform().lookAt(view->position());
}

void TitanSkillController::Attack(const std::vector<TargetObject>& targets)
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
    if (Engine::GameObject* effect = m_effect.get())
        if (auto* modify = InTree<JSCModify>(*effect))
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

void OriginAttackController::Attack(const std::vector<TargetObject>& targets)
{
    SkillControllerBase::Attack(targets);
    if (targets.empty() || !targets.front().m_target)
        return;
    const CardType type = targets.front().m_target->type();
    if (type != CardType::Hero && type != CardType::Soldier)
        return;
    if (Engine::GameObject* effect = m_effect.get()) {
        effect->setActive(true);
        if (auto* play = effect->getComponent<AnimationPlay>())
            play->Play(1.0F);
    }
}

// ---- Script-driven controllers ----------------------------------------------------------------

DDLHScript* DDLHAttackController::GetScript()
{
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

void DDLHAttackController::Attack(const std::vector<TargetObject>& targets)
{
    SkillControllerBase::Attack(targets);
    if (DDLHScript* script = GetScript())
        script->Attack();
}

void DDLHAttackController::End()
{
    if (DDLHScript* script = GetScript())
        script->Stop();
}

void STAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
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

} // namespace HotFix_Common
