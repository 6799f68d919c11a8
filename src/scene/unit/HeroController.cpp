// Sections: hand table and shadow | binding | per frame | the card in the hand | flights | removal
#include "scene/unit/HeroController.h"

#include "scene/cards/PlaceAnimation.h"
#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/cards/PlaceCardAnimationRaceLight.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/text/FloatAnimationUtils.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/BattleHeroStrengthProgressBar.h"
#include "scene/unit/ScenePlayerView.h"
#include "scene/unit/StateType.h"

#include "battle/core/GameData.h"
#include "battle/model/nav/AStarPath.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "lockstep/CardType.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <cmath>
#include <limits>

namespace HotFix_Common {

namespace {

// These names both label a child when it is created and find it again later. Shadow and light are
// destroyed by name, so creation and lookup must share one constant.
constexpr const char* kShadowName = "Shadow";
constexpr const char* kPlaceCardOffsetName = "placeCardOffset";
constexpr const char* kLightFlashName = "lightFlash";

// Does nothing when the parent has no such child, so callers can use it on a fresh view as well as
// on a reused one.
void DestroyChild(Engine::GameObject& parent, const char* name)
{
    if (Engine::Transform* child = parent.transform().findChild(name))
        child->gameObject().destroy();
}

} // namespace

// ---- Hand table and shadow ---------------------------------------------------------

Engine::Vector3 HeroController::HandOffset(std::int32_t unitId, bool isHero) noexcept
{
    // The table covers three heroes; any other takes the first hand rather
    // than a position read past the table.
    const std::int64_t index = static_cast<std::int64_t>(unitId) - kFirstHandHeroId;
    // Subtracting in 64 bits keeps a very low id from overflowing. Id 3002 gives index 1 and the
    // hand {0.3, 1.5, 0}; id 3004 gives index 3, which equals the table size and falls back to
    // entry 0. InitView passes id 0 for a unit without a base, giving -3001 and the same fallback.
    if (!isHero || index < 0 || index >= static_cast<std::int64_t>(m_PlaceCardOffsetVectors.size()))
        return m_PlaceCardOffsetVectors[0];
    return m_PlaceCardOffsetVectors[static_cast<std::size_t>(index)];
}

const std::string& HeroController::ShadowTemplate(std::int32_t troopId, bool localTroop, bool replay)
{
    // In a replay localTroop is ignored: troop 2 gets red even if it holds the local player.
    // MakeShadow passes id 0 and false when there is no troop, which gives red in both modes.
    return (replay ? troopId == 1 : localTroop) ? kShadowBlue : kShadowRed;
}

void HeroController::MakeShadow(Engine::GameObject& view)
{
    const BattleUnitObject* unit = Unit();
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    if (!unit || !pool)
        return;
    const Troop* troop = unit->m_player ? unit->m_player->m_troop : nullptr;
    const std::string& name =
        ShadowTemplate(troop ? troop->troopId() : 0, troop && troop->HasLocal(), GameData::g_bReplayMode);
    // The callback holds handles instead of pointers and resolves them on arrival, because view
    // and hero may be gone by the time the template is made.
    const Engine::Handle<Engine::GameObject> viewHandle(&view);
    const Engine::Handle<HeroController> self(this);
    pool->Loader().Instantiate(ABManager::TemplateBattle, name, [viewHandle, self, name](Engine::GameObject* made) {
        if (!made) {
            EngineTools::LogError("HeroController: shadow template \"" + name + "\" of bundle \"" +
                                  ABManager::TemplateBattle + "\" not found");
            return;
        }
        Engine::GameObject* owner = viewHandle.get();
        HeroController* hero = self.get();
        // The hero may have been bound to another view since the request. A shadow for the old
        // view is then destroyed, so that it does not end up on an object that now shows something
        // else.
        if (!owner || !hero || hero->View() != owner) {
            made->destroy();
            return;
        }
        // DestroyChild finds the shadow by this name in InitView and OnRemove; under the
        // template's own name it would stay on the pooled view.
        made->setName(kShadowName);
        made->transform().setParent(&owner->transform(), false);
        made->transform().setLocalPosition({0.0F, 2.0F, 0.0F});
        // The unit is read again here, not captured with the request, so the bar gets the player
        // the hero is bound to now, or null if there is none.
        const BattleUnitObject* bound = hero->Unit();
        if (auto* bar = made->getComponent<BattleHeroStrengthProgressBar>())
            bar->player = bound ? bound->m_player : nullptr;
    });
}

// ---- Binding ------------------------------------------------------------------------

void HeroController::InitView(Engine::GameObject& view)
{
    // The base binding runs first: the steps below read skeletonAnimation, and the shadow callback
    // compares View(), neither of which this class sets itself.
    SoldierController::InitView(view);
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    // The hero's scene object stands under its player's object; that object
    // sits at the map's origin, so the render placement (local positions)
    // keeps its meaning.
    if (Engine::GameObject* entry = unit->m_player ? ScenePlayerView::EntryOf(*unit->m_player) : nullptr)
        if (gameObject().transform().parent() != &entry->transform())
            gameObject().transform().setParent(&entry->transform(), false);
    if (Engine::MeshRenderer* marker = m_mrMiniMapBox.get())
        marker->transform().setLocalScale({1.6F, 1.6F, 1.6F});
    // A pooled view object keeps nothing of an earlier hero's own parts.
    DestroyChild(view, kShadowName);
    // The request follows the removal because both shadows carry the same name: if the load
    // completed at once, a later DestroyChild could take the new one.
    MakeShadow(view);
    // A reused view may still have its hand child from an earlier binding. It is kept, and its
    // scale and position are written again below, since OnUpdate moves it while a hero is shown.
    Engine::Transform* hand = view.transform().findChild(kPlaceCardOffsetName);
    if (!hand)
        hand = &gameObject().runtime().createObject(kPlaceCardOffsetName, &view.transform())->transform();
    hand->setLocalScale(Engine::Vector3::one());
    const bool isHero = unit->m_unitBase && unit->m_unitBase->m_unitType == CardType::Hero;
    // A starting position only: once the light tracks the bone, OnUpdate overwrites it each frame.
    // It stays in force for a skeleton without the hand bone.
    hand->setLocalPosition(HandOffset(unit->m_unitBase ? unit->m_unitBase->m_id : 0, isHero));
    placeCardOffsetTransform = hand;
    CacheLightFlash();
}

Engine::Bone* HeroController::FindSpecificBone(const std::string& boneName)
{
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton || !skeleton->skeleton()) {
        EngineTools::LogError("SkeletonAnimation or Skeleton is null!");
        return nullptr;
    }
    // An unknown bone gives null without a log entry, unlike a missing skeleton. CacheLightFlash
    // treats both results alike and builds no light.
    return skeleton->skeleton()->findBone(boneName);
}

