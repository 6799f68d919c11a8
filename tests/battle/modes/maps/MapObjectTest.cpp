/*
 * Drives a real MapObject through construction, marker reading, per-frame rules, endings and
 * results, and checks what comes out. The fixture puts a CountingMap into GameData::g_map; Tick
 * moves the logic clock by one frame and then calls the map's OnLogic, and RunTo repeats that up
 * to a time. Effects are read back from the values CountingMap records, the request strings of
 * FakeAIStates, small fake views and the scores kept by net. The battle state is global, so a
 * table-driven test clears players, clock or end flag before a case that depends on them. Start
 * data is set before UseMap and players are made after it; where a test needs markers or the
 * treasure team, Init and OnBattleInited follow in that order.
 */
#include "InstalledViews.h"
#include "MapScenario.h"
#include "ModelTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/MapAIStates.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/unit/UnitFactory.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/view/BattleSceneViews.h"
#include "battle/view/FogWar.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/ui/MapSelectCardsUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace HotFix_Common;
using BattleTest::Entry;
using LockStep::Fix64;
using LockStep::FixVector3;

// A map that counts its result builds, so a repeated end shows.
class CountingMap : public MapObject {
public:
    using MapObject::MapObject;
    // GameToEnd and GameToExit reach this override through the virtual call, so each build of a
    // result leaves its argument in the list. An ending that ran twice would show as {-1, 1}
    // instead of {-1}. The rows themselves still come from the base class.
    std::vector<PlayerScorePacket> GetResult(std::int32_t value) override
    {
        values.push_back(value);
        return MapObject::GetResult(value);
    }
    std::vector<std::int32_t> values;
};

// State machines as the map's pulls see them: a current state per player,
// and every request recorded.
class FakeAIStates : public MapAIStates {
public:
    // A player id without an entry reads as having no state at all, which is a different case for
    // the pulls from having a state that can be cancelled.
    std::optional<Current> CurrentState(const Player& ai) const override
    {
        const auto it = current.find(ai.m_nPlayerId);
        return it == current.end() ? std::nullopt : std::optional<Current>(it->second);
    }
    // Accepts the request but leaves the table of current states as it was. A test that wants the
    // computer player to be in the requested state on the next frame must write it into that table
    // itself; otherwise the map may ask again, which is why the tests empty the recorded calls
    // before the frame they check.
    bool InsertFromBuilder(Player& ai, AIStateKind kind, bool canCancel) override
    {
        calls.push_back("insert " + std::to_string(ai.m_nPlayerId) + " " + std::to_string(static_cast<int>(kind)) +
                        (canCancel ? " c" : ""));
        return true;
    }
    bool ReplaceFromNewBuilder(Player& ai, AIStateKind kind, bool canCancel) override
    {
        calls.push_back("replace " + std::to_string(ai.m_nPlayerId) + " " + std::to_string(static_cast<int>(kind)) +
                        (canCancel ? " c" : ""));
        return true;
    }
    void ForceToPickTreasure(Player& ai, std::int32_t threshold, bool canCancel) override
    {
        // The recorded number is the limit that was passed, not an elapsed time, so the text tells
        // which of the two limits fired: "force 9 10" or "force 9 20".
        calls.push_back("force " + std::to_string(ai.m_nPlayerId) + " " + std::to_string(threshold) +
                        (canCancel ? " c" : ""));
    }
    // Keyed by player id; filled by the tests and only read by the fake.
    std::map<std::int32_t, Current> current;
    std::vector<std::string> calls;
};

// The recorded requests hold the state kind as a number. Building the expected text from the
// enumerator keeps the tests right if the enumerators are renumbered.
const std::string kEnergyPull = std::to_string(static_cast<int>(AIStateKind::MoveToTreasure_Energy));
const std::string kPurifyPull = std::to_string(static_cast<int>(AIStateKind::MoveToTreasure_BotPurify));

class MapObjectTest : public BattleTest::ModelTest {
protected:
    // The base set-up runs first and the unit table is loaded on top of it. The poison's base
    // damage is set to zero so that a case sees only the part that grows by step, and the purify
    // threshold is set to 1000 so that the purify pull stays quiet until a test lowers it.
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_EQ(UnitManager::Instance().InitAsync(MapScenario::MapUnitTable()), std::nullopt);
        m_savedHurt = GameData::g_fixPoisonRingHurt;
        GameData::g_fixPoisonRingHurt = Fix64::Zero;
        GameData::g_nPickPurifyBotThreshold = Fix64(1000);
    }
    void TearDown() override
    {
        // The poison damage and the end flag are globals that outlive the fixture. A flag left at
        // true would stop RunTo in the next test before its first frame.
        GameData::g_fixPoisonRingHurt = m_savedHurt;
        GameData::g_bBattleEnd.store(false);
        ModelTest::TearDown();
    }

    // A real map of `info` in place of the test map; start data from `start`.
    CountingMap& UseMap(const MapInfo& info = {})
    {
        // net receives the start data here, so a case fills in the room type, buildings and map
        // number before calling UseMap.
        net.Init(1001, &start, nullptr);
        auto m = std::make_shared<CountingMap>(info, &net);
        // A plain pointer for Tick; GameData::g_map is the owner. The next UseMap replaces that
        // owner, so a reference returned by an earlier call must not be used after it.
        real = m.get();
        GameData::g_map = m;
        return *m;
    }
    // Runs the map's rules frame by frame up to the last frame whose logic
    // time is not past `until` (or the battle's end).
    void RunTo(Fix64 until)
    {
        // Looks one frame ahead, so the clock stops at or just before the given time and the next
        // Tick is the first frame past it. Tests of rules that fire strictly after a time rely on
        // this: RunTo(due) must show nothing yet, and one more Tick must show the effect. The end
        // flag is tested as well, so a battle that ends early leaves the clock on its last frame.
        while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen <= until && !GameData::g_bBattleEnd.load())
            Tick();
    }
    void RunTo(int seconds) { RunTo(Fix64(seconds)); }
    void Tick()
    {
        // The clock and the frame number move before the rules run, so the first frame already
        // sees a time above zero. OnLogic goes to the map of the latest UseMap call.
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        real->OnLogic();
    }
    Player& Human(std::int32_t id, std::int32_t team) { return Make(Entry(id, team, 1, {101, 102})); }

    CountingMap* real = nullptr;
    Fix64 m_savedHurt;
};

// ---- Construction, markers and set-up ------------------------------------------

