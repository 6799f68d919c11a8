#include "platform/SdlTtfFont.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The Chinese font the client ships through its packages; rasterising needs no display.
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct SdlTtfFontTest : ::testing::Test {
    std::shared_ptr<Platform::SdlTtfFont> font;
    void SetUp() override
    {
        if (!std::filesystem::exists(kChineseFont))
            GTEST_SKIP() << kChineseFont << " is missing: install fonts-wqy-microhei (scripts/install-deps.sh)";
        font = Platform::SdlTtfFont::open(kChineseFont);
        ASSERT_NE(font, nullptr);
    }
};

TEST_F(SdlTtfFontTest, RasterisesLatinAndChineseGlyphsIntoAnAtlas)
{
    const char* text = "Hp\xe6\x88\x98\xe6\x96\x97"; // "Hp" and two Chinese characters
    font->requestCharacters(text, 24);
    EXPECT_GT(font->ascent(24), 0);
    EXPECT_GT(font->descent(24), 0);
    EXPECT_GE(font->lineHeight(24), font->ascent(24));
    const auto h = font->glyph(U'H', 24);
    const auto zhan = font->glyph(U'\x6218', 24);
    ASSERT_TRUE(h && zhan);
    EXPECT_GT(h->advance, 0);
    EXPECT_GT(zhan->advance, h->advance); // a Chinese character is wider than a Latin capital
    ASSERT_NE(zhan->texture, nullptr);
    EXPECT_EQ(zhan->texture, h->texture); // one atlas page for the size
    // Some of the glyph's pixels are covered.
    const auto& atlas = *zhan->texture;
    int covered = 0;
    const int x0 = static_cast<int>(zhan->uv.x * atlas.width());
    const int y0 = static_cast<int>(zhan->uv.y * atlas.height());
    for (int y = y0; y < y0 + static_cast<int>(zhan->box.height); ++y)
        for (int x = x0; x < x0 + static_cast<int>(zhan->box.width); ++x)
            covered += atlas.getPixel(x, y).a > 128;
    EXPECT_GT(covered, 20);
    // Glyphs of another size land on their own page.
    EXPECT_NE(font->glyph(U'H', 12)->texture, h->texture);
    // A space advances without a picture.
    const auto space = font->glyph(U' ', 24);
    ASSERT_TRUE(space);
    EXPECT_GT(space->advance, 0);
    EXPECT_EQ(space->texture, nullptr);
}

TEST_F(SdlTtfFontTest, MissingCharactersAndBadFilesAreNotGlyphs)
{
    EXPECT_FALSE(font->glyph(U'\U0010FFFD', 20).has_value()); // a private-use plane point no font has
    EXPECT_FALSE(font->advance(U'\U0010FFFD', 20).has_value());
    EXPECT_EQ(Platform::SdlTtfFont::open("/nonexistent/font.ttf"), nullptr);
    const auto quads = Engine::layoutText({{"a\xe4\xb8\xad", {1, 1, 1, 1}}}, *font, {0, 0, 200, 40},
                                          {20, Engine::TextAnchor::UpperLeft, true, 1.0f});
    EXPECT_EQ(quads.size(), 2u);
}

} // namespace
