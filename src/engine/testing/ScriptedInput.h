/*
 * Builds input events from short calls and holds them in one queue until poll() hands them over.
 * The named methods fill an event through the two private helpers and pass it to push(), so events
 * come out in the order of the calls.
 */
#pragma once
// An input source for tests and replays of the user interface: events queued
// here are delivered at the next frame. Main thread only.

#include "engine/input/InputSource.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {

class ScriptedInput final : public InputSource {
public:
    void push(InputEvent event) { m_queued.push_back(std::move(event)); }

    void pointerDown(int id, float x, float y) { push(event(InputEvent::Kind::PointerDown, id, x, y)); }
    void pointerMove(int id, float x, float y) { push(event(InputEvent::Kind::PointerMove, id, x, y)); }
    void pointerUp(int id, float x, float y) { push(event(InputEvent::Kind::PointerUp, id, x, y)); }
    void keyDown(KeyCode key) { push(keyEvent(InputEvent::Kind::KeyDown, key)); }
    void keyUp(KeyCode key) { push(keyEvent(InputEvent::Kind::KeyUp, key)); }
    void text(std::string utf8)
    {
        InputEvent e = event(InputEvent::Kind::Text, kMousePointerId, 0.0f, 0.0f);
        e.text = std::move(utf8);
        push(std::move(e));
    }
    // The size travels in the position fields: resize(1280, 720) is delivered with x = 1280 and y
    // = 720.
    void resize(int width, int height)
    {
        push(event(InputEvent::Kind::Resize, kMousePointerId, static_cast<float>(width), static_cast<float>(height)));
    }
    void quit() { push(event(InputEvent::Kind::Quit, kMousePointerId, 0.0f, 0.0f)); }

    void poll(std::vector<InputEvent>& out) override
    {
        // Appends, so events that other sources already put in `out` stay ahead of these.
        out.insert(out.end(), m_queued.begin(), m_queued.end());
        // Without this the next poll would deliver the same events again.
        m_queued.clear();
    }
    [[nodiscard]] std::size_t pending() const noexcept { return m_queued.size(); }

private:
    static InputEvent event(InputEvent::Kind kind, int id, float x, float y)
    {
        InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.x = x;
        e.y = y;
        return e;
    }
    // A key press has no position, so it carries the mouse pointer's id and zero coordinates.
    static InputEvent keyEvent(InputEvent::Kind kind, KeyCode key)
    {
        InputEvent e = event(kind, kMousePointerId, 0.0f, 0.0f);
        e.key = key;
        return e;
    }

    std::vector<InputEvent> m_queued;
};

} // namespace Engine
