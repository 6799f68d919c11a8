/*
 * Checks the widget that writes a card's name, an optional amount and a locale-dependent font size
 * into the label on its own object. A substitute name source looks the id up in the table of the
 * current locale, so a locale switch changes the text without another SetCard. Widgets start on an
 * engine step, and the count of registered locale listeners shows whether one took part.
 */
#include "LocaleWidgetFixture.h"

#include "engine/ui/Text.h"
#include "services/locale/LocaleForCardName.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class LocaleForCardNameTest : public ServicesTest::LocaleWidgetFixture {
protected:
    void SetUp() override
    {
        LocaleWidgetFixture::SetUp();
        LocaleForCardName::SetCardNameSource([](std::int32_t id) -> std::optional<std::string> {
            // The locale is read at call time, not captured. at() throws for a locale outside
            // these three, while an unknown id yields nullopt.
            static const std::map<std::string, std::map<std::int32_t, std::string>> names = {
                {"zh-cn", {{1001, "剑士"}}}, {"en-us", {{1001, "Swordsman"}}}, {"es-es", {{1001, "Espadachín"}}}};
            const auto& table = names.at(LocaleManager::CurrentLocale);
            const auto it = table.find(id);
            return it == table.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    void TearDown() override
    {
        // The source is static and would otherwise stay in place for later tests.
        LocaleForCardName::SetCardNameSource({});
        LocaleWidgetFixture::TearDown();
    }

    LocaleForCardName* label(Engine::Text*& text)
    {
        Engine::GameObject* o = object("card");
        text = o->addComponent<Engine::Text>();
        // "old" and size 14 are markers: a test that still finds them knows the widget left that
        // property alone.
        text->setText("old");
        text->setFontSize(14);
        auto* widget = o->addComponent<LocaleForCardName>();
        engine.step(0.02);
        return widget;
    }
};

TEST_F(LocaleForCardNameTest, NameAmountAndFontSize)
{
    struct Case {
        const char* name;
        std::int32_t id;
        std::int32_t amount;
        bool battle;
        std::string text;
        int fontSize;
    };
    const std::vector<Case> cases = {
        {"bare name", 1001, -1, false, "剑士", 42},
        {"amount 0", 1001, 0, false, "剑士 x0", 42},
        {"amount 3", 1001, 3, false, "剑士 x3", 42},
        {"battle HUD keeps its size", 1001, -1, true, "剑士", 14},
        {"unknown card keeps the text, size still set", 4242, 2, false, "old", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Text* text = nullptr;
        LocaleForCardName* widget = label(text);
        // Amount -1 adds no suffix, while 0 is a real amount and gives " x0". An unknown card
        // leaves the text but still gets size 42.
        widget->SetCard(c.id, c.amount, c.battle);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->fontSize(), c.fontSize);
        widget->gameObject().destroy();
        engine.step(0.02);
    }
}

TEST_F(LocaleForCardNameTest, FollowsTheLocaleRow)
{
    Engine::Text* text = nullptr;
    LocaleForCardName* widget = label(text);
    widget->SetCard(1001, 2, false);
    EXPECT_EQ(registered(), 1u);
    switchTo("en-us");
    EXPECT_EQ(text->text(), "Swordsman x2");
    EXPECT_EQ(text->fontSize(), 50); // row 0
    switchTo("es-es");
    EXPECT_EQ(text->text(), "Espadachín x2");
    EXPECT_EQ(text->fontSize(), 42);
}

TEST_F(LocaleForCardNameTest, CardIdSetBeforeStartAndObjectsWithoutLabel)
{
    Engine::GameObject* o = object("preset", false);
    auto* text = o->addComponent<Engine::Text>();
    // The id is set while the object is inactive, so the name has to come from the widget's own
    // start, without SetCard.
    o->addComponent<LocaleForCardName>()->CardId = 1001;
    o->setActive(true);
    engine.step(0.02);
    EXPECT_EQ(text->text(), "剑士");

    Engine::GameObject* bare = object("bare");
    auto* widget = bare->addComponent<LocaleForCardName>();
    engine.step(0.02);
    widget->SetCard(1001, -1, false); // nothing to show, nothing registered
    // The one listener is the preset widget above; the bare one stores its card id without
    // registering.
    EXPECT_EQ(registered(), 1u);
    EXPECT_EQ(widget->CardId, 1001);
}

} // namespace
