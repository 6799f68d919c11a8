#pragma once
// The scene side of UnitController: the base behaviour of the unit view
// family (SoldierController, HeroController, MagicController,
// TreasureController, BuildingController, CrystalController,
// ArsenalTowerController). A component on the unit's own scene object; the
// model binds it to the unit, the pool hands it the unit's view object
// ("View") and the model calls it on every visible event. Every rendered
// frame it brings the picture up to date from the unit: animation state and
// speed, the HP and duration bars, the invisibility alpha, facing, the place
// tint and the draw order. It writes one value of the model, the unit's
// render scale m_fScale, when the unit's maximum HP rises (5 % of the base
// size per rendered frame, at most ten times). A part missing from the view
// object is logged once and its step skipped. Main thread.
//
// Sections (UnitControllerBase.cpp): binding | side rules | per frame |
// bars, colours and scale | states | removal. What the model shows on the
// unit (numbers, heals, icons, hit skins, immunity, rebound, knock-off,
// sounds and the spawn voice) is in UnitControllerBaseFeedback.cpp.

#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/detail/ColorSide.h"

#include "battle/view/UnitController.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class GameObject;
class MeshRenderer;
class RectTransform;
class SkeletonAnimation;
class Slider;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class DieView;
class FSMControl;
class Player;
class SkillTargetHitViewUtils;
class SpawnView;
class Troop;
class VisibleTrigger;

class UnitControllerBase : public Engine::Component, public UnitController {
public:
    // ---- Binding ---------------------------------------------------------------
    // Binds the unit: the render-scale steps count from its maximum HP now.
    void SetUnit(BattleUnitObject& unit);
    [[nodiscard]] BattleUnitObject* Unit() const noexcept { return m_unit.lock().get(); }
    [[nodiscard]] Engine::GameObject* View() const noexcept { return m_view.get(); }
    [[nodiscard]] bool Destroyed() const noexcept { return m_bDestroyed; }
    // The card-place flight a magic view carries (the hero view flies it).
    [[nodiscard]] CardPlaceAnimationBinder* magicPlaceAnimation() const noexcept { return m_magicPlaceAnimation.get(); }

    // ---- UnitController --------------------------------------------------------
    void InitView(Engine::GameObject& view) override;
    [[nodiscard]] std::optional<Engine::Vector3> ViewPosition() const override;
    // The model places the unit's scene object itself (its render position).
    void UpdateRenderPosition(const BattleUnitObject&, RenderFraction) override {}
    [[nodiscard]] bool IsUnitInRender() const override;
    [[nodiscard]] std::optional<Engine::Vector3> HitPoint() const override;
    [[nodiscard]] bool HasHitPoint() const override { return m_hitPoint.get() != nullptr; }
    // The transform where hits land (bullet views fly to it, buff skins may
    // move it), or none.
    [[nodiscard]] Engine::Transform* HitPointTransform() const noexcept { return m_hitPoint.get(); }
    [[nodiscard]] bool CheckViewAnimationIsNull() const override;
    bool FSMControlSetState(std::int32_t stateType, bool forceSet) override;
    void UpdateDuration() override;
    // Shows the view; a rendered frame later a unit made by a card, a
    // treasure or the arsenal tower that is on screen speaks its card's voice.
    void ShowSpawn() override;
    void OnDie() override;
    void OnRemoveAfterDieView() override;
    void RemoveView() override { OnRemoveImmediately(); }
    void CacheInPool() override { OnRemove(); }
    void SetLocalScale(float scale) override;
    void UpdateSliderPosition(float y) override;
    void SetCameraFollow() override;

