// The runner's map, as the battle session loads it: a map that loads with
// flaws in its markers plays, and the warnings and errors of its load are
// shown, not swallowed.

#include "BundleWriter.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleSession.h"
#include "battle/loop/BattleWorld.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "runner/BattleContent.h"
#include "runner/BattleRunner.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped three-against-three markers with base 2 named "3" (a gap in
// the base list) and no soldier lanes for team 2.
std::string FlawedPositions()
{
    nlohmann::json positions = nlohmann::json::parse(
        ReadFile(std::filesystem::path(CLIENT_SOURCE_DIR) / "data/bundles/battle/map-3v3/Positions3V3.template"));
    for (nlohmann::json& list : positions["children"]) {
        if (list["name"] == "BaseList")
            list["children"][1]["name"] = "3";
        if (list["name"] == "SoldierPathList")
            list["children"].erase(1);
    }
    return positions.dump();
}

// The packed data under a root of the test's own while it lives; the
// three-against-three bundle is read afresh on both sides of it.
class OwnAssets {
public:
    OwnAssets()
    {
        std::filesystem::remove_all(root);
        AssetbundleLoader::RemoveAssetBundle("battle/map-3v3");
    }
    ~OwnAssets()
    {
        HotFix_Common::ResetBattle(Packet::ROOM_SINGLE);
        AssetbundleLoader::RemoveAssetBundle("battle/map-3v3");
        AssetbundleLoader::ROOT_PATH = m_saved;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    OwnAssets(const OwnAssets&) = delete;
    OwnAssets& operator=(const OwnAssets&) = delete;

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("runner-flawed-map-" + std::to_string(::getpid()));

private:
    std::string m_saved = AssetbundleLoader::ROOT_PATH;
};

TEST(RunnerMap, AMapThatLoadsWithFlawedMarkersPlaysAndItsLoadLinesAreShown)
{
    const OwnAssets assets;
    const std::filesystem::path& root = assets.root;
    std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
    std::vector<BundlePack::Entry> entries;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(CLIENT_SOURCE_DIR) /
                                                                "data/bundles/battle/map-3v3")) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() == ".template")
            entries.push_back({name, name == "Positions3V3.template" ? FlawedPositions() : ReadFile(file.path())});
    }
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle((root / "battle/map-3v3").string(), entries, error)) << error;
    AssetbundleLoader::ROOT_PATH = root.string();
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);

    const Packet::GameInitPacket start = BattleRunner::MakeStartPacket(1, "3v3");
    Engine::Runtime runtime;
    HotFix_Common::BattleSession session;
    std::optional<std::string> fault;
    {
        Engine::LogCapture log;
        fault = session.Start(start, {}, &runtime);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "错误：小兵的移动路径数量!=3"), 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "marker BaseList has no child \"2\""), 1);
    }
    EXPECT_EQ(fault, std::nullopt) << "the flaws do not stop the map";
    session.Reset();
}

} // namespace