TEST_F(MapObjectTest, TheDescriptorNamesTheTemplatesTheDataFileAndTheDrawCardSwitches)
{
    // Skin and id differ on purpose of telling them apart: the template names and the data path
    // carry the 7 of the skin, while Id() gives the 12.
    MapInfo info;
    info.MapSkin = 7;
    info.MapId = 12;
    MapObject m(info, &net);
    EXPECT_EQ(m.MapPath(), "MapLevel7");
    EXPECT_EQ(m.PositionPath(), "Positions7");
    EXPECT_EQ(m.AStarPath(), "AStarMap7");
    EXPECT_EQ(m.DataPath(), "Level/Map7/map7.bytes");
    EXPECT_EQ(m.AbName(), "battle/map");
    EXPECT_EQ(m.Id(), 12);
    EXPECT_TRUE(m.IsGameStartNeedWait);
    EXPECT_FALSE(MapObject().IsGameStartNeedWait) << "a map without a descriptor does not wait";
    EXPECT_EQ(m.m_fixNextPoisonLogic, Fix64(420));
    EXPECT_EQ(m.playerCardRemoveType, PlayerCardRemoveType::SetCardNull);
    EXPECT_EQ(m.m_listTreasureIds, (std::vector<std::int32_t>{4001, 4006, 4007, 4008}));
    struct Case {
        MapCatalog catalog;
        bool draw;
    };
    // Drawing is switched off for three of the listed catalogs: AdventurePickTreasure,
    // AdventureMagic and NavHelp. A new map is built per row because the switches are set from the
    // descriptor handed to the constructor, and the change-card switch must stay on throughout.
    for (const Case c : {Case{MapCatalog::None, true}, Case{MapCatalog::AdventureBattle, true},
                         Case{MapCatalog::AdventureEnergyFastRecovery, true}, Case{MapCatalog::AdventureTD, true},
                         Case{MapCatalog::AdventurePickTreasure, false}, Case{MapCatalog::AdventureCardSelect, true},
                         Case{MapCatalog::AdventureMagic, false}, Case{MapCatalog::NavHelp, false}}) {
        SCOPED_TRACE(static_cast<int>(c.catalog));
        info.Catalog = c.catalog;
        const MapObject byCatalog(info, &net);
        EXPECT_EQ(byCatalog.ShowDrawCard(), c.draw);
        EXPECT_EQ(byCatalog.CanDrawCard(), c.draw);
        EXPECT_TRUE(byCatalog.ShowChangeCard());
    }
}

TEST_F(MapObjectTest, MarkersAreReadInNameOrderAndAGapEndsTheListWithAnErrorNamingTheMarker)
{
    Engine::SteppedRuntime engine;
    struct Case {
        const char* name;
        std::vector<std::string> children; // created in this order, child k at x = k's number
        std::size_t bases;
        bool error;
    };
    // The list is built by asking for child 1, 2, 3 and so on, not by creation order. With
    // children 1, 3 and 4 the reading stops at the missing 2, which leaves one base and one error,
    // although two more children exist. No children at all is a valid empty list and logs nothing.
    const Case cases[] = {{"in order", {"1", "2", "3"}, 3, false},
                          {"created out of order", {"3", "1", "2"}, 3, false},
                          {"a gap after 1", {"1", "3", "4"}, 1, true},
                          {"no 1", {"2"}, 0, true},
                          {"none", {}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* level = engine.runtime.createObject("MapLevel1");
        Engine::GameObject* positions = engine.runtime.createObject("Positions", &level->transform());
        // Here the list hangs one level deeper, under Positions, while other tests put BaseList or
        // TowerList straight under the level. Init has to find it in both places.
        Engine::GameObject* bases = engine.runtime.createObject("BaseList", &positions->transform());
        for (const std::string& name : c.children)
            engine.runtime.createObject(name, &bases->transform())
                ->transform()
                .setLocalPosition({static_cast<float>(std::stoi(name)), 0.0F, 0.5F});
        // Started just before the map is built, so the count below covers this case's marker
        // reading and no earlier case.
        Engine::LogCapture log;
        MapObject m(MapInfo{}, &net);
        m.Init(level);
        ASSERT_EQ(m.BaseList().size(), c.bases);
        // Base numbers start at 1, the list index at 0. Fix64 has 12 fraction bits, so the z of
        // 0.5 is raw 0.5 * 4096 = 2048; base 2 is therefore expected at x = 2, z = raw 2048.
        for (std::size_t i = 0; i < c.bases; ++i)
            EXPECT_EQ(m.getBasePosition(static_cast<std::int32_t>(i + 1)),
                      FixVector3(Fix64(static_cast<int>(i + 1)), Fix64::Zero, Fix64::FromRaw(2048)));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "marker BaseList has no child"), c.error ? 1 : 0);
        // Number 0 and the number after the last base lie just outside the valid range on either
        // side. Both answer with the zero vector instead of reading past the list.
        EXPECT_EQ(m.getBasePosition(0), FixVector3::Zero);
        EXPECT_EQ(m.getBasePosition(static_cast<std::int32_t>(c.bases + 1)), FixVector3::Zero);
        // No energy marker: the box still exists, at the zero vector.
        ASSERT_NE(m.m_mtCenterEnergyBox, nullptr);
        EXPECT_EQ(m.m_mtCenterEnergyBox->RespawnPosition(), FixVector3::Zero);
        EXPECT_EQ(m.m_mtCenterEnergyBox->UnitId(), 4004);
        EXPECT_TRUE(GameData::g_bPosisionEnabled);
        level->destroy();
        engine.step();
    }
    Engine::GameObject* level = engine.runtime.createObject("MapLevel1");
    // The same conversion with a fraction and a negative value: 1.5 * 4096 = 6144 and -2 * 4096 =
    // -8192. The energy marker sits directly under the level here.
    engine.runtime.createObject("cfg-Energy", &level->transform())->transform().setLocalPosition({1.5F, 0.0F, -2.0F});
    MapObject m(MapInfo{}, &net);
    m.Init(level);
    EXPECT_EQ(m.m_mtCenterEnergyBox->RespawnPosition(),
              FixVector3(Fix64::FromRaw(6144), Fix64::Zero, Fix64::FromRaw(-8192)));
}

// Five towers for OnBattleInited, tower k at x = 10 k.
Engine::GameObject* LevelWithTowers(Engine::SteppedRuntime& engine, int count)
{
    Engine::GameObject* level = engine.runtime.createObject("MapLevel1");
    Engine::GameObject* towers = engine.runtime.createObject("TowerList", &level->transform());
    for (int k = 1; k <= count; ++k)
        engine.runtime.createObject(std::to_string(k), &towers->transform())
            ->transform()
            .setLocalPosition({10.0F * static_cast<float>(k), 0.0F, 0.0F});
    // The caller owns the clean-up: tests that use this level destroy it themselves when they are
    // done.
    return level;
}

