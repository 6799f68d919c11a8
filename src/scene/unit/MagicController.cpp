/*
 * Sets up and runs the ground effect of a magic card. InitView chooses the object to draw from the
 * view's UnitView record or its "placeholder" child, then sizes, starts and turns it; ShowSpawn
 * and OnUpdate later work through the handles stored there. After that, OnUpdate adds movement for
 * a single unit id, whose effect is carried along with its locked target.
 */
#include "scene/unit/MagicController.h"

#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/detail/SceneFind.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/SizeModify.h"
#include "scene/pool/UnitView.h"
#include "scene/pool/VisibleTrigger.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void MagicController::InitView(Engine::GameObject& view)
{
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    view.setActive(unit->m_bIsInBattle);
    m_view = &view;
    // The record's Magic object takes precedence over its Animation object. If both are empty, the
    // placeholder search below fills in.
    if (const UnitView* record = view.getComponent<UnitView>())
        Animation = record->Magic.get() ? record->Magic.get() : record->Animation.get();
    if (!Animation.get())
        if (Engine::Transform* placeholder = view.transform().findChild("placeholder"))
            Animation = &placeholder->gameObject();
    m_magicPlaceAnimation = FindInChildren<CardPlaceAnimationBinder>(view);
    if (Engine::GameObject* drawn = Animation.get()) {
        m_modify = drawn->getComponent<ModifyBase>();
        if (ModifyBase* modify = m_modify.get())
            modify->SetSize(static_cast<float>(unit->m_fixAttackDistance));
        vt = drawn->getComponent<VisibleTrigger>();
        if (auto* effect = drawn->getComponent<AnimationPlay>()) {
            effect->Reset();
            effect->Play(1.0F);
        }
    }
    // A duration of 5 sets the limit to 5 s; zero or less keeps the value already there, initially
    // 2 s.
    if (unit->m_fixBaseDuration > LockStep::Fix64::Zero)
        loopTimeLimit = static_cast<float>(unit->m_fixBaseDuration);
    InitSkillHitView();
    // A unit not yet in battle keeps the inactive view set above until ShowSpawn is called for it.
    if (unit->m_bIsInBattle)
        ShowSpawn();
    if (Engine::GameObject* drawn = Animation.get())
        SetMaterial(*drawn);
    // The effect faces the unit's direction, or the world's forward.
    const Engine::Vector3 face = unit->m_v3CurrentFaceDirection.ToVector3<Engine::Vector3>();
    // Compares the squared length, so directions shorter than 0.00001 count as zero. Looking at
    // its own position would give the effect no direction.
    const bool zero = face.x * face.x + face.y * face.y + face.z * face.z < 1e-10F;
    transform().lookAt(transform().position() + (zero ? Engine::Vector3{0.0F, 0.0F, 1.0F} : face));
}

void MagicController::OnUpdate()
{
    UnitControllerBase::OnUpdate();
    const BattleUnitObject* unit = Unit();
    if (!unit || !unit->m_unitBase || unit->m_unitBase->m_id != kFollowingMagicId)
        return;
    // The effect stands on its locked target while that target has a view.
    const BattleUnitObject* target = unit->lockedAttackUnit();
    Engine::GameObject* view = m_view.get();
    if (!target || !target->m_viewController || !view)
        return;
    // When the target reports no position, the effect stays where it was last put.
    if (const std::optional<Engine::Vector3> at = target->m_viewController->ViewPosition())
        view->transform().setPosition(*at);
}

void MagicController::PlayEffect()
{
    if (ModifyBase* modify = m_modify.get())
        modify->Play();
    // The wait time is a parameter, not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the end of this statement.
    startRoutine([](float wait) -> Engine::Routine { co_await Engine::WaitForSeconds{wait}; }(loopTimeLimit));
}

void MagicController::ShowSpawn()
{
    if (Engine::GameObject* view = m_view.get())
        view->setActive(true);
    if (Engine::GameObject* drawn = Animation.get())
        if (auto* effect = drawn->getComponent<AnimationPlay>()) {
            effect->Reset();
            effect->Play(1.0F);
            // Returning here keeps the skeleton's "stand" for effects without an AnimationPlay.
            return;
        }
    // An effect drawn as a skeleton (the kit's spell signs) plays its stand.
    if (Engine::GameObject* drawn = Animation.get())
        if (auto* skeleton = drawn->getComponent<Engine::SkeletonAnimation>(); skeleton && skeleton->state())
            skeleton->state()->setAnimation(0, "stand", true);
}

} // namespace HotFix_Common
