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
// bars, colours and scale | states | removal

#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/detail/ColorSide.h"

#include "battle/view/UnitController.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <functional>
#include <memory>
#include <string>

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
    // The transform where hits land, which buff skins may move; none without one.
    [[nodiscard]] Engine::Transform* HitPointTransform() const noexcept { return m_hitPoint.get(); }
    [[nodiscard]] bool CheckViewAnimationIsNull() const override;
    bool FSMControlSetState(std::int32_t stateType, bool forceSet) override;
    void UpdateDuration() override;
    // Shows the view; a rendered frame later a unit made by a card, a
    // treasure or the arsenal tower that is on screen speaks its card's voice.
    void ShowSpawn() override;
    // The effect `name` ("null" or empty: none) while the unit is on screen.
    void PlaySound(std::string_view name) override;
    void OnDie() override;
    void OnRemoveAfterDieView() override;
    void RemoveView() override { OnRemoveImmediately(); }
    void CacheInPool() override { OnRemove(); }
    void SetLocalScale(float scale) override;
    void UpdateSliderPosition(float y) override;
    void SetCameraFollow() override;

    // ---- The family's own operations -------------------------------------------
    virtual void SetScaleX(float scaleX);
    virtual void OnUpdate();
    virtual void OnRenderPositionUpdate();
    virtual void OnAnimationLoaded();
    virtual void createAnimation() {}
    // Binds each skill of the unit to its skill view controller on the view.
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
    // The spawn voice, a rendered frame after ShowSpawn.
    static Engine::Routine SpawnVoice(Engine::Handle<UnitControllerBase> self);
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
};

} // namespace HotFix_Common
