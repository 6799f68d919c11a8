#include "engine/ui/TextLayout.h"
#include "engine/render/DrawList.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The left edges and baselines (bottom edges) of the quads, as "x,y" texts.
std::vector<std::string> places(const std::vector<Engine::GlyphQuad>& quads)
{
    std::vector<std::string> out;
    for (const Engine::GlyphQuad& q : quads)
        out.push_back(std::to_string(static_cast<int>(q.rect.x)) + "," + std::to_string(static_cast<int>(q.rect.y)));
    return out;
}

TEST(TextLayout, AlignsAndBreaksLines)
{
    // Size 10: advance 5, ascent 8, descent 2, line height 10; the rectangle is 0..20 by 0..40.
    Engine::FixedAdvanceFont font;
    const Engine::Rect rect{0, 0, 20, 40};
    using A = Engine::TextAnchor;
    struct Case {
        const char* name;
        const char* text;
        A alignment;
        bool wrap;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"upper left", "ab", A::UpperLeft, true, {"0,32", "5,32"}},
        {"upper right", "ab", A::UpperRight, true, {"10,32", "15,32"}},
        {"middle centre", "ab", A::MiddleCenter, true, {"5,17", "10,17"}},
        {"lower left", "ab", A::LowerLeft, true, {"0,2", "5,2"}},
        {"new line", "a\nb", A::UpperLeft, true, {"0,32", "0,22"}},
        {"two lines, lower", "a\nb", A::LowerLeft, true, {"0,12", "0,2"}},
        {"wrap before the word that passes the edge, dropping the space",
         "ab cd",
         A::UpperLeft,
         true,
         {"0,32", "5,32", "0,22", "5,22"}},
        {"a long word breaks inside", "abcdef", A::UpperLeft, true, {"0,32", "5,32", "10,32", "15,32", "0,22", "5,22"}},
        {"no wrap runs past the edge", "abcde", A::UpperLeft, false, {"0,32", "5,32", "10,32", "15,32", "20,32"}},
        {"a space takes room but draws nothing", "a b", A::UpperLeft, true, {"0,32", "10,32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quads = Engine::layoutText({{c.text, {1, 1, 1, 1}}}, font, rect, {10, c.alignment, c.wrap, 1.0f});
        EXPECT_EQ(places(quads), c.expected);
        for (const auto& q : quads) {
            EXPECT_FLOAT_EQ(q.rect.width, 5.0f);
            EXPECT_FLOAT_EQ(q.rect.height, 8.0f);
            EXPECT_EQ(q.texture, Engine::Texture::White());
        }
    }
}

TEST(TextLayout, MissingCharactersTakeNoRoomAndRunsKeepTheirColours)
{
    Engine::FixedAdvanceFont font;
    font.setMissing(U'\x4e2d');
    font.setAdvance(U'W', 1);
    const std::vector<Engine::TextRun> runs{{"a\xe4\xb8\xad", {1, 0, 0, 1}}, {"W", {0, 0, 1, 1}}};
    const auto quads = Engine::layoutText(runs, font, {0, 0, 100, 20}, {10, Engine::TextAnchor::UpperLeft, true, 1.0f});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].character, U'a');
    EXPECT_EQ(quads[0].run, 0u);
    EXPECT_EQ(quads[1].character, U'W');
    EXPECT_FLOAT_EQ(quads[1].rect.x, 5.0f); // right after "a": the missing character took nothing
    EXPECT_FLOAT_EQ(quads[1].rect.width, 10.0f);
    EXPECT_EQ(quads[1].run, 1u);
    EXPECT_EQ(quads[1].color, (Engine::Color{0, 0, 1, 1}));
    ASSERT_EQ(font.requested().size(), 2u);
    EXPECT_EQ(font.requested()[1], (std::pair<std::string, int>{"W", 10}));
}

TEST(TextLayout, TextItemsCarryTheirRunsGlyphsWithTheDefaultFont)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* root = engine.runtime.createObject("canvas");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    Engine::GameObject* label = engine.runtime.createObject("label", &root->transform());
    label->addComponent<Engine::RectTransform>()->setCentered({0, 0}, {200, 40});
    auto* text = label->addComponent<Engine::Text>();
    text->setText("ab<color=#FF0000>cd</color>");
    text->setFontSize(10);
    auto items = [&] {
        engine.step();
        const auto& list = static_cast<Engine::HeadlessRenderer&>(engine.runtime.renderer()).lastDrawList();
        return list.passes.back().items;
    };

    // No font anywhere: the runs are drawn as placeholders, without glyphs.
    auto noFont = items();
    ASSERT_EQ(noFont.size(), 2u);
    EXPECT_TRUE(noFont[0].glyphs.empty());

    auto font = std::make_shared<Engine::FixedAdvanceFont>();
    engine.runtime.setDefaultFont(font);
    const auto withFont = items();
    ASSERT_EQ(withFont.size(), 2u);
    ASSERT_EQ(withFont[0].glyphs.size(), 2u);
    ASSERT_EQ(withFont[1].glyphs.size(), 2u);
    EXPECT_EQ(withFont[1].glyphs[0].character, U'c');
    EXPECT_FLOAT_EQ(withFont[1].glyphs[0].rect.x, -100.0f + 10.0f);
    EXPECT_EQ(withFont[1].glyphs[0].color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(font->requested().empty());
}

} // namespace
