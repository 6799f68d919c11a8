// The login screen and the shop in the window: ctest's display run (label
// "display", under xvfb-run) has client-login-shop-shot drive them with the
// mouse and keyboard and write three frames, named in CLIENT_LOGIN_SCREEN,
// CLIENT_SHOP_CHEST and CLIENT_SHOP_GOLD; each is compared with its golden
// image in tests/app/golden within a small tolerance, and checked by meaning
// so that a wrong golden image cannot pass alone. Without the variables the
// tests skip; with CLIENT_UPDATE_GOLDEN set the frames become the new goldens.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

namespace {

using ScreenGolden::Count;

bool Error(Engine::Color32 c) { return c.r > 200 && c.g < 130 && c.b < 130; }
bool Gold(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.b < 110; }
bool Chest(Engine::Color32 c) { return c.r > 90 && c.r < 140 && c.g > 55 && c.g < 90 && c.b < 40; }
bool Light(Engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST(LoginShopGolden, TheLoginScreenShowsTheNameAndWhyTheLobbyFailed)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_LOGIN_SCREEN", "login-screen.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    // The red status line between the name field and the buttons, and only there.
    EXPECT_GT(Count(frame, Error, 0.3, 0.46, 0.7, 0.52), 300);
    EXPECT_EQ(Count(frame, Error, 0, 0.53, 1, 1), 0);
    EXPECT_EQ(Count(frame, Error, 0, 0, 1, 0.45), 0);
    // The typed name in the field.
    EXPECT_GT(Count(frame, Light, 0.45, 0.53, 0.55, 0.60), 50);
    // Two buttons' gold edges below it.
    EXPECT_GT(Count(frame, Gold, 0.38, 0.20, 0.62, 0.45), 2 * 200);
}

TEST(LoginShopGolden, TheChestPageShowsTheChestAndTheCardThatJumpedOut)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_SHOP_CHEST", "shop-chest.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    EXPECT_GT(Count(frame, Chest, 0.20, 0.36, 0.40, 0.62), 20000) << "the chest on the left";
    EXPECT_EQ(Count(frame, Chest, 0.55, 0.30, 0.72, 0.70), 0) << "the card beside it, apart";
    EXPECT_GT(Count(frame, Light, 0.55, 0.30, 0.72, 0.70), 300) << "the card's picture and name";
    EXPECT_GT(Count(frame, Gold, 0.30, 0.72, 0.50, 0.76), 1000) << "the tab line under the chest tab";
}

TEST(LoginShopGolden, TheGoldPageShowsTheCountedGoldAndACellPerReward)
{
    const GoldenScreen::Comparison compared = ScreenGolden::Compare("CLIENT_SHOP_GOLD", "shop-gold.png");
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture& frame = *compared.frame;
    EXPECT_GT(Count(frame, Gold, 0.50, 0.72, 0.70, 0.76), 1000) << "the tab line under the gold tab";
    EXPECT_EQ(Count(frame, Gold, 0.30, 0.72, 0.50, 0.76), 0) << "not under the chest tab";
    // A gold edge on each of the four cells, along a row through them.
    EXPECT_EQ(ScreenGolden::RunsAlongRow(frame, frame.height() * 345 / 1000, Gold), 4);
}

} // namespace
