#pragma once
// Drags over the battle canvas (its child "Panel") become camera drag
// requests (CameraMove): the ground point grabbed when the drag began comes
// back under the finger. A drag that begins inside the forbidden area (a
// rectangle anchored to the right edge of the screen) is ignored with its
// later events. While a card is being placed the events go to the hand of
// cards instead (CardDrag). Main thread.

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>

namespace Engine {
class RectTransform;
}

namespace HotFix_Common {

class ScreenDrag : public Engine::Component,
                   public Engine::BeginDragHandler,
                   public Engine::DragHandler,
                   public Engine::EndDragHandler {
public:
    // The hand of cards, while a card is held over its placement zone.
    class CardDrag {
    public:
        virtual ~CardDrag() = default;
        [[nodiscard]] virtual bool Placing() const = 0;
        virtual void OnBeginDrag(Engine::PointerEventData& data) = 0;
        virtual void OnDrag(Engine::PointerEventData& data) = 0;
        virtual void OnEndDrag(Engine::PointerEventData& data) = 0;
    };

    void onDrag(Engine::PointerEventData& data) override { OnDrag(data); }
    void onBeginDrag(Engine::PointerEventData& data) override { OnBeginDrag(data); }
    void onEndDrag(Engine::PointerEventData& data) override { OnEndDrag(data); }

    virtual void OnDrag(Engine::PointerEventData& data);
    virtual void OnBeginDrag(Engine::PointerEventData& data);
    virtual void OnEndDrag(Engine::PointerEventData& data);

    [[nodiscard]] bool Dragging() const noexcept { return m_bDraging; }
    [[nodiscard]] const Engine::Vector3& BeginPosition() const noexcept { return m_v3BeginPosition; }

    Engine::RectTransform* forbidInDrag = nullptr;
    std::uint32_t mask = 512;
    CardDrag* cards = nullptr; // none until the hand of cards exists

private:
    // The ground point under `screen` (pixels) through the main camera, at
    // height 0; the zero vector when nothing is hit.
    [[nodiscard]] Engine::Vector3 GroundUnder(Engine::Vector2 screen);
    [[nodiscard]] bool Placing() const { return cards && cards->Placing(); }

    Engine::Vector3 m_v3BeginPosition{};
    bool m_bDraging = false;
    Engine::Ray clickRay{};
};

} // namespace HotFix_Common
