// The shipped adventure maps and the tutorial: every map of the adventure
// table and the tutorial map load with their level, markers and grid, and
// the runner's adventure options.

#include "BundleWriter.h"

#include "NetPacket.pb.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/nav/Terrain.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "runner/AdventureStart.h"
#include "runner/BattleContent.h"
#include "runner/BattleRunner.h"
#include "scene/flow/BattleScene.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using Engine::LogLevel;

// Gives each test a new runtime and the loaded tables, and undoes the process-wide adventure and
// battle state afterwards.
class ShippedAdventure : public ::testing::Test {
protected:
    // The loaders return an empty optional on success and an error otherwise. A failed assertion
    // here keeps the test body from running.
    void SetUp() override
    {
        MapLoader::RegisterComponents(runtime.componentRegistry());
        RegisterSceneComponents(runtime.componentRegistry());
        ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
        ASSERT_EQ(BattleRunner::LoadAdventureTable(), std::nullopt);
    }
    void TearDown() override
    {
        BattleRunner::ResetAdventure();
        ResetBattle(Packet::ROOM_SINGLE);
    }

    // Both members outlive TearDown, so the resets run while the runtime and the network manager
    // still exist.
    Engine::Runtime runtime;
    UDPManager net;
};

// Takes each map through the steps a battle start needs: start packet, map info, map object,
// loaded level. An ASSERT that fails leaves the whole test, so the maps after the faulty one are
// not tried.
TEST_F(ShippedAdventure, EveryAdventureMapAndTheTutorialLoadWithoutAFault)
{
    const auto& rows = *AdventureMapManager::Instance().list();
    std::vector<std::int32_t> ids;
    for (const auto& row : rows)
        ids.push_back(row->MapId);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2001, 2002, 2003, 2004}));
    // Added after the comparison because the tutorial map is not a row of the table.
    ids.push_back(BattleRunner::kTutorialMapId);
    std::vector<MapCatalog> catalogs;
    for (const std::int32_t id : ids) {
        SCOPED_TRACE("map " + std::to_string(id));
        // Made anew for each map and before its first step, so the error count below belongs to
        // this map alone.
        Engine::LogCapture log;
        Packet::GameInitPacket start;
        start.set_gametype(Packet::ROOM_ADVENTURE);
        start.set_map(id);
        MapInfo info;
        std::string error;
        ASSERT_TRUE(BattleRunner::FillAdventureInfo(start, info, error)) << error;
        catalogs.push_back(info.Catalog);
        const MapFactory::Made made = MapFactory::Create(Packet::ROOM_ADVENTURE, info, &net);
        ASSERT_NE(made.map, nullptr);
        const std::optional<MapLoader::Loaded> loaded = MapLoader::LoadNow(*made.map);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        ASSERT_NE(loaded->level, nullptr);
        EXPECT_EQ(loaded->level->name(), made.map->MapPath());
        EXPECT_NE(loaded->level->transform().findChild("Positions"), nullptr);
        ASSERT_NE(loaded->terrain, nullptr);
        EXPECT_TRUE(loaded->terrain->IsGridBuilt());
        EXPECT_EQ(made.map->BaseList().size(), 2U);
    }
    // In the order of `ids`: 2001 to 2004, then the tutorial, whose catalog is NavHelp.
    EXPECT_EQ(
        catalogs,
        (std::vector<MapCatalog>{MapCatalog::AdventureEnergyFastRecovery, MapCatalog::AdventureTD,
                                 MapCatalog::AdventurePickTreasure, MapCatalog::AdventureMagic, MapCatalog::NavHelp}));
}

// 2999 is not among the shipped rows. The message has to name both the id and the table, so that a
// reader knows where to look.
TEST_F(ShippedAdventure, AnAdventureIdWithoutARowIsNamed)
{
    std::string error;
    EXPECT_FALSE(BattleRunner::MakeAdventureStartPacket(2999, 1, error).has_value());
    EXPECT_NE(error.find("2999"), std::string::npos);
    EXPECT_NE(error.find("Json/basic_adventure.json"), std::string::npos);
}

// The refused cases are a missing value, a value that is not a number, zero, and options that
// exclude each other. Recording is refused with the tutorial but accepted with an adventure, as
// the last case shows.
TEST(AdventureOptions, TheAdventureOptionsParseAndRefuseWhatDoesNotGoTogether)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"--adventure", "2001"}, true},
        {{"--tutorial", "--seed", "3"}, true},
        {{"--adventure"}, false},
        {{"--adventure", "x"}, false},
        {{"--adventure", "0"}, false},
        {{"--adventure", "2001", "--tutorial"}, false},
        {{"--adventure", "2001", "--mode", "3v3"}, false},
        {{"--tutorial", "--replay", "f"}, false},
        {{"--tutorial", "--record", "f"}, false},
        {{"--adventure", "2002", "--record", "f", "--human-script", "s"}, true},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const std::optional<BattleRunner::Options> options = BattleRunner::ParseOptions(c.args, error);
        EXPECT_EQ(options.has_value(), c.ok) << error;
        // A refusal must also say why; an empty message fails the case.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

