#pragma once
// A UI scroll bar: a value from 0 to 1 (where the handle stands along the
// bar) and a handle size from 0 to 1 (the shown fraction; loading bars set it
// as their progress). A press or drag on the bar moves the handle's centre to
// the pointer. When a handle rectangle is set, its anchors follow value and
// size along the bar's direction. Listeners hear every change of value.
// Template fields: "value", "size" (numbers), "direction" (0 left to right,
// 1 right to left, 2 bottom to top, 3 top to bottom).

#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class RectTransform;

class Scrollbar : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using Listener = std::function<void(float)>;

    [[nodiscard]] float value() const noexcept { return m_value; }
    // Clamped to [0, 1] (NaN: 0); tells the listeners when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    [[nodiscard]] float size() const noexcept { return m_size; }
    void setSize(float size); // clamped to [0, 1] (NaN: 0)
    [[nodiscard]] Direction direction() const noexcept { return m_direction; }
    void setDirection(Direction direction);
    // The handle laid out inside the bar (null: none).
    void setHandleRect(RectTransform* handle);
    [[nodiscard]] RectTransform* handleRect() const noexcept { return m_handle.get(); }

    int addListener(Listener listener);
    void removeListener(int id);

    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void deserialize(const nlohmann::json& fields) override;

private:
    void setFromPointer(const PointerEventData& data);
    void updateHandle();
    [[nodiscard]] bool vertical() const noexcept
    {
        return m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom;
    }
    [[nodiscard]] bool reversed() const noexcept
    {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    std::vector<std::pair<int, Listener>> m_listeners;
    Handle<RectTransform> m_handle;
    float m_value = 0.0f;
    float m_size = 0.2f;
    int m_nextId = 1;
    Direction m_direction = Direction::LeftToRight;
};

} // namespace Engine
