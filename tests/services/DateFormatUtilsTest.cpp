/*
 * Checks the duration texts of DateFormatUtils against a small fixed table of locale texts. Each
 * formatter splits a number of seconds and fills the units or a placeholder pattern fetched by key
 * from the text source. That source is static, so the fixture installs it before each test and
 * clears it afterwards.
 */
#include "ServicesTestSupport.h"

#include "services/locale/DateFormatUtils.h"

#include <map>

namespace {

class DateFormatUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A key outside the table gives "?", so a formatter asking for an unexpected text shows in
        // its result. The leading spaces in the day and hour units belong to the expected output.
        DateFormatUtils::SetTextSource([](std::string_view key) -> std::string {
            static const std::map<std::string_view, std::string> texts{{"Second", "s"},
                                                                       {"Minute", "m"},
                                                                       {"Day", " day"},
                                                                       {"Days", " days"},
                                                                       {"Hour", " hour"},
                                                                       {"Hours", " hours"},
                                                                       {"DateTimeToHMS", "{0:D2}:{1:D2}:{2:D2}"},
                                                                       {"DateTimeToDHMS", "{0}d {1}:{2:00}:{3:00}"}};
            const auto it = texts.find(key);
            return it == texts.end() ? "?" : it->second;
        });
    }
    void TearDown() override { DateFormatUtils::SetTextSource({}); }
};

TEST_F(DateFormatUtilsTest, MinuteSeconds)
{
    struct Case {
        float time;
        const char* text;
    };
    // Fractions are cut and not rounded, so 59.9 stays at 0:59, and negative times read as zero.
    const Case cases[] = {{65.0f, "1:05"}, {600.0f, "10:00"}, {59.9f, "0:59"}, {0.0f, "0:00"}, {-3.0f, "0:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(DateFormatUtils::ToMinuteSeconds(c.time), c.text);
    }
}

TEST_F(DateFormatUtilsTest, DayHourMinute)
{
    struct Case {
        std::int64_t t;
        const char* text;
    };
    // The form changes with size: seconds below a minute, minutes and seconds below an hour, then
    // the clock pattern, then days. The last case is 90061 s = 1 day + 1 h + 1 min + 1 s, where
    // the pattern pads minutes and seconds but not the hour.
    const Case cases[] = {
        {0, "0   s"},
        {-5, "0   s"},
        {59, "59s"},
        {61, "1m1s"},
        {3599, "59m59s"},
        {3661, "01:01:01"},
        {86400 + 3600 + 60 + 1, "1d 1:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(DateFormatUtils::ToDayHM(c.t), c.text);
    }
}

TEST_F(DateFormatUtilsTest, DayHourUsesSingularAndPlural)
{
    // 90000 = 86400 + 3600, one of each, hence the singular texts. 3725 is less than a day and
    // falls back to the clock pattern.
    EXPECT_EQ(DateFormatUtils::ToDayDH(90000), "1 day 1 hour");
    EXPECT_EQ(DateFormatUtils::ToDayDH(2 * 86400 + 2 * 3600), "2 days 2 hours");
    EXPECT_EQ(DateFormatUtils::ToDayDH(3725), "01:02:05");
}

TEST_F(DateFormatUtilsTest, FormatKeepsWhatItCannotFill)
{
    // With two arguments, {5} is out of range and {x} is no index, so both stay as written;
    // doubled braces come out as single ones.
    EXPECT_EQ(DateFormatUtils::Format("{0}-{1}-{5}-{x}-{{0}}", {1, 2}), "1-2-{5}-{x}-{0}");
    DateFormatUtils::SetTextSource({});
    EXPECT_EQ(DateFormatUtils::ToDayHM(5), "5Second") << "without the locale service a key stands for itself";
}

} // namespace
