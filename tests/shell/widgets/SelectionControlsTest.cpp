/*
 * Drives three selection widgets, a radio group, a sliding tab underline and a slider with a
 * percent label, through small object trees built in code. The two builder functions run no frame,
 * so a test can still set a start index or add callbacks; the group and the underline are then
 * checked after the first frame. From there, presses and setters change state at once, while the
 * underline needs further frames to slide.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ui/SliderView.h"
#include "shell/widgets/RadioButton.h"
#include "shell/widgets/TabGroupSelectedLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;
using SelectionControls = ShellFixture;

// A group of radio buttons with the given ids, in hierarchy order, plus an
// inactive one the group must not collect.
struct Radios {
    RadioButtonGroup* group = nullptr;
    std::vector<RadioButton*> buttons;
    std::vector<RadioButton*> clicked; // what the group's callback received

    [[nodiscard]] std::vector<bool> selection() const
    {
        std::vector<bool> out;
        for (const RadioButton* b : buttons)
            out.push_back(b->selected());
        return out;
    }
};

// The buttons sit two levels below the group, under Row, so the group has to search past its
// direct children. It is added before they exist and therefore can't collect them at that moment.
Radios makeRadios(Engine::Runtime& runtime, const std::vector<int>& ids, int defaultIndex)
{
    Radios r;
    Engine::GameObject* root = runtime.createObject("Choice");
    r.group = root->addComponent<RadioButtonGroup>();
    r.group->setDefaultIndex(defaultIndex);
    Engine::GameObject* row = runtime.createObject("Row", &root->transform());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Engine::GameObject* object = runtime.createObject("radio" + std::to_string(i), &row->transform());
        object->addComponent<Engine::Button>();
        auto* radio = object->addComponent<RadioButton>();
        radio->id = ids[i];
        radio->RadioImage = object->addComponent<Engine::Image>();
        r.buttons.push_back(radio);
    }
    Engine::GameObject* hidden = runtime.createObject("hidden", &root->transform());
    hidden->addComponent<Engine::Button>();
    hidden->addComponent<RadioButton>()->id = 99;
    hidden->setActive(false);
    return r;
}

TEST_F(SelectionControls, TheGroupStartsOnItsDefaultAndSelectsByTheClickedId)
{
    struct Case {
        const char* name;
        std::vector<int> ids;
        int defaultIndex;
        std::vector<bool> atStart;
        int click; // position of the clicked button
        std::vector<bool> afterClick;
    };
    // A click selects the button at the position equal to the clicked id, not the clicked button
    // itself. In the fourth case position 0 carries id 2, so the third button lights up; in the
    // fifth, id 7 fits no position 0..2, so even the default is cleared. Defaults of -1 and 3 fall
    // outside 0..2 and select nothing.
    const Case cases[] = {
        {"no default", {0, 1, 2}, -1, {false, false, false}, 1, {false, true, false}},
        {"default 2", {0, 1, 2}, 2, {false, false, true}, 0, {true, false, false}},
        {"default past the end", {0, 1, 2}, 3, {false, false, false}, 2, {false, false, true}},
        {"id of another position", {2, 1, 0}, 1, {false, true, false}, 0, {false, false, true}},
        {"id matching no position", {0, 7, 2}, 0, {true, false, false}, 1, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Radios r = makeRadios(runtime(), c.ids, c.defaultIndex);
        // The callback refers to r, so the group is destroyed at the end of the pass, before r
        // goes out of scope.
        r.group->onValueChangeDelegate.push_back([&r](RadioButton* b) { r.clicked.push_back(b); });
        frames(1);
        ASSERT_EQ(r.group->radioButtons().size(), c.ids.size()); // the inactive one is left out
        EXPECT_EQ(r.selection(), c.atStart);
        r.buttons[static_cast<std::size_t>(c.click)]->gameObject().getComponent<Engine::Button>()->press();
        EXPECT_EQ(r.selection(), c.afterClick);
        // One press gives one report, and it names the pressed button even where the selection
        // lands on another one, as with ids {2, 1, 0}.
        ASSERT_EQ(r.clicked.size(), 1u);
        EXPECT_EQ(r.clicked[0], r.buttons[static_cast<std::size_t>(c.click)]);
        r.group->gameObject().destroy();
        frames(1);
    }
}

TEST_F(SelectionControls, ARadioButtonTellsEveryCallbackAndNothingWithoutOne)
{
    Engine::GameObject* object = runtime().createObject("radio");
    auto* button = object->addComponent<Engine::Button>();
    auto* radio = object->addComponent<RadioButton>();
    frames(1);
    button->press(); // no callback: nothing happens
    std::vector<std::string> calls;
    // to_string turns the comparison into "1" or "0", so "a1" says both that this callback ran and
    // that it received this radio button. The vector's order shows that callbacks run as they were
    // added.
    radio->onClickDelegate.push_back([&](RadioButton* b) { calls.push_back("a" + std::to_string(b == radio)); });
    radio->onClickDelegate.push_back([&](RadioButton* b) { calls.push_back("b" + std::to_string(b == radio)); });
    button->press();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    radio->SetSelected();
    EXPECT_TRUE(radio->selected());
    radio->SetUnSelected();
    EXPECT_FALSE(radio->selected());
    EXPECT_EQ(RadioButton::kSelectedSprite, "sp_icon_1_select");
    EXPECT_EQ(RadioButton::kUnselectedSprite, "sp_icon_1");
}

// A 600 x 80 tab bar centred on a canvas, with `tabs` buttons centred at
// -200, 0 and 200 (as many as given).
struct TabBar {
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* bar = nullptr;
    TabGroupSelectedLine* line = nullptr;
    std::vector<Engine::Button*> buttons;
};

// Tabs 200 wide centred at -200, 0 and 200 fill the bar edge to edge from -300 to 300. The line
// component is added last, when the buttons are already in place; with tabs at 0 the bar stays
// empty.
TabBar makeTabBar(Engine::Runtime& runtime, int tabs)
{
    TabBar t;
    t.canvas = runtime.createObject("Canvas");
    t.canvas->addComponent<Engine::RectTransform>();
    t.canvas->addComponent<Engine::Canvas>();
    t.bar = runtime.createObject("Tabs", &t.canvas->transform());
    t.bar->addComponent<Engine::RectTransform>()->setCentered({0.0f, -300.0f}, {600.0f, 80.0f});
    for (int i = 0; i < tabs; ++i) {
        Engine::GameObject* tab = runtime.createObject("tab" + std::to_string(i), &t.bar->transform());
        tab->addComponent<Engine::RectTransform>()->setCentered({-200.0f + 200.0f * static_cast<float>(i), 0.0f},
                                                                {200.0f, 80.0f});
        t.buttons.push_back(tab->addComponent<Engine::Button>());
    }
    t.line = t.bar->addComponent<TabGroupSelectedLine>();
    return t;
}

TEST_F(SelectionControls, TheTabLineStartsUnderItsTabAndSlidesToAClickedOne)
{
    runtime().screen().setSize(1280, 720);
    TabBar t = makeTabBar(runtime(), 3);
    t.line->ShowLine(2);
    t.line->ShowLine(-1); // ignored
    frames(1);
    EXPECT_EQ(t.line->currentIndex(), 2);

    // The line hangs in a holder beside the bar, with the bar's own size and position, so both
    // measure x over the same 600 units.
    Engine::Transform* holder = t.canvas->transform().findChild("TabSelectedLine");
    ASSERT_NE(holder, nullptr);
    const auto* holderRect = holder->gameObject().getComponent<Engine::RectTransform>();
    ASSERT_NE(holderRect, nullptr);
    EXPECT_EQ(holderRect->sizeDelta(), (Engine::Vector2{600.0f, 80.0f}));
    EXPECT_EQ(holderRect->anchoredPosition(), (Engine::Vector2{0.0f, -300.0f}));
    Engine::Transform* line = holder->findChild("line");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line, t.line->line());
    const auto* lineRect = line->gameObject().getComponent<Engine::RectTransform>();
    const auto* image = line->gameObject().getComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type(), Engine::Image::Type::Sliced);
    EXPECT_EQ(lineRect->sizeDelta(), (Engine::Vector2{248.0f, 14.0f}));
    // Anchored to the holder's lower left corner, the line counts x from the left edge, so the tab
    // centres are 100, 300 and 500 here.
    EXPECT_EQ(lineRect->anchorMin(), (Engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(lineRect->anchorMax(), (Engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(t.line->tabWidth(), 200.0f);
    // 200 x 0.5 + 200 x 2: under the third tab.
    EXPECT_EQ(lineRect->anchoredPosition(), (Engine::Vector2{500.0f, 14.0f}));
    frames(1);
    // localPosition counts from the middle instead: 500 - 300 = 200, the third tab's own x.
    EXPECT_FLOAT_EQ(line->localPosition().x, t.buttons[2]->transform().localPosition().x);

    // A click on the first tab slides it there in 0.5 s with a bouncing ease-out.
    t.buttons[0]->press();
    frames(1, 0.0); // the slide reads its start
    struct Step {
        double seconds;
        float progress;
    };
    float elapsed = 0.0f;
    // The seconds add up: 0.1 of 0.5 s is 0.2 of the time, 0.1 + 0.15 is half of it, and the last
    // two steps reach 0.5 s and 0.75 s, so the line must arrive and then stay. At progress 1 the x
    // is 500 - 400 = 100, under the first tab.
    for (const Step s :
         {Step{0.1, Engine::evaluateEase(Engine::Ease::OutBounce, 0.2f)},
          Step{0.15, Engine::evaluateEase(Engine::Ease::OutBounce, 0.5f)}, Step{0.25, 1.0f}, Step{0.25, 1.0f}}) {
        frames(1, s.seconds);
        elapsed += static_cast<float>(s.seconds);
        SCOPED_TRACE(elapsed);
        EXPECT_NEAR(lineRect->anchoredPosition().x, 500.0f + (100.0f - 500.0f) * s.progress, 1e-3f);
    }
    EXPECT_FLOAT_EQ(line->localPosition().x, t.buttons[0]->transform().localPosition().x);

    // By index, and an index without a tab changes nothing.
    t.line->ChangeLineIdx(1);
    frames(3, 0.25);
    EXPECT_FLOAT_EQ(line->localPosition().x, t.buttons[1]->transform().localPosition().x);
    t.line->ChangeLineIdx(3);
    t.line->ChangeLineIdx(-1);
    frames(3, 0.25);
    EXPECT_FLOAT_EQ(line->localPosition().x, t.buttons[1]->transform().localPosition().x);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "TabGroupSelectedLine on \"Tabs\": no tab 3 of 3"), 1);

    // Once placed, ShowLine no longer moves it.
    t.line->ShowLine(0);
    frames(3, 0.25);
    EXPECT_FLOAT_EQ(line->localPosition().x, t.buttons[1]->transform().localPosition().x);
}

// With no tabs the width is 0, so the requested index 1 gives 0 x 0.5 + 0 x 1 = 0. The line is
// still created and keeps its 14 in y.
TEST_F(SelectionControls, ATabBarWithoutButtonsKeepsItsLineAtTheLeft)
{
    runtime().screen().setSize(1280, 720);
    TabBar t = makeTabBar(runtime(), 0);
    t.line->ShowLine(1);
    frames(1);
    ASSERT_NE(t.line->line(), nullptr);
    const auto* lineRect = t.line->line()->gameObject().getComponent<Engine::RectTransform>();
    EXPECT_EQ(lineRect->anchoredPosition(), (Engine::Vector2{0.0f, 14.0f}));
    EXPECT_TRUE(t.line->buttons().empty());
    EXPECT_EQ(t.line->tabWidth(), 0.0f);
}

TEST_F(SelectionControls, TheSliderLabelShowsWholePercentsAndTheLastListenerGetsTheValue)
{
    Engine::Runtime& rt = runtime();
    Engine::GameObject* root = rt.createObject("Volume");
    Engine::GameObject* holder = rt.createObject("holder", &root->transform());
    auto* slider = rt.createObject("slider", &holder->transform())->addComponent<Engine::Slider>();
    // Set before the view is added, and no frame runs, so "50" shows that the view reads the
    // slider as soon as it is attached.
    slider->setValue(0.5f);
    auto* text = rt.createObject("value", &root->transform())->addComponent<Engine::Text>();
    auto* view = root->addComponent<SliderView>();
    EXPECT_EQ(text->text(), "50");

    std::vector<float> first, second;
    view->AddValueChangedListener([&](float v) { first.push_back(v); });
    view->AddValueChangedListener([&](float v) { second.push_back(v); });
    struct Case {
        float value;
        const char* shown;
    };
    // The label rounds up: 0.123 gives 12.3 and shows 13. The 0.55 case guards the precision:
    // 0.55f is a little more than 0.55, and times 100 it is exactly 55 in float but just above 55
    // in double, which would round up to 56.
    for (const Case c : {Case{0.123f, "13"}, Case{1.0f, "100"}, Case{0.0f, "0"}, Case{0.55f, "55"}}) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        EXPECT_EQ(text->text(), c.shown);
    }
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<float>{0.123f, 1.0f, 0.0f, 0.55f}));
}

} // namespace
