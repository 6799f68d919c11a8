// The hand during a card drag in the window: ctest's display run (label
// "display", under xvfb-run) has client-hand-drag-shot write the frame mid
// drag (a soldier card held over the map ahead of the hero) and names it in
// CLIENT_HAND_DRAG_SCREEN; this compares it with tests/app/golden/hand-drag.png
// within a small tolerance. Without the variable it skips; with
// CLIENT_UPDATE_GOLDEN set the frame becomes the new golden image.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

namespace {

// The placement line's pale yellow.
bool LineColour(Engine::Color32 c) { return c.r > 220 && c.g > 210 && c.b > 140 && c.b < 215; }
// The cancel area's frame and cross over the hand, in the lower right.
bool CancelMark(Engine::Color32 c) { return c.r > 180 && c.g > 185 && c.b > 195 && c.b - c.r < 30; }

TEST(HandDragGolden, TheHandDuringADragShowsWhereTheCardWouldLand)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_HAND_DRAG_SCREEN", "hand-drag.png", 100);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning, so that a wrong golden image cannot pass alone: the line
    // arches over the map between the hero and the drop point (rows bottom
    // to top), and the cancel area lies over the hand.
    int line = 0;
    for (int y = frame.height() / 3; y < frame.height(); ++y)
        for (int x = frame.width() / 5; x < frame.width() * 3 / 5; ++x)
            line += LineColour(frame.getPixel(x, y));
    EXPECT_GT(line, 300) << "the placement line";
    int cancel = 0;
    for (int y = 0; y < frame.height() / 3; ++y)
        for (int x = frame.width() * 3 / 5; x < frame.width(); ++x)
            cancel += CancelMark(frame.getPixel(x, y));
    EXPECT_GT(cancel, 500) << "the cancel area over the hand";
}

} // namespace