// Sets the options directly instead of parsing them, so it is the run itself that has to reject
// the id. The output stream must stay empty, with the message on the error stream.
TEST(AdventureOptions, AnUnknownAdventureMapIsABadInputExit)
{
    BattleRunner::Options options;
    options.adventure = 2999;
    options.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(BattleRunner::RunBattle(options, out, err), BattleRunner::kExitBadInput);
    EXPECT_NE(err.str().find("adventure map 2999"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

// Adventure recordings replay to their states, 2002's with the dialogue unit
// the map makes for the local player; a tutorial is not recorded (the runner
// plays its lessons in the local player's place, which a replay cannot repeat).
TEST(AdventureOptions, AnAdventureReplaysToItsStatesAndATutorialIsNotRecorded)
{
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string file = ::testing::TempDir() + "adventure-replay-" + std::to_string(::getpid()) + ".replay";
    for (const std::int32_t id : {2001, 2002}) {
        SCOPED_TRACE(id);
        BattleRunner::Options record;
        record.quiet = true;
        record.adventure = id;
        record.recordFile = file;
        std::ostringstream out;
        std::ostringstream err;
        BattleRunner::BattleReport recorded;
        ASSERT_EQ(BattleRunner::RunBattle(record, out, err, &recorded), BattleRunner::kExitOk) << err.str();
        // Names no adventure: the replay has to learn its map from the recording.
        BattleRunner::Options replay;
        replay.quiet = true;
        replay.replayFile = file;
        BattleRunner::BattleReport replayed;
        std::ostringstream replayErr;
        // Created after the recording run, so it counts the errors of the replay alone.
        Engine::LogCapture log;
        ASSERT_EQ(BattleRunner::RunBattle(replay, out, replayErr, &replayed), BattleRunner::kExitOk) << replayErr.str();
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        EXPECT_EQ(replayed.frames, recorded.frames);
        // Checkpoints are compared as well as the final hash, which helps to show how early a
        // replay drifted.
        EXPECT_EQ(replayed.checkpoints, recorded.checkpoints);
        EXPECT_EQ(replayed.hash, recorded.hash);
    }
    // Deleted before the tutorial attempt, so that the last check proves the refused command wrote
    // no file.
    std::remove(file.c_str());
    std::ostringstream out;
    std::ostringstream err;
    // Goes through the command with raw arguments, so the parser's refusal, its exit code and its
    // message are tested together.
    EXPECT_EQ(BattleRunner::BattleCommand({"--tutorial", "--record", file}, out, err), BattleRunner::kExitBadInput);
    EXPECT_EQ(out.str(), "") << "nothing is simulated";
    EXPECT_NE(err.str().find("--record does not go with --tutorial"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Adventure 2002's dialogue makes a footman for the local player (player id
// 0 in its row): the local seat is the local player, so it is made.
TEST(AdventureOptions, TheDialogueUnitOfTheLocalPlayerIsMade)
{
    BattleRunner::Options options;
    options.quiet = true;
    options.adventure = 2002;
    std::ostringstream out;
    std::ostringstream err;
    Engine::LogCapture log;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err), BattleRunner::kExitOk) << err.str();
    // The first count takes in errors of any text; the second singles out the "is null" message,
    // so a failure shows which kind it was.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Error, "is null"), 0);
}

// Checks the wording from both sides: the line for a finished tutorial must be there, and the
// phrase "without a result" must not.
TEST(AdventureOptions, AFinishedTutorialSaysSo)
{
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BattleRunner::BattleCommand({"--tutorial", "--quiet"}, out, err), BattleRunner::kExitOk) << err.str();
    EXPECT_NE(out.str().find("result: none, the tutorial is over (a tutorial gives no result)\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("without a result"), std::string::npos) << out.str();
}

// An adventure of catalog 5: after its dialogue the card pick holds the
// battle; its screen needs engine frames, which a headless run has none of,
// so the runner's stand-in closes it, as it turns the pages, and the battle
// runs to its end.
TEST(AdventureOptions, ACardPickAdventureRunsToItsEnd)
{
    // Works on a private copy of the assets, so the shipped table stays as it is when the bundle
    // is overwritten below.
    const std::string assets = ::testing::TempDir() + "adventure-card-pick-" + std::to_string(::getpid());
    std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // The shipped rows and one more: map 2005, catalog 5, with 2001's dialogue.
    const std::string table = R"([
  [2001, "Swift springs", 2, 0, 0, "[[2, 300]]", 0, "", 1, 1, []],
  [2005, "Pick and fight", 5, 0, 0, "[[2, 120]]", 0, "", 0, 1, [
    [3, 1, [
      [1, 1, "3001", 1, 1, "", 1, 1, 1001, []],
      [1, 2, "3002", 2, 2, "", 1, 1, 1002, []]
    ], []]]]
])";
    std::string error;
    ASSERT_TRUE(
        BundlePack::writeBundle(assets + "/res/json/basic_adventure.json", {{"basic_adventure.json", table}}, error))
        << error;
    // The root path is shared by the whole process, so its old value is kept for later. Removing
    // the bundle makes the next load read the table from the new root, not one an earlier test
    // left loaded.
    const std::string saved = AssetbundleLoader::ROOT_PATH;
    AssetbundleLoader::RemoveAssetBundle("res/json/basic_adventure.json");
    AssetbundleLoader::ROOT_PATH = assets;
    BattleRunner::Options options;
    options.quiet = true;
    options.adventure = 2005;
    std::ostringstream out;
    std::ostringstream err;
    BattleRunner::BattleReport report;
    const int code = BattleRunner::RunBattle(options, out, err, &report);
    // Restored before the exit code is asserted: a failing ASSERT returns at once and would leave
    // later tests with a root that no longer exists. The bundle is removed again so that they do
    // not see map 2005.
    AssetbundleLoader::ROOT_PATH = saved;
    AssetbundleLoader::RemoveAssetBundle("res/json/basic_adventure.json");
    // With an error code the removal does not throw, so a leftover directory cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
    ASSERT_EQ(code, BattleRunner::kExitOk) << err.str();
    // An exit code of kExitOk is not enough: the battle must also have ended and have a result,
    // which one still held by the card pick would not.
    EXPECT_TRUE(report.ended) << out.str();
    EXPECT_GT(report.frames, 100) << "the battle went on after the pick";
    EXPECT_NE(report.result, nullptr);
}

} // namespace
