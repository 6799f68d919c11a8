// The unit test bench as the client shows it: ctest's display run (label
// "display", under xvfb-run) has `client testbench --window --frames 60`
// write its last frame on the stepped clock and names it in
// CLIENT_BENCH_SCREEN; this compares it with tests/app/golden/testbench.png
// within a small tolerance: the bench's units on the test map with the wire
// marker of unit 1's hit point, its window of controls, the unit-view panel
// open, and the debug panels' column with the units panel open. Without
// the variable it skips; with CLIENT_UPDATE_GOLDEN set the frame becomes the
// new golden image.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TestBenchGolden, TheBenchShowsItsUnitsControlsAndPanels)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_BENCH_SCREEN", "testbench.png", 100);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& t = *compared.frame;
    const auto count = [&](int x0, int x1, auto is) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += is(t.getPixel(x, y));
        return n;
    };
    const int w = t.width();
    // By meaning, so that a wrong golden image cannot pass alone: the
    // controls' light window on the left, the panels' column on the right
    // (light windows and title bars), and between them both sides' units.
    const auto light = [](Engine::Color32 c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    EXPECT_GT(count(0, w / 3, light), 60000) << "the bench's controls";
    EXPECT_GT(count(2 * w / 3, w, light), 8000) << "the open debug panel";
    const auto blue = [](Engine::Color32 c) { return c.b > 180 && c.r < 100; };
    const auto red = [](Engine::Color32 c) { return c.r > 180 && c.g < 80 && c.b < 80; };
    EXPECT_GT(count(w / 3, 2 * w / 3, blue), 40) << "unit 1, on the local side";
    EXPECT_GT(count(w / 3, 2 * w / 3, red), 40) << "the target, on the other side";
}

// `client testbench --window --scene joystick --frames 30`: the joystick
// demo at rest, named in CLIENT_JOYSTICK_SCREEN, against
// tests/app/golden/joystick-demo.png.
TEST(TestBenchGolden, TheJoystickDemoShowsTheCharacterTheJoystickAndTheSliders)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_JOYSTICK_SCREEN", "joystick-demo.png", 100);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& t = *compared.frame;
    const auto count = [&](int x0, int x1, int y0, int y1, auto is) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += is(t.getPixel(x, y));
        return n;
    };
    const int w = t.width();
    const int h = t.height();
    // By meaning (rows count from the bottom): the red character in the middle, on the green ground that
    // fills the lower half, the light joystick at the lower left and the
    // sliders' yellow fills at the upper right.
    const auto red = [](Engine::Color32 c) { return c.r > 180 && c.g < 90 && c.b < 90; };
    const auto green = [](Engine::Color32 c) { return c.g > 120 && c.r < 100 && c.b < 100; };
    const auto light = [](Engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const auto yellow = [](Engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 100; };
    EXPECT_GT(count(w / 3, 2 * w / 3, h / 3, 2 * h / 3, red), 1500) << "the character";
    EXPECT_GT(count(0, w, 0, h / 2, green), w * h / 4) << "the ground";
    EXPECT_GT(count(0, w / 4, 0, h / 2, light), 2000) << "the joystick";
    EXPECT_GT(count(3 * w / 4, w, 5 * h / 6, h, yellow), 1500) << "the sliders";
}

} // namespace
