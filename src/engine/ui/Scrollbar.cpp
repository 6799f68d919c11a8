/*
 * Keeps a value and a handle size in 0 to 1 and turns pointer positions into values. Presses and
 * drags go through setFromPointer to setValue, which moves the handle and then calls the
 * listeners; setValueWithoutNotify moves it silently. The handle is placed purely through its
 * anchors, so it scales with the bar.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// NaN is tested first because std::clamp would pass it through, and a stored NaN never compares
// equal to the next value.
float unit(float value) noexcept { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

} // namespace

void Scrollbar::setValue(float value)
{
    const float next = unit(value);
    if (next == m_value)
        return;
    m_value = next;
    updateHandle();
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    // m_value is read anew for each call, so if one listener sets another value, those after it
    // hear the newer one.
    for (const auto& [id, listener] : listeners)
        listener(m_value);
}

void Scrollbar::setValueWithoutNotify(float value)
{
    m_value = unit(value);
    updateHandle();
}

void Scrollbar::setSize(float size)
{
    m_size = unit(size);
    updateHandle();
}

void Scrollbar::setDirection(Direction direction)
{
    m_direction = direction;
    updateHandle();
}

void Scrollbar::setHandleRect(RectTransform* handle)
{
    m_handle = handle;
    updateHandle();
}

void Scrollbar::updateHandle()
{
    RectTransform* handle = m_handle.get();
    if (!handle)
        return;
    // The handle spans `size` of the bar; its start runs over the rest.
    float start = m_value * (1.0f - m_size);
    // Mirrors the free space. With value 0.25 and size 0.2 the start is 0.25 * 0.8 = 0.2; reversed
    // it is 1 - 0.2 - 0.2 = 0.6, and the handle covers 0.6 to 0.8.
    if (reversed())
        start = 1.0f - m_size - start;
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    if (vertical()) {
        anchorMin.y = start;
        anchorMax.y = start + m_size;
    } else {
        anchorMin.x = start;
        anchorMax.x = start + m_size;
    }
    handle->setAnchors(anchorMin, anchorMax);
    // Zero size and offset leave the rectangle to the anchors alone.
    handle->setSizeDelta({0.0f, 0.0f});
    handle->setAnchoredPosition({0.0f, 0.0f});
}

void Scrollbar::onPointerDown(PointerEventData& data) { setFromPointer(data); }

void Scrollbar::onDrag(PointerEventData& data) { setFromPointer(data); }

void Scrollbar::setFromPointer(const PointerEventData& data)
{
    if (!isInteractable())
        return;
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->screenPointToLocal(data.position, data.pressEventCamera, local))
        return;
    const Rect r = rt->rect();
    const float length = vertical() ? r.height : r.width;
    const float travel = length * (1.0f - m_size);
    if (travel <= 0.0f)
        return; // a full-size handle cannot move
    const float along = vertical() ? local.y - r.y : local.x - r.x;
    // Half the handle is taken off so that its centre lands on the pointer: on a bar 200 long with
    // size 0.2 the travel is 160, and a press at 100 gives (100 - 20) / 160 = 0.5. Presses near
    // the ends fall outside 0 to 1 and are clamped by setValue.
    float t = (along - length * m_size * 0.5f) / travel;
    if (reversed())
        t = 1.0f - t;
    setValue(t);
}

int Scrollbar::addListener(Listener listener)
{
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Scrollbar::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Scrollbar::deserialize(const nlohmann::json& fields)
{
    Selectable::deserialize(fields);
    const int direction = fields.value("direction", static_cast<int>(m_direction));
    if (direction >= 0 && direction <= 3)
        m_direction = static_cast<Direction>(direction);
    m_size = unit(fields.value("size", m_size));
    // Written directly, so loading does not call the listeners.
    m_value = unit(fields.value("value", m_value));
}

} // namespace Engine