TEST_F(MapObjectTest, FreeTowersGetTreasuresByRoomAndCatalogAndTakenTowersABuilding)
{
    Engine::SteppedRuntime engine;
    struct Case {
        const char* name;
        Packet::RoomType room;
        MapCatalog catalog;
        // Each byte is the number of a taken tower, counted from 1.
        std::string buildings;
        std::int32_t mapNumber;
        std::size_t treasures;
        std::size_t buildingsMade;
        bool fromPool;
    };
    // Five towers are shared out between treasures and buildings. With towers 2 and 4 taken, 5 - 2
    // = 3 treasures and 2 buildings remain. On map 2 a taken tower is left empty, so one taken
    // tower gives 4 treasures and no building. The numbers 9 and 0 name no tower, so all five stay
    // free. That string is built from a list of characters because a plain literal would be cut at
    // its zero byte.
    const Case cases[] = {
        {"single", Packet::ROOM_SINGLE, MapCatalog::None, "", 0, 5, 0, true},
        {"tower defence", Packet::ROOM_TD, MapCatalog::None, "", 0, 5, 0, false},
        {"catalog 1 adventure", Packet::ROOM_ADVENTURE, MapCatalog::AdventureBattle, "", 0, 0, 0, true},
        {"towers 2 and 4 taken", Packet::ROOM_SINGLE, MapCatalog::None, std::string{'\x02', '\x04'}, 0, 3, 2, true},
        {"taken on map 2", Packet::ROOM_SINGLE, MapCatalog::None, std::string{'\x02'}, 2, 4, 0, true},
        {"a number past the towers", Packet::ROOM_SINGLE, MapCatalog::None, std::string{'\x09', '\x00'}, 0, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Players of the case before would otherwise stay in the shared troop manager and be
        // counted in this one.
        GameData::g_troopManager->Clear();
        start.set_gametype(c.room);
        start.set_buildings(c.buildings);
        start.set_map(c.mapNumber);
        // The treasure ids are drawn from the shared random stream. A fixed seed makes a failure
        // repeatable; the checks below hold for any draw order.
        LockStep::SRandom::seed(99u);
        MapInfo info;
        info.Catalog = c.catalog;
        CountingMap& m = UseMap(info);
        Human(1001, 1);
        Engine::GameObject* level = LevelWithTowers(engine, 5);
        // Init reads the tower markers that OnBattleInited then fills, so the order of the two
        // calls matters.
        m.Init(level);
        Engine::LogCapture log;
        m.OnBattleInited();
        ASSERT_NE(m.TreasurePlayer(), nullptr);
        EXPECT_EQ(GameData::g_troopManager->GetTreasureTroop(), m.TreasurePlayer()->m_troop);
        ASSERT_EQ(m.TreasureList().size(), c.treasures);
        EXPECT_EQ(m.TreasurePlayer()->m_listUnits.size(), c.buildingsMade);
        // The buildings on taken towers belong to the treasure player, not to a human, which is
        // why they are looked up in its unit list.
        for (const auto& b : m.TreasurePlayer()->m_listUnits)
            EXPECT_EQ(b->m_unitBase->m_id, 2003);
        std::vector<std::int32_t> ids;
        for (const auto& t : m.TreasureList()) {
            ids.push_back(t->UnitId());
            EXPECT_EQ(t->RespawnInterval(), 60);
        }
        if (c.fromPool && c.treasures == 5) {
            // Every pool id once, then 4001 for the fifth tower.
            EXPECT_EQ(ids.back(), 4001);
            // The draw order is free, so the first four ids are sorted before they are compared.
            // Being equal to the pool shows that no id was drawn twice while another was left
            // over.
            std::vector<std::int32_t> sorted(ids.begin(), ids.end() - 1);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<std::int32_t>{4001, 4006, 4007, 4008}));
        } else if (!c.fromPool) {
            // In the tower defence room the pool is not used: each free tower gets 4001.
            EXPECT_EQ(ids, std::vector<std::int32_t>(c.treasures, 4001));
        }
        // One error per number out of range, so the string with 9 and 0 gives two. The other cases
        // must log none.
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "GameInitPacket.buildings"),
                  c.buildings.size() == 2 && c.buildings[0] == '\x09' ? 2 : 0);
        level->destroy();
        engine.step();
    }
}

TEST_F(MapObjectTest, AMapWithoutTowersOrWithoutTreasureTeamMakesNoTreasureAndNeverFails)
{
    CountingMap& m = UseMap();
    Human(1001, 1);
    // Neither Init nor OnBattleInited ran: no box, no treasure team.
    RunTo(2);
    EXPECT_EQ(m.TreasurePlayer(), nullptr);
    EXPECT_FALSE(m.CheckHasTreasureBox());
    // A null level is accepted: there are no markers to read, but the energy box object is still
    // made. Its unit needs an owner, so it can't appear before OnBattleInited has made the
    // treasure team.
    m.Init(nullptr);
    RunTo(4); // a box but no treasure team
    EXPECT_EQ(m.m_mtCenterEnergyBox->Unit(), nullptr);
    m.OnBattleInited();
    EXPECT_TRUE(m.TowerList().empty());
    EXPECT_TRUE(m.TreasureList().empty());
    // The box that could not appear for the last two seconds is due already, so a single frame
    // after the team exists is enough.
    Tick();
    ASSERT_NE(m.m_mtCenterEnergyBox->Unit(), nullptr);
    EXPECT_EQ(m.m_mtCenterEnergyBox->Unit()->m_player, m.TreasurePlayer());
}

// ---- Hooks' defaults -------------------------------------------------------------

TEST_F(MapObjectTest, HookDefaultsAnswerAsTheBaseMapDoes)
{
    MapObject& m = UseMap();
    // Ids 4002, 4004 and 4009 cost nothing. 4004 is the id of the centre energy box, so picking it
    // up is free.
    const std::pair<std::int32_t, std::int32_t> energy[] = {{4001, 3}, {4002, 0}, {4003, 3}, {4004, 0}, {4005, 2},
                                                            {4006, 2}, {4007, 2}, {4008, 2}, {4009, 0}, {4010, 3}};
    for (const auto& [id, cost] : energy) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m.MapTreasureUseEnergy(id), cost);
    }
    EXPECT_EQ(m.MapTreasureSkin(4001), std::nullopt);
    EXPECT_FALSE(m.IsEnd());
    EXPECT_TRUE(m.IsHeroEnableStrength());
    EXPECT_EQ(m.BuildingDuration(), Fix64::Zero);
    EXPECT_EQ(m.GetCrystal(1), nullptr);
    EXPECT_EQ(m.GetEnemyCrystal(2), nullptr);
    EXPECT_EQ(m.GetPlaceRect(Human(1001, 1)), LockStep::FixVector2::Zero);
    EXPECT_FALSE(m.ShowVipGetEnergy());
    // The comparison covers order as well as content: a builder that moved within its list would
    // fail the check even with the same members.
    const AIStateBuilderLists lists = m.CreateAIStateManager(PlayerAI(9, 0, Entry(9, 2, 1, {})));
    using K = AIStateKind;
    EXPECT_EQ(
        lists.builders,
        (std::vector<K>{K::Attack_ArsenalTower, K::MoveToTreasure_Box, K::MoveToTreasure_ArsenalTower,
                        K::MoveToTreasure_Energy, K::MoveToExceedDistanceTreasure_Energy, K::Avoid_Magic,
                        K::Avoid_Building, K::Avoid_Soldier, K::Attack_LongestUnit, K::Avoid_Hurt2, K::Avoid_Hurt3}));
    EXPECT_EQ(lists.buildersNoTarget,
              (std::vector<K>{K::MoveToExceedDistanceTreasure_Box, K::MoveToExceedDistanceTreasure_ArsenalTower}));
}

