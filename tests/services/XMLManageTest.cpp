/*
 * Checks the settings file and the credential store beside it, with a new temporary folder for
 * each test. The tests call Change and the getters as the client would, then look at the XML on
 * disk, the file modes and the log. Values are read from the file again each time, so a test can
 * damage, delete or replace it between two calls. The key deletetoken is the exception: it belongs
 * in the store, and a copy found in the XML is moved or dropped. Creating the object writes the
 * defaults if there is no file.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/config/FileCredentialStore.h"
#include "services/config/ResourcePathManager.h"
#include "services/config/XMLManage.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

class XMLManageTest : public ::testing::Test {
protected:
    // Each call gives a new object on the same file and folder, which stands for a restart of the
    // client.
    std::unique_ptr<XMLManage> make()
    {
        return std::make_unique<XMLManage>(settingsPath(), std::make_shared<FileCredentialStore>(credentialFolder()));
    }
    std::string settingsPath() const { return m_dir.file("UserDefault.xml"); }
    std::string credentialFolder() const { return m_dir.file("credentials"); }

    // Child element names of the root, in order.
    std::vector<std::string> keys() const
    {
        pugi::xml_document doc;
        // Not fatal, as the function returns a value. If the file cannot be parsed, the failure is
        // reported and the list comes back empty or incomplete.
        EXPECT_TRUE(doc.load_file(settingsPath().c_str()));
        std::vector<std::string> names;
        for (pugi::xml_node n : doc.child("userDefaultRoot").children())
            names.emplace_back(n.name());
        return names;
    }

    ServicesTest::TempDir m_dir;
};

TEST_F(XMLManageTest, FirstStartWritesTheDefaults)
{
    auto settings = make();
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode", "bgm", "effect"}));
    const std::string text = ServicesTest::readFile(settingsPath());
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="utf-8"?>)")) << text;
    EXPECT_EQ(settings->getVal("versionCode"), "1");
    EXPECT_EQ(settings->getVal("bgm"), "on");
    EXPECT_EQ(settings->getVal("effect"), "on");
}

// A new key goes to the end, while a changed one keeps its place, so bgm stays second. Values are
// trimmed at both ends, and a key that does not exist reads as an empty string.
TEST_F(XMLManageTest, ChangeAppendsNewKeysAndKeepsPositions)
{
    auto settings = make();
    settings->Change("Locale", "en-us");
    settings->Change("bgm", "off");
    settings->Change("quality", "  2 ");
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode", "bgm", "effect", "Locale", "quality"}));
    EXPECT_EQ(settings->getVal("bgm"), "off");
    EXPECT_EQ(settings->getVal("quality"), "2");
    EXPECT_EQ(settings->getVal("missing"), "");
    // Every read loads the file: a second instance sees the same values.
    EXPECT_EQ(make()->getVal("Locale"), "en-us");
}

TEST_F(XMLManageTest, AnUnchangedValueLeavesTheFileAlone)
{
    // Every start stores its volumes again; a value already stored must not
    // rewrite the file, which another client may be changing at that moment.
    auto settings = make();
    settings->Change("musicVolume", "0.5");
    {
        // A comment after the end of the root element is still well-formed XML, so the file stays
        // readable and is not taken for damaged.
        std::ofstream out(settingsPath(), std::ios::app);
        out << "<!-- written since -->\n"; // a rewrite drops it
    }
    settings->Change("musicVolume", "0.5");
    EXPECT_NE(ServicesTest::readFile(settingsPath()).find("written since"), std::string::npos);
    // The counterpart: a real change does lose the marker, which shows that its survival above
    // means no rewrite took place.
    settings->Change("musicVolume", "0.6");
    EXPECT_EQ(ServicesTest::readFile(settingsPath()).find("written since"), std::string::npos);
    EXPECT_EQ(settings->getVal("musicVolume"), "0.6");
}

// A value that is no number gives the caller's default and logs an error, while a missing key
// gives the default silently. "0,25" shows both sides: as a float the comma is read as a decimal
// point and gives 0.25, as an integer it is refused and gives 7.
TEST_F(XMLManageTest, NumbersWithDefaults)
{
    auto settings = make();
    settings->Change("quality", "3");
    settings->Change("musicVolume", "0,25");
    settings->Change("effectVolume", "0.75");
    settings->Change("broken", "loud");
    // C and C++ number parsing accepts nan and inf, so these need a refusal of their own.
    settings->Change("notANumber", "nan");
    settings->Change("infinite", "inf");
    settings->Change("negativeInfinite", "-Infinity");
    struct Case {
        const char* key;
        int intValue;
        float floatValue;
        // Errors of both reads together: "broken" fails as an integer and as a float, hence 2.
        int errors;
    };
    const std::vector<Case> cases = {
        {"quality", 3, 3.0f, 0},  {"musicVolume", 7, 0.25f, 1},     {"effectVolume", 7, 0.75f, 1},
        {"missing", 7, 0.5f, 0},  {"broken", 7, 0.5f, 2},           {"notANumber", 7, 0.5f, 2},
        {"infinite", 7, 0.5f, 2}, {"negativeInfinite", 7, 0.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Engine::LogCapture capture;
        EXPECT_EQ(settings->getIntValue(c.key, 7), c.intValue);
        EXPECT_FLOAT_EQ(settings->getFloatValue(c.key, 0.5f), c.floatValue);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error), c.errors);
    }
}

// A file counts as damaged not only when it cannot be parsed, but also when its root has another
// name or holds no keys. The first use then moves it aside and writes the defaults.
TEST_F(XMLManageTest, DamagedFileIsMovedAsideAndTheDefaultsReturn)
{
    struct Case {
        const char* name;
        std::string text;
        bool readFirst; // the first use after the damage is a read, else a change
    };
    const std::vector<Case> cases = {
        {"zero bytes", "", false},
        {"white space only", "  \n", true},
        {"half written", "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n  <versionCode>1</versionCode>\n  <bg", false},
        {"another root", "<settings><bgm>off</bgm></settings>", true},
        {"a root without keys", "<?xml version=\"1.0\"?><userDefaultRoot/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::writeFile(settingsPath(), c.text);
        // Creating the object does not report the damage; the capture below starts later and still
        // sees the error.
        auto settings = make(); // a restart finds the damaged file
        {
            Engine::LogCapture capture;
            if (c.readFirst) {
                EXPECT_EQ(settings->getVal("bgm"), "on");
            }
            settings->Change("Locale", "en-us");
            // Only once, even when a read comes before the change, because the first use has
            // already put a good file in place.
            EXPECT_EQ(capture.count(Engine::LogLevel::Error, "damaged"), 1);
        }
        EXPECT_EQ(settings->getVal("Locale"), "en-us");
        EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode", "bgm", "effect", "Locale"}));
        // Kept for inspection under another name.
        EXPECT_EQ(ServicesTest::readFile(settingsPath() + ".damaged"), c.text);
    }
}

// A value that XML cannot carry is logged and dropped, and the file stays the same byte for byte.
// An invalid key throws instead.
TEST_F(XMLManageTest, ValuesTheFileCannotHoldAreRefused)
{
    auto settings = make();
    settings->Change("name", "kept");
    const std::string before = ServicesTest::readFile(settingsPath());
    struct Case {
        const char* name;
        std::string value;
    };
    // The first value needs its length given, since a string built from a plain literal would end
    // at the NUL. The last one is correct UTF-8, but U+FFFE is not a character XML allows.
    const std::vector<Case> cases = {
        {"NUL", std::string("a\0b", 3)},       {"control character", "a\x01b"},      {"escape character", "\x1b[31m"},
        {"byte that is not UTF-8", "caf\xE9"}, {"UTF-8 cut short", "euro \xE2\x82"}, {"overlong form", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},         {"U+FFFE", "\xEF\xBF\xBE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        settings->Change("name", c.value);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "value of name refused"), 1);
        EXPECT_EQ(ServicesTest::readFile(settingsPath()), before);
        EXPECT_EQ(settings->getVal("name"), "kept");
    }
    // Keys that are not UTF-8 are no XML names.
    EXPECT_THROW(settings->Change("caf\xE9", "x"), std::invalid_argument);
    EXPECT_THROW(settings->Change(std::string("k\0", 2), "x"), std::invalid_argument);

    // Text that XML escapes still goes through whole.
    for (const std::string value : {"tab\tand\nline", "a & b < c > \"d\"", "中文 café"}) {
        SCOPED_TRACE(value);
        // Read back through a new object, so the value has made the whole way through the file,
        // with a key that is not ASCII either.
        settings->Change("caf\xC3\xA9", value);
        EXPECT_EQ(make()->getVal("caf\xC3\xA9"), value);
    }
}

TEST_F(XMLManageTest, DeletedFile)
{
    auto settings = make();
    // A deleted file: reads do not recreate it, the next change does.
    std::filesystem::remove(settingsPath());
    {
        Engine::LogCapture capture;
        // With the file gone, a read gives an empty string and not the default "on", and logs one
        // error that names the file.
        EXPECT_EQ(settings->getVal("bgm"), "");
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "UserDefault.xml"), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    settings->Change("help3V3", "1");
    // The change starts from the defaults and then appends its own key.
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode", "bgm", "effect", "help3V3"}));

    // An XML name can be neither empty nor contain a space, so such keys are rejected before
    // anything is stored.
    EXPECT_THROW(settings->Change("two words", "x"), std::invalid_argument);
    EXPECT_THROW(settings->Change("", "x"), std::invalid_argument);
}

TEST_F(XMLManageTest, DeletionTokenLivesInTheCredentialStoreOnly)
{
    const std::string token = "tok-4f1e9a77";
    auto settings = make();
    // Covers all that follows, so the loop at the end can show that the token never reached the
    // log.
    Engine::LogCapture capture;
    settings->Change("deletetoken", token);
    EXPECT_EQ(settings->getVal("deletetoken"), token);
    EXPECT_EQ(ServicesTest::readFile(settingsPath()).find(token), std::string::npos);
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode", "bgm", "effect"}));

    struct stat st {};
    ASSERT_EQ(::stat((credentialFolder() + "/deletetoken").c_str(), &st), 0);
    // Only the owner may read the token, and only the owner may enter its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(credentialFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    settings->Change("deletetoken", "");
    EXPECT_EQ(settings->getVal("deletetoken"), "");
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

// The token may stand in two places, the store and an older file. Clearing or replacing it must
// deal with both, or the next read would bring the file's token back.
TEST_F(XMLManageTest, ATokenLeftInTheFileNeverComesBack)
{
    const std::string olderFile = "<userDefaultRoot><versionCode>1</versionCode><deletetoken>old-token</deletetoken>"
                                  "</userDefaultRoot>";
    auto settings = make();
    // Cleared: neither the store's token nor the file's is left.
    settings->Change("deletetoken", "stored-token");
    ServicesTest::writeFile(settingsPath(), olderFile);
    settings->Change("deletetoken", "");
    EXPECT_EQ(settings->getVal("deletetoken"), "");
    // A new object would pick up a token that was still in the file.
    EXPECT_EQ(make()->getVal("deletetoken"), "");
    // Only deletetoken was taken out. The file is valid, so bgm and effect are not added.
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode"}));

    // Replaced: the new token stays, the file's is dropped.
    ServicesTest::writeFile(settingsPath(), olderFile);
    settings->Change("deletetoken", "new-token");
    EXPECT_EQ(settings->getVal("deletetoken"), "new-token");
    EXPECT_EQ(ServicesTest::readFile(settingsPath()).find("old-token"), std::string::npos);
}

TEST_F(XMLManageTest, TokenLeftInAnOlderFileMovesToTheStore)
{
    auto settings = make();
    // Empties the store, so that the read below has to find the token in the file.
    settings->Change("deletetoken", "");
    ServicesTest::writeFile(settingsPath(),
                            "<userDefaultRoot><versionCode>1</versionCode><deletetoken> old-token </deletetoken>"
                            "</userDefaultRoot>");
    // The read itself makes the move: it trims the value, puts it into the store and removes it
    // from the file.
    EXPECT_EQ(settings->getVal("deletetoken"), "old-token");
    EXPECT_EQ(keys(), (std::vector<std::string>{"versionCode"}));
    EXPECT_EQ(ServicesTest::readFile(credentialFolder() + "/deletetoken"), "old-token");
    // The file no longer has the token, so this answer comes from the store.
    EXPECT_EQ(settings->getVal("deletetoken"), "old-token");
}

TEST_F(XMLManageTest, CrashDuringASaveLeavesThePreviousFile)
{
    auto settings = make();
    settings->Change("Locale", "es-es");
    const std::string before = ServicesTest::readFile(settingsPath());

    // The child process may write at most a few bytes to any file: the save is
    // killed by SIGXFSZ in the middle of writing, as a crash would stop it.
    // Forked, not re-executed: the child must see this test's folder.
    struct StyleRestore {
        std::string saved = GTEST_FLAG_GET(death_test_style);
        ~StyleRestore() { GTEST_FLAG_SET(death_test_style, saved); }
    } restoreStyle; // the flag is process-wide: later tests keep their style
    GTEST_FLAG_SET(death_test_style, "fast");
    // Runs only in the forked child, so the limit does not touch the test process. Writing past
    // RLIMIT_FSIZE raises SIGXFSZ, which kills a process by default, and 4096 characters are far
    // more than the 16 bytes allowed.
    auto saveUnderTinyFileLimit = [&] {
        rlimit limit{};
        limit.rlim_cur = 16;
        limit.rlim_max = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        settings->Change("Locale", std::string(4096, 'z'));
        // Reached only if the save survives, and the normal exit then fails the expectation below.
        // _Exit runs no destructors or exit handlers, which belong to the parent.
        std::_Exit(0);
    };
    EXPECT_EXIT(saveUnderTinyFileLimit(), ::testing::KilledBySignal(SIGXFSZ), "");

    // The previous file is whole, so the save cannot have been writing into it directly.
    EXPECT_EQ(ServicesTest::readFile(settingsPath()), before);
    EXPECT_EQ(settings->getVal("Locale"), "es-es");
    // The next save after the crash succeeds.
    settings->Change("Locale", "zh-tw");
    EXPECT_EQ(settings->getVal("Locale"), "zh-tw");
}

TEST_F(XMLManageTest, InstanceLivesInThePersistentDataFolder)
{
    // The expected path is a plain concatenation, so GetPersistentDataPath has to bring its own
    // separator at the end.
    EXPECT_EQ(XMLManage::PathForDocumentsFile("UserDefault.xml"),
              ResourcePathManager::Instance().GetPersistentDataPath() + "UserDefault.xml");
}

} // namespace