    // ---- Feedback (UnitControllerBaseFeedback.cpp); all skipped off screen --------
    // A floating number at the hit point: "FloatText1" above 0, else
    // "FloatTextDamage", the amount floored.
    void ShowHurtText(LockStep::Fix64 amount) override;
    // The heal effect of ani/bullets by size: "huixue-1" up to 50, "huixue-3"
    // from 300, else "huixue-2"; at the hit point for 1 s.
    void ShowAddHpAnimation(std::int32_t hp) override;
    // The icon of effects 3, 4 (up or down by sign), 8 and 18 with the value
    // in its colour tag; nothing for other ids.
    void ShowAttributeChange(std::int32_t effectId, const SkillEffectData& effect) override;
    // An energy number: "<color=blue>-3</color>", "<color=#00BF30>+2</color>";
    // nothing for 0. The object goes when its growth ends.
    void ShowDecEnergy(std::int32_t energy) override;
    // The node's hit skins of type Hit at the hit point (its own child of the
    // skin's name, else the node's ready object).
    void ShowHitSkin(const SkillTargetData& node) override;
    // The hit skins of a buff's node, loaded and placed at the hit point.
    void ShowBuffHitSkin(const SkillTargetData& node) override;
    // Not parented: the named extra animation `name` (prepared on first
    // use); parented: a pooled skeleton animation anchored to the map.
    void ShowCachedAnimation(std::string_view bundle, std::string_view name, Engine::Vector3 position,
                             std::string_view animation, float scale, bool parented, float xScale) override;
    // Heroes and soldiers jump: local y to 2 in 0.4 s, back in 0.3 s.
    void ShowKnockOff() override;
    void InitFantan() override;
    void ShowFantan(const BattleUnitObject& target) override;
    // The effect `name` ("null" or empty: none) while the unit is on screen.
    void PlaySound(std::string_view name) override;
    // Drops the extra animation `name` (nothing when absent).
    void RemoveAnimation(const std::string& name);
    // The heal effect's name for a gain of `hp`; the icon of an effect (empty:
    // none); the energy text (empty for 0); the attribute text.
    [[nodiscard]] static const char* HealEffectOf(std::int32_t hp) noexcept;
    [[nodiscard]] static std::string AttributeIconOf(std::int32_t effectId, LockStep::Fix64 value);
    [[nodiscard]] static std::string EnergyTextOf(std::int32_t energy);
    [[nodiscard]] static std::string AttributeTextOf(LockStep::Fix64 value);
    // The summoned views a node's summon row preloads: amount, times live
    // time / cool-down (whole) when both are 1 or more.
    [[nodiscard]] static std::int32_t SummonViewsOf(std::int32_t amount, std::int32_t coolDown,
                                                    std::int32_t liveDuration) noexcept;
    [[nodiscard]] const std::map<std::string, Engine::Handle<Engine::GameObject>>& ExtraAnimations() const noexcept
    {
        return m_listAnimation;
    }
    [[nodiscard]] const std::vector<Engine::Handle<SkillTargetHitViewUtils>>& HitViewHolders() const noexcept
    {
        return m_skillTargetHitViewUtils;
    }

    // ---- The family's own operations -------------------------------------------
    virtual void SetScaleX(float scaleX);
    virtual void OnUpdate();
    virtual void OnRenderPositionUpdate();
    virtual void OnAnimationLoaded();
    virtual void createAnimation() {}
    // Binds each skill of the unit to its skill view controller on the view,
    // each skill target to its hit-view holder (the pool caching the views of
    // the units it summons), and prepares the immunity and rebound effects.
    void InitSkillHitView();
    virtual void OnSkillDestroy() {}
    [[nodiscard]] virtual std::string GetSkinMaterial() const;
    virtual void OnRemoveImmediately() { OnRemove(); }
    // Parks the view object in the pool and destroys the unit's scene object.
    virtual void OnRemove();
    virtual void DrawGizmos() {}

    [[nodiscard]] float GetScaleX() const;
    void SetColor(Engine::Color color);
    void SetAlpha(float alpha);
    void SetTimeScale(float scale);
    [[nodiscard]] float GetSliderY() const;
    void HideSliderCanvas();
    [[nodiscard]] Engine::Transform* HpCanvasRoot() const;
    void Hide();
    void Show();
    void HideAnimation();
    void ShowAnimation();
    [[nodiscard]] ColorSide GetColorSide() const;
    // The side colour on the colour components under `root`, when it changed.
    void SetMaterial(Engine::GameObject& root);
    // The side material (GetSkinMaterial) of the materials bundle on the
    // mini-map marker, when it arrives and the marker still exists.
    void LoadSkinMaterial();