TEST_F(MapObjectTest, APurifyTreasureIsRefusedOnlyInSingleRoomsWhileThePickerHoldsAMagicCard)
{
    MapObject& m = UseMap();
    Player& p = Human(1001, 1);
    UnitCreateParams ucp(4005, CardType::None);
    auto purify = std::dynamic_pointer_cast<UnitTreasure>(UnitFactory::make(ucp, &p, nullptr, nullptr));
    UnitCreateParams boxParams(4001, CardType::None);
    auto box = std::dynamic_pointer_cast<UnitTreasure>(UnitFactory::make(boxParams, &p, nullptr, nullptr));
    ASSERT_TRUE(purify && box);
    EXPECT_EQ(m.CanPickupTreasure(*purify, p), MapObject::PickCheckResult::OK);
    // The refusal needs three things together: a purify treasure, a single room and a magic card
    // in hand. The steps around this line change one of them at a time; the 4001 box is still
    // allowed while the card is held.
    p.m_cardsInHands.m_listMagicCard.push_back(
        std::make_shared<CardData>(9, CardManager::Instance().getCardById(301), 1, 0));
    EXPECT_EQ(m.CanPickupTreasure(*purify, p), MapObject::PickCheckResult::NO_Card);
    EXPECT_EQ(m.CanPickupTreasure(*box, p), MapObject::PickCheckResult::OK);
    // The room type is changed under a map that already exists and the answer changes with it, so
    // the check reads the global at each call and not once at construction.
    GameData::g_GameType.store(Packet::ROOM_2V2);
    EXPECT_EQ(m.CanPickupTreasure(*purify, p), MapObject::PickCheckResult::OK);
}

// ---- Per-frame rules ---------------------------------------------------------------

TEST_F(MapObjectTest, PoisonShowsAt420ThenHurtsEveryHeroHarderEveryFiveSeconds)
{
    struct Case {
        const char* name;
        int base;
        int holdFrames;          // frames of held clock before 420 s
        std::vector<int> losses; // hit points lost at the 2nd, 3rd, 4th step
    };
    // From the second step on, the loss is the base damage plus 100 for each step already taken.
    // With base 50 the second step costs 50 + 100 = 150 and the fourth 50 + 300 = 350. The first
    // step costs nothing.
    const Case cases[] = {{"default", 0, 0, {100, 200, 300}},
                          {"base damage 50", 50, 0, {150, 250, 350}},
                          {"clock held 30 s", 0, 450, {100, 200, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        GameData::g_fixGameLogicTime = Fix64::Zero;
        GameData::g_fixPoisonRingHurt = Fix64(c.base);
        CountingMap& m = UseMap();
        Player& a = Human(1001, 1);
        Player& b = Human(1002, 2);
        // The three steps take at most 150 + 250 + 350 = 750, so 5000 keeps both heroes alive
        // throughout.
        a.m_hero->m_fixHp = b.m_hero->m_fixHp = Fix64(5000);
        Engine::GameObject* marker = nullptr;
        Engine::SteppedRuntime engine;
        marker = engine.runtime.createObject("Poison");
        marker->setActive(false);
        m.m_listPoisonView.push_back(marker);
        // While energy recovery is stopped, each frame pushes the next poison time back by one
        // frame length. After 450 frames, about 30 s, the first step is due at about 450 s instead
        // of 420 s.
        m.EnergyRecoveryStop = true;
        for (int f = 0; f < c.holdFrames; ++f)
            Tick();
        m.EnergyRecoveryStop = false;
        // Multiplying the frame length by a whole number gives exactly the sum of that many
        // additions in fixed point, so the due time can be compared for equality.
        const Fix64 first = Fix64(420) + GameData::g_fixFrameLen * Fix64(c.holdFrames);
        EXPECT_EQ(m.m_fixNextPoisonLogic, first);
        RunTo(first);
        EXPECT_FALSE(marker->activeSelf());
        Tick();
        EXPECT_TRUE(marker->activeSelf()) << "the first step shows the markers";
        // The list is emptied once its markers are shown, so later steps have nothing left to
        // switch on.
        EXPECT_TRUE(m.m_listPoisonView.empty());
        EXPECT_EQ(a.m_hero->m_fixHp, Fix64(5000));
        Fix64 hp(5000);
        for (std::size_t step = 0; step < c.losses.size(); ++step) {
            const Fix64 at = first + Fix64(5 * static_cast<int>(step + 1));
            // Stops at or before the due time, where the hit points must still be unchanged; the
            // single Tick after it crosses the line. The default case runs 5000, 4900, 4700, 4400.
            RunTo(at);
            EXPECT_EQ(a.m_hero->m_fixHp, hp) << "before step " << step + 2;
            Tick();
            hp = hp - Fix64(c.losses[step]);
            EXPECT_EQ(a.m_hero->m_fixHp, hp) << "step " << step + 2;
            EXPECT_EQ(b.m_hero->m_fixHp, hp) << "wherever the hero stands";
        }
        EXPECT_EQ(m.m_fixPoisonHurtTime, 4);
    }
}

TEST_F(MapObjectTest, TreasuresAppearPastZeroAndComeBackAnIntervalAfterAPickOrAFrameAfterADeath)
{
    Engine::SteppedRuntime engine;
    CountingMap& m = UseMap();
    Human(1001, 1);
    Engine::GameObject* level = LevelWithTowers(engine, 1);
    m.Init(level);
    m.OnBattleInited();
    ASSERT_EQ(m.TreasureList().size(), 1U);
    MapTreasure& tower = *m.TreasureList().front();
    MapTreasure& box = *m.m_mtCenterEnergyBox;
    // Set-up alone makes no unit: the first appearance is due at time zero and needs a frame whose
    // time is above it.
    EXPECT_EQ(tower.Unit(), nullptr);
    Tick();
    ASSERT_NE(tower.Unit(), nullptr);
    ASSERT_NE(box.Unit(), nullptr);
    EXPECT_EQ(tower.Unit()->m_fixv3LogicPosition.x, Fix64(10));
    EXPECT_TRUE(m.CheckHasTreasureBox());

    // Picked at 100 s: back on the first frame past 160 s.
    RunTo(100);
    const UnitTreasure* picked = tower.Unit().get();
    // The pick sets the next appearance to now plus the interval of 60 s, and the kill flag is
    // what makes the place free. Both are needed: without the pick, the treasure would be back on
    // the next frame.
    m.OnPickTreasure(tower.Unit().get(), *m.player);
    tower.Unit()->m_bKilled = true;
    // The energy box is still alive at this point, so only tower treasures count for this
    // question.
    EXPECT_FALSE(m.CheckHasTreasureBox());
    const Fix64 due = tower.NextRespawn();
    EXPECT_EQ(due, GameData::g_fixGameLogicTime + Fix64(60));
    // The bounds of RunTo written out, so that each frame of the wait can be checked: the dead
    // unit stays in its place until the due time has passed.
    while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen <= due) {
        Tick();
        ASSERT_EQ(tower.Unit().get(), picked);
    }
    Tick();
    EXPECT_NE(tower.Unit().get(), picked);
    EXPECT_FALSE(tower.Unit()->bKilled());

    // Killed without a pick: back on the next frame.
    const UnitTreasure* killed = tower.Unit().get();
    // The due time of the last pick is already over and nothing moves it forward, so the empty
    // place is filled at once.
    tower.Unit()->m_bKilled = true;
    Tick();
    EXPECT_NE(tower.Unit().get(), killed);

    // The energy box follows the same rule.
    const UnitTreasure* boxUnit = box.Unit().get();
    m.OnPickTreasure(box.Unit().get(), *m.player);
    box.Unit()->m_bKilled = true;
    Tick();
    EXPECT_EQ(box.Unit().get(), boxUnit);
    // The pick happened one frame before the current time because a Tick has run since. One frame
    // length is taken off to get back to the moment of the pick, and then 60 s are added.
    EXPECT_EQ(box.NextRespawn(), GameData::g_fixGameLogicTime - GameData::g_fixFrameLen + Fix64(60));
    // A unit no map treasure owns changes nothing.
    m.OnPickTreasure(m.player->m_hero.get(), *m.player);
    level->destroy();
}

TEST_F(MapObjectTest, ComputerHeroesArePulledToTheEnergyBoxAndToPurifyOnlyInSingleAndTwoAgainstTwoRooms)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        std::optional<MapAIStates::Current> current;
        int distance;
        std::vector<std::string> calls;
    };
    using K = AIStateKind;
    const std::string energy = "insert 9 " + kEnergyPull + " c";
    // The pull asks for a human-like sight of the box, a room type that allows it, and a present
    // state that is absent or can be cancelled. A player already heading for the energy box isn't
    // asked again, even though that state could be cancelled.
    const Case cases[] = {
        {"no state, in sight", Packet::ROOM_SINGLE, std::nullopt, 2, {energy}},
        {"two against two", Packet::ROOM_2V2, std::nullopt, 2, {energy}},
        {"cancellable other state", Packet::ROOM_SINGLE, MapAIStates::Current{K::Avoid_Magic, true}, 2, {energy}},
        {"uncancellable state", Packet::ROOM_SINGLE, MapAIStates::Current{K::Avoid_Magic, false}, 2, {}},
        {"already going there", Packet::ROOM_SINGLE, MapAIStates::Current{K::MoveToTreasure_Energy, true}, 2, {}},
        {"out of sight", Packet::ROOM_SINGLE, std::nullopt, 50, {}},
        {"adventure", Packet::ROOM_ADVENTURE, std::nullopt, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        start.set_gametype(c.room);
        CountingMap& m = UseMap();
        auto states = std::make_shared<FakeAIStates>();
        m.m_aiStates = states;
        Human(1001, 1);
        Packet::PlayerPacket e = Entry(9, 2, 1, {101});
        e.set_aiopen(1);
        Player& bot = Make(e);
        // Without a level the box stands at the zero vector, so the x given to the hero below is
        // its distance from the box: 2 is in sight and 50 is not.
        m.Init(nullptr);
        m.OnBattleInited();
        Tick(); // the box appears at the zero vector
        if (c.current)
            states->current[9] = *c.current;
        bot.m_hero->m_fixv3LogicPosition = {Fix64(c.distance), Fix64::Zero, Fix64::Zero};
        // The frame that made the box may already have recorded a request; only the next frame is
        // under test.
        states->calls.clear();
        Tick();
        EXPECT_EQ(states->calls, c.calls);

        // Purify: at or past the threshold, unless already purifying or attacking a tower.
        m.m_mtCenterEnergyBox->Unit()->m_bKilled = true;
        m.OnPickTreasure(m.m_mtCenterEnergyBox->Unit().get(), bot);
        GameData::g_nPickPurifyBotThreshold = Fix64::Zero;
        states->calls.clear();
        Tick();
        const bool pulls = c.room != Packet::ROOM_ADVENTURE;
        // This pull replaces the present state instead of inserting one, and it is expected in the
        // uncancellable case too, so the cancel flag that blocks the energy pull does not block
        // this one.
        EXPECT_EQ(states->calls,
                  pulls ? std::vector<std::string>{"replace 9 " + kPurifyPull + " c"} : std::vector<std::string>{});
        states->current[9] = {K::MoveToTreasure_BotPurify, true};
        states->calls.clear();
        Tick();
        EXPECT_TRUE(states->calls.empty());
        // SetUp runs once per test, not per case. Left at zero, the threshold would let the purify
        // pull into the next case's energy check.
        GameData::g_nPickPurifyBotThreshold = Fix64(1000);
    }
}

