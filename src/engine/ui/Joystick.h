#pragma once
// An on-screen joystick: pressing inside its rectangle grabs it (with dynamic
// placement the centre moves to the press point), dragging gives a value of
// at most length 1 (the offset from the centre over the radius), releasing
// returns it to zero. Listeners hear every change of value; a knob, when
// given, follows the value. Template fields: "radius" (canvas units),
// "dynamic" (bool).

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <vector>

namespace Engine {

class RectTransform;

class Joystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    using Listener = std::function<void(Vector2)>;
    [[nodiscard]] Vector2 value() const noexcept { return m_value; }
    [[nodiscard]] bool isDragging() const noexcept { return m_dragging; }
    [[nodiscard]] float radius() const noexcept { return m_radius; }
    void setRadius(float radius) noexcept { m_radius = radius > 0.0f ? radius : m_radius; }
    [[nodiscard]] bool dynamic() const noexcept { return m_dynamic; }
    void setDynamic(bool dynamic);
    // The centre, in the joystick's local rectangle space.
    [[nodiscard]] Vector2 center() const noexcept { return m_center; }
    void setKnob(RectTransform* knob);
    // A base graphic centred on the joystick's centre. With dynamic placement
    // the base and the knob show only while the joystick is held.
    void setBase(RectTransform* base);
    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void deserialize(const nlohmann::json& fields) override;

private:
    void moveTo(const PointerEventData& data);
    void showParts();
    void setValue(Vector2 value);

    std::vector<Listener> m_listeners;
    Handle<RectTransform> m_knob;
    Handle<RectTransform> m_base;
    Vector2 m_value;
    Vector2 m_center;
    float m_radius = 100.0f;
    bool m_dynamic = false;
    bool m_dragging = false;
};

} // namespace Engine
