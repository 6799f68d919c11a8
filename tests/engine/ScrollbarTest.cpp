/*
 * Checks a scrollbar by its value, by the anchors it gives its handle and by what its listeners
 * hear. The value and size together decide the handle's anchors, as fractions of the bar; pointer
 * input travels the other way, from a position on the bar to a value, and takes effect when the
 * engine steps.
 */
#include "UiTestScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ScrollbarFixture : ::testing::Test, UiTestScene {
    Engine::Scrollbar* bar = nullptr;
    Engine::RectTransform* handle = nullptr;
    std::vector<float> heard;
    void SetUp() override
    {
        Engine::GameObject* o = box("bar", 100, 100, 200, 20);
        o->addComponent<Engine::Image>();
        bar = o->addComponent<Engine::Scrollbar>();
        // The handle is a child of the bar, so its anchors from 0 to 1 span the bar's own length.
        Engine::GameObject* h = engine.runtime.createObject("handle", &o->transform());
        handle = h->addComponent<Engine::RectTransform>();
        bar->setHandleRect(handle);
        bar->addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(ScrollbarFixture, ValueAndSizeAreClampedAndPlaceTheHandle)
{
    struct Case {
        const char* name;
        Engine::Scrollbar::Direction direction;
        float value, size;
        float expectedMin, expectedMax; // along the bar
    };
    using D = Engine::Scrollbar::Direction;
    // The handle starts at value * (1 - size) and is size long: value 0.5 with size 0.5 gives 0.25
    // to 0.75. Reversed directions mirror this, so value 0 with size 0.25 gives 0.75 to 1. NaN
    // counts as 0.
    const Case cases[] = {
        {"start", D::LeftToRight, 0.0f, 0.25f, 0.0f, 0.25f},
        {"end", D::LeftToRight, 1.0f, 0.25f, 0.75f, 1.0f},
        {"middle", D::LeftToRight, 0.5f, 0.5f, 0.25f, 0.75f},
        {"value above one", D::LeftToRight, 7.0f, 0.5f, 0.5f, 1.0f},
        {"negative size", D::LeftToRight, 0.0f, -1.0f, 0.0f, 0.0f},
        {"NaN value", D::LeftToRight, std::nanf(""), 0.5f, 0.0f, 0.5f},
        {"reversed", D::RightToLeft, 0.0f, 0.25f, 0.75f, 1.0f},
        {"vertical", D::BottomToTop, 1.0f, 0.1f, 0.9f, 1.0f},
        {"top to bottom", D::TopToBottom, 1.0f, 0.1f, 0.0f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setDirection(c.direction);
        bar->setSize(c.size);
        bar->setValue(c.value);
        // These bounds also catch a NaN that got through, since every ordered comparison with NaN
        // is false.
        EXPECT_GE(bar->value(), 0.0f);
        EXPECT_LE(bar->value(), 1.0f);
        const bool vertical = c.direction == D::BottomToTop || c.direction == D::TopToBottom;
        EXPECT_NEAR(vertical ? handle->anchorMin().y : handle->anchorMin().x, c.expectedMin, 1e-5f);
        EXPECT_NEAR(vertical ? handle->anchorMax().y : handle->anchorMax().x, c.expectedMax, 1e-5f);
        // Across the bar the handle fills the full thickness, whatever the value.
        EXPECT_FLOAT_EQ(vertical ? handle->anchorMin().x : handle->anchorMin().y, 0.0f);
        EXPECT_FLOAT_EQ(vertical ? handle->anchorMax().x : handle->anchorMax().y, 1.0f);
    }
}

TEST_F(ScrollbarFixture, ListenersHearChangesOnly)
{
    bar->setValue(0.5f);
    bar->setValue(0.5f);
    bar->setValueWithoutNotify(0.2f);
    bar->setValue(2.0f);
    // The repeated 0.5 and the silent 0.2 are not heard, and 2.0 is reported as the clamped 1.0.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ScrollbarFixture, PressAndDragCentreTheHandleOnThePointer)
{
    bar->setSize(0.5f); // the handle is 100 pixels; its centre travels from x 150 to 250
    script->pointerDown(0, 200, 110);
    engine.step();
    // (200 - 150) / 100 = 0.5.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    script->pointerMove(0, 240, 110);
    engine.step();
    script->pointerMove(0, 260, 110); // past the threshold: dragging
    engine.step();
    EXPECT_NEAR(bar->value(), 1.0f, 1e-5f);
    script->pointerMove(0, 0, 110); // beyond the bar: clamped
    engine.step();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-5f);
    script->pointerUp(0, 0, 110);
    engine.step();

    bar->setInteractable(false);
    // On an interactable bar a press at x 250 would give 1; here the value has to stay 0.
    script->pointerDown(0, 250, 110);
    engine.step();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-5f);
}

} // namespace
