/*
 * Drives the view of an arsenal tower: its model, a waiting animation shown until a card is set,
 * and then the figure of that card. InitView chooses the model first, because the lights and the
 * skin depend on it, and ends by requesting the waiting animation. SetCard removes that animation
 * and requests the figure. Both arrive through loader callbacks, which check that the tower still
 * exists and still shows the same view. OnDie removes the card's figure, and OnRemove removes
 * whatever is left of both.
 */
#include "scene/unit/ArsenalTowerController.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/AutoSortingOrder.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/ArsenalTowerLight.h"
#include "scene/unit/DieView.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/ABManager.h"
#include "services/locale/LocaleManager.h"

#include <cmath>

namespace HotFix_Common {

// The waiting animation is chosen by language: the suffix "en" gives "ArsenalTower-en".
std::string ArsenalTowerController::StartAnimationName(const std::string& localeSuffix)
{
    return "ArsenalTower-" + localeSuffix;
}

void ArsenalTowerController::InitView(Engine::GameObject& view)
{
    if (!Unit())
        return;
    const UnitView* record = view.getComponent<UnitView>();
    // The building recorded in the UnitView is preferred, then a child named "placeholder". When
    // there is neither, the miss is logged and the set-up goes on.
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
    // OnDie switches this container off, and the view object is pooled, so a view that comes back
    // has to have it switched on again.
    if (Engine::GameObject* model = goAnimation.get())
        if (Engine::GameObject* container = model->parent())
            container->setActive(true);
    SetLights(false);
    UpdateSkin();
    OnAnimationLoaded();
    AddStartAnimation();
}

void ArsenalTowerController::SetLights(bool open)
{
    Engine::GameObject* model = goAnimation.get();
    // The light component is looked for on the model itself, not among its children; a model
    // without one is left as it is.
    auto* lights = model ? model->getComponent<ArsenalTowerLight>() : nullptr;
    if (!lights)
        return;
    if (open)
        lights->OpenLight();
    else
        lights->CloseLight();
}

void ArsenalTowerController::AddStartAnimation()
{
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    Engine::GameObject* view = m_view.get();
    if (!pool || !view)
        return;
    // Both handles are needed: during the load the tower may be removed or given another view, and
    // the skeleton must only go under the view it was requested for.
    const Engine::Handle<ArsenalTowerController> self(this);
    const Engine::Handle<Engine::GameObject> viewHandle(view);
    pool->Loader().CreateSkeleton(
        ABManager::AniSoldiers, StartAnimationName(LocaleManager::GetCurrentLocaleSuffix()),
        [self, viewHandle](Engine::GameObject* made) {
            auto* skeleton = made ? made->getComponent<Engine::SkeletonAnimation>() : nullptr;
            ArsenalTowerController* tower = self.get();
            Engine::GameObject* owner = viewHandle.get();
            // A tower gone, or one that already shows its card, takes none.
            if (!skeleton || !tower || !owner || tower->View() != owner || tower->m_bCardSet) {
                if (made)
                    made->destroy();
                return;
            }
            // Kept so that SetCard and OnRemove can find and destroy it.
            tower->m_huadongAnimation = skeleton;
            made->transform().setParent(&owner->transform(), false);
            made->transform().setLocalPosition(kStartAnimationPosition);
            made->transform().setLocalRotation(Engine::Quaternion::euler(kTilt, 0.0F, 0.0F));
            made->transform().setLocalScale({kStartAnimationScale, kStartAnimationScale, kStartAnimationScale});
            made->setLayerRecursively(kBattleViewLayer);
            if (Engine::Skeleton* pose = skeleton->skeleton())
                pose->setSkin("purple");
            if (Engine::AnimationState* state = skeleton->state()) {
                // The first clip plays once, and "stand" is queued on the same track to loop after
                // it.
                state->setAnimation(0, "huadong", false);
                state->addAnimation(0, "stand", true, 0.0F);
            }
            made->addComponent<AutoSortingOrder>();
        });
}

// Runs at set-up and again after each SetCard. Without a model, or for a unit with no player or
// troop, the bar and the material stay untouched, and the same goes for a treasure troop.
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
    // Set at every update, so the tower returns to full alpha by itself once the status ends.
    SetAlpha(unit->checkStatus(Status::Invisible) ? 0.2F : 1.0F);
    UpdatePlaceTint(*unit, true);
}

