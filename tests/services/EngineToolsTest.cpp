/*
 * Checks the EngineTools helpers for logging, preferences and time scale by calling them and
 * reading the result back from the engine's log capture or from the fixture's runtime. The last
 * test stands outside the fixture, so the same calls run there with no engine to write to.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/util/EngineTools.h"

#include <stdexcept>

namespace {

class EngineToolsTest : public ServicesTest::EngineFixture {};

TEST_F(EngineToolsTest, InformationLogPrintsNothingErrorsGoToTheErrorLog)
{
    Engine::LogCapture log;
    EngineTools::Log("hello");
    EngineTools::LogToFile("file");
    EngineTools::LogIsNull(nullptr, "x");
    EngineTools::LogError("bad");
    // ASSERT, not EXPECT, since the next lines index the first entry and must not run on an empty
    // list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "bad");
}

TEST_F(EngineToolsTest, PreferencesGoToTheEngineStore)
{
    EXPECT_EQ(EngineTools::preferenceGetString("MainPopWindow"), "");
    EngineTools::preferenceSetString("MainPopWindow", "1");
    EXPECT_EQ(EngineTools::preferenceGetString("MainPopWindow"), "1");
    EXPECT_EQ(runtime().preferences().getString("MainPopWindow"), "1");
}

TEST_F(EngineToolsTest, TimeScaleSetsTheEngine)
{
    EngineTools::setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(runtime().time().timeScale, 0.5f);
    EXPECT_THROW(EngineTools::setTimeScale(-1.0f), std::invalid_argument);
}

TEST(EngineToolsWithoutEngineTest, SettingsAreLoggedNotKept)
{
    Engine::LogCapture log;
    EngineTools::preferenceSetString("k", "v");
    EngineTools::setTimeScale(1.0f);
    EXPECT_EQ(EngineTools::preferenceGetString("k"), "");
    // Counted after all three calls, so the total of two covers the read as well as the two
    // writes.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "no engine running"), 2);
}

} // namespace
