#pragma once
// sim-float: skill time for the view controller, hit-skin render scale, scatter radii from the table ratio, 0.707 diagonal, view arguments
// The view of one unit, registered by the battle scene. The model reaches its
// unit's view only through this interface and keeps running without one
// (headless tests, benchmarks, replays). Views never change the simulation.

#include "battle/view/RenderFraction.h"

#include "engine/Vector3.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class SkillEffectData;
class SkillTargetData;

class UnitController {
public:
    virtual ~UnitController() = default;

    // Binds the loaded view object (the pooled object named "View" under the
    // unit's scene object).
    virtual void InitView(Engine::GameObject& /*view*/) {}
    // The position of the view's scene object; none before the view is loaded.
    [[nodiscard]] virtual std::optional<Engine::Vector3> ViewPosition() const = 0;
    // Moves the view between the unit's last two logic positions.
    virtual void UpdateRenderPosition(const BattleUnitObject& unit, RenderFraction interpolation) = 0;

    // The view is visible.
    [[nodiscard]] virtual bool IsUnitInRender() const { return false; }
    // Where hits land on the view (bullet views fly there); none without one.
    [[nodiscard]] virtual std::optional<Engine::Vector3> HitPoint() const { return std::nullopt; }
    // True while no animation is loaded.
    [[nodiscard]] virtual bool CheckViewAnimationIsNull() const { return false; }
    // An effect sound at the unit, when it is rendered.
    virtual void PlaySound(std::string_view /*name*/) {}
    // A floating energy-change text.
    virtual void ShowDecEnergy(std::int32_t /*energy*/) {}
    // Team colours.
    virtual void UpdateSkin() {}
    // Asks the view's state machine for a state (kViewIdle, kViewMove,
    // kViewStun); false when it has none or refuses.
    static constexpr std::int32_t kViewIdle = 1;
    static constexpr std::int32_t kViewMove = 2;
    static constexpr std::int32_t kViewStun = 5;
    virtual bool FSMControlSetState(std::int32_t /*state*/, bool /*force*/) { return false; }
    // Prepares the rebound line of a reflecting unit.
    virtual void InitFantan() {}
    // The life time changed: the duration bar is drawn anew.
    virtual void UpdateDuration() {}
    // The unit entered the battle.
    virtual void ShowSpawn() {}
    // The unit died.
    virtual void OnDie() {}
    // Removes the view after the death animation.
    virtual void OnRemoveAfterDieView() {}
    // Removes the view at once.
    virtual void RemoveView() {}
    // Parks the view's loaded model in the battle's object pool and destroys
    // the view's own scene object (a card's preview unit taken by a tower).
    virtual void CacheInPool() {}

    // Hero views: the card hold and throw animations, and the card-place
    // flight toward a ground point (the pooled default animation, or with the
    // placed unit's own view).
    virtual void HoldCard() {}
    virtual void ThrowCard() {}
    virtual void ShowDefaultCardPlaceAnimation(Engine::Vector3 /*target*/) {}
    virtual void ShowCardPlaceAnimation(UnitController& /*placed*/, Engine::Vector3 /*target*/) {}

    // ---- What skills and hits show on the unit -------------------------------
    // The node's hit skins on the unit (at the view's own horizontal scale).
    virtual void ShowHitSkin(const SkillTargetData& /*node*/) {}
    // The hit skins of type Hit of a buff's node at the view's hit point
    // (bullet-animation bundle, scale 0.5).
    virtual void ShowBuffHitSkin(const SkillTargetData& /*node*/) {}
    // The unit's render scale changed: the local scale on all three axes,
    // then the health bar placed again (UpdateSliderPosition(0)).
    virtual void SetLocalScale(float /*scale*/) {}
    virtual void UpdateSliderPosition(float /*offset*/) {}
    // The knock-off show of a movement effect.
    virtual void ShowKnockOff() {}
    // A pooled animation: `name` from `bundle` at `position`, playing
    // `animation` at `scale`, parented to the view or not, with `xScale`.
    virtual void ShowCachedAnimation(std::string_view /*bundle*/, std::string_view /*name*/,
                                     Engine::Vector3 /*position*/, std::string_view /*animation*/, float /*scale*/,
                                     bool /*parented*/, float /*xScale*/)
    {}
    // A stored effect of the unit changed.
    virtual void ShowAttributeChange(std::int32_t /*effectId*/, const SkillEffectData& /*effect*/) {}
    // A floating hit-point change: negative for damage, positive for healing.
    virtual void ShowHurtText(LockStep::Fix64 /*amount*/) {}

    // ---- What the unit kinds show ------------------------------------------
    // The view has the transform where hits land.
    [[nodiscard]] virtual bool HasHitPoint() const { return false; }
    // A localised image tip ("Tips_" + name) for the local player.
    virtual void ShowImageTips(std::string_view /*name*/) {}
    // A floating animation over the unit, with a skin or none (empty).
    virtual void ShowFloatAnimation(std::string_view /*animation*/, std::string_view /*skin*/) {}
    // An arsenal tower shows the unit of the card it adopted.
    virtual void SetCard(std::int32_t /*cardId*/) {}
    // The main camera follows this hero's player.
    virtual void SetCameraFollow() {}

    // ---- Damage and healing shows --------------------------------------------
    // The rebound line from the unit toward the unit that takes reflected damage.
    virtual void ShowFantan(const BattleUnitObject& /*target*/) {}
    // The heal effect for a gain of `hp` whole points.
    virtual void ShowAddHpAnimation(std::int32_t /*hp*/) {}
};

} // namespace HotFix_Common
