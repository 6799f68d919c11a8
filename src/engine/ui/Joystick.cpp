/*
 * Turns a pointer's press and drag into a vector of length 0 to 1 and moves the knob to match. A
 * press fixes the centre, moveTo measures the pointer from it in local space, and setValue places
 * the knob and notifies listeners; release returns the value to zero. In dynamic mode the parts
 * show only while a press is held.
 */
#include "engine/ui/Joystick.h"

#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace Engine {

void Joystick::setKnob(RectTransform* knob)
{
    m_knob = knob;
    showParts();
}

void Joystick::setBase(RectTransform* base)
{
    m_base = base;
    showParts();
}

void Joystick::setDynamic(bool dynamic)
{
    m_dynamic = dynamic;
    showParts();
}

void Joystick::showParts()
{
    const bool shown = !m_dynamic || m_dragging;
    // Either part may be unset, and each setter calls this again, so they can be called in any
    // order.
    for (const Handle<RectTransform>& part : {m_base, m_knob})
        if (RectTransform* rt = part.get())
            rt->gameObject().setActive(shown);
    if (RectTransform* base = m_base.get())
        base->setAnchoredPosition(m_center);
}

void Joystick::onPointerDown(PointerEventData& data)
{
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    Vector2 local;
    // A press that cannot be mapped leaves m_dragging unset, so the drags that follow it are
    // ignored.
    if (!rt || !rt->screenPointToLocal(data.position, data.pressEventCamera, local))
        return;
    // Set by component: gcc's -O3 takes a whole copy of a local filled through
    // a reference for a dangling pointer and stops a -Werror build.
    m_center.x = m_dynamic ? local.x : 0.0f;
    m_center.y = m_dynamic ? local.y : 0.0f;
    m_dragging = true;
    showParts();
    moveTo(data);
}

void Joystick::onDrag(PointerEventData& data)
{
    if (m_dragging)
        moveTo(data);
}

void Joystick::onPointerUp(PointerEventData&)
{
    // Cleared before showParts, which would otherwise keep a dynamic stick visible.
    m_dragging = false;
    setValue({});
    showParts();
}

void Joystick::moveTo(const PointerEventData& data)
{
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->screenPointToLocal(data.position, data.pressEventCamera, local))
        return;
    // With centre 0 and radius 50, a pointer at (60, 80) gives (1.2, 1.6), of length 2, which is
    // scaled back to (0.6, 0.8). Inside the circle the value stays proportional to the distance.
    Vector2 v = (local - m_center) * (1.0f / m_radius);
    const float length = v.magnitude();
    if (length > 1.0f)
        v = v * (1.0f / length);
    setValue(v);
}

void Joystick::setValue(Vector2 value)
{
    // The knob moves even when the value is unchanged, because m_center may have moved with a new
    // press.
    if (RectTransform* knob = m_knob.get())
        knob->setAnchoredPosition(m_center + value * m_radius);
    if (value == m_value)
        return;
    m_value = value;
    // Copied so that a listener can change the list while it is being walked.
    const auto listeners = m_listeners;
    for (const Listener& listener : listeners)
        if (listener)
            listener(value);
}

void Joystick::deserialize(const nlohmann::json& fields)
{
    setRadius(fields.value("radius", m_radius));
    m_dynamic = fields.value("dynamic", m_dynamic);
}

} // namespace Engine
