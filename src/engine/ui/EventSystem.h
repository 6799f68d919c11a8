#pragma once
// Turns this frame's pointers into UI events. For each pointer it casts a ray
// into every active root canvas (graphics that are ray-cast targets, inside
// their rectangle, not refused by a RaycastFilter, not under a group that
// blocks nothing), topmost first: higher canvas sorting order, then later in
// the hierarchy. When no graphic is hit it falls back to the world: the
// event camera's ray against the world bounds of the renderers it sees.
// Events go to the first component on the hit object or above it that
// handles them: press, release, click (released over the object it was
// pressed on, without a drag), drag begin once the pointer moved the drag
// threshold from its press, drag, drag end. Each scene may bring one (an
// additive screen brings its own), but only the runtime's current one, the
// first of them enabled, dispatches; the others wait until it is disabled or
// destroyed. Runs in update, so input (the frame's first step) is already
// read. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine {

class Camera;
class GameObject;

struct RaycastResult {
    GameObject* object = nullptr;
    const Camera* eventCamera = nullptr; // null: an overlay canvas
    Vector3 worldPosition;
    bool isUi = true;
    float distance = 0.0f; // world hits
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<GameObject> pointerPress; // the object that handled the press
    Handle<GameObject> pointerDrag;  // the object that handles drags
    Handle<GameObject> pointerClick; // the object that would take the click
    const Camera* pressEventCamera = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& data) = 0;
};

class EventSystem : public Component {
public:
    // Pixels a pressed pointer moves before a drag begins.
    [[nodiscard]] float dragThreshold() const noexcept { return m_dragThreshold; }
    void setDragThreshold(float pixels) noexcept { m_dragThreshold = pixels >= 0.0f ? pixels : 0.0f; }
    // Layers the world fallback may hit.
    void setWorldEventMask(std::uint32_t mask) noexcept { m_worldMask = mask; }

    // Every hit at `screen`, topmost first: UI hits, then world hits by distance.
    [[nodiscard]] std::vector<RaycastResult> raycastAll(Vector2 screen) const;
    // Whether the pointer's last ray cast hit a UI graphic.
    [[nodiscard]] bool isPointerOverGameObject(int pointerId) const;
    // Whether this is the runtime's current event system, the one that dispatches.
    [[nodiscard]] bool isCurrent() const noexcept;

protected:
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void process(int pointerId, Vector2 position, bool down, bool up);

    std::map<int, PointerEventData> m_pointers;
    // Counts the times the pointers were dropped (the system switched off),
    // so a press handled while a handler switches it off is not written back.
    std::uint64_t m_pointerDrops = 0;
    std::uint32_t m_worldMask = 0xFFFFFFFFu;
    float m_dragThreshold = 10.0f;
};

// The first component on `object` or above it that is an active H, or null.
template <class H>
[[nodiscard]] H* findEventHandler(GameObject* object);

} // namespace Engine

#include "engine/GameObject.h"

template <class H>
H* Engine::findEventHandler(GameObject* object)
{
    for (GameObject* o = object; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i)
            if (auto* h = dynamic_cast<H*>(o->componentAt(i)); h && o->componentAt(i)->isActiveAndEnabled())
                return h;
    return nullptr;
}
