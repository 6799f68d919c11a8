// The login screen and the shop in the window: ctest's display run (label
// "display", under xvfb-run) has client-login-shop-shot drive them with the
// mouse and keyboard and write three frames, named in CLIENT_LOGIN_SCREEN,
// CLIENT_SHOP_CHEST and CLIENT_SHOP_GOLD; each is compared with its golden
// image in tests/app/golden within a small tolerance, and checked by meaning
// so that a wrong golden image cannot pass alone. Without the variables the
// tests skip; with CLIENT_UPDATE_GOLDEN set the frames become the new goldens.

#include "GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Pixel = std::function<bool(Engine::Color32)>;

// Pixels of the kind within the part of the frame between the fractions
// (x from the left, y from the bottom, as the screens' anchors run).
int Count(const Engine::Texture& frame, const Pixel& kind, double x0, double y0, double x1, double y1)
{
    int n = 0;
    for (int x = static_cast<int>(frame.width() * x0); x < static_cast<int>(frame.width() * x1); ++x)
        for (int y = static_cast<int>(frame.height() * y0); y < static_cast<int>(frame.height() * y1); ++y)
            n += kind(frame.getPixel(x, y));
    return n;
}

bool Error(Engine::Color32 c) { return c.r > 200 && c.g < 130 && c.b < 130; }
bool Gold(Engine::Color32 c) { return c.r > 220 && c.g > 170 && c.b < 110; }
bool Chest(Engine::Color32 c) { return c.r > 90 && c.r < 140 && c.g > 55 && c.g < 90 && c.b < 40; }
bool Light(Engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

std::shared_ptr<Engine::Texture> Frame(const char* variable, const char* golden, std::string& skip)
{
    const GoldenScreen::Comparison compared =
        GoldenScreen::Compare(variable, std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/app/golden" / golden, 50);
    skip = compared.skip;
    return compared.frame;
}

TEST(LoginShopGolden, TheLoginScreenShowsTheNameAndWhyTheLobbyFailed)
{
    std::string skip;
    const auto frame = Frame("CLIENT_LOGIN_SCREEN", "login-screen.png", skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_NE(frame, nullptr);
    // The red status line between the name field and the buttons, and only there.
    EXPECT_GT(Count(*frame, Error, 0.3, 0.46, 0.7, 0.52), 300);
    EXPECT_EQ(Count(*frame, Error, 0, 0.53, 1, 1), 0);
    EXPECT_EQ(Count(*frame, Error, 0, 0, 1, 0.45), 0);
    // The typed name in the field.
    EXPECT_GT(Count(*frame, Light, 0.45, 0.53, 0.55, 0.60), 50);
    // Two buttons' gold edges below it.
    EXPECT_GT(Count(*frame, Gold, 0.38, 0.20, 0.62, 0.45), 2 * 200);
}

TEST(LoginShopGolden, TheChestPageShowsTheChestAndTheCardThatJumpedOut)
{
    std::string skip;
    const auto frame = Frame("CLIENT_SHOP_CHEST", "shop-chest.png", skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(Count(*frame, Chest, 0.20, 0.36, 0.40, 0.62), 20000) << "the chest on the left";
    EXPECT_EQ(Count(*frame, Chest, 0.55, 0.30, 0.72, 0.70), 0) << "the card beside it, apart";
    EXPECT_GT(Count(*frame, Light, 0.55, 0.30, 0.72, 0.70), 300) << "the card's picture and name";
    EXPECT_GT(Count(*frame, Gold, 0.30, 0.72, 0.50, 0.76), 1000) << "the tab line under the chest tab";
}

TEST(LoginShopGolden, TheGoldPageShowsTheCountedGoldAndACellPerReward)
{
    std::string skip;
    const auto frame = Frame("CLIENT_SHOP_GOLD", "shop-gold.png", skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(Count(*frame, Gold, 0.50, 0.72, 0.70, 0.76), 1000) << "the tab line under the gold tab";
    EXPECT_EQ(Count(*frame, Gold, 0.30, 0.72, 0.50, 0.76), 0) << "not under the chest tab";
    // A gold edge on each of the four cells, along a row through them.
    const int y = frame->height() * 345 / 1000;
    int cells = 0;
    bool inside = false;
    for (int x = 0; x < frame->width(); ++x) {
        const bool edge = Gold(frame->getPixel(x, y));
        cells += edge && !inside;
        inside = edge;
    }
    EXPECT_EQ(cells, 4);
}

} // namespace
