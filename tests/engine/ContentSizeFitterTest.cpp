/*
 * Checks that a fitter sizes its rectangle to the preferred size of the text or image beside it,
 * on each axis whose mode asks for it. The first test calls the layout directly and covers the
 * modes and the wrapping; the second lets frames do it, so text changed before a step shows in the
 * rectangle after it. No font is loaded, which makes every expected size simple arithmetic on the
 * font size.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Fit = Engine::ContentSizeFitter::FitMode;

// Without a font a character is half the size wide and a line the size high.
TEST(ContentSizeFitterTest, FitsTheRectangleToTheTextPerAxis)
{
    Engine::SteppedRuntime engine;
    struct Case {
        const char* name;
        const char* text;
        Fit horizontal, vertical;
        float width; // before fitting
        bool wrap;
        Engine::Vector2 size;
    };
    const Case cases[] = {
        {"width only", "abcdef", Fit::PreferredSize, Fit::Unconstrained, 50, true, {60, 77}},
        {"height only", "abcdef", Fit::Unconstrained, Fit::PreferredSize, 50, false, {50, 20}},
        {"both, two lines", "abcd\nabcdefgh", Fit::PreferredSize, Fit::PreferredSize, 50, true, {80, 40}},
        {"wrapping at the width", "abc abc abc", Fit::Unconstrained, Fit::PreferredSize, 70, true, {70, 40}},
        {"a word longer than the line", "abcdefghijkl x", Fit::Unconstrained, Fit::PreferredSize, 50, true, {50, 40}},
        {"neither", "abc", Fit::Unconstrained, Fit::Unconstrained, 50, true, {50, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* o = engine.runtime.createObject(c.name);
        auto* rect = o->addComponent<Engine::RectTransform>();
        // The height of 77 fits no number of lines, so finding it afterwards means that the
        // vertical axis was left alone.
        rect->setSizeDelta({c.width, 77});
        auto* text = o->addComponent<Engine::Text>();
        text->setText(c.text);
        text->setFontSize(20);
        text->setWrap(c.wrap);
        auto* fitter = o->addComponent<Engine::ContentSizeFitter>();
        fitter->horizontalFit = c.horizontal;
        fitter->verticalFit = c.vertical;
        // Fits at once, so the case needs no frame.
        fitter->setLayoutNow();
        EXPECT_EQ(rect->sizeDelta().x, c.size.x);
        EXPECT_EQ(rect->sizeDelta().y, c.size.y);
    }
}

TEST(ContentSizeFitterTest, FollowsTheTextAfterEveryFrameAndReadsItsTemplateFields)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("label");
    auto* rect = o->addComponent<Engine::RectTransform>();
    auto* text = o->addComponent<Engine::Text>();
    text->setFontSize(10);
    auto* fitter = o->addComponent<Engine::ContentSizeFitter>();
    // Modes are stored as numbers: 2 reads as PreferredSize, while 1 falls back to Unconstrained
    // instead of being kept as an unknown value.
    fitter->deserialize(nlohmann::json::parse(R"({"horizontalFit": 2, "verticalFit": 1})"));
    EXPECT_EQ(fitter->horizontalFit, Fit::PreferredSize);
    EXPECT_EQ(fitter->verticalFit, Fit::Unconstrained); // not a mode this fitter has
    text->setText("1234");
    engine.step();
    // Size 10 makes a character 5 wide: 4 * 5 = 20, and after the change 8 * 5 = 40.
    EXPECT_EQ(rect->sizeDelta().x, 20.0f);
    text->setText("12345678");
    engine.step();
    EXPECT_EQ(rect->sizeDelta().x, 40.0f);

    // An image prefers its sprite's pixels; none without a sprite.
    Engine::GameObject* icon = engine.runtime.createObject("icon");
    auto* image = icon->addComponent<Engine::Image>();
    // Asked before a sprite is set: the answer is 0, not a failure.
    EXPECT_EQ(Engine::ContentSizeFitter::PreferredWidth(*image), 0.0f);
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->rect = {0, 0, 48, 32};
    image->setSprite(sprite);
    EXPECT_EQ(Engine::ContentSizeFitter::PreferredWidth(*image), 48.0f);
    EXPECT_EQ(Engine::ContentSizeFitter::PreferredHeight(*image), 32.0f);
}

} // namespace
