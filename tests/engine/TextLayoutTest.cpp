/*
 * Checks how text becomes placed glyphs, and when that work is repeated. The first tests call
 * layoutText() directly with a fixed-advance font, so positions can be worked out by hand. The
 * later ones put a Text under a Canvas, step the runtime by a frame and read the draw list of the
 * headless renderer. There the sizes asked of the font show the raster size in use, and
 * layoutCount() shows whether the frame laid the text out again.
 */
#include "engine/ui/TextLayout.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The left edges and baselines (bottom edges) of the quads, as "x,y" texts.
std::vector<std::string> places(const std::vector<Engine::GlyphQuad>& quads)
{
    // The casts cut off fractions, so this suits only layouts that fall on whole numbers; a glyph
    // at 4.99 would read as "4".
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
    // The first baseline from the top is 40 - 8 = 32, the lowest is 0 + 2 = 2, and each further
    // line is 10 lower. In the middle, one line fills 15 to 25, so its baseline is 25 - 8 = 17.
    // Four letters fill the width of 20 exactly and still fit; the fifth breaks. "ab cd" would
    // need 25, so "cd" moves down and starts at 0 because the space is dropped.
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
    // The same character as the UTF-8 bytes e4 b8 ad in the first run below.
    font.setMissing(U'\x4e2d');
    // The advance is a multiple of the font size: 1 makes "W" 10 wide at size 10, against 5 for
    // other characters.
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
    // The font is asked once per run, with that run's text and the size, so the second request is
    // for "W" alone.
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
    // The colour tag splits the text into two runs, and each run becomes a draw item of its own.
    text->setText("ab<color=#FF0000>cd</color>");
    text->setFontSize(10);
    // Steps a frame and returns a copy of the last pass's items, so an earlier result stays valid
    // after the next frame. The cast is unchecked and relies on the stepped runtime using the
    // headless renderer.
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
    // Set after the first frame; the label has no font of its own and picks this one up in the
    // next.
    engine.runtime.setDefaultFont(font);
    const auto withFont = items();
    ASSERT_EQ(withFont.size(), 2u);
    ASSERT_EQ(withFont[0].glyphs.size(), 2u);
    ASSERT_EQ(withFont[1].glyphs.size(), 2u);
    EXPECT_EQ(withFont[1].glyphs[0].character, U'c');
    // The label is 200 wide around 0, so its left edge is at -100, and "ab" before this run takes
    // 2 × 5 = 10.
    EXPECT_FLOAT_EQ(withFont[1].glyphs[0].rect.x, -100.0f + 10.0f);
    EXPECT_EQ(withFont[1].glyphs[0].color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(font->requested().empty());
}

} // namespace

namespace {

// One canvas with one label "abc" at size 16, built anew for each test, so layout counts and font
// requests start from nothing. The canvas and text pointers belong to the runtime's objects and
// must not be deleted here.
struct DrawnText : ::testing::Test {
    Engine::SteppedRuntime engine;
    std::shared_ptr<Engine::FixedAdvanceFont> font = std::make_shared<Engine::FixedAdvanceFont>();
    Engine::Canvas* canvas = nullptr;
    Engine::Text* text = nullptr;

