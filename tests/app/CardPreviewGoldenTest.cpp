// The card preview battle in the window: ctest's display run (label
// "display", under xvfb-run) has client-card-preview-shot write the frame of
// its two waves fighting and names it in CLIENT_CARD_PREVIEW_SCREEN; this
// compares it with tests/app/golden/card-preview.png within a small
// tolerance. Without the variable it skips; with CLIENT_UPDATE_GOLDEN set the
// frame becomes the new golden image.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

namespace {

// The bars' green.
bool BarGreen(Engine::Color32 c) { return c.g > 170 && c.r < 110 && c.b < 110; }
// The footmen's blue and the grunts' red.
bool FootmanBlue(Engine::Color32 c) { return c.b > 200 && c.r < 90 && c.g > 80 && c.g < 150; }
bool GruntRed(Engine::Color32 c) { return c.r > 200 && c.g < 80 && c.b < 80; }

TEST(CardPreviewGolden, TheTwoWavesFightOnThePreviewMap)
{
    const GoldenScreen::Comparison compared =
        ScreenGolden::Compare("CLIENT_CARD_PREVIEW_SCREEN", "card-preview.png", 100);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning, so that a wrong golden image cannot pass alone: the
    // footmen on the left half, the grunts on the right, bars over them.
    int blue = 0;
    int red = 0;
    int bars = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Engine::Color32 c = frame.getPixel(x, y);
            blue += x < frame.width() / 2 && FootmanBlue(c);
            red += x >= frame.width() / 2 && GruntRed(c);
            bars += BarGreen(c);
        }
    EXPECT_GT(blue, 200) << "the footmen";
    EXPECT_GT(red, 200) << "the grunts";
    EXPECT_GT(bars, 1000) << "the units' bars";
}

} // namespace
