#include "scene/unit/BuildingController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/effect/SizeModify.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/DieView.h"
#include "scene/unit/TowerLookAtTarget.h"
#include "scene/unit/UpdateAttackDistance.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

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
        if (Engine::GameObject* container = model->parent(); container && container != &view) {
            const float s = Unit() ? Unit()->m_fScale : 1.0F;
            container->transform().setLocalScale({s, s, s});
        }
        model->setLayerRecursively(kBattleViewLayer);
        if (auto* skeleton = FindInChildren<Engine::SkeletonAnimation>(*model); skeleton && skeleton->state())
            skeleton->state()->setAnimation(0, "stand", true);
    }
}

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
    BindModel(view);
    UnitControllerBase::InitView(view);
    dieView = FindInChildren<DieView>(view);
    if (DieView* die = dieView.get())
        die->Disable();
    if (Engine::GameObject* model = goAnimation.get()) {
        std::vector<TowerLookAtTarget*> turrets;
        FindAllInChildren(*model, turrets);
        for (TowerLookAtTarget* turret : turrets)
            turret->SetUnit(*unit);
    }
    UpdateSkin();
    ShowHpBar(true);
    OnAnimationLoaded();
}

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
    LoadSkinMaterial();
    if (Engine::GameObject* view = m_view.get())
        SetMaterial(*view);
}

void BuildingController::OnDie()
{
    UnitControllerBase::OnDie();
    if (DieView* die = dieView.get())
        die->Play(0.0F);
    ShowContainer(false);
}

void BuildingController::OnRemoveAfterDieView()
{
    ShowContainer(false);
    UnitControllerBase::OnRemoveAfterDieView();
}

void BuildingController::OnRemove()
{
    // The view object goes back to the pool whole.
    ShowContainer(true);
    UnitControllerBase::OnRemove();
}

} // namespace HotFix_Common
