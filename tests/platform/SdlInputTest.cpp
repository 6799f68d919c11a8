/*
 * Checks how SDL events are translated into engine input by queueing one of each kind first and
 * then draining them with a single poll. The results are compared by position, so the push order
 * and the expected indices must change together.
 */
#include "platform/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// SDL's event queue alone: no window, no display needed.
struct SdlEvents : ::testing::Test {
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
    // SDL_PushEvent copies the event and returns 1 when it is queued; 0 means an event filter
    // dropped it.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

TEST_F(SdlEvents, WindowEventsBecomeEngineInput)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 30;
    push(e);
    e.button.which = SDL_TOUCH_MOUSEID; // made from a touch: dropped
    push(e);
    // Clearing the union between kinds keeps fields of the last event, such as the touch mouse id,
    // from leaking into the next.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    push(e);
    e.key.keysym.sym = SDLK_a;
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "中");
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 480;
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 1;
    e.motion.y = 80;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    // With this 200 by 100 size, the finger at (0.5, 0.25) lands at x = 100 and y = 100 - 25 = 75.
    Platform::SdlInput input(200, 100);
    std::vector<Engine::InputEvent> out;
    input.poll(out);
    using Kind = Engine::InputEvent::Kind;
    // Nine events went in and one is dropped; stopping here on a mismatch keeps the indexing below
    // in range.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    EXPECT_EQ(out[0].pointerId, Engine::kMousePointerId);
    EXPECT_FLOAT_EQ(out[0].y, 70.0f); // flipped to the bottom-left origin
    EXPECT_EQ(out[1].pointerId, 7);
    EXPECT_FLOAT_EQ(out[1].x, 100.0f);
    EXPECT_FLOAT_EQ(out[1].y, 75.0f);
    EXPECT_EQ(out[2].key, Engine::KeyCode::Back);
    EXPECT_EQ(out[3].key, static_cast<Engine::KeyCode>('a'));
    EXPECT_EQ(out[4].text, "中");
    EXPECT_EQ(out[5].kind, Kind::Resize);
    EXPECT_EQ(input.height(), 480);
    // The resize came earlier in the same poll, so the flip already uses the new height: 480 - 80
    // = 400.
    EXPECT_FLOAT_EQ(out[6].y, 400.0f); // after the resize
    EXPECT_EQ(out[7].kind, Kind::Quit);
}

} // namespace
