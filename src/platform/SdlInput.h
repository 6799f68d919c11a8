#pragma once
// The input pump of an SDL2 window: SDL's events since the last frame become
// the engine's input events. The mouse's left button is the mouse pointer;
// fingers are pointers with their own ids (the mouse events SDL makes from
// touches are dropped, the fingers already count). Positions are turned to
// pixels from the bottom-left corner. Main thread only (SDL's event queue).

#include "engine/input/InputSource.h"

#include <functional>

union SDL_Event;

namespace Platform {

class SdlInput final : public Engine::InputSource {
public:
    // `width` x `height`: the window's size in pixels until SDL reports another.
    SdlInput(int width, int height) noexcept : m_width(width), m_height(height) {}
    void poll(std::vector<Engine::InputEvent>& out) override;
    // Sees every SDL event first; returning true keeps it from the engine
    // (the debug panels take the pointer and keys they are using).
    using EventHook = std::function<bool(const SDL_Event&)>;
    void setEventHook(EventHook hook) { m_hook = std::move(hook); }

    [[nodiscard]] int width() const noexcept { return m_width; }
    [[nodiscard]] int height() const noexcept { return m_height; }

private:
    EventHook m_hook;
    int m_width;
    int m_height;
};

} // namespace Platform
