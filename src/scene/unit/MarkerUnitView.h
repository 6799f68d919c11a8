#pragma once
// The plain marker view of a unit, until the unit view family exists: a
// square in its side's colour (blue for the local side, or team 1 in a
// replay; red for every other team) sized by the unit's width, a health bar
// over it, both facing the battle camera. It follows the unit between its
// last two logic positions on every rendered frame, reads the model and
// never writes it; it accepts every state request, as a unit without a
// view does. Main thread.

#include "scene/detail/ColorSide.h"

#include "battle/view/UnitController.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <memory>

namespace Engine {
class SpriteRenderer;
}

namespace HotFix_Common {

class Player;

class MarkerUnitView : public Engine::Component, public UnitController {
public:
    // Binds the unit and builds the marker.
    void Bind(BattleUnitObject& unit);

    void InitView(Engine::GameObject& view) override;
    [[nodiscard]] std::optional<Engine::Vector3> ViewPosition() const override;
    void UpdateRenderPosition(const BattleUnitObject& unit, RenderFraction interpolation) override;
    [[nodiscard]] bool IsUnitInRender() const override;
    [[nodiscard]] std::optional<Engine::Vector3> HitPoint() const override;
    [[nodiscard]] bool CheckViewAnimationIsNull() const override { return !m_bViewLoaded; }
    bool FSMControlSetState(std::int32_t, bool) override { return true; }
    void OnDie() override;
    void OnRemoveAfterDieView() override;
    void RemoveView() override;
    void CacheInPool() override;
    // The battle camera follows this unit's player (through FollowPlayer).
    void SetCameraFollow() override;
    // The scene's camera step, set by the scene that has one.
    static inline std::function<void(Player*)> FollowPlayer;

    [[nodiscard]] ColorSide Side() const noexcept { return m_side; }
    // The side colour of a unit of `troopId` whose troop holds the local player or not.
    [[nodiscard]] static ColorSide SideOf(bool localTroop, std::int32_t troopId, bool replay) noexcept;

private:
    void UpdateBar(const BattleUnitObject& unit);

    std::weak_ptr<BattleUnitObject> m_unit;
    Engine::Handle<Engine::SpriteRenderer> m_body;
    Engine::Handle<Engine::SpriteRenderer> m_bar;
    Engine::Handle<Engine::GameObject> m_barObject;
    float m_fBarWidth = 0.6F;
    float m_fLastRatio = -1.0F;
    ColorSide m_side = ColorSide::Red;
    bool m_bViewLoaded = false;
};

} // namespace HotFix_Common
