// The main screen in the window: ctest's display run (label "display", under
// xvfb-run) has client-screens-shot click the start screen's button with the
// mouse and write the main screen it opens, naming the frame in
// CLIENT_MAIN_SCREEN; this compares it with tests/app/golden/main-screen.png
// within a small tolerance. Without the variable it skips; with
// CLIENT_UPDATE_GOLDEN set the frame becomes the new golden image.

#include "GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A mode button's blue plate and its gold edge.
bool Plate(Engine::Color32 c) { return c.b > 100 && c.b > c.r + 50 && c.g < 90; }
bool Edge(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.b < 110; }

TEST(MainScreenGolden, TheMainScreenShowsSixModeButtons)
{
    const GoldenScreen::Comparison compared = GoldenScreen::Compare(
        "CLIENT_MAIN_SCREEN", std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/app/golden/main-screen.png", 50);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning, so that a wrong golden image cannot pass alone: along a row
    // through the upper part of each row of buttons (rows bottom up, above
    // the labels) three plates, apart.
    for (const int percent : {65, 39}) {
        SCOPED_TRACE(percent);
        const int y = frame.height() * percent / 100;
        int plates = 0;
        bool inside = false;
        for (int x = 0; x < frame.width(); ++x) {
            const bool plate = Plate(frame.getPixel(x, y));
            plates += plate && !inside;
            inside = plate;
        }
        EXPECT_EQ(plates, 3);
    }
    int edge = 0;
    for (int x = 0; x < frame.width(); ++x)
        for (int y = frame.height() / 5; y < frame.height() * 3 / 4; ++y)
            edge += Edge(frame.getPixel(x, y));
    EXPECT_GT(edge, 6 * 200) << "the gold edges under the buttons";
}

} // namespace
