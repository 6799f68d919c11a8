/*
 * Checks a view that shows a slider's value as a percentage in a child label and passes each
 * change on to a single listener. The view works on the slider of its own object, and the label is
 * optional.
 */
#include "ServicesTestSupport.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ui/SliderView.h"

namespace {

class SliderViewTest : public ServicesTest::EngineFixture {};

TEST_F(SliderViewTest, LabelShowsThePercentRoundedUpAndTheCallbackFollows)
{
    // The slider starts at 0.5 and the label has no text, so the "50" expected below must come
    // from the view when it is added, before any change.
    ASSERT_TRUE(runtime().templates().add(
        "Tuning",
        {{"name", "Tuning"},
         {"components", {{{"type", "Engine.Slider"}, {"fields", {{"value", 0.5}}}}}},
         {"children",
          {{{"name", "Holder"}, {"children", {{{"name", "Label"}, {"components", {{{"type", "Engine.Text"}}}}}}}}}}}));
    Engine::GameObject* tuning = runtime().templates().instantiate("Tuning");
    auto* view = tuning->addComponent<SliderView>();
    auto* label = tuning->transform().find("Holder/Label")->gameObject().getComponent<Engine::Text>();
    auto* slider = tuning->getComponent<Engine::Slider>();
    EXPECT_EQ(label->text(), "50");

    std::vector<float> first, second;
    view->AddValueChangedListener([&](float v) { first.push_back(v); });
    view->AddValueChangedListener([&](float v) { second.push_back(v); }); // replaces the first
    slider->setValue(0.123f);
    // 0.123 is 12.3 percent, and rounding up gives 13.
    EXPECT_EQ(label->text(), "13");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<float>{0.123f}));
}

TEST_F(SliderViewTest, RoundsUpInThePrecisionShown)
{
    struct Case {
        float value;
        const char* text;
    };
    // The float 0.55f lies slightly above 0.55. Multiplied by 100 in double it would be about
    // 55.000001 and round up to 56; in float the product is exactly 55. 0.551f gives about 55.1
    // and so 56.
    const Case cases[] = {{0.0f, "0"}, {0.55f, "55"}, {0.551f, "56"}, {1.0f, "100"}, {0.7f, "70"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SliderView::labelFor(c.value), c.text);
    }
}

TEST_F(SliderViewTest, WorksWithoutALabel)
{
    Engine::GameObject* object = runtime().createObject("Bare");
    auto* slider = object->addComponent<Engine::Slider>();
    auto* view = object->addComponent<SliderView>();
    // Starts at a value the slider is not given, so a missed callback shows.
    float got = -1.0f;
    view->AddValueChangedListener([&](float v) { got = v; });
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(got, 0.25f);
}

} // namespace
