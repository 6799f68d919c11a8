/*
 * Drains SDL's event queue on each poll and appends the matching engine events to the caller's
 * list in the order they arrived. The hook, when set, sees an event first; what it leaves goes
 * through one switch on the event type, with keyOf translating keys and pointerEvent filling in
 * pointer and resize events. The stored window size is the shared state: it flips y and scales
 * finger positions, so a size change found in the queue affects the events behind it.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

namespace Platform {

namespace {

// SDL's codes for arrows, modifiers and function keys lie far above 127, so each needs a case of
// its own. In the default branch 'a' (97) passes through as 97, while 233 becomes None, which
// makes poll drop the event.
Engine::KeyCode keyOf(SDL_Keycode key)
{
    using Engine::KeyCode;
    switch (key) {
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_F1:
        return KeyCode::F1;
    default:
        // SDL's printable and control keys below 128 are their ASCII codes, as the engine's are.
        return key > 0 && key < 128 ? static_cast<KeyCode>(key) : KeyCode::None;
    }
}

Engine::InputEvent pointerEvent(Engine::InputEvent::Kind kind, int id, float x, float y)
{
    Engine::InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

void SdlInput::poll(std::vector<Engine::InputEvent>& out)
{
    using Kind = Engine::InputEvent::Kind;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (m_hook && m_hook(event))
            continue;
        // Read again for each event, because a resize handled earlier in this loop may have
        // changed m_height.
        const float h = static_cast<float>(m_height);
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            // SDL counts y down from the top edge: in a window 720 high, a click at y 20 comes out
            // as 700.
            out.push_back(pointerEvent(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                                       Engine::kMousePointerId, static_cast<float>(event.button.x),
                                       h - static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            out.push_back(pointerEvent(Kind::PointerMove, Engine::kMousePointerId, static_cast<float>(event.motion.x),
                                       h - static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                : event.type == SDL_FINGERUP               ? Kind::PointerUp
                                                           : Kind::PointerMove;
            // Finger ids are 64-bit; the low bits keep them apart and never reach the mouse's -1.
            const int id = static_cast<int>(event.tfinger.fingerId & 0x3FFFFFFF);
            // SDL gives finger positions as fractions of the window: in 1280 x 720, (0.25, 0.25)
            // becomes (320, 540).
            out.push_back(
                pointerEvent(kind, id, event.tfinger.x * static_cast<float>(m_width), (1.0f - event.tfinger.y) * h));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Engine::KeyCode key = keyOf(event.key.keysym.sym);
            if (key == Engine::KeyCode::None)
                break;
            Engine::InputEvent e;
            e.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            e.key = key;
            out.push_back(e);
            break;
        }
        case SDL_TEXTINPUT: {
            Engine::InputEvent e;
            e.kind = Kind::Text;
            e.text = event.text.text;
            out.push_back(std::move(e));
            break;
        }
        case SDL_WINDOWEVENT:
            // A zero or negative size is ignored, so later positions keep using the last valid
            // one.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 &&
                event.window.data2 > 0) {
                m_width = event.window.data1;
                m_height = event.window.data2;
                // Here x and y carry the new width and height, not a position, so y is not
                // flipped.
                out.push_back(pointerEvent(Kind::Resize, Engine::kMousePointerId, static_cast<float>(m_width),
                                           static_cast<float>(m_height)));
            }
            break;
        case SDL_QUIT: {
            Engine::InputEvent e;
            e.kind = Kind::Quit;
            out.push_back(e);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Platform
