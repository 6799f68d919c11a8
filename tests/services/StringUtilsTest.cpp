/*
 * Checks that a label's text width is the sum of its characters' advances at the label's font
 * size, and zero without a label or font.
 */
#include "ServicesTestSupport.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "services/util/StringUtils.h"

namespace {

class StringUtilsTest : public ServicesTest::EngineFixture {};

TEST_F(StringUtilsTest, SumsAdvancesAtTheFontSize)
{
    auto font = std::make_shared<Engine::FixedAdvanceFont>(1, 2); // size / 2 per character
    font->setAdvance(U'W', 1);                                    // size per 'W'
    font->setMissing(U'?');
    auto* label = runtime().createObject("Label")->addComponent<Engine::Text>();
    label->setFont(font);
    label->setFontSize(20);
    struct Case {
        const char* text;
        int width;
    };
    // At size 20, "Wa" is 20 + 10 = 30. The missing '?' adds nothing, the two Chinese characters
    // count as two and not as six bytes, and the invalid byte counts as one character.
    const Case cases[] = {{"", 0}, {"ab", 20}, {"Wa", 30}, {"a?b", 20}, {"战斗", 20}, {"\xff", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setText(c.text);
        EXPECT_EQ(StringUtils::getTotalLength(label), c.width);
    }
    // Six matches the number of rows, the empty text included, and not the ten characters
    // measured.
    EXPECT_EQ(font->requests(), 6);
    EXPECT_EQ(StringUtils::getTotalLength(nullptr), 0);
    label->setFont(nullptr);
    EXPECT_EQ(StringUtils::getTotalLength(label), 0);
}

} // namespace
