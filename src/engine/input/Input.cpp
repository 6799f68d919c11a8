/*
 * Turns one frame's device events into state that can be asked for during that frame. beginFrame()
 * must run once per frame before the queries: it drops the previous frame's edges, polls the
 * source and passes the events to apply() in order. Held keys and pressed pointers last across
 * frames, while presses, releases, text and movement last for one.
 */
#include "engine/input/Input.h"

#include "engine/Screen.h"
#include "engine/input/InputSource.h"

#include <algorithm>

namespace Engine {

void Input::beginFrame(InputSource& source, Screen* screen)
{
    // A released pointer stays listed for the rest of its frame so that its end can be seen, and
    // goes here. This must come before the new events are applied.
    std::erase_if(m_pointers, [](const Pointer& p) { return p.upThisFrame; });
    for (Pointer& p : m_pointers) {
        p.downThisFrame = false;
        p.deltaX = 0.0f;
        p.deltaY = 0.0f;
        p.phase = PointerPhase::Stationary;
    }
    // m_held is not cleared: it is what tells a new key press from a repeated one.
    m_down.clear();
    m_up.clear();
    m_text.clear();
    m_events.clear();
    source.poll(m_events);
    for (const InputEvent& e : m_events)
        apply(e, screen);
}

Pointer* Input::find(int id) noexcept
{
    for (Pointer& p : m_pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Pointer* Input::pointer(int id) const noexcept
{
    for (const Pointer& p : m_pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

void Input::apply(const InputEvent& e, Screen* screen)
{
    using Kind = InputEvent::Kind;
    const bool isPointer = e.kind == Kind::PointerDown || e.kind == Kind::PointerMove || e.kind == Kind::PointerUp ||
        e.kind == Kind::PointerCancel;
    // Done before the switch, so the mouse position follows even when no button is held and no
    // pointer exists.
    if (isPointer && e.pointerId == kMousePointerId) {
        m_mouseX = e.x;
        m_mouseY = e.y;
    }
    switch (e.kind) {
    case Kind::PointerDown: {
        Pointer* p = find(e.pointerId);
        if (p && !p->upThisFrame)
            break; // a second press of a held pointer: the device repeated itself
        // The old entry is removed first, so an id stays unique and find() has one answer.
        if (p)     // pressed again in the frame it was released: a new press
            std::erase_if(m_pointers, [&](const Pointer& q) { return q.id == e.pointerId; });
        Pointer fresh;
        fresh.id = e.pointerId;
        fresh.x = fresh.pressX = e.x;
        fresh.y = fresh.pressY = e.y;
        fresh.phase = PointerPhase::Began;
        fresh.downThisFrame = true;
        m_pointers.push_back(fresh);
        break;
    }
    case Kind::PointerMove: {
        Pointer* p = find(e.pointerId);
        if (!p || p->upThisFrame)
            break; // hovering: only the mouse position changes
        // Adds up over the frame: moves from 10 to 14 and then to 20 give a delta of 10.
        p->deltaX += e.x - p->x;
        p->deltaY += e.y - p->y;
        p->x = e.x;
        p->y = e.y;
        // Began lasts the whole frame, even if the pointer moves after the press.
        if (p->phase != PointerPhase::Began)
            p->phase = PointerPhase::Moved;
        break;
    }
    case Kind::PointerUp:
    case Kind::PointerCancel: {
        Pointer* p = find(e.pointerId);
        if (!p || p->upThisFrame)
            break;
        // The release may carry a new position, so its last movement counts too.
        p->deltaX += e.x - p->x;
        p->deltaY += e.y - p->y;
        p->x = e.x;
        p->y = e.y;
        p->phase = e.kind == Kind::PointerUp ? PointerPhase::Ended : PointerPhase::Canceled;
        p->upThisFrame = true;
        break;
    }
    case Kind::KeyDown:
        // insert() reports whether the key was new, so key repeat does not count as another press.
        // A key pressed and released within one frame ends up in both m_down and m_up.
        if (m_held.insert(e.key).second)
            m_down.insert(e.key);
        break;
    case Kind::KeyUp:
        if (m_held.erase(e.key) != 0)
            m_up.insert(e.key);
        break;
    case Kind::Text:
        m_text += e.text;
        break;
    case Kind::Resize:
        if (screen)
            screen->setSize(static_cast<int>(e.x), static_cast<int>(e.y));
        break;
    case Kind::Quit:
        if (screen)
            screen->requestQuit();
        break;
    }
}

// Leaves out negative ids and still counts a pointer released in this frame.
int Input::touchCount() const noexcept
{
    return static_cast<int>(
        std::count_if(m_pointers.begin(), m_pointers.end(), [](const Pointer& p) { return p.id >= 0; }));
}

// False from the frame of the release on. After a press and release in one frame this is false,
// while the Down and Up queries are both true.
bool Input::getMouseButton() const noexcept
{
    const Pointer* p = pointer(kMousePointerId);
    return p && !p->upThisFrame;
}

bool Input::getMouseButtonDown() const noexcept
{
    const Pointer* p = pointer(kMousePointerId);
    return p && p->downThisFrame;
}

bool Input::getMouseButtonUp() const noexcept
{
    const Pointer* p = pointer(kMousePointerId);
    return p && p->upThisFrame;
}

} // namespace Engine