void HeroController::CacheLightFlash()
{
    // An empty m_boneName is what switches off the tracking in OnUpdate. It is cleared before the
    // search, so a new skeleton without the bone does not inherit the name found on the last one.
    m_boneName.clear();
    if (!FindSpecificBone(kHandBone))
        return;
    m_boneName = kHandBone;
    // Needs no null check: FindSpecificBone returned a bone, which it can do only when this handle
    // resolves to a component with a skeleton.
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    const BattleUnitObject* unit = Unit();
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    // Removes a holder left on the skeleton by an earlier call, so that repeated calls do not pile
    // up lights.
    DestroyChild(skeleton->gameObject(), kLightFlashName);
    Engine::GameObject* light = gameObject().runtime().createObject(kLightFlashName, &skeleton->transform());
    light->transform().setLocalPosition({});
    light->setLayer(kBattleViewLayer);
    m_lightFlash = light;
    // The holder starts hidden; HoldCard shows it and ThrowCard hides it. The glow hangs below it
    // and so follows its visibility without a switch of its own, even if it arrives while a card
    // is already held.
    light->setActive(false);
    // Leaving here still keeps the empty holder, so bone tracking and the start point of flights
    // work without a drawn glow.
    if (!unit || !pool)
        return;
    const Engine::Handle<Engine::GameObject> lightHandle(light);
    const Engine::Handle<HeroController> self(this);
    // The glow's skeleton is named after the unit's skin: a skin "abc" asks for "abc-light".
    pool->Loader().CreateSkeleton(
        ABManager::AniSoldiers, unit->m_strSkin + "-light", [lightHandle, self](Engine::GameObject* made) {
            Engine::SkeletonAnimation* glow = made ? made->getComponent<Engine::SkeletonAnimation>() : nullptr;
            // An object without a usable animation state is destroyed, not attached. The hero then
            // keeps its holder and simply shows no glow.
            if (!glow || !glow->state()) {
                if (made)
                    made->destroy();
                return;
            }
            Engine::GameObject* holder = lightHandle.get();
            // OnDie and OnRemove destroy the holder, possibly before the glow arrives; the glow
            // then has no parent and is dropped.
            if (!holder) {
                made->destroy();
                return;
            }
            made->transform().setParent(&holder->transform(), false);
            made->transform().setLocalPosition({});
            made->transform().setLocalScale(Engine::Vector3::one());
            made->setLayerRecursively(kBattleViewLayer);
            // The same constant names the hand bone and the glow's looping animation, so changing
            // it affects both lookups.
            glow->state()->setAnimation(0, kHandBone, true);
            glow->castShadows = false;
            if (HeroController* hero = self.get())
                hero->m_lightMeshRender = glow;
        });
}

