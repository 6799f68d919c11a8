/*
 * Checks how wide a text is measured and where its characters are placed and drawn. The first test
 * measures without any object or font. The second builds a label in a stepped runtime, keeps its
 * character quads as a baseline, then shifts one character and compares both the quads and the
 * emitted glyphs with that baseline. The label needs a font before it has any quads, so the font,
 * size and text are set before the baseline is taken.
 */
#include "engine/ui/MeshText.h"
#include "engine/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(MeshTextTest, SpacingWidensOrNarrowsBetweenCharacters)
{
    struct Case {
        const char* text;
        float spacing;
        int width; // size 20, half the size per character without a font
    };
    // Spacing counts in hundredths of the font size and applies to the gaps, not the characters.
    // "abc" at -8 has two gaps of -1.6, so 30 - 3.2 = 26.8 rounds to 27. "ab" at -500 would come
    // to 20 - 100 = -80 and is held at 0. A single character has no gap.
    const std::vector<Case> cases = {
        {"", -8.0f, 0},     {"a", -8.0f, 10},    {"abc", 0.0f, 30},  {"abc", -8.0f, 27},
        {"abc", 10.0f, 34}, {"胜利", -8.0f, 18}, {"ab", -500.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::MeshText::measure(c.text, nullptr, 20, c.spacing), c.width);
    }
}

TEST(MeshTextTest, CharacterVerticesFollowTheLayoutAndTheirOffsets)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("label");
    auto* rect = o->addComponent<Engine::RectTransform>();
    rect->setSizeDelta({200, 40});
    auto* text = o->addComponent<Engine::MeshText>();
    EXPECT_TRUE(text->characterVertices().empty());              // no font, no quads
    text->setFont(std::make_shared<Engine::FixedAdvanceFont>()); // half the size per character
    text->setFontSize(20);
    text->setText("ab c");

    const auto quads = text->characterVertices();
    ASSERT_EQ(quads.size(), 3u); // the space has no quad
    EXPECT_EQ(quads[0].character, U'a');
    EXPECT_EQ(quads[2].character, U'c');
    const auto width = [](const Engine::MeshText::CharacterQuad& q) { return q.corners[2].x - q.corners[0].x; };
    EXPECT_EQ(width(quads[0]), 10.0f);
    EXPECT_EQ(quads[1].corners[0].x - quads[0].corners[0].x, 10.0f);
    // The space still advances the pen: c is the fourth character, three advances of 10 after a.
    EXPECT_EQ(quads[2].corners[0].x - quads[0].corners[0].x, 30.0f);
    EXPECT_EQ(quads[0].corners[1].y - quads[0].corners[0].y, 16.0f); // the ascent, 0.8 of the size
    EXPECT_EQ(quads[0].corners[1].x, quads[0].corners[0].x);
    EXPECT_EQ(quads[0].corners[3].y, quads[0].corners[0].y);

    text->setCharacterOffset(1, {0.0f, 5.0f});
    text->setCharacterOffset(9, {3.0f, 3.0f}); // past the last: moves nothing
    const auto moved = text->characterVertices();
    EXPECT_EQ(moved[1].corners[0].y, quads[1].corners[0].y + 5.0f);
    EXPECT_EQ(moved[0].corners[0].y, quads[0].corners[0].y);
    EXPECT_EQ(moved[2].corners[0].x, quads[2].corners[0].x);

    // What is drawn moves the same way, and only until the offsets are cleared.
    std::vector<Engine::DrawItem> items;
    // A glyph's rect.y is compared with corner 0, the corner that shares its x with corner 1 and
    // its y with corner 3.
    text->emitGraphic(items, 1.0f);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].glyphs.size(), 3u);
    EXPECT_EQ(items[0].glyphs[1].rect.y, quads[1].corners[0].y + 5.0f);
    EXPECT_EQ(items[0].glyphs[0].rect.y, quads[0].corners[0].y);
    text->clearCharacterOffsets();
    // Emptied first, so that index 0 is the item from the second call.
    items.clear();
    text->emitGraphic(items, 1.0f);
    EXPECT_EQ(items[0].glyphs[1].rect.y, quads[1].corners[0].y);
}

} // namespace
