// The client's screens in the window: ctest's display run (label "display",
// under xvfb-run) has client-screens-shot click the start screen's button
// with the mouse and write the main screen it opens (CLIENT_MAIN_SCREEN),
// then the card information screen with its preview battle
// (CLIENT_CARD_SCREEN), a two against two loading screen half way
// (CLIENT_LOADING_SCREEN) and, before all of them, a frame of the intro
// movie's first shot (CLIENT_INTRO_MOVIE) and the English splash logo
// (CLIENT_SPLASH_LOGO); these compare them with their golden images in
// tests/app/golden within a small tolerance. Without a variable its test
// skips; with CLIENT_UPDATE_GOLDEN set the frame becomes the new golden image.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A mode button's blue plate and its gold edge.
bool Plate(Engine::Color32 c) { return c.b > 100 && c.b > c.r + 50 && c.g < 90; }
bool Edge(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.b < 110; }

TEST(MainScreenGolden, TheMainScreenShowsSixModeButtons)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_MAIN_SCREEN", "main-screen.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning, so that a wrong golden image cannot pass alone: along a row
    // through the upper part of each row of buttons (rows bottom up, above
    // the labels) three plates, apart.
    for (const int percent : {65, 39}) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(ScreenGolden::RunsAlongRow(frame, frame.height() * percent / 100, Plate), 3);
    }
    int edge = 0;
    for (int x = 0; x < frame.width(); ++x)
        for (int y = frame.height() / 5; y < frame.height() * 3 / 4; ++y)
            edge += Edge(frame.getPixel(x, y));
    EXPECT_GT(edge, 6 * 200) << "the gold edges under the buttons";
}

// The loading cards' plates (team 1 blue, team 2 red), their green bars and
// the screen's gold bar.
bool BluePlate(Engine::Color32 c) { return c.r < 45 && c.g > 45 && c.g < 70 && c.b > 95 && c.b < 120; }
bool RedPlate(Engine::Color32 c) { return c.r > 90 && c.r < 115 && c.g < 50 && c.b < 55; }
bool BarGreen(Engine::Color32 c) { return c.g > 200 && c.r < 120 && c.b < 130 && c.b > 90; }
bool BarGold(Engine::Color32 c) { return c.r > 230 && c.g > 180 && c.g < 200 && c.b < 90; }

TEST(LoadingScreenGolden, TheFourSeatsShowTheirCardsHalfWayLoaded)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_LOADING_SCREEN", "loading-screen.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning: two blue cards on the left, two red ones on the right (a
    // column through them, right of their bars and percentages, crosses two
    // plates), half-filled bars.
    EXPECT_EQ(ScreenGolden::RunsDownColumn(frame, frame.width() * 46 / 100, BluePlate), 2);
    EXPECT_EQ(ScreenGolden::RunsDownColumn(frame, frame.width() * 94 / 100, RedPlate), 2);
    int green = 0;
    int gold = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            green += BarGreen(frame.getPixel(x, y));
            gold += BarGold(frame.getPixel(x, y));
        }
    EXPECT_GT(green, 4 * 3000) << "a green bar on each card";
    EXPECT_GT(gold, 10000) << "the screen's bar";
}

// The card buttons' blue plates, the preview's footmen (blue) and grunts (red).
bool CardPlate(Engine::Color32 c) { return c.b > 100 && c.b > c.r + 50 && c.g < 90; }
bool FootmanBlue(Engine::Color32 c) { return c.b > 200 && c.r < 90 && c.g > 80 && c.g < 150; }
bool GruntRed(Engine::Color32 c) { return c.r > 200 && c.g < 80 && c.b < 80; }

TEST(CardScreenGolden, TheDeckIsListedBesideTheFirstCardsPreviewBattle)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_CARD_SCREEN", "card-screen.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // By meaning: down the left, eight card buttons and the back button.
    EXPECT_EQ(ScreenGolden::RunsDownColumn(frame, frame.width() / 16, CardPlate), 9);
    // In the preview on the right, both sides' units.
    int blue = 0;
    int red = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int xx = frame.width() / 3; xx < frame.width(); ++xx) {
            blue += FootmanBlue(frame.getPixel(xx, y));
            red += GruntRed(frame.getPixel(xx, y));
        }
    EXPECT_GT(blue, 40) << "the footmen";
    EXPECT_GT(red, 40) << "the grunts";
}

// A spell chosen on the card screen: in the preview's place its picture (the
// kit's star on a violet field) with its description, and no preview battle.
bool SpellViolet(Engine::Color32 c) { return c.r > 90 && c.r < 130 && c.b > 100 && c.g < 70; }
bool StarYellow(Engine::Color32 c) { return c.r > 230 && c.g > 220 && c.b > 130 && c.b < 190; }

