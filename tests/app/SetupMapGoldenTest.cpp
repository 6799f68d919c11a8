// The set-up screen and the adventure map in the window: ctest's display run
// (label "display", under xvfb-run) has client-setup-map-shot open them with
// the mouse and write three frames, named in CLIENT_SETUP_SCREEN,
// CLIENT_SETUP_LANGUAGE and CLIENT_ADVENTURE_MAP; each is compared with its golden image in
// tests/app/golden within a small tolerance, and checked by meaning so that
// a wrong golden image cannot pass alone. Without the variables the tests
// skip; with CLIENT_UPDATE_GOLDEN set the frames become the new goldens.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ScreenGolden::Count;

bool Gold(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.b < 110; }

TEST(SetupMapGolden, TheSoundPageShowsTheMusicSliderAtAQuarter)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_SETUP_SCREEN", "setup-sound.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // The music slider's gold fill over its first quarter only (its track
    // runs from 0.364 to 0.704 of the width), the effects' over its half.
    EXPECT_GT(Count(frame, Gold, 0.37, 0.47, 0.44, 0.49), 500) << "the music fill";
    EXPECT_EQ(Count(frame, Gold, 0.46, 0.47, 0.70, 0.49), 0) << "the music track past a quarter";
    EXPECT_GT(Count(frame, Gold, 0.37, 0.27, 0.52, 0.29), 1000) << "the effects fill";
}

TEST(SetupMapGolden, TheLanguagePageShowsTheChosenLocale)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_SETUP_LANGUAGE", "setup-language.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // The chosen locale's button (simplified Chinese, top right) in the lit
    // plate, English beside it not; the tab line under the language tab.
    const auto lit = [](Engine::Color32 c) { return c.r > 55 && c.r < 80 && c.g > 75 && c.g < 100 && c.b > 140; };
    EXPECT_GT(Count(frame, lit, 0.53, 0.46, 0.77, 0.60), 20000) << "simplified Chinese chosen";
    EXPECT_EQ(Count(frame, lit, 0.23, 0.46, 0.47, 0.60), 0) << "English not chosen";
    EXPECT_GT(Count(frame, Gold, 0.32, 0.73, 0.48, 0.75), 1000) << "the tab line under the language tab";
    EXPECT_EQ(Count(frame, Gold, 0.52, 0.73, 0.70, 0.75), 0) << "not under the sound tab";
}

TEST(SetupMapGolden, TheAdventureMapShowsItsFourTowers)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_ADVENTURE_MAP", "adventure-map.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture* frame = compared.frame.get();
    // The towers' stone walls, lit or greyed: the towers along a row of the
    // frame, their doors and windows not parting one tower in two, and
    // nothing narrower than a wall counted.
    const auto stone = [](Engine::Color32 c) {
        return c.r >= 80 && c.r <= 175 && std::abs(c.r - c.g) <= 12 && std::abs(c.g - c.b) <= 16;
    };
    const auto towersAt = [&](double height) {
        const int y = static_cast<int>(frame->height() * height);
        int towers = 0;
        int first = -1000;
        int last = -1000;
        for (int x = 0; x <= frame->width(); ++x) {
            const bool hit = x < frame->width() && stone(frame->getPixel(x, y));
            if (hit && x - last > 30)
                first = x;
            if (!hit && x - last == 31)
                towers += last - first >= 20;
            if (hit)
                last = x;
        }
        return towers;
    };
    // They rise and fall along the path: the lower towers' walls along one
    // row, the higher ones' along a row above it.
    EXPECT_EQ(towersAt(0.39), 2);
    EXPECT_EQ(towersAt(0.54), 2);
    // The first stage is open: its windows lit, the player's head beside its
    // roof; the others are locked and show no head.
    const auto lit = [](Engine::Color32 c) { return c.r > 240 && c.g > 200 && c.g < 230 && c.b > 80 && c.b < 110; };
    const auto head = [](Engine::Color32 c) {
        return c.r > 50 && c.r < 70 && c.g > 80 && c.g < 100 && c.b > 110 && c.b < 130;
    };
    EXPECT_GT(Count(*frame, lit, 0.38, 0.44, 0.45, 0.48), 100) << "the open tower's windows";
    EXPECT_GT(Count(*frame, head, 0.35, 0.50, 0.40, 0.60), 200) << "the head on the open stage";
    EXPECT_LT(Count(*frame, head, 0.50, 0.35, 0.95, 0.75), 50) << "no head on the locked stages";
    // The player's race figure, in the blue of the local side, on the race plate.
    const auto blue = [](Engine::Color32 c) { return c.r < 70 && c.g > 90 && c.g < 130 && c.b > 200; };
    EXPECT_GT(Count(*frame, blue, 0.05, 0.16, 0.29, 0.76), 2000) << "the race figure";
    // The chosen third tower stands out in its lighter plate.
    const auto chosen = [](Engine::Color32 c) { return c.r > 110 && c.r < 135 && c.g > 80 && c.b > 145; };
    EXPECT_GT(Count(*frame, chosen, 0.66, 0.32, 0.78, 0.55), 5000);
    EXPECT_EQ(Count(*frame, chosen, 0.34, 0.32, 0.64, 0.70), 0);
}

} // namespace
