/*
 * Checks how a map is put together from packed bundles, once through the callback-driven bundle
 * manager and once through the immediate headless load. A fixture copies the packed data to a
 * private root, adds small hand-written bundles for a handful of skins, and waits for the manifest
 * before a test body runs. Which pieces a skin has decides how far its load gets, so each failure
 * test picks a skin and looks for one logged error naming the missing or bad piece. Further tests
 * call the grid builder and the marker check directly on objects made in code, and the last
 * follows poison markers from battle start to the poison time. Bundle root, managers and current
 * map are shared by the process, so teardown has to put them back.
 */
#include "BundleWriter.h"
#include "ModelScenario.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;

// A 4 x 2 grid of 1-unit cells centred on (1, 0, -1): row 0 walkable but
// cell 3, row 1 blocked but cell 0.
const char* kGridTemplate = R"({"name": "AStarMap3", "position": [1, 0, -1], "components": [
    {"type": "HotFix_Common.Terrain", "fields": {"gridWorldSize": [4, 2], "nodeRadius": 0.5}}]})";
// One byte per cell, row by row, so cell (x, y) is byte y * 4 + x. Built from a character list
// because a plain string literal would end at the first zero byte and lose the rest of the grid.
const std::string kGridBytes{'\x03', '\x03', '\x01', '\x00', '\x03', '\x00', '\x00', '\x00'};
// Holds no positions of its own: the "Positions" child the tests look for must be attached by the
// load.
const char* kLevelTemplate = R"({"name": "MapLevel3", "children": [{"name": "Ground"}]})";
// The bases are listed 2 before 1 on purpose for the checks: a lookup by list order instead of by
// marker name would swap them. The tower at z = 2.5 lies off the grid, which spans z -2 to 0, but
// within the permitted margin that reaches z = 4.
const char* kPositionsTemplate = R"({"name": "Positions3", "children": [
    {"name": "BaseList", "children": [{"name": "2", "position": [4, 0, 0]}, {"name": "1", "position": [-4, 0, 0]}]},
    {"name": "TowerList", "children": [{"name": "1", "position": [0, 0, 2.5]}]},
    {"name": "cfg-Energy", "position": [0.25, 0, 0]}]})";
// Skins 7 and 8: map 3 with one marker far outside its grid.
const char* kFarBaseTemplate = R"({"name": "Positions7", "children": [
    {"name": "BaseList", "children": [{"name": "1", "position": [-1e18, 0, 0]}, {"name": "2", "position": [4, 0, 0]}]}]})";
// The base at x = -4 is within the permitted -5 to 7, so the tower is the one marker that can be
// reported.
const char* kFarTowerTemplate = R"({"name": "Positions8", "children": [
    {"name": "BaseList", "children": [{"name": "1", "position": [-4, 0, 0]}]},
    {"name": "TowerList", "children": [{"name": "1", "position": [0, 0, 1e16]}]}]})";

