/*
 * These tests drive a dropdown through direct calls, through simulated clicks and through JSON
 * fields. The fixture builds one dropdown with a caption text and a listener that records the
 * values it hears, so a case can compare three things: the stored value, the shown caption and the
 * notifications. Cases that click also step the engine, because the opened list has to be laid out
 * before a click can land on one of its items.
 */
#include "UiTestScene.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct DropdownFixture : ::testing::Test, UiTestScene {
    Engine::Dropdown* dropdown = nullptr;
    Engine::Text* caption = nullptr;
    std::vector<int> heard;
    void SetUp() override
    {
        Engine::GameObject* o = box("DropdownUnit", 100, 400, 200, 30);
        o->addComponent<Engine::Image>();
        dropdown = o->addComponent<Engine::Dropdown>();
        // The caption object is a child of the dropdown, and setCaptionText links it explicitly.
        Engine::GameObject* label = engine.runtime.createObject("Label", &o->transform());
        label->addComponent<Engine::RectTransform>();
        caption = label->addComponent<Engine::Text>();
        dropdown->setCaptionText(caption);
        dropdown->addListener([this](int v) { heard.push_back(v); });
    }
};

TEST_F(DropdownFixture, ValueIsClampedToTheOptionsAndShownInTheCaption)
{
    dropdown->setValue(3); // no options: stays at 0
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
    dropdown->addOptions(std::vector<std::string>{"Archer(101)", "Knight(102)", "Giant(103)"});
    EXPECT_EQ(caption->text(), "Archer(101)");
    dropdown->setValue(0); // its current value: no one is told
    dropdown->setValue(2);
    EXPECT_EQ(caption->text(), "Giant(103)");
    // 9 is clamped to 2, which is already the value, so nothing is heard. The -1 below is clamped
    // to 0, a real change, which gives the second entry in heard.
    dropdown->setValue(9);
    dropdown->setValue(-1);
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->setValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "Knight(102)");
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    // The value falls from 1 to 0 here, yet the listener hears nothing.
    dropdown->clearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

TEST_F(DropdownFixture, ClickOpensTheListAndAnItemChoosesItsOption)
{
    dropdown->addOptions(std::vector<std::string>{"a", "b", "c"});
    click(150, 410);
    ASSERT_TRUE(dropdown->isExpanded());
    Engine::GameObject* list = dropdown->listObject();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->child(2)->name(), "Item 2: c");
    engine.step(); // the list is laid out below the dropdown: item i spans y 370-30i down to 340-30i

    click(150, 355); // the second item
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "b");
    EXPECT_EQ(heard, (std::vector<int>{1}));
    engine.step();
    click(150, 355); // the list is gone: nothing there now
    EXPECT_EQ(dropdown->value(), 1);

    click(150, 410);
    EXPECT_TRUE(dropdown->isExpanded());
    click(150, 410); // a second click on the dropdown closes it unchanged
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(heard, (std::vector<int>{1}));

    dropdown->setInteractable(false);
    click(150, 410);
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownFixture, TheOpenListLiesOverLaterSiblingsForDrawingAndHits)
{
    dropdown->addOptions(std::vector<std::string>{"a", "b"});
    // The panel fills y 0 to 390 and the dropdown starts at y 400, so the list opens across the
    // panel. By sibling order alone the panel would draw over the list and take its clicks.
    box("panel below", 0, 0, 800, 390)->addComponent<Engine::Image>(); // made later, covers the list
    click(150, 410);
    ASSERT_TRUE(dropdown->isExpanded());
    engine.step();
    const auto& renderer = static_cast<Engine::HeadlessRenderer&>(engine.runtime.renderer());
    const std::vector<std::string> names = renderer.lastDrawList().objectNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "Item Label"); // the list draws last
    EXPECT_NE(std::find(names.begin(), names.end(), "panel below"), names.end());

    click(150, 355); // over the panel, on the second item
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownFixture, TemplateFieldsGiveOptionsAndValue)
{
    // Three of the four entries are strings, so index 2 is the text "2".
    dropdown->deserialize(nlohmann::json{{"options", {"none", "1", "2", 7}}, {"value", 2}});
    ASSERT_EQ(dropdown->options().size(), 3u); // the number is not an option text
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "2");
    // Without an "options" key the three options stay, and 40 is clamped to the last index, 2.
    dropdown->deserialize(nlohmann::json{{"value", 40}});
    EXPECT_EQ(dropdown->value(), 2);
}

} // namespace