// ---- Per frame ------------------------------------------------------------------------

void HeroController::OnUpdate()
{
    SoldierController::OnUpdate();
    Engine::GameObject* light = m_lightFlash.get();
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // A non-empty name means CacheLightFlash found the bone; the other tests cover a light or
    // skeleton destroyed since then.
    if (m_boneName.empty() || !light || !skeleton || !skeleton->skeleton())
        return;
    const Engine::Bone* bone = skeleton->skeleton()->findBone(m_boneName);
    if (!bone)
        return;
    // The bone's position in skeleton space is the light's under the skeleton.
    light->transform().setLocalPosition({bone->worldX, bone->worldY, 0.01F});
    // The hand copies the light's world position, so the light has to be moved first; in the
    // reverse order the hand would trail it by a frame.
    if (Engine::Transform* hand = placeCardOffsetTransform.get())
        hand->setPosition(light->transform().position());
    // The sorting order depends on the hero's depth, which changes as it walks, so it is computed
    // again each frame. The handle stays empty until the glow has loaded.
    if (Engine::SkeletonAnimation* glow = m_lightMeshRender.get())
        glow->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z));
}

void HeroController::OnRenderPositionUpdate()
{
    // Only the local player's hero outside a replay gets its state from its own render movement.
    // Everything else, including a unit that is no UnitHero, goes through the base class.
    const auto* hero = dynamic_cast<const UnitHero*>(Unit());
    if (GameData::g_bReplayMode || !hero || !hero->m_player || !hero->m_player->m_bLocal) {
        UnitControllerBase::OnRenderPositionUpdate();
        return;
    }
    // While a skill runs the state is left untouched; otherwise the next render step would replace
    // the skill's state with MOVE or IDLE.
    if (hero->m_currentSkill)
        return;
    // The comparison is between consecutive render positions, not logic ones. Going from x 1.0 to
    // 1.05 gives MOVE; two equal positions give IDLE.
    const bool moved = hero->RenderPosition() != hero->LastRenderPosition();
    FSMControlSetState(static_cast<std::int32_t>(moved ? StateType::MOVE : StateType::IDLE), false);
}

// ---- The card in the hand ------------------------------------------------------------------

void HeroController::HoldCard()
{
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // A second call while the hand is up must not restart the raise. Without an animation state
    // the flag stays false, so a later call tries again.
    if (!m_bHandUp && skeleton && skeleton->state()) {
        Engine::AnimationState& state = *skeleton->state();
        if (Engine::TrackEntry* raise = state.setAnimation(1, "attack3-1", false))
            raise->alpha = 1.0F;
        // Queued behind the raise on the same track: the hand goes up once, then loops the hold
        // until ThrowCard replaces it.
        if (Engine::TrackEntry* hold = state.addAnimation(1, "attack3-2", true, 0.0F))
            hold->alpha = 1.0F;
        m_bHandUp = true;
    }
    // Outside the guard on purpose of state: the light comes on even when the hand was already up
    // or there is no skeleton to animate.
    if (Engine::GameObject* light = m_lightFlash.get())
        light->setActive(true);
}