void ArsenalTowerController::SetCard(std::int32_t cardId)
{
    // Set before anything else, whether or not the card turns out to have a figure: a waiting
    // animation still loading sees the flag on arrival and is destroyed instead of shown.
    m_bCardSet = true;
    const std::shared_ptr<const CardBase> card = CardManager::Instance().getCardById(cardId);
    const std::shared_ptr<const UnitBase> figure = card ? card->getUnitBase() : nullptr;
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    // An unknown card gives no figure, so nothing is loaded and the lights stay as they are. The
    // waiting animation is still removed and the skin refreshed below.
    if (figure && goAnimation.get() && pool && m_view.get()) {
        const Engine::Handle<ArsenalTowerController> self(this);
        const Engine::Handle<Engine::GameObject> viewHandle(m_view.get());
        // The unit's own scale multiplies the common one: with m_unitScale at 1.5 the figure is
        // half as large again as kCardScale alone would make it. Scale and name are worked out
        // here and captured by value, so the callback does not need the card.
        const float scale = kCardScale * figure->m_unitScale;
        const std::string name = card->cardName().value_or(figure->m_unitSkin);
        pool->Loader().CreateSkeleton(
            ABManager::AniSoldiers, figure->m_unitSkin, [self, viewHandle, scale, name](Engine::GameObject* made) {
                ArsenalTowerController* tower = self.get();
                Engine::GameObject* owner = viewHandle.get();
                auto* skeleton = made ? made->getComponent<Engine::SkeletonAnimation>() : nullptr;
                if (!tower || !owner || tower->View() != owner || tower->Destroyed() || !skeleton) {
                    if (made)
                        made->destroy();
                    return;
                }
                // An earlier card's figure is removed only now that its successor has arrived, so
                // the tower does not stand empty during the load.
                if (Engine::GameObject* earlier = tower->m_cardAnimation.get())
                    earlier->destroy();
                tower->m_cardAnimation = made;
                made->setName(name);
                made->transform().setParent(&owner->transform(), false);
                made->transform().setLocalPosition(kCardPosition);
                made->transform().setLocalRotation(Engine::Quaternion::euler(kTilt, 0.0F, 0.0F));
                made->transform().setLocalScale({scale, scale, scale});
                made->setLayerRecursively(kBattleViewLayer);
                if (Engine::AnimationState* state = skeleton->state())
                    state->setAnimation(0, "stand", true);
                if (Engine::Skeleton* pose = skeleton->skeleton()) {
                    // The side is asked for on arrival, so the skin matches the tower's side at
                    // that moment and not at the request.
                    pose->setSkin(SkinOf(tower->GetColorSide()));
                    pose->color = {1.0F, 1.0F, 1.0F, kCardAlpha};
                }
                // One above the order that belongs to the tower's depth: when GetOrder gives 120,
                // the figure gets 121.
                skeleton->setSortingOrder(ZOrderUtils::GetOrder(tower->transform().position().z) + 1);
            });
        // Done with the request itself, so the lights do not depend on the figure arriving.
        SetLights(true);
    }
    if (Engine::SkeletonAnimation* waiting = m_huadongAnimation.get())
        waiting->gameObject().destroy();
    // Emptied at once, so that OnRemove does not destroy the same object a second time.
    m_huadongAnimation = nullptr;
    UpdateSkin();
}

void ArsenalTowerController::OnDie()
{
    UnitControllerBase::OnDie();
    if (DieView* die = dieView.get())
        die->Play(0.0F);
    // A model standing directly under the view has the view itself as its parent. Switching that
    // off would hide everything in the view, so only a container in between is hidden.
    if (Engine::GameObject* model = goAnimation.get())
        if (Engine::GameObject* container = model->parent(); container && container != m_view.get())
            container->setActive(false);
    if (Engine::GameObject* card = m_cardAnimation.get())
        card->destroy();
    m_cardAnimation = nullptr;
}

// Draws a circle in the tower's local space from the offset and distance in GameData, so it moves,
// turns and scales with the tower.
void ArsenalTowerController::DrawGizmos()
{
    Engine::Gizmos& gizmos = gameObject().runtime().gizmos();
    // The matrix belongs to the runtime's gizmos and not to this tower, so it is put back at the
    // end for whatever is drawn next.
    const Engine::Matrix4x4 previous = gizmos.matrix();
    gizmos.setMatrix(transform().localToWorldMatrix());
    const Engine::Vector3 centre = GameData::g_fixAcceptCardOffset.ToVector3<Engine::Vector3>();
    const float radius = static_cast<float>(GameData::g_fixAcceptCardDistance);
    constexpr float kStep = 0.1F;
    constexpr float kTurn = 6.2831853F;
    for (float a = 0.0F; a < kTurn; a += kStep) {
        // Steps of 0.1 give 63 chords. The last one starts at about 6.2 and is cut off at the full
        // turn of about 6.283, which closes the circle without overlap.
        const float b = a + kStep < kTurn ? a + kStep : kTurn;
        gizmos.drawLine(centre + Engine::Vector3{radius * std::cos(a), 0.0F, radius * std::sin(a)},
                        centre + Engine::Vector3{radius * std::cos(b), 0.0F, radius * std::sin(b)});
    }
    gizmos.setMatrix(previous);
}

void ArsenalTowerController::OnRemove()
{
    // The view object goes back to the pool without this tower's figures.
    if (Engine::SkeletonAnimation* waiting = m_huadongAnimation.get())
        waiting->gameObject().destroy();
    m_huadongAnimation = nullptr;
    if (Engine::GameObject* card = m_cardAnimation.get())
        card->destroy();
    m_cardAnimation = nullptr;
    UnitControllerBase::OnRemove();
}

} // namespace HotFix_Common
