// The window battle as the client shows it at a fixed frame: ctest's display
// run (label "display", under xvfb-run) has `client battle --mode M --seed 1
// --window --frames 240` write its last frame on the stepped clock and names
// it in CLIENT_BATTLE_SCREEN; this compares it with the golden image
// CLIENT_BATTLE_GOLDEN of tests/app/golden (battle-window.png for one
// against one, battle-window-3v3.png for three against three,
// battle-window-fight.png for three against three in a fight,
// battle-window-td.png for tower defence, battle-window-skills.png for
// skills in flight) within a small tolerance (the battle, the fog of war, the
// mini map and the HUD: energy, hand, next card, clock and the team strips).
// Without the
// variable it skips. With CLIENT_UPDATE_GOLDEN set it takes the frame as the
// new golden image.

#include "ScreenGolden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Pixels of a colour family: side blue, side red, the health bars' green.
int Count(const Engine::Texture& t, bool (*is)(Engine::Color32))
{
    return static_cast<int>(std::count_if(t.pixels().begin(), t.pixels().end(), is));
}

TEST(BattleWindowGolden, TheWindowShowsTheBattleThroughTheScene)
{
    const char* name = std::getenv("CLIENT_BATTLE_GOLDEN");
    const GoldenScreen::Comparison compared =
        ScreenGolden::Compare("CLIENT_BATTLE_SCREEN", (name ? name : "battle-window.png"), 100);
    if (!compared.skip.empty())
        GTEST_SKIP() << compared.skip;
    ASSERT_NE(compared.frame, nullptr);
    const Engine::Texture* actual = compared.frame.get();
    // By meaning, so that a wrong golden image cannot pass alone: units of
    // both sides (their figures' cloth in the side's colour) and their
    // health bars are on screen.
    const int blue = Count(*actual, [](Engine::Color32 c) { return c.b > 200 && c.r < 100; });
    const int red = Count(*actual, [](Engine::Color32 c) { return c.r > 200 && c.g < 100 && c.b < 100; });
    const int green = Count(*actual, [](Engine::Color32 c) { return c.g > 200 && c.r < 100 && c.b < 100; });
    EXPECT_GT(blue, 1000) << "the local side's units";
    const std::string shot = name ? name : "battle-window.png";
    if (shot != "battle-window-td.png") {
        EXPECT_GT(red, 300) << "the other side's units";
    }
    EXPECT_GT(green, 100) << "health bars";
    // The shown buttons carry their icons: the icons' opaque dark round
    // plates (#1e2a3a), where a button image without its sprite is plain white.
    const int plates = Count(*actual, [](Engine::Color32 c) {
        return std::abs(c.r - 30) <= 8 && std::abs(c.g - 42) <= 8 && std::abs(c.b - 58) <= 8;
    });
    EXPECT_GT(plates, 1500) << "the buttons' icons";
    // The fog of war over what the local side has never seen: near black
    // (in one against one the far corner lies in it at this frame; in three
    // against three the allies see the whole screen).
    if (shot == "battle-window.png") {
        const int fog = Count(*actual, [](Engine::Color32 c) { return c.r < 24 && c.g < 24 && c.b < 24; });
        EXPECT_GT(fog, 3000) << "the fog of war";
    }
    // In the fight: the red damage numbers and the hits' sparks (pale yellow
    // of the arrows, violet of the warlock's bolts).
    if (name != nullptr && std::string(name) == "battle-window-fight.png") {
        const int numbers = Count(
            *actual, [](Engine::Color32 c) { return c.r > 200 && c.g > 40 && c.g < 110 && c.b > 20 && c.b < 90; });
        const int sparks = Count(*actual, [](Engine::Color32 c) {
            return (c.r > 220 && c.g > 200 && c.b > 90 && c.b < 200) || (c.r > 180 && c.g < 170 && c.b > 220);
        });
        EXPECT_GT(numbers, 300) << "damage numbers";
        EXPECT_GT(sparks, 300) << "the hits' sparks";
    }
    // Skills in flight: the orange-red sparks of the warlord's cross chop,
    // which no other frame shows.
    if (name != nullptr && std::string(name) == "battle-window-skills.png") {
        const int sparks =
            Count(*actual, [](Engine::Color32 c) { return c.r > 235 && c.g >= 60 && c.g <= 130 && c.b < 100; });
        EXPECT_GT(sparks, 300) << "the cross chop's sparks";
    }
    // The mini map in the lower-left corner (rows bottom to top): its camera
    // frame's white outline over the map's picture.
    int frame = 0;
    for (int y = 0; y < actual->height() / 3; ++y)
        for (int x = 0; x < actual->width() / 4; ++x) {
            const Engine::Color32 c = actual->getPixel(x, y);
            frame += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(frame, 1000) << "the mini map's camera frame";
    // The local panel in the lower-right part: the energy counter's plate
    // and the hand cards' cost plates in the energy purple (#7a4cc8).
    int purple = 0;
    for (int y = 0; y < actual->height() / 3; ++y)
        for (int x = actual->width() / 3; x < actual->width(); ++x) {
            const Engine::Color32 c = actual->getPixel(x, y);
            purple += std::abs(c.r - 0x7a) <= 10 && std::abs(c.g - 0x4c) <= 10 && std::abs(c.b - 0xc8) <= 10;
        }
    // (at frame 272 of the skills shot the energy is spent and the timer empty)
    if (shot != "battle-window-skills.png") {
        EXPECT_GT(purple, 4000) << "the energy counter and the hand's cost plates";
    }
    // The team strips of three against three: their dark rows at the left
    // edge, in the upper half (rows bottom to top).
    if (shot == "battle-window-3v3.png") {
        int strip = 0;
        for (int y = actual->height() / 2; y < actual->height(); ++y)
            for (int x = 0; x < actual->width() / 6; ++x) {
                const Engine::Color32 c = actual->getPixel(x, y);
                strip += c.r < 45 && c.g < 60 && c.b < 50;
            }
        EXPECT_GT(strip, 10000) << "the team strips";
    }
}

} // namespace