TEST_F(MapObjectTest, TheSingleRoomComputerPlayerIsForcedToPickWhenAHumanUnitOutlivesItsCounterOrItsBoxTime)
{
    // Two different limits, so the number in the recorded request shows which rule fired.
    GameData::g_nMaxAgainstLiveTimeToPickBox = 10;
    GameData::g_nMaxTreasureLiveTimeToPickBox = 20;
    CountingMap& m = UseMap();
    auto states = std::make_shared<FakeAIStates>();
    m.m_aiStates = states;
    Player& human = Human(1001, 1);
    Packet::PlayerPacket e = Entry(9, 2, 1, {101});
    e.set_aiopen(1);
    e.set_aireload(1);
    Make(e);
    m.OnBattleInited();
    ASSERT_EQ(m.player, &human);
    ASSERT_NE(m.ai, nullptr);
    // The forced pick works only for a rule group above 0; the last step of the test sets it to 0
    // to show that.
    ASSERT_GT(m.ai->m_nGroup, 0);
    // Puts the clock near 30 s, so the sight times set 10 or 11 s back below are still above zero.
    RunTo(30);
    states->calls.clear();

    UnitCreateParams ucp(101, CardType::Soldier);
    auto soldier = human.createUnit(ucp, 1, nullptr, nullptr, 0).front();
    auto counter = human.createUnit(ucp, 1, nullptr, nullptr, 0).front();
    // The first rule looks at a living human unit whose linked opponent is dead, and at how long
    // that unit has been in sight.
    soldier->m_AgainstUnitInPlayer = counter.get();
    counter->m_bKilled = true;
    // Exactly 10 s in sight at the next frame.
    soldier->m_fixTargetInVisionLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen - Fix64(10);
    Tick();
    EXPECT_TRUE(states->calls.empty()) << "10 s in sight is not past 10 s";
    soldier->m_fixTargetInVisionLogicTime = GameData::g_fixGameLogicTime - Fix64(11);
    Tick();
    EXPECT_EQ(states->calls, (std::vector<std::string>{"force 9 10"}));

    // Cuts the link so that the first rule can no longer fire and the second, on units from a box,
    // is seen alone.
    soldier->m_AgainstUnitInPlayer = nullptr;
    human.m_listPickFromBox.push_back(counter.get());
    // 25 s is past the limit of 20, so only the unit being dead can keep the rule quiet here. The
    // living soldier added next fires it with 21 s.
    counter->m_fixActuallyDuration = Fix64(25);
    states->calls.clear();
    Tick();
    EXPECT_TRUE(states->calls.empty()) << "a dead box unit does not count";
    human.m_listPickFromBox.push_back(soldier.get());
    soldier->m_fixActuallyDuration = Fix64(21);
    Tick();
    EXPECT_EQ(states->calls, (std::vector<std::string>{"force 9 20"}));

    // The soldier with its 21 s is still in the list, so the rule would fire again if the group
    // did not stop it.
    m.ai->m_nGroup = 0;
    states->calls.clear();
    Tick();
    EXPECT_TRUE(states->calls.empty()) << "rule group 0";
}

