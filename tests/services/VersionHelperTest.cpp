/*
 * Checks the version list, which maps paths to MD5 values, through parsing, writing back as text
 * and hashing the files themselves. A list has one "path,md5,version" line per file, and what
 * follows the last line feed is the resource version. Parsing fills a model that keeps the order
 * of the entries, so the tests compare by position.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/update/VersionHelper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    std::vector<std::pair<std::string, std::string>> entries; // path, md5
    // Stays at "0.0" when parsing fails, because the last line is then never reached.
    std::string resVersion;
};

TEST(VersionHelperTest, ParsesVersionListsByTheRules)
{
    // In the short-line row, "b,m2" has two fields where three are needed: "a" stays in the model,
    // "c" is never read and the call fails. A refused path is merely dropped, so its row still
    // succeeds. For the repeated path, "a" takes m3 but keeps its place ahead of "b".
    const std::vector<ParseCase> cases = {
        {"plain", "a.bundle,m1,v1\nb/c.txt,m2,v2\nR7", true, {{"a.bundle", "m1"}, {"b/c.txt", "m2"}}, "R7"},
        {"backslash read as slash", "a\\b.bundle,m1,v1\nR", true, {{"a/b.bundle", "m1"}}, "R"},
        {"final line feed gives empty resource version", "a,m1,v1\n", true, {{"a", "m1"}}, ""},
        {"empty lines skipped, extra fields ignored",
         "\na,m1,v1,x,y\n\nb,m2,v2\nR",
         true,
         {{"a", "m1"}, {"b", "m2"}},
         "R"},
        {"repeated path replaces the earlier entry in place",
         "a,m1,v1\nb,m2,v2\na,m3,v3\nR",
         true,
         {{"a", "m3"}, {"b", "m2"}},
         "R"},
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "a,m1,v1\nR",
         true,
         {{"a", "m1"}},
         "R"},
        {"short line stops the parse and fails", "a,m1,v1\nb,m2\nc,m3,v3\nR", false, {{"a", "m1"}}, "0.0"},
        {"escaping paths refused, the rest kept",
         "../up.txt,m0,v\n/etc/abs,m0,v\nok.txt,m1,v1\na/../../b,m0,v\nC:\\x,m0,v\n..\\win,m0,v\nR",
         true,
         {{"ok.txt", "m1"}},
         "R"},
        {"no line feed: only a resource version", "R9", true, {}, "R9"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        VersionFileModel model;
        EXPECT_EQ(VersionHelper::ParseVersionFile(c.text, model), c.ok);
        // Has to stop the test on a mismatch, since the loop below indexes the model by the
        // expected count.
        ASSERT_EQ(model.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(model.files()[i].first, c.entries[i].first);
            EXPECT_EQ(model.files()[i].second.md5(), c.entries[i].second);
        }
        EXPECT_EQ(model.resVersion, c.resVersion);
        if (!c.ok) {
            EXPECT_EQ(capture.count(Engine::LogLevel::Error, "Can not parse last update file with content b,m2"), 1);
        }
    }
}

TEST(VersionHelperTest, LocalListTextRoundTrips)
{
    VersionFileModel model;
    ASSERT_TRUE(VersionHelper::ParseVersionFile("x/a.bundle,0123,v1\nb.txt,4567,v2\n251204.9", model));
    const std::string text = VersionHelper::ConvertVersionFileToString(model);
    // No line feed may follow the resource version: it would make "251204.9" a line of one field,
    // and parsing the text again would fail.
    EXPECT_EQ(text, "x/a.bundle,0123,v1\nb.txt,4567,v2\n251204.9");
    VersionFileModel again;
    ASSERT_TRUE(VersionHelper::ParseVersionFile(text, again));
    EXPECT_EQ(again.files(), model.files());
}

TEST(VersionHelperTest, Md5OfFilesAndBytes)
{
    ServicesTest::TempDir dir;
    ServicesTest::writeFile(dir.file("empty"), "");
    ServicesTest::writeFile(dir.file("abc"), "abc");
    std::string big(200000, 'q'); // crosses the read buffer
    ServicesTest::writeFile(dir.file("big"), big);
    EXPECT_EQ(VersionHelper::GetMd5Val(dir.file("empty")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(VersionHelper::GetMd5Val(dir.file("abc")), "9098b617171e5464c43a69093fed6963");
    // The file is read in pieces, so its digest is compared with that of the same bytes hashed
    // from memory.
    EXPECT_EQ(VersionHelper::GetMd5Val(dir.file("big")), VersionHelper::GetMd5OfBytes(big));
    Engine::LogCapture capture;
    // A file that cannot be read gives an empty string and one error line, unlike an empty file,
    // which has a real digest.
    EXPECT_EQ(VersionHelper::GetMd5Val(dir.file("missing")), "");
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "missing"), 1);
    EXPECT_TRUE(VersionHelper::Md5Equals("900150983CD24FB0D6963F7D28E17F72", "9098b617171e5464c43a69093fed6963"));
    // A matching prefix is not enough: 8 digits do not equal the full 32.
    EXPECT_FALSE(VersionHelper::Md5Equals("90015098", "9098b617171e5464c43a69093fed6963"));
}

} // namespace