    void SetUp() override
    {
        // The height matters to the camera test, which divides these 360 pixels by the camera's
        // view height.
        engine.runtime.screen().setSize(640, 360);
        Engine::GameObject* root = engine.runtime.createObject("canvas");
        root->addComponent<Engine::RectTransform>();
        canvas = root->addComponent<Engine::Canvas>();
        Engine::GameObject* label = engine.runtime.createObject("label", &root->transform());
        label->addComponent<Engine::RectTransform>()->setCentered({0, 0}, {200, 40});
        text = label->addComponent<Engine::Text>();
        text->setFont(font);
        text->setFontSize(16);
        text->setText("abc");
    }
    std::vector<Engine::DrawItem> items()
    {
        engine.step();
        return static_cast<Engine::HeadlessRenderer&>(engine.runtime.renderer()).lastDrawList().passes.back().items;
    }
};

TEST_F(DrawnText, GlyphsAreRasterisedAtTheSizeTheyAreDrawnAt)
{
    struct Case {
        const char* name;
        float scaleFactor;
        float labelScale;
        int raster;
    };
    // The raster size is the font size times both scales: 16 × 3 × 0.5 = 24 for "both". It is kept
    // between 1 and kMaxRasterSize, so 16 × 40 = 640 is cut to the maximum and a scale of 0 still
    // gives 1.
    const Case cases[] = {
        {"canvas scale 1", 1.0f, 1.0f, 16},
        {"canvas scale 3", 3.0f, 1.0f, 48},
        {"label at half size", 1.0f, 0.5f, 8},
        {"both", 3.0f, 0.5f, 24},
        {"held at the largest size", 40.0f, 1.0f, Engine::Text::kMaxRasterSize},
        {"flattened to nothing", 1.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both scales are set in each case because the scene carries over from the one before.
        canvas->setScaleFactor(c.scaleFactor);
        text->transform().setLocalScale({c.labelScale, c.labelScale, 1.0f});
        const auto drawn = items();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(text->rasterSize(drawn[0].model), c.raster);
        ASSERT_FALSE(font->requested().empty());
        EXPECT_EQ(font->requested().back().second, c.raster);
        // The clamped cases are left out. Elsewhere the layout is scaled back: rasterised at 48 an
        // advance is 24 pixels, and 24 × 16 / 48 is 8 again.
        if (c.labelScale > 0.0f && c.raster < Engine::Text::kMaxRasterSize) {
            // Placed back at the font size: 8 pixels an advance, whatever it was rasterised at.
            ASSERT_EQ(drawn[0].glyphs.size(), 3u);
            EXPECT_NEAR(drawn[0].glyphs[1].rect.x - drawn[0].glyphs[0].rect.x, 8.0f, 1e-4f);
            EXPECT_NEAR(drawn[0].glyphs[0].rect.width, 8.0f, 1e-4f);
        }
    }
}

TEST_F(DrawnText, CameraCanvasesCountTheCamerasPixels)
{
    Engine::GameObject* eye = engine.runtime.createObject("eye");
    eye->transform().setPosition({0, 0, -10});
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    // The orthographic size is half the height of the view.
    camera->setOrthographicSize(9.0f); // 360 pixels over 18 units: 20 per unit
    canvas->setRenderMode(Engine::RenderMode::WorldSpace);
    canvas->setWorldCamera(camera);
    canvas->transform().setLocalScale({0.05f, 0.05f, 0.05f}); // one canvas unit: one pixel
    // The items are not needed; the call is there to draw a frame, which makes the font request
    // checked next.
    items();
    EXPECT_EQ(font->requested().back().second, 16);
    canvas->transform().setLocalScale({0.025f, 0.025f, 0.025f}); // half: 8 pixels
    items();
    EXPECT_EQ(font->requested().back().second, 8);
}

TEST_F(DrawnText, LaidOutOnlyWhenWhatIsDrawnChanges)
{
    items();
    items();
    EXPECT_EQ(text->layoutCount(), 1u);
    // A change and the layout count expected after it. The count is a running total, so the steps
    // depend on their order, and a new one shifts the numbers of those that follow.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::uint64_t layouts;
    };
    // Setting an equal text or moving the label leaves the count alone, as neither alters the
    // glyphs, the rectangle or the raster size. Colour does cost a layout, because the glyph quads
    // carry it. The canvas scale of 2 costs one as well: the raster size goes from 20 to 40.
    const Step steps[] = {
        {"nothing", [] {}, 1},
        {"text", [&] { text->setText("abcd"); }, 2},
        {"same text", [&] { text->setText("abcd"); }, 2},
        {"colour",
         [&] {
             text->setColor({1, 0, 0, 1});
         },
         3},
        {"size", [&] { text->setFontSize(20); }, 4},
        {"rectangle",
         [&] {
             text->gameObject().getComponent<Engine::RectTransform>()->setSizeDelta({100, 40});
         },
         5},
        {"drawn scale", [&] { canvas->setScaleFactor(2.0f); }, 6},
        {"moved only",
         [&] {
             text->transform().setLocalPosition({5, 5, 0});
         },
         6},
        {"alignment", [&] { text->setAlignment(Engine::TextAnchor::MiddleCenter); }, 7},
        {"font", [&] { text->setFont(std::make_shared<Engine::FixedAdvanceFont>(1, 3)); }, 8},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // Two frames per step: the first may lay out once, and the second must then reuse the
        // result.
        items();
        items();
        EXPECT_EQ(text->layoutCount(), s.layouts);
    }
}

} // namespace
