/*
 * Maps a horizontal pointer position to a value in a range and reports changes and releases to two
 * separate listener lists. Presses and drags share setFromPointer, which goes through setValue and
 * so notifies only on a real change. A release calls its own listeners even when the value did not
 * move.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

void Slider::onPointerDown(PointerEventData& data) { setFromPointer(data); }

void Slider::onDrag(PointerEventData& data) { setFromPointer(data); }

void Slider::onPointerUp(PointerEventData&)
{
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_releaseListeners;
    for (const auto& [id, listener] : listeners)
        listener(m_value);
}

void Slider::setFromPointer(const PointerEventData& data)
{
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->screenPointToLocal(data.position, data.pressEventCamera, local))
        return;
    const Rect r = rt->rect();
    // Guards the division below against an empty rectangle.
    if (r.width <= 0.0f)
        return;
    // The clamp holds the value at an end while a drag goes past it. In a range of 0 to 10, a
    // pointer 50 into a width of 200 gives t = 0.25 and the value 2.5.
    const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(m_min + (m_max - m_min) * t);
}

float Slider::clamp(float value) const noexcept
{
    if (std::isnan(value))
        return m_min;
    return std::clamp(value, m_min, m_max);
}

void Slider::setValue(float value)
{
    const float next = clamp(value);
    // This also ends the recursion when a listener sets the value it was just given.
    if (next == m_value)
        return;
    m_value = next;
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        listener(m_value);
}

void Slider::setValueWithoutNotify(float value) noexcept { m_value = clamp(value); }

void Slider::setRange(float minValue, float maxValue)
{
    // Written as a negation so that a NaN bound is refused too; std::clamp needs ordered bounds.
    if (!(minValue <= maxValue))
        throw std::invalid_argument("Slider::setRange: " + std::to_string(minValue) + " > " + std::to_string(maxValue));
    m_min = minValue;
    m_max = maxValue;
    // The value is pulled into the new range without telling the listeners.
    m_value = clamp(m_value);
}

int Slider::addListener(Listener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Slider::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

int Slider::addReleaseListener(Listener listener)
{
    // Both lists draw from one counter, so an id names an entry in just one of them and must go
    // back to the matching remove method.
    const int id = m_nextListenerId++;
    m_releaseListeners.emplace_back(id, std::move(listener));
    return id;
}

void Slider::removeReleaseListener(int id)
{
    std::erase_if(m_releaseListeners, [id](const auto& entry) { return entry.first == id; });
}

void Slider::deserialize(const nlohmann::json& fields)
{
    const float minValue = fields.value("minValue", m_min);
    const float maxValue = fields.value("maxValue", m_max);
    // The range goes first so that the value is clamped to the new bounds, not the old ones.
    setRange(minValue, maxValue);
    if (fields.contains("value"))
        m_value = clamp(fields["value"].get<float>());
}

} // namespace Engine