class MapLoaderTest : public ::testing::Test {
protected:
    // The order matters: the root must hold the data and ROOT_PATH must point at it before the
    // manifest is requested.
    void SetUp() override
    {
        ResetBattle(Packet::ROOM_SINGLE);
        MapLoader::RegisterComponents(engine.runtime.componentRegistry());
        // The packed data with its manifest, under a root of this test's own.
        std::filesystem::remove_all(root);
        // The copy is what lets tests write bundles of their own without touching the packed
        // assets.
        std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
        AssetbundleLoader::ROOT_PATH = root.string();
        WriteBundles();
        ABManager& manager = *ABManager::getInstance();
        manager.startRoutine(manager.InitManifest());
        // The manifest is read off the main thread: wait on it, bounded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Bounded by wall-clock time and not by a number of steps, since steps can run far faster
        // than the file read they wait on.
        while (!manager.mainManifest && std::chrono::steady_clock::now() < deadline)
            engine.step(0.02);
        ASSERT_TRUE(manager.mainManifest);
    }
    void TearDown() override
    {
        (void)CardManager::Instance().InitAsync("[]");
        (void)UnitManager::Instance().InitAsync("[]");
        // Drops the bundles these tests write, so a later test cannot be served one from a deleted
        // root. Map 6 is absent because no data file is written for it.
        for (const char* file : {"battle/map", "templates/battle", "res/level/map3/map3.bytes",
                                 "res/level/map5/map5.bytes", "res/level/map7/map7.bytes", "res/level/map8/map8.bytes"})
            AssetbundleLoader::RemoveAssetBundle(file);
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
        std::filesystem::remove_all(root);
        GameData::g_troopManager->Clear();
        // The global map may hold a pointer to this fixture's net, so it is released here, before
        // the members are destroyed.
        GameData::g_map.reset();
    }
    // Skin 3 complete; skin 5 without positions; skin 6 without grid data.
    void WriteBundles()
    {
        // Skin 6 does get positions, so its load fails on the grid data and not earlier. Skin 4
        // appears in neither list and fails at the level template.
        std::vector<BundlePack::Entry> entries = {{"Positions3.template", kPositionsTemplate},
                                                  {"Positions6.template", kPositionsTemplate},
                                                  {"Positions7.template", kFarBaseTemplate},
                                                  {"Positions8.template", kFarTowerTemplate}};
        for (const char* skin : {"3", "5", "6", "7", "8"}) {
            entries.push_back({std::string("MapLevel") + skin + ".template", kLevelTemplate});
            entries.push_back({std::string("AStarMap") + skin + ".template", kGridTemplate});
        }
        std::string error;
        ASSERT_TRUE(BundlePack::writeBundle((root / "battle/map").string(), entries, error)) << error;
        // Skin 6 is left out here: this is its missing grid data.
        for (const char* skin : {"3", "5", "7", "8"}) {
            const std::string file = std::string("map") + skin + ".bytes";
            ASSERT_TRUE(BundlePack::writeBundle((root / (std::string("res/level/map") + skin) / file).string(),
                                                {{file, kGridBytes}}, error))
                << error;
        }
    }
    // Steps the engine until the load reports (bounded).
    std::optional<MapLoader::Loaded> LoadAndWait(MapObject& map)
    {
        // A separate flag is needed because an empty result is a valid answer, meaning no map.
        // Without it, a failed load and a callback that never came would look alike.
        bool called = false;
        std::optional<MapLoader::Loaded> loaded;
        MapLoader::Load(map, [&](std::optional<MapLoader::Loaded> l) {
            loaded = l;
            called = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!called && std::chrono::steady_clock::now() < deadline)
            engine.step(0.02);
        // EXPECT and not ASSERT, as a fatal assertion needs a function returning void.
        EXPECT_TRUE(called);
        return loaded;
    }

    // Declared first and so destroyed last, after the net below it.
    Engine::SteppedRuntime engine;
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("maploader-" + std::to_string(::getpid()));
    // Read when the fixture is constructed, which is before SetUp overwrites the static.
    std::string m_savedRoot = AssetbundleLoader::ROOT_PATH;
    UDPManager net;
};

// Shared by both load paths, so they are held to the same result. A fatal assertion in here leaves
// this helper only, not the calling test.
void ExpectMapThree(const MapObject& map, const std::optional<MapLoader::Loaded>& loaded)
{
    ASSERT_TRUE(loaded);
    EXPECT_EQ(map.sceneObject, loaded->level);
    EXPECT_EQ(loaded->level->name(), "MapLevel3");
    // The template is called "Positions3", yet the attached child is found under the name without
    // the skin number.
    ASSERT_NE(loaded->level->transform().findChild("Positions"), nullptr);
    ASSERT_EQ(map.BaseList().size(), 2U);
    EXPECT_EQ(map.getBasePosition(1), FixVector3(Fix64(-4), Fix64::Zero, Fix64::Zero));
    EXPECT_EQ(map.getBasePosition(2), FixVector3(Fix64(4), Fix64::Zero, Fix64::Zero));
    // 0.25 is raw 1024, as one unit is 4096 raw.
    EXPECT_EQ(map.m_mtCenterEnergyBox->RespawnPosition(), FixVector3(Fix64::FromRaw(1024), Fix64::Zero, Fix64::Zero));

    // The grid: the template's size, origin and cell size, the file's cells.
    Terrain& grid = *loaded->terrain;
    EXPECT_TRUE(grid.IsGridBuilt());
    EXPECT_EQ(grid.gridSizeX, 4);
    EXPECT_EQ(grid.gridSizeY, 2);
    EXPECT_EQ(grid.nodeDiameter, Fix64(1));
    // Cell 2 holds byte 1 where its walkable neighbours hold 3, and it must still count as
    // walkable. Index 4 maps to x = 0, y = 1, the one open cell of row 1.
    const bool walkable[8] = {true, true, true, false, true, false, false, false};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid.NodeFormXY(i % 4, i / 4)->walkable, walkable[i]);
    }
    // Cell (0, 0) is the low corner: centre (1 - 2 + 0.5, 0, -1 - 1 + 0.5).
    EXPECT_EQ(grid.NodeFormXY(0, 0)->worldPosition, FixVector3(Fix64(-0.5), Fix64::Zero, Fix64(-1.5)));
    // The query takes no grid argument, so it also shows that the load made this grid the one path
    // requests use.
    EXPECT_TRUE(PathRequestManager::CheckWalkable(FixVector3(Fix64(-0.5), Fix64::Zero, Fix64(-1.5))));
    // x = 2.5 is the centre of cell 3 in row 0 (1 - 2 + 3.5), the blocked one.
    EXPECT_FALSE(PathRequestManager::CheckWalkable(FixVector3(Fix64(2.5), Fix64::Zero, Fix64(-1.5))));
}

