/*
 * Keeps text preferences in a JSON file and checks when and how that file is written and read
 * back. Each test has its own temporary folder, and a restart is played by opening a second store
 * on the same path. Changes stay in memory until a save, which the runtime makes at the end of a
 * frame. A failed save must leave the former file as it was, and an unreadable file is set aside
 * under another name.
 */
#include "engine/PreferenceStore.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path file;

    void SetUp() override
    {
        // The process id and the test name keep runs side by side out of each other's folder.
        // Leftovers under that name are cleared, and the folder itself is not created here.
        dir = std::filesystem::temp_directory_path() /
            ("prefs-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& text)
    {
        // An output stream does not create folders, so this has to come first.
        std::filesystem::create_directories(dir);
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart)
{
    {
        Engine::PreferenceStore store(file);
        EXPECT_EQ(store.getString("MainPopWindow"), "");
        EXPECT_EQ(store.getString("MainPopWindow", "none"), "none");
        store.setString("MainPopWindow", "20240404");
        store.setString("Name", "玩家");
        // The folder does not exist yet at this point, so a successful save includes making it.
        EXPECT_TRUE(store.save());
    }
    Engine::PreferenceStore again(file);
    EXPECT_EQ(again.getString("MainPopWindow"), "20240404");
    EXPECT_EQ(again.getString("Name"), "玩家");
    again.deleteKey("Name");
    EXPECT_FALSE(again.hasKey("Name"));
    // Deleting a key is an unsaved change like setting one.
    EXPECT_TRUE(again.dirty());
}

TEST_F(PreferenceStoreTest, RuntimeWritesChangesAtTheEndOfTheFrame)
{
    Engine::RuntimeConfig config;
    config.preferencesFile = file;
    Engine::SteppedRuntime engine(config);
    engine.runtime.preferences().setString("k", "v");
    // Setting a value does not touch the disk; the step below does.
    EXPECT_FALSE(std::filesystem::exists(file));
    engine.step();
    EXPECT_NE(read(file).find("\"k\": \"v\""), std::string::npos);
    // The text goes through a temporary file beside the real one, and none may be left over after
    // a good save.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PreferenceStoreTest, ASaveThatFailsLeavesThePreviousFileWhole)
{
    {
        Engine::PreferenceStore store(file);
        store.setString("k", "old");
        ASSERT_TRUE(store.save());
    }
    const std::string before = read(file);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(file.string() + ".tmp");
    Engine::LogCapture log;
    {
        Engine::PreferenceStore store(file);
        store.setString("k", "new");
        EXPECT_FALSE(store.save());
    }
    // Compared after the store is gone, so its destruction may not have altered the file either.
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "cannot write"), 1);
}

TEST_F(PreferenceStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"truncated", "{\"k\": \"v", "not JSON"},
        {"nested 100,000 deep", "{\"k\": " + std::string(100000, '[') + "}", "nested deeper than"},
        {"array", "[1, 2]", "not a JSON object"},
        {"number value", "{\"k\": 3}", "value of \"k\" is not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        // In place before the store is built, so that an error logged while loading is counted.
        Engine::LogCapture log;
        Engine::PreferenceStore store(file);
        EXPECT_FALSE(store.hasKey("k"));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.problem), 1);
        // The rounds share one folder, so the copy set aside in an earlier round has to be
        // replaced by the newest text.
        EXPECT_EQ(read(file.string() + ".corrupt"), c.text);
    }
}

} // namespace