    // ---- Rules, for the family and its tests ------------------------------------
    // Outside replays: Red for the treasure troop, Blue for the local
    // player's troop, Red otherwise. In a replay: Blue for troop 1, else Red.
    [[nodiscard]] static ColorSide SideOf(const Troop* troop, bool replay);
    [[nodiscard]] static std::string SkinMaterialOf(const Troop* troop, bool replay);
    // The skeleton skin of a side: "blue" or "red".
    [[nodiscard]] static const char* SkinOf(ColorSide side) noexcept
    {
        return side == ColorSide::Blue ? "blue" : "red";
    }
    // One render-scale step: when `hp` is above `cached` and fewer than ten
    // steps were taken, the step count rises, `cached` takes `hp` and the new
    // scale is returned: (n / 20 + 1) × (baseScale × unitScale) in floats.
    [[nodiscard]] static std::optional<float> ScaleStep(LockStep::Fix64& cached, std::int32_t& steps,
                                                        LockStep::Fix64 hp, float baseScale, float unitScale);

    // The scene's camera step (set by the scene that has one).
    static inline std::function<void(Player*)> FollowPlayer;

    // ---- Fields the model and the family read ----------------------------------
    FSMControl* fSMControl = nullptr;
    float ScaleX = 1.0F;
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnimation;
    Engine::Handle<Engine::GameObject> goAnimation;
    Engine::Handle<Engine::GameObject> Animation;
    Engine::Handle<Engine::Transform> BulletFlashPoint;
    Engine::Handle<DieView> dieView;
    Engine::Handle<SpawnView> spawnView;
    Engine::Handle<VisibleTrigger> vt;
    Engine::Handle<CardPlaceAnimationBinder> m_magicPlaceAnimation;
    bool m_bVisible = true;
    float m_fAlpha = 1.0F;
    bool m_bHideAnimation = false;
    ColorSide currentColorSide = ColorSide::None;
    LockStep::Fix64 m_cacheOrignalHp;
    std::int32_t m_cacheAnimationIndex = 0;

protected:
    void update() override;
    void onDestroy() override;

    // A part the view object should carry is missing: one error line per
    // template and part; the caller skips its step.
    void LogMissing(const std::string& part) const;
    // The base OnUpdate's work after the state machine tick (the bars, alpha,
    // facing, tint and scale step), for a living unit; false when killed.
    bool UpdateLiving(BattleUnitObject& unit);
    // Bar values: HP and duration; 0 for a killed unit.
    void UpdateBars(const BattleUnitObject& unit);
    // The invisibility alpha, set on change.
    void UpdateInvisible(const BattleUnitObject& unit);
    // The place tint with m_fAlpha.
    void UpdatePlaceTint(const BattleUnitObject& unit, bool towerAccept);
    void UpdateScaleStep(BattleUnitObject& unit);
    // The draw order of the skeleton (or a model's renderers) and the bars.
    void UpdateSortingOrder();
    void ShowHpBar(bool shown);

    std::weak_ptr<BattleUnitObject> m_unit;
    Engine::Handle<Engine::GameObject> m_view;
    Engine::Handle<Engine::Canvas> m_canvas;
    Engine::Handle<Engine::Transform> m_rtSliderList;
    Engine::Handle<Engine::Slider> m_slider;
    Engine::Handle<Engine::Slider> m_sliderDuration;
    float m_fSliderHeight = 0.0F;
    Engine::Handle<Engine::MeshRenderer> m_mrMiniMapBox;
    Engine::Handle<Engine::Transform> m_hitPoint;
    bool m_bDestroyed = false;
    int m_lastOrder = 0x7fffffff;

private:
    void InitAnimation(const std::string& bundle, const std::string& name);
    // Places a hit object at the hit point (or in the map, for 2 s) and plays it.
    void PlaceHitObject(Engine::GameObject& object, Engine::Transform& at, bool parent, bool bottom);
    // Plays the spawn voice of a placed unit one frame after its spawn.
    void PlaySpawnVoice();
    void MarkHoldersDestroyed();

    std::map<std::string, Engine::Handle<Engine::GameObject>> m_listAnimation;
    std::vector<Engine::Handle<SkillTargetHitViewUtils>> m_skillTargetHitViewUtils;
};

} // namespace HotFix_Common