TEST_F(MapLoaderTest, TheMarkersAndTheGridLoadFromTheBundleAndTheDataFile)
{
    MapInfo info;
    info.MapSkin = 3;
    MapObject map(info, &net);
    SCOPED_TRACE("through the bundle manager");
    ExpectMapThree(map, LoadAndWait(map));
}

TEST_F(MapLoaderTest, TheHeadlessLoadReadsTheSameAtOnce)
{
    MapInfo info;
    info.MapSkin = 3;
    MapObject map(info, &net);
    // No engine step comes between the call and the checks: the result must be complete on return.
    ExpectMapThree(map, MapLoader::LoadNow(map));
    struct Case {
        int skin;
        const char* error;
    };
    for (const Case c :
         {Case{4, "template \"MapLevel4\" of bundle \"battle/map\" not found"}, Case{5, "template \"Positions5\""},
          Case{6, "grid data \"Res/Level/Map6/map6.bytes\" not found"}}) {
        SCOPED_TRACE(c.skin);
        info.MapSkin = c.skin;
        MapObject other(info, &net);
        // A fresh capture for each case, so a count of 1 means this load logged the error exactly
        // once.
        Engine::LogCapture log;
        EXPECT_FALSE(MapLoader::LoadNow(other));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.error), 1);
    }
}

TEST_F(MapLoaderTest, AMissingTemplateOrDataFileIsNamedAndReportedAsNoMap)
{
    struct Case {
        const char* name;
        int skin;
        const char* error;
    };
    const Case cases[] = {{"no positions template", 5, "positions template \"Positions5\""},
                          {"no grid data", 6, "grid data \"Res/Level/Map6/map6.bytes\" not found"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfo info;
        info.MapSkin = c.skin;
        MapObject map(info, &net);
        Engine::LogCapture log;
        // LoadAndWait also expects the callback, so a failed load must report an empty result and
        // not just stay silent.
        EXPECT_FALSE(LoadAndWait(map));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.error), 1);
    }
    MapInfo info;
    info.MapSkin = 4;
    MapObject other(info, &net);
    Engine::LogCapture log;
    EXPECT_FALSE(LoadAndWait(other));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "level template \"MapLevel4\" of bundle \"battle/map\" not found"), 1);
}

