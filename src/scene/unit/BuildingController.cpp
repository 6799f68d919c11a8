/*
 * Binds a building's model to its view and carries it from setup through death to removal.
 * InitView finds the model first, since the fall copy, turrets, skin and range sizing all work
 * from goAnimation. At death the die view takes over and the model is hidden; removal shows it
 * again so that a reused view starts visible. Steps that need the model do nothing when none was
 * found.
 */
#include "scene/unit/BuildingController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/SizeModify.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/DieView.h"
#include "scene/unit/TowerLookAtTarget.h"
#include "scene/unit/UpdateAttackDistance.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

// Takes the model from the view's record, else from a child named "placeholder"; with neither,
// goAnimation is not assigned and the lack is logged.
void BuildingController::BindModel(Engine::GameObject& view)
{
    const UnitView* record = view.getComponent<UnitView>();
    if (record && record->Building.get())
        goAnimation = record->Building.get();
    else if (Engine::Transform* placeholder = view.transform().findChild("placeholder"))
        goAnimation = &placeholder->gameObject();
    else
        LogMissing("model in its UnitView");
    if (Engine::GameObject* model = goAnimation.get()) {
        // The unit's scale goes on the model's parent, leaving the model's own scale alone. A
        // model directly below the view has no container of its own, and scaling the view would
        // resize everything else in it.
        if (Engine::GameObject* container = model->parent(); container && container != &view) {
            const float s = Unit() ? Unit()->m_fScale : 1.0F;
            container->transform().setLocalScale({s, s, s});
        }
        model->setLayerRecursively(kBattleViewLayer);
        // Track 0 loops "stand" from the start, because no state machine is set up here to choose
        // an animation.
        if (auto* skeleton = FindInChildren<Engine::SkeletonAnimation>(*model); skeleton && skeleton->state())
            skeleton->state()->setAnimation(0, "stand", true);
    }
}

namespace {

constexpr const char* kFallName = "fall";

} // namespace

// Prepares the copy ahead of time, during InitView, so that OnDie only has to play it.
void BuildingController::BindFall(DieView& die)
{
    Engine::GameObject* effect = die.View.get();
    Engine::GameObject* model = goAnimation.get();
    auto* drawn = model ? FindInChildren<Engine::SkeletonAnimation>(*model) : nullptr;
    // A "fall" child means this view was already prepared in an earlier use.
    Engine::Transform* earlier = effect ? effect->transform().findChild(kFallName) : nullptr;
    // A die view with an effect player, or with a skeleton of its own, keeps it. A skeleton set
    // while a "fall" child exists is taken as the earlier copy and is refreshed below; without
    // that exception a reused view would keep the previous building's look.
    if (!effect || !drawn || !drawn->player().skeletonData() || !drawn->skeleton() || die.animationPlay.get() ||
        (die.skeletonAnimation.get() && !earlier))
        return;
    Engine::GameObject* fall =
        earlier ? &earlier->gameObject() : gameObject().runtime().createObject(kFallName, &effect->transform());
    auto* copy = fall->getComponent<Engine::SkeletonAnimation>();
    if (!copy)
        copy = fall->addComponent<Engine::SkeletonAnimation>();
    // Data and atlas are replaced only when the building's skeleton differs from the one the copy
    // already holds.
    if (copy->player().skeletonData() != drawn->player().skeletonData()) {
        copy->setSkeletonData(drawn->player().skeletonData());
        copy->player().setAtlasTexture(drawn->player().atlasTexture());
    }
    // The pose's scale signs and sizes are carried over, so a mirrored model also falls mirrored.
    if (Engine::Skeleton* pose = copy->skeleton()) {
        pose->scaleX = drawn->skeleton()->scaleX;
        pose->scaleY = drawn->skeleton()->scaleY;
    }
    // Where the model stands: its container's scale, at the view's centre.
    const Engine::Vector3 scale = model->parent() ? model->parent()->transform().localScale() : Engine::Vector3::one();
    fall->transform().setLocalPosition({});
    // The copy sits outside the model's container and so does not inherit its scale. With a unit
    // scale of 1.2 on the container, the copy gets 1.2 here.
    fall->transform().setLocalScale(scale);
    fall->setLayerRecursively(kBattleViewLayer);
    die.skeletonAnimation = copy;
}

// Switches the model's parent, or the model alone when that parent is the view itself: hiding the
// view would hide the death effect with it.
void BuildingController::ShowContainer(bool shown)
{
    Engine::GameObject* model = goAnimation.get();
    if (!model)
        return;
    Engine::GameObject* container = model->parent();
    (container && container != m_view.get() ? container : model)->setActive(shown);
}

void BuildingController::InitView(Engine::GameObject& view)
{
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    // Must come before everything below that reads goAnimation.
    BindModel(view);
    UnitControllerBase::InitView(view);
    dieView = FindInChildren<DieView>(view);
    if (DieView* die = dieView.get()) {
        // Hidden before the copy is made, so the falling figure does not show beside the living
        // building.
        die->Disable();
        BindFall(*die);
    }
    if (Engine::GameObject* model = goAnimation.get()) {
        // A model can carry several turrets, or none; each one gets the same unit.
        std::vector<TowerLookAtTarget*> turrets;
        FindAllInChildren(*model, turrets);
        for (TowerLookAtTarget* turret : turrets)
            turret->SetUnit(*unit);
    }
    UpdateSkin();
    ShowHpBar(true);
    OnAnimationLoaded();
}

// InitView calls this last, when the model is bound; without a unit or a model there is nothing to
// size.
void BuildingController::OnAnimationLoaded()
{
    UnitControllerBase::OnAnimationLoaded();
    const BattleUnitObject* unit = Unit();
    Engine::GameObject* model = goAnimation.get();
    if (!unit || !model)
        return;
    // The range marker and the attack-distance scaler, sized to the reach.
    if (JSCModify* marker = FindInChildren<JSCModify>(*model))
        marker->SetSize(static_cast<float>(unit->m_fixAttackDistance));
    if (UpdateAttackDistance* range = FindInChildren<UpdateAttackDistance>(*model))
        range->SetAttackDistance(unit->m_fixAttackDistance);
}

void BuildingController::UpdateSkin()
{
    if (!goAnimation.get())
        return;
    // The material has to be loaded before SetMaterial applies it to the view.
    LoadSkinMaterial();
    if (Engine::GameObject* view = m_view.get())
        SetMaterial(*view);
}

void BuildingController::OnDie()
{
    UnitControllerBase::OnDie();
    if (DieView* die = dieView.get()) {
        // The copy is a separate renderer, so it needs its own draw order, taken from the depth at
        // which the building died.
        if (Engine::SkeletonAnimation* fall = die->skeletonAnimation.get())
            fall->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z));
        // Zero delay: the die view stops counting as playing as soon as the fall completes.
        die->Play(0.0F);
    }
    ShowContainer(false);
}

void BuildingController::OnRemoveAfterDieView()
{
    ShowContainer(false);
    UnitControllerBase::OnRemoveAfterDieView();
}

// The container is shown before the base class handles the removal, while the model and view are
// still bound. Otherwise the next user of the pooled view would get a hidden building.
void BuildingController::OnRemove()
{
    // The view object goes back to the pool whole.
    ShowContainer(true);
    UnitControllerBase::OnRemove();
}

} // namespace HotFix_Common