void HeroController::ThrowCard()
{
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (m_bHandUp && skeleton && skeleton->state()) {
        Engine::AnimationState& state = *skeleton->state();
        // Setting track 1 directly replaces the looping hold, which would never end by itself.
        state.setAnimation(1, "attack3-3", false);
        // A listener still waiting from an earlier throw is taken off first, so at most one is
        // registered through m_throwListener. Zero stands for none.
        if (m_throwListener != 0)
            state.removeListener(m_throwListener);
        // The next completion on track 1 lowers the hand: the track fades to
        // nothing over 0.2 s and the bones go back to their set-up pose.
        const Engine::Handle<Engine::SkeletonAnimation> drawn(skeleton);
        // The listener needs its own id to remove itself, but the id exists only once
        // addCompleteListener has returned. The shared cell is captured first and filled
        // afterwards.
        const Engine::Handle<HeroController> self(this);
        const auto id = std::make_shared<std::uint64_t>(0);
        *id = state.addCompleteListener([drawn, self, id](Engine::TrackEntry& entry) {
            Engine::SkeletonAnimation* owner = drawn.get();
            // Completions on other tracks, such as a body animation looping on track 0, pass by
            // and leave the listener in place.
            if (entry.trackIndex != 1 || !owner || !owner->state())
                return;
            owner->state()->removeListener(*id);
            // The member is cleared only if it still holds this listener's id; a newer throw may
            // have stored its own, which must survive.
            if (HeroController* hero = self.get(); hero && hero->m_throwListener == *id)
                hero->m_throwListener = 0;
            owner->state()->setEmptyAnimation(1, 0.2F);
            if (Engine::Skeleton* pose = owner->skeleton())
                pose->setBonesToSetupPose();
        });
        m_throwListener = *id;
    }
    if (Engine::GameObject* light = m_lightFlash.get())
        light->setActive(false);
    // Cleared even when no skeleton could play the throw, so the next HoldCard starts from a
    // lowered hand.
    m_bHandUp = false;
}

// ---- Flights ---------------------------------------------------------------------------

Engine::Vector3 HeroController::HandleBone() const
{
    if (const Engine::GameObject* light = m_lightFlash.get())
        return light->transform().position();
    // Infinity marks "no light" and is no usable position; callers have to test for it.
    // FlightStart falls back to real positions instead.
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {-inf, -inf, -inf};
}

Engine::Vector3 HeroController::FlightStart() const
{
    // Only the light's existence counts, not whether it is active, so a flight can start from it
    // after ThrowCard has hidden it. With neither light nor hand, the flight starts at the hero's
    // own position.
    if (const Engine::GameObject* light = m_lightFlash.get())
        return light->transform().position();
    if (const Engine::Transform* hand = placeCardOffsetTransform.get())
        return hand->position();
    return transform().position();
}

void HeroController::ShowDefaultCardPlaceAnimation(Engine::Vector3 target)
{
    ShowCardPlaceAnimation(PlaceCardAnimationManager::DefaultAnimationName, target);
}

void HeroController::ShowCardPlaceAnimation(const std::string& animationName, Engine::Vector3 target)
{
    PlaceCardAnimationManager* manager = PlaceCardAnimationManager::getInstance();
    if (!manager)
        return;
    // The target is fixed at the time of the call, while start point, side and race are read when
    // the flight object is delivered. A hero that moved in between still throws from its present
    // hand.
    const Engine::Handle<HeroController> self(this);
    manager->GetAnimation(animationName, [self, target](Engine::GameObject& flight) {
        HeroController* hero = self.get();
        // The flight object was obtained for this hero alone, so it is destroyed here when the
        // hero is gone; nobody else would release it.
        if (!hero || hero->Destroyed()) {
            flight.destroy();
            return;
        }
        flight.transform().setPosition(hero->FlightStart());
        flight.setActive(true);
        if (auto* place = flight.getComponent<PlaceAnimation>())
            place->Place(target, hero->GetColorSide());
        // Placement and race light are separate, optional components; a flight may carry either or
        // both. Race 0 is passed when the unit has no player.
        if (auto* race = flight.getComponent<PlaceCardAnimationRaceLight>()) {
            const BattleUnitObject* unit = hero->Unit();
            race->Show(unit && unit->m_player ? static_cast<std::int32_t>(unit->m_player->m_raceType) : 0);
        }
    });
}

