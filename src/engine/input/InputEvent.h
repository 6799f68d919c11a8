#pragma once
// What an input device reports: pointer presses, moves and releases with an
// id (the mouse is a pointer like a finger), key presses and releases, typed
// text, a resized screen and a request to quit. A source delivers them at the
// start of a frame; Input turns them into the frame's state.

#include <cstdint>
#include <string>

namespace Engine {

// Keys by code. Printable keys use their lower-case ASCII code, so a source may
// cast a character; the named keys sit above that range.
enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Back = 1000, // the phone's back key; Escape on a desktop counts as back too
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
};

// Pointer id of the mouse's left button; fingers have ids from 0.
inline constexpr int kMousePointerId = -1;

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Text,
        Resize,
        Quit
    };
    Kind kind = Kind::PointerMove;
    int pointerId = kMousePointerId;
    float x = 0.0f; // pixels from the screen's left edge (Resize: the new width)
    float y = 0.0f; // pixels from the screen's bottom edge (Resize: the new height)
    KeyCode key = KeyCode::None;
    std::string text; // UTF-8, for Text
};

} // namespace Engine