// ---- End, result and score -----------------------------------------------------------

TEST_F(MapObjectTest, ResultsFollowTheTeamsTheForcedValueAndEachSurrender)
{
    struct Case {
        const char* name;
        std::int32_t value;
        bool team2Lost;
        std::vector<std::int32_t> surrendered; // player ids
        std::vector<std::int32_t> wins;        // 1001, 1002 (team 1), 2001 (team 2)
    };
    // A value of -1 leaves the decision to the state of the teams, while 0 or 1 is given to all
    // players whatever that state is. A player who left or surrendered gets 0 even against a
    // forced 1. If the first player of a team surrenders, the second loses as well; if only the
    // second does, the first keeps the win.
    const Case cases[] = {
        {"both alive", -1, false, {}, {1, 1, 1}},
        {"team 2 lost", -1, true, {}, {1, 1, 0}},
        {"forced 1 with team 2 lost", 1, true, {}, {1, 1, 1}},
        {"forced 0", 0, false, {}, {0, 0, 0}},
        {"first of two surrendered", -1, false, {1001}, {0, 0, 1}},
        {"second of two surrendered", -1, false, {1002}, {1, 0, 1}},
        {"forced 1, one left", 1, false, {2001}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        CountingMap& m = UseMap();
        for (const std::int32_t id : {1001, 1002})
            Human(id, 1);
        Player& enemy = Human(2001, 2);
        // An owner of crystals without a human behind it. It stands in team 1 but must not appear
        // among the result rows, just like the treasure team made below.
        Team(1).addPlayer(std::make_unique<PlayerCrystal>());
        m.OnBattleInited(); // the treasure team
        if (c.team2Lost)
            enemy.m_hero->m_bKilled = true;
        for (const std::int32_t id : c.surrendered) {
            Player* p = GameData::g_troopManager->getPlayer(id);
            // Leaving and surrendering are separate flags, and both must cost the player the win;
            // 2001 covers the first and the two others the second.
            if (id == 2001)
                p->m_bExit = true;
            else
                p->m_bSurrender = true;
        }
        const auto result = m.GetResult(c.value);
        ASSERT_EQ(result.size(), 3U) << "neither the crystal owner nor the treasure team";
        // Rows come in team order, and within a team in the order in which the players were added.
        const std::int32_t ids[] = {1001, 1002, 2001};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(result[i].playerid(), ids[i]);
            EXPECT_EQ(result[i].win(), c.wins[i]) << ids[i];
        }
        EXPECT_EQ(result[0].race(), 1);
        EXPECT_EQ(result[0].nickname(), "p1001");
        EXPECT_EQ(result[0].tdrounds(), 0);
    }
}

TEST_F(MapObjectTest, TheScoreCountsCardsLeftAndLiveHeroHitPointsOfBothSides)
{
    CountingMap& m = UseMap();
    Player& a = Make(Entry(1001, 1, 1, {101, 102}));
    Player& b = Make(Entry(2001, 2, 1, {101}));
    a.m_cardsInHands.m_listNormalCard.resize(1);
    a.m_cardsInHands.m_listAllCard.assign(a.m_cardsInHands.m_listNormalCard.begin(),
                                          a.m_cardsInHands.m_listNormalCard.end());
    a.m_listDecks.resize(1);
    b.m_cardsInHands.m_listNormalCard.resize(1);
    b.m_cardsInHands.m_listAllCard.assign(b.m_cardsInHands.m_listNormalCard.begin(),
                                          b.m_cardsInHands.m_listNormalCard.end());
    b.m_listDecks.clear();
    // The number of cards is read through the same accessors for both sides rather than written
    // down, so the check is about the weight of 200 per card, in hand or deck.
    const std::int32_t cards = a.m_cardsInHands.GetNormalCardCount() + b.m_cardsInHands.GetNormalCardCount() +
        a.getDecksCount() + b.getDecksCount();
    // The fraction is dropped, not rounded: 350.9 adds 350. The other hero is dead and adds
    // nothing, whatever hit points it still has. With three cards the score would be 200 * 3 + 350
    // = 950.
    a.m_hero->m_fixHp = Fix64(350.9);
    b.m_hero->m_bKilled = true;
    EXPECT_EQ(m.GetScore(), 200 * cards + 350);
}

// Keeps the units added as revealers and counts how often the fog was switched off, so that a
// second ending would show in either value.
class EndFog : public FogWar {
public:
    void AddRevealer(BattleUnitObject& u) override { revealers.push_back(&u); }
    void RemoveRevealer(BattleUnitObject&) override {}
    void FogWarDisabled() override { ++disabled; }
    std::vector<BattleUnitObject*> revealers;
    int disabled = 0;
};

TEST_F(MapObjectTest, TheEndRevealsTheGivenHeroAndHidesTheFogOnce)
{
    // Declared before the guard that installs it, so it is destroyed after the guard and the
    // installed pointer stays valid for the guard's whole life.
    EndFog fog;
    const TestCommon::InstalledViews installed({.fog = &fog});
    GameData::g_bBattleEnd.store(false);
    CountingMap& m = UseMap();
    Human(1001, 1);
    Player& b = Human(2001, 2);
    m.OnBattleInited();
    // Heroes may have been added while the battle was set up; from here on only the ending can add
    // one.
    fog.revealers.clear();
    m.GameToEnd(-1, false, b.m_hero.get());
    m.GameToEnd(1, false, nullptr);
    EXPECT_EQ(fog.revealers, (std::vector<BattleUnitObject*>{b.m_hero.get()}));
    EXPECT_EQ(fog.disabled, 1);
    GameData::g_bBattleEnd.store(false);
}

