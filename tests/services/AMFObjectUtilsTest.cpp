/*
 * Checks the lines DebugAmfObject writes to the log for an object with a number and a null entry,
 * and for a null pointer.
 */
#include "services/config/AMFObjectUtils.h"
#include "engine/Log.h"
#include "services/config/ConfigValue.h"

#include <gtest/gtest.h>

namespace {

TEST(AMFObjectUtilsTest, DumpsOneLinePerEntry)
{
    Engine::LogCapture log;
    const ConfigValue obj(ConfigValue::Object{{"fix_time", 17}, {"empty", ConfigValue()}});
    AMFObjectUtils::DebugAmfObject(&obj);
    ASSERT_EQ(log.lines().size(), 2u);
    // Entries come out in key order, so empty is first though it was given second.
    EXPECT_EQ(log.lines()[0].text, "entry: empty - NULL");
    EXPECT_EQ(log.lines()[1].text, "entry: fix_time - 17");
    EXPECT_EQ(log.lines()[1].level, Engine::LogLevel::Print);

    log.clear();
    AMFObjectUtils::DebugAmfObject(nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Warning. object is NULL");
}

} // namespace
