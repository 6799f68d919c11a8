// The start screen the shipped assembly draws, as the windowed client shows
// it: ctest's display run (label "display", under xvfb-run) has the client
// write its last frame and names it in CLIENT_START_SCREEN; this compares
// it with tests/hotfix/golden/start.png within a small tolerance (rasterisers
// round glyph edges differently). Without the variable it skips. With
// CLIENT_UPDATE_GOLDEN set it takes the frame as the new golden image.

#include "GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(StartScreenGolden, TheWindowShowsTheAssemblysStartScreen)
{
    const GoldenScreen::Comparison compared = GoldenScreen::Compare(
        "CLIENT_START_SCREEN", std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/hotfix/golden/start.png", 50);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture* actual = compared.frame.get();
    // A few pixels by meaning, so that a wrong golden image cannot pass alone:
    // the band across the middle, the dark background above it (rows bottom up).
    const int w = actual->width();
    const int h = actual->height();
    const Engine::Color32 band = actual->pixels()[static_cast<std::size_t>((h * 45 / 100) * w + w / 10)];
    const Engine::Color32 back = actual->pixels()[static_cast<std::size_t>((h * 90 / 100) * w + w / 10)];
    EXPECT_GT(band.b, back.b + 20);
    EXPECT_LT(back.r, 40);
}

} // namespace
