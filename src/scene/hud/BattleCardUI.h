#pragma once
// One card slot of the local player's hand. Its interaction half turns a tap
// on the card, a drag onto the battlefield or a ground tap while the card is
// held into at most one pending placement (Player::PlaceCardCommand), shows
// the drop's range preview while dragging and a cancel area; its display
// half shows the card's face, greys it while the map refuses the card and
// fills the cooldown overlay toward the card's cost. It never places a card
// itself: the simulation places it when the frame record carrying the
// operation runs, on every client alike. What it needs of the engine goes
// through HandCardScene and HandCardFace. Main thread.

#include "engine/Color.h"
#include "engine/PresentationRandom.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "lockstep/Fix64.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace HotFix_Common {

class BattleUnitObject;
class CardData;
class Player;
class PlayerLocal;

// The scene around a hand card: the pointer's ground ray, the cancel area,
// the one range preview shared by every hand card (from the object pool), the
// placement line, the card unit's preview, input state, sounds and tips.
class HandCardScene {
public:
    virtual ~HandCardScene() = default;
    // The ground hit of a ray from the main camera through `screen`; none
    // when the ray hits nothing.
    [[nodiscard]] virtual std::optional<Engine::Vector3> GroundHit(Engine::Vector2 screen) = 0;
    [[nodiscard]] virtual Engine::Vector2 MousePosition() const = 0;
    // The cancel area: shown, hidden, and whether `screen` lies in it (its
    // sprite follows the answer).
    virtual void ShowCancelArea() = 0;
    virtual void HideCancelArea() = 0;
    [[nodiscard]] virtual bool CancelAreaContains(Engine::Vector2 screen) = 0;
    // The range preview ("AttackDistance"): taken from the pool, `arrived`
    // runs once it is there (at once when one was parked).
    virtual void TakeRangePreview(std::function<void()> arrived) = 0;
    [[nodiscard]] virtual bool HasRangePreview() const = 0;
    // Decal size on both axes and whether the decal shows.
    virtual void SetRangePreview(float size, bool decal) = 0;
    virtual void MoveRangePreview(Engine::Vector3 at) = 0;
    // "AttackDistanceBlue" inside the range, "AttackDistanceRed" outside.
    virtual void RangePreviewInRange(bool inRange) = 0;
    virtual void ParkRangePreview() = 0;
    // The parabola from the hero to `end`; `hero` none disables it.
    virtual void PlacementLine(const BattleUnitObject* hero, Engine::Vector3 end) = 0;
    // The card unit's preview: its view object shown or hidden, coloured.
    virtual void PreviewUnit(BattleUnitObject& unit, bool visible, Engine::Color colour) = 0;
    virtual void MovePreviewUnit(BattleUnitObject& unit, Engine::Vector3 at) = 0;
    // Input of the held-card step.
    [[nodiscard]] virtual bool JoystickDragging() const { return false; }
    [[nodiscard]] virtual std::int32_t TouchCount() const { return 0; }
    [[nodiscard]] virtual bool MouseReleased() const { return false; }
    [[nodiscard]] virtual bool IsPointerOverCardList(Engine::Vector2 /*screen*/) const { return false; }
    virtual void PlaySound(std::string_view name) = 0;
    virtual void ShowImageTips(std::string_view name) = 0;
};

// The images of a card slot ("root/cardDetail/..."), loaded by name.
class HandCardFace {
public:
    enum class Image : std::int32_t { Energy, Background, Picture, Level };
    virtual ~HandCardFace() = default;
    [[nodiscard]] virtual bool Bound() const = 0;
    // No "Mask": the compact layout with its cooldown overlay.
    [[nodiscard]] virtual bool Compact() const = 0;
    [[nodiscard]] virtual bool HasCooldown() const = 0;
    virtual void SetRootActive(bool active) = 0;
    [[nodiscard]] virtual bool RootActive() const = 0;
    virtual void LoadSprite(Image image, std::string_view bundle, std::string name) = 0;
    virtual void ClearSprite(Image image) = 0;
    virtual void SetName(std::int32_t cardId) = 0;
    virtual void SetGlow(Engine::Color colour) = 0;
    virtual void SetFill(float cd, float bgCd) = 0;
    // The grey material on the picture and the energy image, or none.
    virtual void SetGray(bool gray) = 0;
    // DelayShowCard by name after `seconds`.
    virtual void DelayShow(float seconds) = 0;
    // The tap's bounce to 0.8 and back.
    virtual void Bounce() {}
};

class BattleCardUI {
public:
    static constexpr std::int32_t kNoPointer = INT_MAX;

    BattleCardUI(HandCardScene& scene, HandCardFace& face, Engine::PresentationRandom& random)
        : m_scene(scene), m_face(face), m_random(random)
    {}

    // The component's start: pointer cleared, rays on, no energy yet.
    void Start();

    // ---- Display ----------------------------------------------------------
    void SetCardData(Player* player, std::shared_ptr<CardData> cardData);
    void ShowCard();
    void DelayShowCard();
    void SetGray();
    void ClearGray();
    // The per-frame work: the held card, then the cooldown and the grey state.
    void Update();

    // ---- Interaction --------------------------------------------------------
    void OnPointerClick(std::int32_t pointerId, Engine::Vector2 position);
    void OnBeginDrag(std::int32_t pointerId, Engine::Vector2 position);
    void OnDrag(std::int32_t pointerId, Engine::Vector2 position);
    void OnEndDrag(std::int32_t pointerId, Engine::Vector2 position);
    [[nodiscard]] bool IsRaycastLocationValid() const noexcept { return isray; }
    // `position` a screen point, or TapPoint() for a tap placement.
    void PlaceCard(Engine::Vector2 position, bool cancel);
    void CancelPlace() { PlaceCard({}, true); }
    [[nodiscard]] static Engine::Vector2 TapPoint();

    [[nodiscard]] bool CanDrag() const noexcept { return m_bCanDrag; }
    void CanDrag(bool value);
    [[nodiscard]] bool Selected() const noexcept { return m_bSelected; }
    void Selected(bool value) noexcept { m_bSelected = value; }
    [[nodiscard]] const std::shared_ptr<CardData>& cardData() const noexcept { return m_cardData; }
    [[nodiscard]] Player* player() const noexcept { return m_player; }
    // The last request came from a tap.
    [[nodiscard]] bool LastWasTap() const noexcept { return m_bClick; }

    bool canDrag = true;
    Player* m_player = nullptr;
    PlayerLocal* playerLocal = nullptr;
    std::int32_t m_nPointerId = kNoPointer;
    bool m_bCanPlaceCard = true;
    bool isray = true;
    bool m_bShowImmediately = false;
    bool m_bShowFillAmount = true;

private:
    [[nodiscard]] bool Replay() const;
    void ClearRangeMarks() const;
    void MarkRange(LockStep::Fix64 cx, LockStep::Fix64 cz) const;
    void RangePreviewArrived(Engine::Vector2 position);

    HandCardScene& m_scene;
    HandCardFace& m_face;
    Engine::PresentationRandom& m_random;
    std::shared_ptr<CardData> m_cardData;
    bool m_bCanDrag = false;
    bool m_bSelected = false;
    bool m_bClick = false;
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0); // for a preview that arrives later
};

} // namespace HotFix_Common
