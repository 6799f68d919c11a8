/*
 * Builds and drives the view of a unit drawn as a skeleton. InitView takes the skeleton from the
 * view's UnitView record, places and scales it, and then lets the base class bind states, bars and
 * effect points to it. The base calls back into createAnimation and, for a unit already in battle,
 * reaches UpdateSkin through ShowSpawn. Side colours follow from GetColorSide, for the bar as well
 * as for the skin. OnDie adds the choice of death effect and what becomes of the skeleton to the
 * base's handling.
 */
#include "scene/unit/SoldierController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/effect/ChangeImageColor.h"
#include "scene/effect/SizeModify.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/DieView.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "lockstep/CardType.h"
#include "services/assets/ABManager.h"

namespace HotFix_Common {

namespace {

// The body stands back from the unit's centre by the width times the polar
// width factor of a soldier at 270 degrees: 1 - 90 x 0.008, 0.008 taken in
// fixed point (raw 32), which is raw 1216.
constexpr std::int64_t kBodyBackRaw = 1216;

} // namespace

void SoldierController::InitView(Engine::GameObject& view)
{
    BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    // A missing player or troop is written as 0.
    DESC = unit->m_strUniqueId + ", player = " + std::to_string(unit->m_player ? unit->m_player->m_nPlayerId : 0) +
        ", troop = " +
        std::to_string(unit->m_player && unit->m_player->m_troop ? unit->m_player->m_troop->troopId() : 0);
    const UnitView* record = view.getComponent<UnitView>();
    Engine::GameObject* drawn = record ? record->Animation.get() : nullptr;
    Engine::SkeletonAnimation* skeleton = drawn ? drawn->getComponent<Engine::SkeletonAnimation>() : nullptr;
    if (skeleton) {
        // The container the pool made for the skeleton.
        if (Engine::GameObject* container = skeleton->gameObject().parent(); container && container != &view) {
            // The container moves directly under the view without keeping its world placement, so
            // its local position and scale are set anew.
            Animation = container;
            container->transform().setParent(&view.transform(), false);
            container->transform().setLocalPosition({});
            container->transform().setLocalScale({0.5F, 0.575F, 0.5F});
        }
        skeletonAnimation = skeleton;
        // Track 0 is emptied so that an animation left from earlier use does not run on.
        if (skeleton->state())
            skeleton->state()->clearTrack(0);
        if (!skeleton->gameObject().activeSelf())
            skeleton->gameObject().setActive(true);
        SetAlpha(1.0F);
        skeleton->gameObject().setLayer(kBattleViewLayer);
        // The offset is worked out in fixed point and turned to float last. A width of 2 puts the
        // body about 0.59 behind the centre; without a unit base the width is zero and the body
        // stands at the centre.
        const LockStep::Fix64 width = unit->m_unitBase ? unit->m_unitBase->m_unitWidth : LockStep::Fix64::Zero;
        skeleton->transform().setLocalPosition(
            {0.0F, 0.0F, -static_cast<float>(width * LockStep::Fix64::FromRaw(kBodyBackRaw))});
        skeleton->transform().setLocalRotation({});
        skeleton->transform().setLocalScale({unit->m_fScale, unit->m_fScale, unit->m_fScale});
    } else if (record && record->Placeholder) {
        // The visual did not load: the placeholder stands for it.
        if (Engine::Transform* placeholder = view.transform().findChild("placeholder"))
            goAnimation = &placeholder->gameObject();
    } else {
        LogMissing("skeleton in its UnitView");
    }
    // The skeleton must be known by now, because the base passes it to the states it creates. The
    // base also hides the HP bar, so the bar can be shown only after this call.
    UnitControllerBase::InitView(view);
    ShowHpBar(true);
    UpdateSkin();
    OnAnimationLoaded();
    // Set last, since the base may already have requested the idle state through ShowSpawn. A unit
    // whose view is built in the middle of a skill plays that skill's animation once and then
    // falls into the looping stand.
    if (skeleton && skeleton->state()) {
        if (const SkillData* skill = unit->m_currentSkill) {
            skeleton->state()->setAnimation(0, skill->basicData().skillControllerData().animation, false);
            skeleton->state()->addAnimation(0, "stand", true, 0.0F);
        } else {
            skeleton->state()->setAnimation(0, "stand", true);
        }
    }
}

namespace {

// The reach of the main target of the unit's main attack skill.
float PuppetReach(const BattleUnitObject& unit)
{
    // A unit without a main attack skill, or a skill without a main target, has a reach of 0.
    const SkillData* skill = unit.getMainAttackSkill();
    const SkillTargetData* target = skill ? skill->getMainTarget() : nullptr;
    return target ? static_cast<float>(target->AttackDistance()) : 0.0F;
}

void SizeCircle(Engine::GameObject& circle, float reach)
{
    if (JSCModify* modify = FindInChildren<JSCModify>(circle))
        modify->SetSize(reach);
}

} // namespace

void SoldierController::createAnimation()
{
    UpdateHpBar();
    const BattleUnitObject* unit = Unit();
    Engine::GameObject* view = m_view.get();
    if (!unit || !view || !unit->m_unitBase || unit->m_unitBase->m_id != kPuppeteerId)
        return;
    const float reach = PuppetReach(*unit);
    // A circle already under the view is only resized, so a view that is bound again does not
    // collect a second one.
    if (Engine::Transform* circle = view->transform().findChild(kPuppeteerCircle)) {
        SizeCircle(circle->gameObject(), reach);
        return;
    }
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    if (!pool)
        return;
    // The load may end after the view is gone, so the callback holds a handle and destroys the
    // circle when it finds no owner. The reach is the one read at the time of the request.
    const Engine::Handle<Engine::GameObject> viewHandle(view);
    pool->Loader().Instantiate(ABManager::TemplateBattle, kPuppeteerCircle,
                               [viewHandle, reach](Engine::GameObject* made) {
                                   if (!made)
                                       return;
                                   Engine::GameObject* owner = viewHandle.get();
                                   if (!owner) {
                                       made->destroy();
                                       return;
                                   }
                                   made->setName(kPuppeteerCircle);
                                   made->transform().setParent(&owner->transform(), false);
                                   made->transform().setLocalPosition({0.0F, 0.01F, 0.0F});
                                   SizeCircle(*made, reach);
                               });
}

void SoldierController::UpdateHpBar()
{
    Engine::GameObject* view = m_view.get();
    // Without a bound HP slider neither the side colours nor the mini-map material are applied.
    if (!view || !m_slider.get())
        return;
    std::vector<ChangeImageColor*> images;
    FindAllInChildren(*view, images);
    for (ChangeImageColor* each : images)
        each->SetColor(GetColorSide());
    LoadSkinMaterial();
}

void SoldierController::UpdateSkin()
{
    UpdateHpBar();
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->skeleton())
        skeleton->skeleton()->setSkin(SkinOf(GetColorSide()));
}

void SoldierController::OnDie()
{
    // The base goes first: it hides the bars, resets the colour and forces the DEAD state. The
    // track changes below then have the last word on what the skeleton shows.
    UnitControllerBase::OnDie();
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    if (DieView* die = dieView.get()) {
        // The death effect depends on the unit: a hero's is delayed by 4, unit 602 starts none,
        // 622 and 631 play with 2 and the rest with 0.
        const std::int32_t id = unit->m_unitBase ? unit->m_unitBase->m_id : 0;
        if (unit->type() == CardType::Hero)
            die->Delay(4.0F);
        else if (id == 602) {
        } else if (id == 622 || id == 631)
            die->Play(2.0F);
        else
            die->Play(0.0F);
    }
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
        if (skeleton->state())
            skeleton->state()->clearTracks();
        // A hero stays visible and plays "die" once, while another unit's skeleton disappears at
        // once and leaves the scene to the death effect.
        if (unit->m_unitBase && unit->m_unitBase->m_unitType == CardType::Hero) {
            if (skeleton->state())
                skeleton->state()->setAnimation(0, "die", false);
        } else {
            skeleton->gameObject().setActive(false);
        }
    }
}

} // namespace HotFix_Common
