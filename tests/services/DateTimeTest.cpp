/*
 * Converts seconds since 1970 to a calendar reading and back, for values at day, year and leap-day
 * edges.
 */
#include "services/util/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeTest, CalendarReadingsRoundTrip)
{
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 2000 is a leap year because it divides by 400; -1 must fall on the day before the epoch.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},          {86399, "1970-01-01 23:59:59"}, {951782400, "2000-02-29 00:00:00"},
        {1735689599, "2024-12-31 23:59:59"}, {-1, "1969-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime t = DateTime::fromSecondsSince1970(c.seconds);
        EXPECT_EQ(t.toString(), c.text);
        EXPECT_EQ(t.toSecondsSince1970(), c.seconds);
    }
}

} // namespace