TEST(CardScreenGolden, ASpellShowsItsPictureInThePreviewsPlace)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_CARD_SPELL", "card-spell.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    int violet = 0;
    int star = 0;
    int units = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = frame.width() / 3; x < frame.width(); ++x) {
            const Engine::Color32 c = frame.getPixel(x, y);
            violet += SpellViolet(c);
            star += StarYellow(c);
            units += FootmanBlue(c) || GruntRed(c);
        }
    EXPECT_GT(violet, 1000) << "the spell's picture";
    EXPECT_GT(star, 300) << "the star on it";
    EXPECT_LT(units, 20) << "no preview battle behind it";
}

// The one against one battle's result screen: the outcome's plate in the
// middle, a player's card in each column beside it, the win mark on the card
// of the side that won and on no other.
bool WinMark(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.g < 210 && c.b < 100; }

TEST(ResultScreenGolden, EachSideHasItsCardAndOnlyTheWinnersShowsTheMark)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_RESULT_SCREEN", "result-screen.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    int left = 0;
    int right = 0;
    int leftPlate = 0;
    int rightPlate = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Engine::Color32 c = frame.getPixel(x, y);
            if (x < frame.width() / 4) {
                left += WinMark(c);
                leftPlate += c.b > 80 && c.b > c.r + 30;
            } else if (x >= frame.width() * 3 / 4) {
                right += WinMark(c);
                rightPlate += c.r > 80 && c.r > c.b + 30;
            }
        }
    EXPECT_GT(leftPlate, 1000) << "the blue side's card";
    EXPECT_GT(rightPlate, 1000) << "the red side's card";
    EXPECT_TRUE((left > 200) != (right > 200)) << "win mark pixels: left " << left << ", right " << right;
}

// The intro's first shot: the knight's blue tabard and its orange fire
// burst beside it on the field, under the sky.
bool Tabard(Engine::Color32 c) { return c.b > 180 && c.r < 90 && c.g > 80 && c.g < 150; }
bool Fire(Engine::Color32 c) { return c.r > 220 && c.g > 100 && c.g < 170 && c.b < 90; }
bool Sky(Engine::Color32 c) { return c.b > 70 && c.b < 110 && c.r < 50 && c.g < 70; }

TEST(IntroMovieGolden, TheFirstShotShowsTheKnightAndItsFireBurst)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_INTRO_MOVIE", "intro-movie.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    int tabard = 0;
    int fireLeft = frame.width();
    int fire = 0;
    int tabardRight = 0;
    for (int x = 0; x < frame.width(); ++x)
        for (int y = 0; y < frame.height(); ++y) {
            const Engine::Color32 c = frame.getPixel(x, y);
            if (Tabard(c)) {
                ++tabard;
                tabardRight = std::max(tabardRight, x);
            }
            if (Fire(c)) {
                ++fire;
                fireLeft = std::min(fireLeft, x);
            }
        }
    EXPECT_GT(tabard, 1500) << "the knight";
    EXPECT_GT(fire, 3000) << "the fire burst";
    EXPECT_LT(std::abs(fireLeft - tabardRight), 150) << "the burst is at the knight's blade";
    // Rows bottom up: the sky fills the top of the frame.
    EXPECT_TRUE(Sky(frame.getPixel(frame.width() / 2, frame.height() * 9 / 10)));
}

// The splash logo: a plate with its gold crest and edge in the middle of a
// dark screen.
bool LogoPlate(Engine::Color32 c) { return c.r > 25 && c.r < 45 && c.g > 35 && c.g < 55 && c.b > 65 && c.b < 90; }
bool Gold(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.g < 210 && c.b < 110; }

TEST(SplashLogoGolden, TheSplashShowsTheLogoPlateWithItsCrest)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_SPLASH_LOGO", "splash-logo.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    const int w = frame.width();
    const int h = frame.height();
    // Rows bottom up: the plate beside the title, the dark screen above and below it.
    EXPECT_TRUE(LogoPlate(frame.getPixel(w * 30 / 100, h / 2)));
    EXPECT_FALSE(LogoPlate(frame.getPixel(w * 30 / 100, h * 85 / 100)));
    EXPECT_FALSE(LogoPlate(frame.getPixel(w * 30 / 100, h * 15 / 100)));
    int gold = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            gold += Gold(frame.getPixel(x, y));
    EXPECT_GT(gold, 2 * 4000) << "the crest and the edge";
}

} // namespace
