/*
 * Checks a store that appends error records to a JSON array in one file: what a record holds, the
 * order of its fields, and what becomes of a damaged file or of text that JSON can't hold. The
 * tests write with Change, read the raw text back with GetJsonToString and parse it themselves.
 * The fixture points the process-wide download path at a temporary folder and resets the shared
 * instance around each test, so records don't carry over from one test to the next.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/config/DownloadConfig.h"
#include "services/update/JsonLocalManage.h"
#include "services/update/VersionConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The download path and the app version are static values that outlive a test. SetUp saves both
// before it changes the path, so a test may set the version freely and TearDown still puts the old
// values back.
class JsonLocalManageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = DownloadConfig::downLoadPath;
        m_savedApp = VersionConfig::app_version;
        DownloadConfig::downLoadPath = m_dir.path();
        JsonLocalManage::ResetInstance();
    }
    void TearDown() override
    {
        JsonLocalManage::ResetInstance();
        DownloadConfig::downLoadPath = m_savedPath;
        VersionConfig::app_version = m_savedApp;
    }
    JsonLocalManage& records() { return JsonLocalManage::Instance(); }

    ServicesTest::TempDir m_dir;
    std::string m_savedPath;
    std::string m_savedApp;
};

TEST_F(JsonLocalManageTest, RecordsAppendInCallOrder)
{
    // 2024-03-01 12:00:00 UTC is 20:00:00 at UTC+8.
    auto clock = std::make_shared<Engine::ManualClock>(1709294400.0);
    Engine::RuntimeConfig config;
    config.clock = clock;
    // The runtime must stay in scope while Change is called below: it carries the manual clock,
    // which gives the record a fixed time to compare with.
    Engine::SteppedRuntime engine(config);
    VersionConfig::app_version = "1.38";
    EXPECT_EQ(records().filePath(), m_dir.file("link_timeout.json"));
    EXPECT_EQ(records().GetJsonToString(), "");

    ASSERT_TRUE(records().Change("超时 timeout", "tip one", "cmd.login"));
    nlohmann::json one = nlohmann::json::parse(records().GetJsonToString());
    ASSERT_TRUE(one.is_array());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["error"], JsonLocalManage::Base64("超时 timeout"));
    EXPECT_EQ(one[0]["tips"], "tip one");
    EXPECT_EQ(one[0]["command"], "cmd.login");
    EXPECT_EQ(one[0]["time"], "2024-03-01 20:00:00");
    EXPECT_EQ(one[0]["app_version"], "1.38");

    // The keys in the record's field order, not sorted.
    const std::string text = records().GetJsonToString();
    // Each key must be found no earlier than the one before it. The quotation marks are part of
    // the search, so the word timeout in a value isn't taken for the "time" key.
    std::size_t at = 0;
    for (const char* key : {"\"error\"", "\"tips\"", "\"command\"", "\"time\"", "\"app_version\"", "\"res_version\""}) {
        SCOPED_TRACE(key);
        const std::size_t found = text.find(key);
        ASSERT_NE(found, std::string::npos) << text;
        EXPECT_GE(found, at) << text;
        at = found;
    }

    ASSERT_TRUE(records().Change("second", "", "cmd.room"));
    nlohmann::json two = nlohmann::json::parse(records().GetJsonToString());
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1]["command"], "cmd.room");

    records().DeleteJson();
    EXPECT_EQ(records().GetJsonToString(), "");
    records().DeleteJson(); // no file: nothing
}

TEST_F(JsonLocalManageTest, Base64WithPadding)
{
    struct Case {
        std::string in, out;
    };
    // The lengths cover each remainder by three: "f" is 8 bits, which fill two characters and need
    // two padding signs, "fo" needs one, and "foo" comes out even.
    for (const Case& c :
         {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(JsonLocalManage::Base64(c.in), c.out);
    }
}

TEST_F(JsonLocalManageTest, DamagedFileIsMovedAsideAndANewArrayBegins)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"half written", R"([{"error":"ZQ==","tips":"t","comm)"},
        {"zero bytes", ""},
        {"not an array", R"({"not": "an array"})"},
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(records().ResetJson(c.text));
        {
            Engine::LogCapture capture;
            EXPECT_TRUE(records().Change("e", "t", "c"));
            EXPECT_EQ(capture.count(Engine::LogLevel::Error, "not a JSON array"), 1);
        }
        // ResetJson puts new damage in place for each case, and the comparison is with that case's
        // text alone, so a later damaged file has to replace the one set aside before it.
        EXPECT_EQ(ServicesTest::readFile(m_dir.file("link_timeout.json.damaged")), c.text);
        // Later records are kept again.
        EXPECT_TRUE(records().Change("e2", "t2", "c2"));
        const nlohmann::json now = nlohmann::json::parse(records().GetJsonToString());
        ASSERT_TRUE(now.is_array());
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(now[0]["tips"], "t");
        EXPECT_EQ(now[1]["tips"], "t2");
    }
}

// JSON holds only UTF-8: a record whose texts are not is refused with a log
// line and leaves the file as it was; the error text, stored as Base64 of its
// bytes, may hold any bytes.
TEST_F(JsonLocalManageTest, TextThatIsNotUtf8IsRefusedAndTheFileKept)
{
    ASSERT_TRUE(records().Change("first", "tip one", "cmd.login"));
    const std::string before = records().GetJsonToString();
    struct Case {
        const char* name;
        std::string tips, command, appVersion;
        const char* field;
    };
    // 0xFF occurs nowhere in UTF-8, C0 AF spells "/" in two bytes instead of one, E8 B6 lacks the
    // third byte its lead byte announces, and ED A0 80 would be the surrogate U+D800.
    const std::vector<Case> cases = {
        {"a stray byte in the tips", "tip \xff", "cmd.room", "1.38", "\"tips\""},
        {"an overlong slash in the command", "tip", "cmd\xc0\xaf", "1.38", "\"command\""},
        {"a multi-byte character cut short", "\xe8\xb6", "cmd.room", "1.38", "\"tips\""},
        {"a surrogate in the version", "tip", "cmd.room", "1.\xed\xa0\x80", "\"app_version\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionConfig::app_version = c.appVersion;
        Engine::LogCapture capture;
        // Starts as true so that a Change that throws, and so assigns nothing, fails the check
        // below as well.
        bool appended = true;
        EXPECT_NO_THROW(appended = records().Change("e", c.tips, c.command));
        EXPECT_FALSE(appended);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "is not UTF-8"), 1);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.field), 1);
        EXPECT_EQ(records().GetJsonToString(), before);
    }
    // The last case left a version that isn't UTF-8, and with it this record would be refused too.
    VersionConfig::app_version = "1.38";
    ASSERT_TRUE(records().Change("\xff\xfe raw", "超时", "cmd.room"));
    const nlohmann::json now = nlohmann::json::parse(records().GetJsonToString());
    ASSERT_EQ(now.size(), 2u);
    // The bytes FF FE 20 give "//4g" and "raw" gives "cmF3"; six bytes divide by three, so there
    // is no padding.
    EXPECT_EQ(now[1]["error"], "//4gcmF3");
    EXPECT_EQ(now[1]["tips"], "超时");
}

} // namespace