// A marker far outside the map (a base at x = -1e18, a tower at z = 1e16) is
// a load error naming it, on both loads; the battle never sees its position.
TEST_F(MapLoaderTest, AMarkerFarOutsideTheMapIsALoadErrorNamingIt)
{
    struct Case {
        int skin;
        const char* marker;
    };
    for (const Case c : {Case{7, "marker \"BaseList/1\" stands at (-1e+18, 0, 0), far outside the map's grid of 4 x 2"},
                         Case{8, "marker \"TowerList/1\" stands at (0, 0, 1e+16), far outside"}}) {
        SCOPED_TRACE(c.skin);
        MapInfo info;
        info.MapSkin = c.skin;
        {
            // The inner scope ends this map and its log capture before the second load, so each
            // path is counted on its own.
            MapObject map(info, &net);
            Engine::LogCapture log;
            EXPECT_FALSE(MapLoader::LoadNow(map));
            EXPECT_EQ(log.count(Engine::LogLevel::Error, c.marker), 1);
            EXPECT_EQ(log.count(Engine::LogLevel::Error, "map \"MapLevel" + std::to_string(c.skin) + "\""), 1);
        }
        MapObject map(info, &net);
        Engine::LogCapture log;
        EXPECT_FALSE(LoadAndWait(map));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.marker), 1);
    }
}

// What a loaded map may not hold: a marker position that is not finite, one
// beyond the grid's edge by more than the grid's larger side (on x, z or y),
// and the map's own load fault. The bounds themselves pass.
TEST_F(MapLoaderTest, TheLoadedMapsMarkersMustBePositionsNearItsGrid)
{
    // The same grid as the template's, built in code so that the marker check runs without any
    // bundle load.
    Engine::GameObject* gridObject = engine.runtime.createObject("AStarMap3");
    gridObject->transform().setLocalPosition({1.0F, 0.0F, -1.0F});
    Terrain* terrain = gridObject->addComponent<Terrain>();
    terrain->gridWorldSize = {4.0F, 2.0F};
    terrain->nodeRadius = 0.5F;
    ASSERT_EQ(MapLoader::BuildGrid(*gridObject, {3, 3, 3, 3, 3, 3, 3, 3}, "z.bytes"), terrain);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each faulty row breaks a single axis: x = -5.5 is below 1 - 6 = -5, z = 4.5 is above -1 + 5
    // = 4, and y = -4.5 is below -4. The passing corner (7, 4, -6) sits exactly on all three
    // limits. NaN needs its own row because every ordered comparison with it is false, so a bare
    // range test could let it through.
    struct Case {
        const char* name;
        Engine::Vector3 at;
        bool fault;
    };
    // Grid 4 x 2 around (1, 0, -1): x may go to 1 +- (2 + 4), z to -1 +- (1 + 4), y to +- 4.
    const Case cases[] = {
        {"the corner of the bounds", {7.0F, 4.0F, -6.0F}, false},
        {"beyond x", {-5.5F, 0.0F, 0.0F}, true},
        {"beyond z", {0.0F, 0.0F, 4.5F}, true},
        {"beyond y", {0.0F, -4.5F, 0.0F}, true},
        {"not a number", {nan, 0.0F, 0.0F}, true},
        {"infinite", {0.0F, 0.0F, inf}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* level = engine.runtime.createObject("MapLevel3");
        Engine::GameObject* positions = engine.runtime.createObject("Positions", &level->transform());
        Engine::GameObject* list = engine.runtime.createObject("TowerList", &positions->transform());
        engine.runtime.createObject("1", &list->transform())->transform().setLocalPosition(c.at);
        // A new map for each row, since load errors added below stay with the map.
        MapObject map;
        const std::optional<std::string> fault = MapLoader::CheckLoaded(map, level, terrain);
        EXPECT_EQ(fault.has_value(), c.fault) << fault.value_or("");
        if (fault) {
            EXPECT_NE(fault->find("marker \"TowerList/1\" stands at"), std::string::npos) << *fault;
        }
        // The limits come from the grid, so without one even the NaN and infinite rows give no
        // fault.
        EXPECT_EQ(MapLoader::CheckLoaded(map, level, nullptr), std::nullopt) << "positions need the grid";
        // The first error added is the one reported, and it also takes precedence over a bad
        // marker, since the result below is the same for every row.
        map.AddLoadError("a fault of its own");
        map.AddLoadError("a later one");
        // The name follows the map's skin, 0 by default, and not the level object, which is called
        // "MapLevel3" here.
        EXPECT_EQ(MapLoader::CheckLoaded(map, level, terrain),
                  std::optional<std::string>("map \"MapLevel0\": a fault of its own"));
    }
}

TEST_F(MapLoaderTest, AGridObjectWithoutTerrainOrBytesGivesNoGrid)
{
    Engine::LogCapture log;
    Engine::GameObject* bare = engine.runtime.createObject("AStarMap9");
    EXPECT_EQ(MapLoader::BuildGrid(*bare, {3, 3}, "x.bytes"), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "has no HotFix_Common.Terrain"), 1);
    Engine::GameObject* grid = engine.runtime.createObject("AStarMap9");
    Terrain* terrain = grid->addComponent<Terrain>();
    terrain->gridWorldSize = {2.0F, 1.0F};
    terrain->nodeRadius = 0.5F;
    // The 2 x 1 grid needs exactly two bytes, so none, one too few and one too many are all
    // refused. The byte count in the message tells the cases apart within the one log capture.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{3}, std::vector<std::uint8_t>{3, 3, 3}}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(MapLoader::BuildGrid(*grid, bytes, "y.bytes"), nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error,
                            "grid data \"y.bytes\" holds " + std::to_string(bytes.size()) +
                                " bytes, the 2 x 1 grid needs one per cell"),
                  1);
    }
    // The refused attempts leave the Terrain usable: the same object still builds once the size is
    // right.
    EXPECT_EQ(MapLoader::BuildGrid(*grid, {3, 1}, "y.bytes"), terrain);
    EXPECT_TRUE(terrain->IsGridBuilt());
}