TEST_F(MapObjectTest, EndTriggersDecideOnceAndASecondEndInTheFrameRepeatsNothing)
{
    struct Case {
        const char* name;
        std::function<void(CountingMap&, Player& a, Player& b)> trigger;
        std::vector<std::int32_t> values; // GetResult calls
        std::vector<std::int32_t> wins;   // 1001, 2001 as sent
    };
    // Each trigger may lead to at most one result build. Both teams surrendering in the same frame
    // give one build with -1 and a loss for both. In the last case the first ending decides: its
    // -1 finds no lost team, so both win, and the 1 that follows is not used.
    const Case cases[] = {
        {"hero death of a lost team",
         [](CountingMap& m, Player&, Player& b) {
             // The flag has to be set before OnHeroDie is called, because the map judges from it
             // whether the team still lives. The next case makes the same call without the flag,
             // and nothing ends.
             b.m_hero->m_bKilled = true;
             m.OnHeroDie(*b.m_hero);
         },
         {-1},
         {1, 0}},
        {"hero death while the team lives on",
         [](CountingMap& m, Player&, Player& b) { m.OnHeroDie(*b.m_hero); },
         {},
         {}},
        {"surrender of both teams in one frame",
         [](CountingMap& m, Player& a, Player& b) {
             b.m_bSurrender = true;
             a.m_bSurrender = true;
             m.OnLogic();
         },
         {-1},
         {0, 0}},
        {"a crystal's end, then a victory row",
         [](CountingMap& m, Player&, Player&) {
             m.GameToEnd(-1, false, nullptr);
             m.GameToEnd(1, false, nullptr);
         },
         {-1},
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        GameData::g_bBattleEnd.store(false);
        // An ending slows the battle to 0.2. The scale is global, so it goes back to 1 for each
        // case to show the drop afresh.
        GameData::g_fTimeScale = 1.0F;
        CountingMap& m = UseMap();
        Player& a = Human(1001, 1);
        Player& b = Human(2001, 2);
        m.OnBattleInited();
        c.trigger(m, a, b);
        EXPECT_EQ(m.values, c.values);
        EXPECT_EQ(m.HasEnded(), !c.values.empty());
        EXPECT_EQ(GameData::g_bBattleEnd.load(), !c.values.empty());
        // No ending means no stored score, so the reads below would have nothing to point at.
        if (c.values.empty())
            continue;
        EXPECT_FLOAT_EQ(GameData::g_fTimeScale, 0.2F);
        ASSERT_TRUE(net.GetPlayerScore(1001));
        EXPECT_EQ(net.GetPlayerScore(1001)->win(), c.wins[0]);
        EXPECT_EQ(net.GetPlayerScore(2001)->win(), c.wins[1]);
        m.GameToEnd(0, true, nullptr);
        EXPECT_EQ(m.values, c.values) << "a later end builds no result";
    }
}

TEST_F(MapObjectTest, VictoryRowsEndTheBattleWhenDue)
{
    struct Case {
        const char* name;
        std::int32_t type;
        int time;
        // Only whether a value is present is used below; the moment of the end is checked against
        // the time of the row.
        std::optional<double> endsAt; // s; none: never within 30 s
        std::int32_t win;
    };
    // A type 2 row wins the battle once its time is reached, and at 0 that is the first frame. A
    // type 1 row loses it, but a time of 0 switches it off. Other types have no effect.
    const Case cases[] = {{"type 2 at 0: the first frame", 2, 0, 0.0, 1},
                          {"type 2 at 12", 2, 12, 12.0, 1},
                          {"type 1 at 0: never", 1, 0, std::nullopt, 0},
                          {"type 1 at 8", 1, 8, 8.0, 0},
                          {"type 3: ignored", 3, 1, std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        GameData::g_bBattleEnd.store(false);
        GameData::g_fixGameLogicTime = Fix64::Zero;
        MapInfo info;
        info.victory.emplace(0);
        MapVictoryCondition::Condition row;
        row.type = c.type;
        row.time = Fix64(c.time);
        info.victory->list.push_back(row);
        CountingMap& m = UseMap(info);
        Human(1001, 1);
        Human(2001, 2);
        m.OnBattleInited();
        RunTo(30);
        EXPECT_EQ(m.HasEnded(), c.endsAt.has_value());
        if (!c.endsAt)
            continue;
        // RunTo stops on the frame that ended the battle, so the clock still shows the moment of
        // the end. A row at 12 s must end it between 12 s and one frame later.
        EXPECT_GE(GameData::g_fixGameLogicTime, Fix64(c.time));
        EXPECT_LE(GameData::g_fixGameLogicTime, Fix64(c.time) + GameData::g_fixFrameLen);
        EXPECT_EQ(m.values, std::vector<std::int32_t>{c.win});
        EXPECT_EQ(net.GetPlayerScore(1001)->win(), c.win);
        // The row's value is forced on both teams, so they win or lose together.
        EXPECT_EQ(net.GetPlayerScore(2001)->win(), c.win);
    }
}

TEST_F(MapObjectTest, TheBattleEntryStepIsDecidedOnceOnAdventureMapsAndReleasesTheStops)
{
    MapInfo info;
    info.IsAdventure = true;
    info.MapId = 77;
    // A row without a battle-entry dialogue: the close handling runs at once.
    AdventureMapManager::Instance().InitAsync(R"([[77, 0, 1, 0, 0, "", 0, "", 0, 0, []]])");
    CountingMap& m = UseMap(info);
    m.AIStop = m.EnergyRecoveryStop = true;
    Tick();
    // The table belongs to a shared instance; it is emptied before the checks so that its row does
    // not reach other tests.
    AdventureMapManager::Instance().Reset();
    EXPECT_FALSE(m.AIStop);
    EXPECT_FALSE(m.EnergyRecoveryStop);
    // The trigger is noted even though the row has no dialogue to show. That note is what keeps
    // the step from being decided again on the next frame.
    EXPECT_EQ(m.m_listDialogue, std::vector<AdventureMapDialogueTrigger>{AdventureMapDialogueTrigger::BattleEnter});
    m.AIStop = true;
    Tick();
    EXPECT_TRUE(m.AIStop) << "decided once";
    // Replaces the adventure map, so Tick now drives this one and the earlier reference is dead.
    // Without the adventure flag the step is not taken, and a stop set by someone else must stay.
    CountingMap& plain = UseMap();
    plain.AIStop = true;
    Tick();
    EXPECT_TRUE(plain.AIStop);
    EXPECT_TRUE(plain.m_listDialogue.empty());
}

// Catalog 5: the dialogue's close pauses the battle and opens the card pick;
// the pick's close unpauses it, deals the cards into the local player's deck in an order
// drawn from the battle's stream and lets computer players and energy run,
// an empty pick too (left stopped, the battle could never go on).
TEST_F(MapObjectTest, ACardSelectionMapPausesForThePickAndItsCloseDealsTheCards)
{
    MapInfo info;
    info.IsAdventure = true;
    info.Catalog = MapCatalog::AdventureCardSelect;
    CountingMap& m = UseMap(info);
    Player& local = Human(1001, 1);
    Human(2001, 2);
    // The list is shared with the selection screen, which is how the map learns of the pick.
    std::vector<MapSelectCard>& picked = MapSelectCardsUtils::Instance().ListSelectCard;
    struct Case {
        const char* name;
        std::vector<MapSelectCard> cards;
    };
    for (const Case& c : {Case{"two cards", {{101, 1}, {102, 2}}}, Case{"an empty pick", {}}}) {
        SCOPED_TRACE(c.name);
        m.AIStop = m.EnergyRecoveryStop = true;
        // Both cases run on the same map and player, so the deck keeps growing and its size is
        // taken again for each case.
        const std::int32_t before = local.getDecksCount();
        // Must be filled before the dialogue closes: the card screen opens and closes inside that
        // one call, and the cards are dealt there.
        picked = c.cards;
        // Headless the screen's template does not load: its close comes at once.
        Engine::LogCapture log;
        m.DialogueCloseDelegate();
        EXPECT_GE(log.count(Engine::LogLevel::Error, "MapSelectTroopSceneCanvas"), 1);
        EXPECT_FALSE(GameData::g_bPause);
        EXPECT_FALSE(m.AIStop);
        EXPECT_FALSE(m.EnergyRecoveryStop);
        EXPECT_TRUE(picked.empty());
        // One deck entry per picked item: two items add 2, and the second number of an item does
        // not multiply it. The empty pick adds nothing but still has to release both stops.
        EXPECT_EQ(local.getDecksCount(), before + static_cast<std::int32_t>(c.cards.size()));
    }
    picked.clear();
    GameData::g_bPause = false;
}

// Image tips as the battle screen would show them.
class TipViews : public BattleSceneViews {
public:
    void ClearFloatTexts() override {}
    void ClearFloatAnimations() override {}
    void ShowImageTips(std::string_view name) override { tips.emplace_back(name); }
    std::vector<std::string> tips;
};

TEST_F(MapObjectTest, ASurrenderShowsItsTipToEveryoneButTheSurrenderingPlayer)
{
    struct Case {
        const char* name;
        std::int32_t surrendering;
        bool replay;
        std::vector<std::string> tips;
    };
    // Outside a replay the surrendering player sees no tip when it is the local one. In a replay
    // nobody watching is that player, so the tip is shown for 1001 as well.
    const Case cases[] = {{"the enemy surrendered", 2001, false, {"bt_surrender_1"}},
                          {"the local player surrendered", 1001, false, {}},
                          {"in a replay", 1001, true, {"bt_surrender_2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        GameData::g_bBattleEnd.store(false);
        CountingMap& m = UseMap();
        Human(1001, 1); // the local player of `net`
        Human(2001, 2);
        // The tip depends on comparing the surrendering player with the local one, so the local
        // player must be known before the frame runs.
        ASSERT_NE(net.Player(), nullptr);
        m.OnBattleInited();
        GameData::g_troopManager->getPlayer(c.surrendering)->m_bSurrender = true;
        GameData::g_bReplayMode = c.replay;
        TipViews views;
        const TestCommon::InstalledViews installed({.scene = &views});
        m.OnLogic();
        // Reset before the checks because the flag is global and would otherwise turn later
        // battles into replays.
        GameData::g_bReplayMode = false;
        EXPECT_TRUE(m.HasEnded());
        EXPECT_EQ(views.tips, c.tips);
    }
}

TEST_F(MapObjectTest, LeavingHandsTheDecidedResultOverAndEndsNothing)
{
    CountingMap& m = UseMap();
    Human(1001, 1);
    Player& b = Human(2001, 2);
    m.OnBattleInited();
    // Gives the result something to decide: with -1 and team 2 lost, 1001 gets 1 and 2001 gets 0.
    // Leaving stores these scores just as an ending would, but sets neither the map's end nor the
    // global flag.
    b.m_hero->m_bKilled = true;
    m.GameToExit();
    EXPECT_EQ(m.values, std::vector<std::int32_t>{-1});
    EXPECT_FALSE(m.HasEnded());
    EXPECT_FALSE(GameData::g_bBattleEnd.load());
    ASSERT_TRUE(net.GetPlayerScore(2001));
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 1);
    EXPECT_EQ(net.GetPlayerScore(2001)->win(), 0);
}

TEST_F(MapObjectTest, HeroesStartAtTheirBaseOrAtARandomCellForBaseZero)
{
    Engine::SteppedRuntime engine;
    MapObject& m = UseMap();
    Engine::GameObject* level = engine.runtime.createObject("MapLevel1");
    Engine::GameObject* bases = engine.runtime.createObject("BaseList", &level->transform());
    engine.runtime.createObject("1", &bases->transform())->transform().setLocalPosition({-7.0F, 0.0F, 1.0F});
    m.Init(level);
    // The first argument is the base number, counted from 1. Base 0 asks for a random cell, which
    // needs a grid; none is loaded here, so the answer falls back to the zero vector, as it does
    // for a base past the list.
    EXPECT_EQ(m.GetHeroRespawnPosition(1, 1, 0), FixVector3(Fix64(-7), Fix64::Zero, Fix64(1)));
    EXPECT_EQ(m.GetHeroRespawnPosition(2, 2, 0), FixVector3::Zero) << "past the bases";
    EXPECT_EQ(m.GetHeroRespawnPosition(0, 1, 0), FixVector3::Zero) << "no grid: the zero vector";
}

// ---- The map-by-room table ----------------------------------------------------------

TEST_F(MapObjectTest, TheRoomTableMakesTheOneAgainstOneMapAndEndsCleanlyWithoutAMap)
{
    struct Case {
        const char* name;
        // Kept as a plain number so that the table can hold room types for which no enumerator is
        // expected, such as 42.
        int room;
        MapCatalog catalog;
        bool map;
        const char* error;
    };
    const Case cases[] = {{"single", 1, MapCatalog::None, true, nullptr},
                          {"adventure catalog 1", 4, MapCatalog::AdventureBattle, true, nullptr},
                          {"adventure catalog 5", 4, MapCatalog::AdventureCardSelect, true, nullptr},
                          {"adventure catalog 3", 4, MapCatalog::AdventureTD, true, nullptr},
                          {"two against two", 5, MapCatalog::None, true, nullptr},
                          {"unknown 0", 0, MapCatalog::None, false, "错误的房间类型 0"},
                          {"unknown 42", 42, MapCatalog::None, false, "错误的房间类型 42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_map.reset();
        GameData::g_bBattleEnd.store(false);
        // Set to a value that differs from the one an installed map brings, so that 99 proves the
        // set-up ran and 5 proves that a failed install left it alone.
        GameData::g_nMaxEnergy = 5;
        MapInfo info;
        info.Catalog = c.catalog;
        Engine::LogCapture log;
        const bool made = MapFactory::Install(static_cast<Packet::RoomType>(c.room), info, &net);
        EXPECT_EQ(made, c.map);
        EXPECT_EQ(GameData::g_map != nullptr, c.map);
        EXPECT_EQ(GameData::g_nMaxEnergy, c.map ? 99 : 5);
        // On failure the end flag is raised, since without a map there are no rules that could
        // ever finish the battle.
        EXPECT_EQ(GameData::g_bBattleEnd.load(), !c.map) << "no map: the battle ends instead of waiting";
        if (c.error) {
            EXPECT_EQ(log.count(Engine::LogLevel::Error, c.error), 1);
        }
        if (c.map) {
            // The descriptor's catalog must arrive in the installed map unchanged, as the rooms
            // share one table and the map's rules depend on it.
            EXPECT_EQ(GameData::g_map->Catalog, c.catalog);
        }
    }
}

} // namespace
