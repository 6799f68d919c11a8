/*
 * Checks that an asset request resolves to one bundle file, in either the built-in streaming
 * folder or the persistent folder, and that it yields the bundle's content or none. The fixture
 * points static paths at two temporary folders, where the tests write small bundles. A local
 * version list, once read by a VersionMgr, makes the persistent copy win for the paths it names.
 * Paths and cached bundles outlive a single test, so the fixture has to undo both.
 */
#include "BundleWriter.h"
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Texture.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/DownloadConfig.h"
#include "services/update/VersionConfig.h"
#include "services/update/VersionMgr.h"

#include <gtest/gtest.h>

namespace {

class SimpleLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths and the version are static members shared by the whole test program, so their
        // old values are kept for TearDown.
        m_savedPath = DownloadConfig::downLoadPath;
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        m_savedApp = VersionConfig::app_version;
        DownloadConfig::downLoadPath = m_persistent.path();
        AssetbundleLoader::ROOT_PATH = m_streaming.path();
        VersionConfig::app_version = "1.38";
    }
    void TearDown() override
    {
        m_mgr.reset();
        // A bundle left cached under one of these keys would answer an unforced load in a later
        // test with this test's bytes. A test that loads another key has to add it here.
        for (const char* key : {"res/json/basic_cards.json", "res/json/other.json", "res/images/icon.png"})
            AssetbundleLoader::RemoveAssetBundle(key);
        DownloadConfig::downLoadPath = m_savedPath;
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
        VersionConfig::app_version = m_savedApp;
    }

    void bundle(const std::string& root, const std::string& lowerPath, const std::string& entry,
                const std::string& bytes)
    {
        std::string error;
        ASSERT_TRUE(BundlePack::writeBundle(root + "/" + lowerPath, {{entry, bytes}}, error)) << error;
    }
    // A local version list naming `paths`, and the VersionMgr that reads it.
    void listLocally(const std::vector<std::string>& paths)
    {
        // The path "ui/start" gives "ui/start,00,v" and then "R" on the last line, which is the
        // resource version.
        std::string list;
        for (const std::string& p : paths)
            list += p + ",00,v\n";
        ServicesTest::writeFile(VersionMgr::LocalVersionFilePath(), list + "R");
        // The loader is never handed this object: its existence is enough, and resetting m_mgr
        // brings the built-in folder back. The file must be written before the manager reads it.
        m_mgr = std::make_unique<VersionMgr>();
        m_mgr->GetClientVersion();
    }

    ServicesTest::TempDir m_persistent;
    ServicesTest::TempDir m_streaming;
    std::string m_savedPath;
    std::string m_savedRoot;
    std::string m_savedApp;
    std::unique_ptr<VersionMgr> m_mgr;
};

TEST_F(SimpleLoaderTest, TableComesFromWhereTheLocalListSays)
{
    bundle(m_streaming.path(), "res/json/basic_cards.json", "basic_cards.json", "built-in");
    bundle(m_persistent.path(), "res/json/basic_cards.json", "basic_cards.json", "updated");
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        std::string text;
    };
    // The request "Json/basic_cards.json" is looked up as "res/json/basic_cards.json". The list is
    // matched with letter case, so a listed "Res/Json/basic_cards.json" does not count.
    const std::vector<Case> cases = {
        {"no version manager: built-in", {}, "built-in"},
        {"listed lower-case path: persistent copy", {"res/json/basic_cards.json"}, "updated"},
        {"listed in another case: built-in", {"Res/Json/basic_cards.json"}, "built-in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mgr.reset();
        if (!c.listed.empty())
            listLocally(c.listed);
        // The reload is forced because all rows share one cache key; the second row could
        // otherwise still get "built-in" from the first.
        EXPECT_EQ(SimpleLoader::LoadText("Json/basic_cards.json", true).value_or("<none>"), c.text);
    }
}

TEST_F(SimpleLoaderTest, ForcedReloadPicksUpTheNewCopy)
{
    listLocally({"res/json/basic_cards.json"});
    bundle(m_persistent.path(), "res/json/basic_cards.json", "basic_cards.json", "old");
    EXPECT_EQ(SimpleLoader::LoadText("Json/basic_cards.json", false), "old");
    bundle(m_persistent.path(), "res/json/basic_cards.json", "basic_cards.json", "new");
    // The file on disk has already changed, but an unforced load keeps answering from the cache.
    EXPECT_EQ(SimpleLoader::LoadText("Json/basic_cards.json", false), "old");
    EXPECT_EQ(SimpleLoader::LoadText("Json/basic_cards.json", true), "new");
}

TEST_F(SimpleLoaderTest, MissingOrWrongAssetsGiveNone)
{
    // The bundle file is found, but its only entry has another name than the one asked for.
    bundle(m_streaming.path(), "res/json/other.json", "different_name.json", "x");
    bundle(m_streaming.path(), "res/images/icon.png", "icon.png", "not a png");
    Engine::LogCapture capture;
    EXPECT_EQ(SimpleLoader::LoadText("Json/missing.json", false), std::nullopt);
    EXPECT_EQ(SimpleLoader::LoadText("Json/other.json", false), std::nullopt);
    EXPECT_EQ(SimpleLoader::Load<TextAsset>("images/icon.png", "Res/", false), nullptr); // a texture, not text
    EXPECT_EQ(SimpleLoader::Load<Engine::Texture>("images/icon.png", "Res/", false), nullptr);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "not a PNG"), 1);
}

TEST_F(SimpleLoaderTest, NamedBundleAddresses)
{
    EXPECT_EQ(AssetbundleLoader::GetFilePath("ui/start"), m_streaming.path() + "/ui/start");
    listLocally({"ui/start"});
    EXPECT_EQ(AssetbundleLoader::GetFilePath("ui/start"), "file://" + m_persistent.path() + "/ui/start");
    EXPECT_EQ(AssetbundleLoader::GetFilePath("UI/start"), m_streaming.path() + "/UI/start");
}

} // namespace

namespace {

TEST_F(SimpleLoaderTest, RuntimeNamesTheFolders)
{
    Engine::RuntimeConfig config;
    config.persistentDataPath = "/tmp/some-user/data/";
    AssetbundleLoader::UseRuntimePaths(config); // no streaming folder named: kept
    // The trailing slash is dropped, so appending "/" and a name gives a single separator.
    EXPECT_EQ(DownloadConfig::downLoadPath, "/tmp/some-user/data");
    EXPECT_EQ(AssetbundleLoader::ROOT_PATH, m_streaming.path());
    config.streamingAssetsPath = "/opt/client/StreamingAssets";
    AssetbundleLoader::UseRuntimePaths(config);
    EXPECT_EQ(AssetbundleLoader::ROOT_PATH, "/opt/client/StreamingAssets");
}

} // namespace
