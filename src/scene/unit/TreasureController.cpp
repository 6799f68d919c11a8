/*
 * Shows a treasure box that stands idle until death and then opens. InitView replaces the base
 * version, so no states, bars or hit points are bound here; it fills in the skeleton, the die view
 * and the position itself. OnUpdate is empty, which leaves the draw order as set at binding. The
 * base's update still runs and removes the view once the unit is killed, has no current skill and
 * the die view has finished.
 */
#include "scene/unit/TreasureController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/DieView.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void TreasureController::InitView(Engine::GameObject& view)
{
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    view.setActive(unit->m_bIsInBattle);
    m_view = &view;
    const UnitView* record = view.getComponent<UnitView>();
    Engine::GameObject* drawn = record ? record->Animation.get() : nullptr;
    Engine::SkeletonAnimation* skeleton = drawn ? FindInChildren<Engine::SkeletonAnimation>(*drawn) : nullptr;
    if (skeleton) {
        skeletonAnimation = skeleton;
        skeleton->gameObject().setLayerRecursively(kBattleViewLayer);
        if (skeleton->state())
            skeleton->state()->setAnimation(0, "stand", true);
        // The unit's scale goes on the skeleton's parent, not on the skeleton itself.
        if (Engine::GameObject* parent = skeleton->gameObject().parent())
            parent->transform().setLocalScale({unit->m_fScale, unit->m_fScale, unit->m_fScale});
        skeleton->setSortingOrder(ZOrderUtils::GetOrder(static_cast<float>(unit->logicPosition().z)));
    } else if (Engine::Transform* placeholder = view.transform().findChild("placeholder")) {
        goAnimation = &placeholder->gameObject();
    } else {
        LogMissing("skeleton in its UnitView");
    }
    dieView = view.getComponent<DieView>();
    if (DieView* die = dieView.get()) {
        // The die view is given the skeleton, which may be null, and the animation to play on it
        // at death. An effect player is set only for 4001 and 4003, and cleared for other ids, so
        // a reused view keeps none from before.
        die->skeletonAnimation = skeleton;
        die->dieActionName = "open";
        const std::int32_t id = unit->m_unitBase ? unit->m_unitBase->m_id : 0;
        Engine::GameObject* effect = die->View.get();
        die->animationPlay = (id == 4001 || id == 4003) && effect ? effect->getComponent<AnimationPlay>() : nullptr;
        die->Disable();
    }
    transform().setLocalPosition(unit->logicPosition().ToVector3<Engine::Vector3>());
    UpdateSkin();
    OnAnimationLoaded();
}

void TreasureController::ShowSpawn()
{
    if (Engine::GameObject* view = m_view.get())
        view->setActive(true);
}

void TreasureController::OnDie()
{
    if (DieView* die = dieView.get())
        die->Play(0.0F);
}

} // namespace HotFix_Common