void HeroController::ShowCardPlaceAnimation(UnitController& placed, Engine::Vector3 target)
{
    // The cast fails for views outside the UnitControllerBase family, for example MarkerUnitView.
    // Such a card, like one without a binder or with an empty binder, gets the default flight.
    auto* card = dynamic_cast<UnitControllerBase*>(&placed);
    // A card view that went before its flight shows none.
    if (card && card->Destroyed())
        return;
    CardPlaceAnimationBinder* binder = card ? card->magicPlaceAnimation() : nullptr;
    Engine::GameObject* flight = binder ? binder->Animation.get() : nullptr;
    if (!flight) {
        ShowDefaultCardPlaceAnimation(target);
        return;
    }
    // The card's own flight moves under the hero. The position is set after the parent, because
    // setParent with false keeps local values and so changes the world position.
    flight->transform().setParent(&transform(), false);
    flight->transform().setPosition(FlightStart());
    flight->setActive(true);
    if (auto* place = flight->getComponent<PlaceAnimation>())
        place->Place(target, GetColorSide());
}

void HeroController::ShowImageTips(std::string_view name) { FloatTextUtils::ShowImageTips(std::string(name)); }

void HeroController::ShowFloatAnimation(std::string_view animation, std::string_view skin)
{
    FloatAnimationUtils::Show(std::string(animation), std::string(skin), &transform());
}

// ---- Removal ---------------------------------------------------------------------------

void HeroController::OnDie()
{
    SoldierController::OnDie();
    if (Engine::GameObject* light = m_lightFlash.get())
        light->destroy();
    // With both handles empty, OnUpdate stops early, HoldCard and ThrowCard find no light, and
    // flights start from the hand child. The shadow and the throw listener stay until OnRemove.
    m_lightFlash = nullptr;
    m_lightMeshRender = nullptr;
}

void HeroController::OnRemove()
{
    // The view object goes back to the pool without this hero's parts: the
    // shadow names its player, and the light hangs on the pooled skeleton.
    if (Engine::GameObject* view = View())
        DestroyChild(*view, kShadowName);
    // After OnDie the handle is already empty and this does nothing; it matters for a hero removed
    // without dying.
    if (Engine::GameObject* light = m_lightFlash.get())
        light->destroy();
    m_lightFlash = nullptr;
    // The listener sits on a skeleton that returns to the pool. Left there, it would fire on a
    // completion belonging to the next user and empty that user's track 1.
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
        skeleton && skeleton->state() && m_throwListener != 0)
        skeleton->state()->removeListener(m_throwListener);
    m_throwListener = 0;
    m_bHandUp = false;
    // The base removal runs last, since the steps above still read View() and skeletonAnimation.
    SoldierController::OnRemove();
}

} // namespace HotFix_Common

namespace HotFix_Common {

// ---- Editor drawing ---------------------------------------------------------------------

void HeroController::DrawGizmos()
{
    const BattleUnitObject* unit = Unit();
    if (!unit || !unit->m_path)
        return;
    Engine::Gizmos& gizmos = gameObject().runtime().gizmos();
    const auto& points = unit->m_path->lookPoints;
    constexpr int kSegments = 16;
    constexpr float kRadius = 0.5F;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Engine::Vector3 at = points[i].ToVector3<Engine::Vector3>() + Engine::Vector3{0.0F, 1.0F, 0.0F};
        // A wire sphere: its three great circles.
        for (int s = 0; s < kSegments; ++s) {
            // Each step covers one sixteenth of a turn. For s = 0 the first circle's line runs
            // from (0.5, 0) to about (0.462, 0.191); for s = 15 the end angle is a full turn,
            // which closes the circle.
            const float a = 6.2831853F * static_cast<float>(s) / kSegments;
            const float b = 6.2831853F * static_cast<float>(s + 1) / kSegments;
            const float ca = kRadius * std::cos(a), sa = kRadius * std::sin(a);
            const float cb = kRadius * std::cos(b), sb = kRadius * std::sin(b);
            gizmos.drawLine(at + Engine::Vector3{ca, sa, 0.0F}, at + Engine::Vector3{cb, sb, 0.0F});
            gizmos.drawLine(at + Engine::Vector3{ca, 0.0F, sa}, at + Engine::Vector3{cb, 0.0F, sb});
            gizmos.drawLine(at + Engine::Vector3{0.0F, ca, sa}, at + Engine::Vector3{0.0F, cb, sb});
        }
        // The last point has no successor: three points give two connecting lines. Writing i + 1 <
        // size avoids size() - 1, which would wrap for an empty path.
        if (i + 1 < points.size())
            gizmos.drawLine(at, points[i + 1].ToVector3<Engine::Vector3>() + Engine::Vector3{0.0F, 1.0F, 0.0F});
    }
}

} // namespace HotFix_Common
