// The set-up screen and the adventure map in the window: ctest's display run
// (label "display", under xvfb-run) has client-setup-map-shot open them with
// the mouse and write three frames, named in CLIENT_SETUP_SCREEN,
// CLIENT_SETUP_LANGUAGE and CLIENT_ADVENTURE_MAP; each is compared with its golden image in
// tests/app/golden within a small tolerance, and checked by meaning so that
// a wrong golden image cannot pass alone. Without the variables the tests
// skip; with CLIENT_UPDATE_GOLDEN set the frames become the new goldens.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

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
    const Engine::Texture& frame = *compared.frame;
    // The towers rise and fall along the path: two roofs along a row through
    // the lower towers' tops, two along a row through the higher ones'.
    const auto roof = [](Engine::Color32 c) { return c.r > 120 && c.r < 160 && c.g < 70 && c.b > 50 && c.b < 80; };
    const auto roofsAt = [&](double height) {
        return ScreenGolden::RunsAlongRow(frame, static_cast<int>(frame.height() * height), roof);
    };
    EXPECT_EQ(roofsAt(0.61), 2);
    EXPECT_EQ(roofsAt(0.67), 2);
    // The chosen third tower stands out in its lighter plate.
    const auto chosen = [](Engine::Color32 c) { return c.r > 110 && c.r < 135 && c.g > 80 && c.b > 145; };
    EXPECT_GT(Count(frame, chosen, 0.66, 0.32, 0.78, 0.55), 10000);
    EXPECT_EQ(Count(frame, chosen, 0.34, 0.32, 0.64, 0.70), 0);
}

} // namespace
