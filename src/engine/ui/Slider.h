#pragma once
// A UI slider: a value between a minimum and a maximum, and the listeners
// told of every change of value (by the user or by setValue), and those told
// when a press on it ends (with the value it was left at).
// Template fields: "minValue", "maxValue", "value" (numbers).

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <vector>

namespace Engine {

class Slider : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    using Listener = std::function<void(float)>;

    [[nodiscard]] float value() const noexcept { return m_value; }
    // Clamps to [minValue, maxValue]; tells the listeners when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value) noexcept;
    [[nodiscard]] float minValue() const noexcept { return m_min; }
    [[nodiscard]] float maxValue() const noexcept { return m_max; }
    // Throws std::invalid_argument when min > max.
    void setRange(float minValue, float maxValue);

    int addListener(Listener listener);
    void removeListener(int id);
    void removeAllListeners() { m_listeners.clear(); }
    // Told once per press, when the pointer that pressed the slider is
    // released (wherever it is then), after every change the press made.
    int addReleaseListener(Listener listener);
    void removeReleaseListener(int id);

    // A press or drag on its rectangle sets the value from the pointer's
    // horizontal place in it (left edge: minimum, right edge: maximum).
    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;

    void deserialize(const nlohmann::json& fields) override;

private:
    void setFromPointer(const PointerEventData& data);
    [[nodiscard]] float clamp(float value) const noexcept;

    std::vector<std::pair<int, Listener>> m_listeners;
    std::vector<std::pair<int, Listener>> m_releaseListeners;
    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 1.0f;
    int m_nextListenerId = 1;
};

} // namespace Engine