TEST_F(MapLoaderTest, PoisonMarkersGoHiddenOnEveryLiveHeroViewAndShowAtThePoisonStart)
{
    std::string error;
    // The template's position of (3, 3, 3) is deliberately not zero, so the later check of x = 0
    // shows that the marker was moved onto the hero.
    ASSERT_TRUE(BundlePack::writeBundle((root / "templates/battle").string(),
                                        {{"Poison.template", R"({"name": "Poison", "position": [3, 3, 3]})"}}, error))
        << error;
    ASSERT_TRUE(ModelScenario::LoadScenarioTables());
    net.Init(1001, nullptr, nullptr);
    auto map = std::make_shared<MapObject>(MapInfo{}, &net);
    GameData::g_map = map;
    std::vector<Player*> players;
    for (const std::int32_t id : {1001, 1002, 1003}) {
        Packet::PlayerPacket entry;
        entry.set_playerid(id);
        entry.set_team(id == 1001 ? 1 : 2);
        entry.set_race(1);
        players.push_back(PlayerFactory::create(&entry, ModelScenario::TeamOf(entry.team()),
                                                static_cast<std::int32_t>(players.size()), &net));
    }
    // Views for the first two heroes; the second is dead, the third has none.
    Engine::GameObject* view = engine.runtime.createObject("hero1001");
    players[0]->m_hero->m_sceneObject = view;
    players[1]->m_hero->m_sceneObject = engine.runtime.createObject("hero1002");
    players[1]->m_hero->m_bKilled = true;
    // The markers arrive over later engine steps, which is why the list is polled before it is
    // checked.
    map->OnBattleInited();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (map->m_listPoisonView.empty() && std::chrono::steady_clock::now() < deadline)
        engine.step(0.02);
    // Three heroes give one marker: the dead one and the one without a view are passed over.
    ASSERT_EQ(map->m_listPoisonView.size(), 1U);
    Engine::GameObject* marker = map->m_listPoisonView.front().get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent(), view);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(marker->transform().localPosition().x, 0.0F);
    // One second past the 420 s at which the ring first shows; the logic reads this global clock.
    GameData::g_fixGameLogicTime = Fix64(421);
    map->OnLogic();
    EXPECT_TRUE(marker->activeSelf());
    // Once shown, the markers leave the list, while the object itself stays alive and active under
    // the hero's view.
    EXPECT_TRUE(map->m_listPoisonView.empty());
}

} // namespace
