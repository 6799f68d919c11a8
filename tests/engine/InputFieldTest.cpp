/*
 * Checks a text field's filtering, its focus and the callbacks it makes. The fixture builds one
 * field with a shown text and a placeholder as children, and two listeners record the value
 * changes and the ended edits. Scripted keys and text take effect at the next engine step, so each
 * check on typing comes after a step. A click gives the field focus, and Return or a press
 * elsewhere takes it away.
 */
#include "UiTestScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct InputFieldFixture : ::testing::Test, UiTestScene {
    Engine::InputField* field = nullptr;
    Engine::Text* shown = nullptr;
    Engine::Text* placeholder = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ended;
    void SetUp() override
    {
        // The box starts at (100, 100) and measures 200 by 30, so the tests' clicks at (150, 110)
        // hit it and the one at (600, 500) misses.
        Engine::GameObject* o = box("InputFieldAttackDistance", 100, 100, 200, 30);
        o->addComponent<Engine::Image>();
        field = o->addComponent<Engine::InputField>();
        Engine::GameObject* t = engine.runtime.createObject("Text", &o->transform());
        t->addComponent<Engine::RectTransform>();
        shown = t->addComponent<Engine::Text>();
        Engine::GameObject* p = engine.runtime.createObject("Placeholder", &o->transform());
        p->addComponent<Engine::RectTransform>();
        placeholder = p->addComponent<Engine::Text>();
        field->setTextComponent(shown);
        field->setPlaceholder(placeholder);
        field->addValueListener([this](const std::string& v) { values.push_back(v); });
        field->addEndEditListener([this](const std::string& v) { ended.push_back(v); });
    }
};

TEST_F(InputFieldFixture, ContentTypeAndLimitFilterText)
{
    using T = Engine::InputField::ContentType;
    struct Case {
        const char* name;
        T type;
        int limit;
        const char* in;
        const char* out;
    };
    // A limit of 0 means no limit. For the integer case, "-12-3.4x" keeps its leading minus and
    // loses the second one, the point and the letter, leaving "-1234". In the limit case the two
    // kept characters take six bytes, and "!" is the third character.
    const Case cases[] = {
        {"standard keeps all but control characters", T::Standard, 0, "a b\tc\n\xe4\xb8\xad", "a bc\xe4\xb8\xad"},
        {"integer", T::IntegerNumber, 0, "-12-3.4x", "-1234"},
        {"decimal", T::DecimalNumber, 0, "-1.5.2e", "-1.52"},
        {"alphanumeric", T::Alphanumeric, 0, "ab_1 \xe4\xb8\xad", "ab1"},
        {"limit counts characters, not bytes", T::Standard, 2, "\xe4\xb8\xad\xe6\x96\x87!", "\xe4\xb8\xad\xe6\x96\x87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all the cases, so limit and type are set before the text; otherwise the
        // text would meet the rules left by the previous case.
        field->setCharacterLimit(c.limit);
        field->setContentType(c.type);
        field->setText(c.in);
        EXPECT_EQ(field->text(), c.out);
        EXPECT_EQ(shown->text(), c.out);
    }
}

TEST_F(InputFieldFixture, TypingEditsTheFocusedFieldUntilReturn)
{
    field->setContentType(Engine::InputField::ContentType::DecimalNumber);
    EXPECT_TRUE(placeholder->enabled());
    script->text("9"); // not focused: ignored
    engine.step();
    EXPECT_EQ(field->text(), "");

    click(150, 110);
    EXPECT_TRUE(field->isFocused());
    script->text("1.5");
    engine.step();
    EXPECT_EQ(field->text(), "1.5");
    EXPECT_FALSE(placeholder->enabled());
    // Backspace and text arrive in the same frame: "1.5" becomes "1.", the x is filtered out, and
    // "25" makes "1.25".
    script->keyDown(Engine::KeyCode::Backspace);
    script->text("x25");
    engine.step();
    EXPECT_EQ(field->text(), "1.25");
    script->keyUp(Engine::KeyCode::Backspace);
    script->keyDown(Engine::KeyCode::Return);
    engine.step();
    EXPECT_FALSE(field->isFocused());
    // The value listener is told once per frame that changed the text, not once per character: the
    // backspace and the "25" together give a single entry.
    EXPECT_EQ(values, (std::vector<std::string>{"1.5", "1.25"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"1.25"}));

    script->keyUp(Engine::KeyCode::Return);
    script->text("7");
    engine.step();
    EXPECT_EQ(field->text(), "1.25");
}

TEST_F(InputFieldFixture, PressElsewhereEndsTheEditAndDisabledFieldsIgnoreClicks)
{
    click(150, 110);
    script->text("ab");
    engine.step();
    // Losing focus to a press elsewhere keeps the typed text and reports it once, as Return does.
    click(600, 500);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));

    field->setInteractable(false);
    click(150, 110);
    EXPECT_FALSE(field->isFocused());
}

} // namespace
