#pragma once
// The input state of one frame, read by components: the pointers (fingers and
// the mouse, each with its id), the keys, the text typed. beginFrame runs as
// the frame's first step and folds the source's events into the state; what
// went down or up is visible for exactly that frame. Main thread only.

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class InputSource;
class Screen;

enum class PointerPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Pointer {
    int id = kMousePointerId;
    float x = 0.0f; // pixels, origin at the bottom-left corner
    float y = 0.0f;
    float deltaX = 0.0f; // movement this frame
    float deltaY = 0.0f;
    float pressX = 0.0f; // where it went down
    float pressY = 0.0f;
    PointerPhase phase = PointerPhase::Began;
    bool downThisFrame = false;
    bool upThisFrame = false; // released (or cancelled) this frame; gone the next
};

class Input {
public:
    // Drops the pointers released last frame, clears this-frame flags, then
    // applies the source's events in order. Resize and quit events go to
    // `screen` (may be null).
    void beginFrame(InputSource& source, Screen* screen);

    // --- pointers ------------------------------------------------------------
    // Pressed pointers and those released this frame, in the order they went down.
    [[nodiscard]] const std::vector<Pointer>& pointers() const noexcept { return m_pointers; }
    [[nodiscard]] const Pointer* pointer(int id) const noexcept;
    // Fingers only (the mouse is not counted).
    [[nodiscard]] int touchCount() const noexcept;
    // Mouse position (the last reported one, pressed or not).
    [[nodiscard]] float mouseX() const noexcept { return m_mouseX; }
    [[nodiscard]] float mouseY() const noexcept { return m_mouseY; }
    [[nodiscard]] bool getMouseButton() const noexcept;
    [[nodiscard]] bool getMouseButtonDown() const noexcept;
    [[nodiscard]] bool getMouseButtonUp() const noexcept;

    // --- keys ----------------------------------------------------------------
    [[nodiscard]] bool getKey(KeyCode key) const noexcept { return m_held.count(key) != 0; }
    [[nodiscard]] bool getKeyDown(KeyCode key) const noexcept { return m_down.count(key) != 0; }
    [[nodiscard]] bool getKeyUp(KeyCode key) const noexcept { return m_up.count(key) != 0; }
    // The back key or Escape went down this frame.
    [[nodiscard]] bool backPressed() const noexcept { return getKeyDown(KeyCode::Back) || getKeyDown(KeyCode::Escape); }
    // Text typed this frame (UTF-8).
    [[nodiscard]] const std::string& inputString() const noexcept { return m_text; }

private:
    void apply(const InputEvent& event, Screen* screen);
    Pointer* find(int id) noexcept;

    std::vector<Pointer> m_pointers;
    std::set<KeyCode> m_held;
    std::set<KeyCode> m_down;
    std::set<KeyCode> m_up;
    std::string m_text;
    std::vector<InputEvent> m_events; // reused buffer
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
};

} // namespace Engine
