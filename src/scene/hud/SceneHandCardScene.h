#pragma once
// The engine's side of one hand card (HandCardScene): the ground ray from the
// main camera through a screen point against layer 9 (mask 512), the scene's
// cancel area, the one range preview of every hand card ("AttackDistance"
// of the battle templates, taken from the object pool for a drag and parked
// again when the hold ends) with its ground decal and placement line, the
// card unit's half-transparent preview, the frame's pointers and keys, the
// card sounds and the picture tips. Main thread.

#include "scene/hud/BattleCardUI.h"

#include "engine/Handle.h"

#include <cstdint>
#include <memory>

namespace Engine {
class DecalProjector;
class GameObject;
class Material;
class Texture;
} // namespace Engine

namespace HotFix_Common {

class PlaceCardLineView;

class SceneHandCardScene final : public HandCardScene {
public:
    static constexpr std::uint32_t kGroundMask = 512; // layer 9
    // The decal's size is 2.24 x the attack distance: its ring lies at the distance.
    static constexpr float kRingRadius = 1.0F / 1.12F;

    // `card`: the slot object; loads for the card are bound to it.
    explicit SceneHandCardScene(Engine::GameObject& card) : m_card(&card) {}

    [[nodiscard]] std::optional<Engine::Vector3> GroundHit(Engine::Vector2 screen) override;
    [[nodiscard]] Engine::Vector2 MousePosition() const override;
    void ShowCancelArea() override;
    void HideCancelArea() override;
    [[nodiscard]] bool CancelAreaContains(Engine::Vector2 screen) override;
    void TakeRangePreview(std::function<void()> arrived) override;
    [[nodiscard]] bool HasRangePreview() const override;
    void SetRangePreview(float size, bool decal) override;
    void MoveRangePreview(Engine::Vector3 at) override;
    void RangePreviewInRange(bool inRange) override;
    void ParkRangePreview() override;
    void PlacementLine(const BattleUnitObject* hero, Engine::Vector3 end) override;
    void PreviewUnit(BattleUnitObject& unit, bool visible, Engine::Color colour) override;
    void MovePreviewUnit(BattleUnitObject& unit, Engine::Vector3 at) override;
    [[nodiscard]] bool JoystickDragging() const override;
    [[nodiscard]] std::int32_t TouchCount() const override;
    [[nodiscard]] bool MouseReleased() const override;
    [[nodiscard]] bool IsPointerOverCardList(Engine::Vector2 screen) const override;
    void PlaySound(std::string_view name) override;
    void ShowImageTips(std::string_view name) override;

    // The shared range preview (tests look at it).
    [[nodiscard]] static Engine::GameObject* RangePreview() noexcept { return s_goAttackDistance.get(); }
    [[nodiscard]] static bool RangePreviewParked() noexcept { return s_parked; }
    // The last ground hit of the pointer ray.
    [[nodiscard]] const std::optional<Engine::Vector3>& LastHit() const noexcept { return posPoint; }

private:
    [[nodiscard]] static PlaceCardLineView* Line();
    [[nodiscard]] static std::shared_ptr<const Engine::Texture> Ring();

    Engine::Handle<Engine::GameObject> m_card;
    std::optional<Engine::Vector3> posPoint;

    // Shared by every hand card: one drag at a time.
    static inline Engine::Handle<Engine::GameObject> s_goAttackDistance;
    static inline Engine::Handle<Engine::DecalProjector> s_projectorAttackDistance;
    static inline std::shared_ptr<const Engine::Material> s_materialAttackDistance;
    // The preview is in the pool (not handed to a drag): parking it twice
    // would list it twice there.
    static inline bool s_parked = true;
};

} // namespace HotFix_Common
