#include "scene/unit/ArsenalTowerController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/DieView.h"

#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void ArsenalTowerController::InitView(Engine::GameObject& view)
{
    if (!Unit())
        return;
    const UnitView* record = view.getComponent<UnitView>();
    if (record && record->Building.get())
        goAnimation = record->Building.get();
    else if (Engine::Transform* placeholder = view.transform().findChild("placeholder"))
        goAnimation = &placeholder->gameObject();
    else
        LogMissing("model in its UnitView");
    if (Engine::GameObject* model = goAnimation.get()) {
        model->setLayerRecursively(kBattleViewLayer);
        if (auto* skeleton = FindInChildren<Engine::SkeletonAnimation>(*model); skeleton && skeleton->state())
            skeleton->state()->setAnimation(0, "stand", true);
    }
    UnitControllerBase::InitView(view);
    if (Engine::GameObject* model = goAnimation.get())
        if (Engine::GameObject* container = model->parent())
            container->setActive(true);
    UpdateSkin();
    OnAnimationLoaded();
}

void ArsenalTowerController::UpdateSkin()
{
    const BattleUnitObject* unit = Unit();
    const Troop* troop = unit && unit->m_player ? unit->m_player->m_troop : nullptr;
    if (!goAnimation.get() || !troop || troop->IsTreasure())
        return;
    ShowHpBar(true);
    LoadSkinMaterial();
    if (troop->troopId() != TroopManager::TreasureTroopId)
        SetMaterial(gameObject());
}

void ArsenalTowerController::OnUpdate()
{
    BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    UpdateBars(*unit);
    SetAlpha(unit->checkStatus(Status::Invisible) ? 0.2F : 1.0F);
    UpdatePlaceTint(*unit, true);
}

void ArsenalTowerController::OnDie()
{
    UnitControllerBase::OnDie();
    if (DieView* die = dieView.get())
        die->Play(0.0F);
    if (Engine::GameObject* model = goAnimation.get())
        if (Engine::GameObject* container = model->parent(); container && container != m_view.get())
            container->setActive(false);
}

} // namespace HotFix_Common
