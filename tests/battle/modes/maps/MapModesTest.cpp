// The battle modes' own rules: set-up, timed rules, end and result, each as
// a table of cases on the mode's map with players made from start data.
#include "ModelTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/core/MapTdBase.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/Map2V2.h"
#include "battle/modes/maps/Map3V3.h"
#include "battle/modes/maps/Map3V3Treasure.h"
#include "battle/modes/maps/Map3V3TroopManager.h"
#include "battle/modes/maps/MapCardView.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapMultipleTD.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/modes/maps/ModeOutcome.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using BattleTest::Entry;
using LockStep::Fix64;
using LockStep::FixVector3;

// Whole numbers have an exact Fix64 form, so tests can compare positions with EXPECT_EQ and need
// no tolerance. The height is zero throughout, which keeps a distance between two such points
// purely a matter of x and z.
FixVector3 At(int x, int z) { return {Fix64(x), Fix64::Zero, Fix64(z)}; }

// The model tables plus the modes' own units: crystal 2001, tower 2002, box 4001.
std::string ModeUnitTable()
{
    // The shared table is one JSON array. Its closing bracket is cut off, the new rows are
    // appended with a leading comma, and the return puts the bracket back. The leading comma works
    // because the shared table already has rows; an empty array would turn into broken JSON.
    std::string table = ModelScenario::kUnitTable;
    table.erase(table.find_last_of(']'));
    table += R"(,
  [2001, "c2001", "c", 9, "", 0, 3000, 1, 0, 0, [0, 80, 60, 60, 50], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []],
  [2002, "b2002", "b", 2, "", 0, 900, 1, 0, 0, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []])";
    // These three ids are the boxes and treasures that the tests create. A test that wants an
    // unknown unit must use an id outside this table, as the zone test does with 4999 and the wave
    // test with 9999, 9998 and 9997.
    for (const int id : {4001, 4002, 4009})
        table += ",\n  [" + std::to_string(id) +
            R"(, "t", "t", 5, "", 0, 10, 1, 0, 0, [0, 20, 20, 20, 1], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []])";
    return table + "\n]";
}

// Base of the map fixtures. The order in a test matters: install the map with Use, give it its
// bases, then make heroes, because a new hero is placed by the map that is current at that moment.
class MapModesTest : public BattleTest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The base set-up has run first, so this load comes on top of it and adds the mode units.
        // InitAsync reports success as an empty optional; an error text here fails the test before
        // its body runs.
        ASSERT_EQ(UnitManager::Instance().InitAsync(ModeUnitTable()), std::nullopt);
    }
    void TearDown() override
    {
        // The end flag is global and several tests run a battle to its end. Left set, it would
        // make HasEnded or the logic of the next test start from a finished battle.
        GameData::g_bBattleEnd.store(false);
        ModelTest::TearDown();
    }
    // The global takes a share of the map, so the returned reference stays good even when the
    // caller passes a temporary from make_shared. It ends when another map is installed and nobody
    // else holds the old one, so take a new reference after each Use.
    template <class M>
    M& Use(std::shared_ptr<M> m)
    {
        GameData::g_map = m;
        return *m;
    }
    // The base number has to go into the packet before Make, since the hero's position is settled
    // while the player is made. Modes that place heroes by team leave it at 0; two against two
    // passes 1 or 2.
    Player& Hero(std::int32_t id, std::int32_t team, std::int32_t base = 0)
    {
        Packet::PlayerPacket p = Entry(id, team, 1, {101});
        p.set_base(base);
        return Make(p);
    }
    // The hero dies (its death runs the map's hero-death rule).
    static void Kill(Player& p) { p.m_hero->killSelf(); }
};

// ---- Two against two ------------------------------------------------------------

TEST_F(MapModesTest, TwoAgainstTwoPlacesHeroesOfOneBaseOneUnitApart)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    // The bases must be listed before OnBattleInit, which makes one counter per base: two bases
    // give the {0, 0} checked below. Bases added afterwards would have no counter.
    m.m_listBases = {At(-9, 0), At(9, 0)};
    m.OnBattleInit();
    ASSERT_EQ(m.m_listBaseCount, (std::vector<std::int32_t>{0, 0}));
    struct Case {
        std::int32_t base;
        FixVector3 expected;
    };
    // Base numbers start at 1, and the x offset is the number of heroes already placed there. Base
    // 2 gives 9 + 0, then 9 + 1. Base 5 lies beyond the two bases and counts as the last one, so
    // it gives 9 + 2. Base 1 has its own count and starts at -9 + 0.
    const std::vector<Case> cases = {{2, At(9, 0)}, {2, At(10, 0)}, {5, At(11, 0)}, {1, At(-9, 0)}, {1, At(-8, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base));
        EXPECT_EQ(m.GetHeroRespawnPosition(c.base, 1, 0), c.expected);
    }
    // Two calls went to base 1 and three to base 2, the out-of-range 5 among them. The team
    // argument was 1 throughout, so it had no say in the choice of base.
    EXPECT_EQ(m.m_listBaseCount, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(MapModesTest, TwoAgainstTwoWithoutBasesGivesARandomCellAndCountsNothing)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    m.OnBattleInit();
    // With no bases the counter list has no entries, so a lookup by base number would read outside
    // it. The call below has to take the other path, and its result is dropped because a random
    // cell has no expected value.
    EXPECT_TRUE(m.m_listBaseCount.empty());
    (void)m.GetHeroRespawnPosition(1, 1, 0);
    EXPECT_TRUE(m.m_listBaseCount.empty());
}

TEST_F(MapModesTest, TwoAgainstTwoTheTeamThatLostFewerHeroesWins)
{
    struct Case {
        const char* name;
        // The dead are indexes and not player ids, so that the same case can be applied to the
        // players made anew in the loop.
        std::vector<int> dead; // indexes into the four players (1001, 1002 team 1; 2001, 2002 team 2)
        bool surrender;
        std::vector<std::int32_t> wins;
    };
    // The wins are listed in player order, two of team 1 and then two of team 2. For dead {0, 1,
    // 2} team 1 has lost two and team 2 one, so the row reads 0, 0, 1, 1. Equal losses, 0 to 0 or
    // 1 to 1, fall to team 1.
    const std::vector<Case> cases = {
        {"none dead: a tie goes to team 1", {}, false, {1, 1, 0, 0}},
        {"one dead each: team 1", {0, 2}, false, {1, 1, 0, 0}},
        {"two of team 1, one of team 2: team 2", {0, 1, 2}, false, {0, 0, 1, 1}},
        {"one of team 2 only: team 1", {3}, false, {1, 1, 0, 0}},
        {"a surrender does not change it", {0, 1}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same four player ids, so the players of the previous case must go
        // first. Otherwise they would be counted again in the result, and the row count of 4 would
        // not hold.
        GameData::g_troopManager->Clear();
        Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
        m.m_listBases = {At(-9, 0), At(9, 0)};
        m.OnBattleInit();
        std::vector<Player*> ps = {&Hero(1001, 1, 1), &Hero(1002, 1, 1), &Hero(2001, 2, 2), &Hero(2002, 2, 2)};
        for (const int i : c.dead)
            Kill(*ps[static_cast<std::size_t>(i)]);
        // A surrender is given in both ways at once: the flag on the first player and the argument
        // 0 in place of -1. The winner still has to follow from the count of dead heroes.
        ps[0]->m_bSurrender = c.surrender;
        const auto rows = m.GetResult(c.surrender ? 0 : -1);
        ASSERT_EQ(rows.size(), 4U);
        std::vector<std::int32_t> wins;
        for (const auto& r : rows)
            wins.push_back(r.win());
        EXPECT_EQ(wins, c.wins);
        // The rows come in the order the players were made. The checks by index in these tests
        // rest on that, so the first and the last id are pinned here.
        EXPECT_EQ(rows[0].playerid(), 1001);
        EXPECT_EQ(rows[3].playerid(), 2002);
    }
}

TEST_F(MapModesTest, TwoAgainstTwoTheBestPlayerOfEqualScoresHasTheMoreHitPoints)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    m.m_listBases = {At(-9, 0), At(9, 0)};
    m.OnBattleInit();
    Player& a = Hero(1001, 1, 1);
    Player& b = Hero(1002, 1, 1);
    Player& c = Hero(2001, 2, 2);
    Player& d = Hero(2002, 2, 2);
    // A single hit point is the whole difference between the two, so nothing else can decide. The
    // later player, b, gets it: were the first one simply kept, the mark would stay on row 0 and
    // the test would fail.
    b.m_hero->m_fixHp = a.m_hero->m_fixHp + Fix64(1);
    (void)c;
    (void)d;
    // The best player is chosen within each team, which is why two marks appear among the four
    // rows, one in rows 0 and 1 and one in rows 2 and 3.
    const auto rows = m.GetResult(-1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].mvp(), 0);
    EXPECT_EQ(rows[1].mvp(), 1);
    // Equal hit points: the first keeps the place.
    EXPECT_EQ(rows[2].mvp(), 1);
    EXPECT_EQ(rows[3].mvp(), 0);
    // The two heroes of a base stand one unit apart.
    EXPECT_EQ(b.m_hero->m_fixv3LogicPosition.x - a.m_hero->m_fixv3LogicPosition.x, Fix64(1));
}

TEST_F(MapModesTest, TwoAgainstTwoEndsWhenATeamHasLostBothHeroes)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    m.m_listBases = {At(-9, 0), At(9, 0)};
    m.OnBattleInit();
    Player& a = Hero(1001, 1, 1);
    Player& b = Hero(1002, 1, 1);
    Hero(2001, 2, 2);
    Kill(a);
    // One of two heroes is dead, so the battle goes on. No tick runs in this test: the hero's
    // death itself runs the rule that ends the battle, and HasEnded is true as soon as the second
    // Kill returns.
    EXPECT_FALSE(m.HasEnded());
    Kill(b);
    EXPECT_TRUE(m.HasEnded());
}

TEST_F(MapModesTest, TheRoomTableMakesTheModeMaps)
{
    struct Case {
        Packet::RoomType room;
        bool made;
        std::int32_t cap;
    };
    // A case pairs a room type with whether a map is made and with the energy cap that is handed
    // back beside it. A new mode is added here as one more row.
    const std::vector<Case> cases = {{Packet::ROOM_2V2, true, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.room));
        const MapFactory::Made made = MapFactory::Create(c.room, MapInfo{}, &net);
        EXPECT_EQ(made.map != nullptr, c.made);
        EXPECT_EQ(made.maxEnergy, c.cap);
    }
    // The temporary Made owns the map and dies at the end of this statement, so the cast pointer
    // is compared at once and not kept.
    EXPECT_NE(dynamic_cast<Map2V2*>(MapFactory::Create(Packet::ROOM_2V2, MapInfo{}, &net).map.get()), nullptr);
}

// ---- Three against three --------------------------------------------------------

std::vector<Fix64> DueTimes()
{
    std::vector<Fix64> out;
    for (const MapRespawnList& row : Map3V3TroopManager::Table())
        out.push_back(row.time);
    return out;
}

TEST(Map3V3TroopManager, WavesAreDueAtTheirGapsAndComeBackAfterAFullTurn)
{
    Map3V3TroopManager& table = Map3V3TroopManager::Instance();
    // The table is one instance for the whole process, so a test empties it before it starts and
    // again when it is done. Rows left behind would bring waves into a later battle.
    table.Clear();
    // A row gives its gap in column 1, its units in column 2 and, if present, effects as a text in
    // column 3. Numbers may be written as numbers or as strings. The gaps 30, 20 and 10 add up to
    // due times of 30, 50 and 60.
    ASSERT_EQ(
        table.InitAsync(R"([[0, "30", [["101", "1"]]], [0, "20", [[102, 0]], "[[[1, 50]], [], []]"], [0, 10, []]])"),
        std::nullopt);
    EXPECT_TRUE(table.Inited());
    EXPECT_EQ(DueTimes(), (std::vector<Fix64>{Fix64(30), Fix64(50), Fix64(60)}));
    ASSERT_NE(table.Current(), nullptr);
    EXPECT_EQ(table.Current()->List.size(), 1U);
    EXPECT_EQ(table.Current()->List[0].UnitId, 101);
    // The first row has no column 3, so its Effect stays null, while the second row has the text
    // and gets an object. Code that reads a wave must therefore check the pointer.
    EXPECT_EQ(table.Current()->Effect, nullptr);
    EXPECT_NE(Map3V3TroopManager::Table()[1].Effect, nullptr);
    std::vector<Fix64> spent;
    // Next puts the spent row one full turn later, where a turn is the sum of the gaps, 30 + 20 +
    // 10 = 60. So 30 comes back as 90, 50 as 110 and 60 as 120. Six steps cover two turns.
    for (int i = 0; i < 6; ++i) {
        spent.push_back(table.Current()->time);
        table.Next();
    }
    EXPECT_EQ(spent, (std::vector<Fix64>{Fix64(30), Fix64(50), Fix64(60), Fix64(90), Fix64(110), Fix64(120)}));
    table.Clear();
}

TEST(Map3V3TroopManager, OneRowRepeatsAtItsGapAndAnEmptyTableHasNoWave)
{
    Map3V3TroopManager& table = Map3V3TroopManager::Instance();
    table.Clear();
    EXPECT_EQ(table.Current(), nullptr);
    // Current is null on an empty table and Next does nothing, so a battle without waves can call
    // both on each tick. The load below still works normally afterwards.
    table.Next(); // nothing to spend
    ASSERT_EQ(table.InitAsync(R"([[0, 40, [[101, 1]]]])"), std::nullopt);
    std::vector<Fix64> spent;
    for (int i = 0; i < 3; ++i) {
        spent.push_back(table.Current()->time);
        table.Next();
    }
    // With one row the turn is as long as its own gap, so the same row comes due at 40, 80 and
    // 120.
    EXPECT_EQ(spent, (std::vector<Fix64>{Fix64(40), Fix64(80), Fix64(120)}));
    table.Clear();
}

TEST(Map3V3TroopManager, ADamagedTableIsALoadErrorNamingTheRowAndAddsNothing)
{
    Map3V3TroopManager& table = Map3V3TroopManager::Instance();
    struct Case {
        const char* text;
        const char* expected;
    };
    // Rows and columns are counted from 0. The faults are, in turn: text that is no JSON, a gap
    // that is no number, a unit entry with one value in place of two, a negative gap, and an
    // effect text that breaks off.
    const std::vector<Case> cases = {
        {"not json", "wave table"},
        {R"([[0, 30, [[101, 1]]], [0, "x", []]])", "row 1, column 1"},
        {R"([[0, 30, [[101]]]])", "row 0, column 2"},
        {R"([[0, -5, []]])", "row 0, column 1"},
        {R"([[0, 30, [], "[[[1"]])", "row 0, column 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        table.Clear();
        const std::optional<std::string> error = table.InitAsync(c.text);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("Json/basic_moba_troops.json"), std::string::npos) << *error;
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
        // Loading is all or nothing. In the second case row 0 is sound and only row 1 is damaged,
        // yet row 0 is not kept either, so a battle cannot run on half a table.
        EXPECT_TRUE(Map3V3TroopManager::Table().empty());
    }
    table.Clear();
}

// Holds one map for the whole test, with the geometry in place but without players. A test adds
// its heroes and then calls OnBattleInited; waves are loaded after that if it needs them.
class Map3V3Test : public MapModesTest {
protected:
    void SetUp() override
    {
        MapModesTest::SetUp();
        Map3V3TroopManager::Instance().Clear();
        m = std::make_shared<Map3V3>(MapInfo{}, &net);
        // Emptied a second time after the map is made, so that a test starts without waves
        // whatever making the map put into the shared table. Unit counts would otherwise depend on
        // data outside the test.
        Map3V3TroopManager::Instance().Clear();
        Use(m);
        // Team 1 comes first in both lists and stands on the negative x side, with the heroes'
        // respawn point one unit inside the crystal's base.
        m->m_listBases = {At(-10, 0), At(10, 0)};
        m->m_listRespawn = {At(-9, 0), At(9, 0)};
        // Three lanes at z = -1, 0 and 1. The first list runs from the middle to x = 10, the base
        // of team 2, and the second to x = -10. The lane count also sets the size of a wave, one
        // unit per lane, side and entry.
        for (int lane = 0; lane < 3; ++lane) {
            m->m_listSoldierPath1.emplace_back(std::vector<FixVector3>{At(0, lane - 1), At(10, lane - 1)});
            m->m_listSoldierPath2.emplace_back(std::vector<FixVector3>{At(0, lane - 1), At(-10, lane - 1)});
        }
    }
    void TearDown() override
    {
        Map3V3TroopManager::Instance().Clear();
        MapModesTest::TearDown();
    }
    void Tick()
    {
        // Time and frame number move on before OnLogic, so the first tick already sees one frame
        // length and not zero. The due times worked out in the tests rely on this order.
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        m->OnLogic();
    }
    std::shared_ptr<Map3V3> m;
};

TEST_F(Map3V3Test, TheSettingsOfTheMode)
{
    EXPECT_EQ(m->MapPath(), "Map3V3");
    EXPECT_EQ(m->AbName(), "battle/map-3v3");
    EXPECT_EQ(m->PositionPath(), "Positions3V3");
    EXPECT_EQ(m->AStarPath(), "AStarMap3v3");
    EXPECT_EQ(m->DataPath(), "Level/Map3V3/map3v3.bytes");
    EXPECT_EQ(m->CrystalId(), 2001);
    EXPECT_EQ(m->PlayerUnitAmountMax(), 5);
    EXPECT_FALSE(m->CanDrawCard());
    EXPECT_TRUE(m->ShowSoldierAmount());
    EXPECT_FALSE(m->IsHeroEnableStrength());
    EXPECT_EQ(m->BuildingDuration(), Fix64(90));
    EXPECT_EQ(m->GetScore(), 0);
    EXPECT_EQ(m->MapTreasureUseEnergy(4005), 0);
    // The skin comes back as an optional, so the expected value is wrapped in the same type; the
    // comparison fails both for a missing skin and for a different name.
    EXPECT_EQ(m->MapTreasureSkin(4001), std::optional<std::string>("box1_0"));
    ASSERT_NE(m->getUnitEffects(), nullptr);
    ASSERT_EQ(m->getUnitEffects()->m_effectSelf.size(), 1U);
}

TEST_F(Map3V3Test, SetUpMakesCrystalsOwnersAndTheTreasureTeamAndFillsTheHands)
{
    // The start energy is global and must be set before the battle is set up, which hands it to
    // both heroes. The value 3 is checked on each of them below.
    GameData::g_nInitEnergy = 3;
    Player& a = Hero(1001, 1);
    Player& b = Hero(2001, 2);
    m->OnBattleInited();
    ASSERT_NE(m->player1, nullptr);
    ASSERT_NE(m->player2, nullptr);
    // The crystals belong to players of their own, one per side, and not to the heroes a and b.
    // Results and unit counts must keep the two kinds of player apart.
    EXPECT_EQ(m->player1->m_nPlayerId, PlayerCrystal::ID);
    ASSERT_NE(m->m_Crystal1, nullptr);
    ASSERT_NE(m->m_Crystal2, nullptr);
    EXPECT_EQ(m->m_Crystal1->m_fixv3LogicPosition, At(-10, 0));
    EXPECT_EQ(m->m_Crystal2->m_fixv3LogicPosition, At(10, 0));
    EXPECT_EQ(m->GetEnemyCrystal(1), m->m_Crystal2.get());
    ASSERT_NE(m->TreasurePlayer(), nullptr);
    EXPECT_EQ(a.Energy(), 3);
    EXPECT_EQ(b.Energy(), 3);
    // The entry has one card, 101. Set-up has moved it into the hand, which leaves the deck empty.
    EXPECT_EQ(a.getDecksCount(), 0);
}

TEST_F(Map3V3Test, AWaveOfTwoEntriesMakesTwelveUnitsOnePerLaneAndSideWhenDue)
{
    Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    // Loaded after set-up because the fixture leaves the table empty; the logic looks at the
    // shared table while it ticks. Two entries on three lanes make six units per side.
    ASSERT_EQ(Map3V3TroopManager::Instance().InitAsync(R"([[0, 2, [[101, 0], [102, 1]]]])"), std::nullopt);
    // The owners may already hold units from set-up, such as their crystals. The counts taken here
    // are the index of the first wave unit in the loop further down.
    const auto before1 = m->player1->m_listUnits.size();
    const auto before2 = m->player2->m_listUnits.size();
    // Stops at the last frame before 2 s: it goes on only while one more frame would still fall
    // short. The single Tick after it is the first at or past the due time, so the wave is caught
    // on its exact frame.
    while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen < Fix64(2))
        Tick();
    EXPECT_EQ(m->player1->m_listUnits.size(), before1);
    Tick();
    ASSERT_EQ(m->player1->m_listUnits.size(), before1 + 6);
    ASSERT_EQ(m->player2->m_listUnits.size(), before2 + 6);
    // Entry by entry, lane by lane, at each side's base.
    const std::vector<std::int32_t> ids = {101, 101, 101, 102, 102, 102};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& u1 = m->player1->m_listUnits[before1 + i];
        const auto& u2 = m->player2->m_listUnits[before2 + i];
        EXPECT_EQ(u1->m_unitBase->m_id, ids[i]);
        EXPECT_EQ(u2->m_unitBase->m_id, ids[i]);
    }
    // At most one wave per frame; the next turn is due 2 s later.
    EXPECT_EQ(Map3V3TroopManager::Instance().Current()->time, Fix64(4));
}

TEST_F(Map3V3Test, AFallenCrystalEndsTheBattleForTheOtherTeam)
{
    Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    Tick();
    EXPECT_FALSE(m->HasEnded());
    // Setting the flag by hand skips the crystal's own death handling. The battle therefore ends
    // only when the next tick looks at the crystals, and that tick also files the scores with the
    // net object.
    m->m_Crystal2->m_bKilled = true;
    Tick();
    EXPECT_TRUE(m->HasEnded());
    ASSERT_TRUE(net.GetPlayerScore(1001).has_value());
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 1);
    EXPECT_EQ(net.GetPlayerScore(2001)->win(), 0);
}

// What the battle came to: the waves that came, and only the crystals that
// fell to damage (a crystal killed with hit points left fell to something else).
TEST_F(Map3V3Test, TheOutcomeCountsTheWavesThatCameAndTheCrystalsThatFellToDamage)
{
    Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    // The gaps 2 and 3 put the waves at 2 s and 5 s. Stopping at 4 s leaves one wave come and one
    // due, so a count of rows in the table would give 2 and be caught.
    ASSERT_EQ(Map3V3TroopManager::Instance().InitAsync(R"([[0, 2, [[101, 0]]], [0, 3, [[101, 0]]]])"), std::nullopt);
    while (GameData::g_fixGameLogicTime < Fix64(4))
        Tick();
    EXPECT_EQ(ModeOutcome::Of(*m).waves, 1) << "due at 2 s; the next at 5 s";
    EXPECT_EQ(ModeOutcome::Of(*m).crystalsKilledByDamage, 0);
    m->m_Crystal1->m_bKilled = true;
    EXPECT_EQ(ModeOutcome::Of(*m).crystalsKilledByDamage, 0) << "killed with its hit points";
    // A crystal counts when it is killed and its hit points are at zero, both together. Crystal 1
    // has only the flag and stays uncounted, which keeps the total at 1.
    m->m_Crystal2->m_fixHp = Fix64::Zero;
    m->m_Crystal2->m_bKilled = true;
    EXPECT_EQ(ModeOutcome::Of(*m).crystalsKilledByDamage, 1);
    EXPECT_EQ(ModeOutcome::Of(*m).dialogueUnits, 0);
}

TEST_F(Map3V3Test, AComputerHeroMarchesAlongARouteOfItsTeamThenAttacksTheEnemyCrystal)
{
    // The computer player is on team 2 and must take its route from the second list. The first
    // list holds a single, different point, so a mix-up of the teams shows at once. With one route
    // per list a choice among routes cannot change the result.
    m->m_listPath2 = {HotFix_Common::MapPath(std::vector<FixVector3>{At(5, 5), At(0, 5), At(-5, 5)})};
    m->m_listPath1 = {HotFix_Common::MapPath(std::vector<FixVector3>{At(1, 1)})};
    Hero(1001, 1);
    Packet::PlayerPacket entry = Entry(2001, 2, 1, {101});
    // This setting makes Make build a PlayerAI in place of a plain player; the cast checks that it
    // did. The same step opens the box test below.
    entry.set_aiopen(1);
    auto* ai = dynamic_cast<PlayerAI*>(&Make(entry));
    ASSERT_NE(ai, nullptr);
    m->OnBattleInited();
    const auto& orders = ai->AiOperatorList();
    // Three route points become three move orders, in route order, followed by one attack, hence
    // four. The target is the crystal of team 1, the enemy of this team 2 player.
    ASSERT_EQ(orders.size(), 4U);
    const std::vector<FixVector3> route = {At(5, 5), At(0, 5), At(-5, 5)};
    for (std::size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(orders[i]->Type(), AIOperatorType::Move);
        EXPECT_EQ(orders[i]->MoveTarget(), route[i]);
    }
    EXPECT_EQ(orders[3]->Type(), AIOperatorType::AttackUnit);
    EXPECT_EQ(orders[3]->Target(), m->m_Crystal1.get());
}

TEST_F(Map3V3Test, ComputerPlayersGoForABoxInSightUnlessTheyHoldMoreThanFourUnits)
{
    Hero(1001, 2);
    Packet::PlayerPacket entry = Entry(2001, 1, 1, {101});
    entry.set_aiopen(1);
    auto* ai = dynamic_cast<PlayerAI*>(&Make(entry));
    ASSERT_NE(ai, nullptr);
    m->OnBattleInited();
    // Set-up has queued the march to the enemy crystal. It is cleared so that the first order seen
    // after the tick can come only from the rule about boxes.
    ai->ClearAIOperator();
    // The boxes lie 1 and 2 units from the hero and keep their order of creation in the list, so
    // index 0 is the nearer one.
    m->CreateTreasureBox(ai->m_hero->m_fixv3LogicPosition + At(1, 0));
    m->CreateTreasureBox(ai->m_hero->m_fixv3LogicPosition + At(0, 2));
    Tick();
    ASSERT_NE(ai->FirstOperator(), nullptr);
    EXPECT_EQ(ai->FirstOperator()->Type(), AIOperatorType::PickTreasure);
    EXPECT_EQ(ai->FirstOperator()->Target(), m->m_listTreasureUnit[0].get()) << "the nearer box";
    // A dead box: its order goes; the other box is next.
    m->m_listTreasureUnit[0]->m_bKilled = true;
    Tick();
    ASSERT_NE(ai->FirstOperator(), nullptr);
    EXPECT_EQ(ai->FirstOperator()->Target(), m->m_listTreasureUnit[1].get());
    // More than four units: no new order.
    m->m_listTreasureUnit[1]->m_bKilled = true;
    // A fresh living box is put close by on purpose. When no order follows, the reason is then the
    // number of units and not a lack of boxes.
    m->CreateTreasureBox(ai->m_hero->m_fixv3LogicPosition + At(1, 1));
    UnitCreateParams ucp(101, CardType::Soldier);
    ucp.position = At(-5, 0);
    // Runs on until the count is above four, since the limit is more than four and not four
    // itself. The units stand at a fixed place away from the hero's own position.
    while (ai->getUnitAmount() <= 4)
        (void)ai->createUnit(ucp, 1, nullptr, nullptr, 0);
    Tick();
    EXPECT_TRUE(ai->AiOperatorList().empty());
}

TEST_F(Map3V3Test, HeroesRespawnAtTheirTeamsPointOffsetAlongZByIndex)
{
    // The offsets go 0, 1, -1, 2, -2 and start over after five, so index 5 lands on 0 again and
    // index 6 on 1. More than five heroes of a team would therefore share points.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 0},  {1, 1}, {2, -1}, {3, 2},
                                                                      {4, -2}, {5, 0}, {6, 1}};
    for (const auto& [index, dz] : cases) {
        SCOPED_TRACE(index);
        // The first argument is 7 in one call and 0 in the other, with no effect on the result: in
        // this mode the team picks the point and the base number is ignored.
        EXPECT_EQ(m->GetHeroRespawnPosition(7, 1, index), At(-9, dz));
        EXPECT_EQ(m->GetHeroRespawnPosition(0, 2, index), At(9, dz));
    }
}

TEST_F(Map3V3Test, ADeadHeroRespawnsLeavesABoxAndHasTheStartEnergy)
{
    GameData::g_nInitEnergy = 4;
    // More than, exactly and less than the start energy of 4. All three end at 4, so the respawn
    // sets the value and neither adds to it nor merely tops it up.
    for (const std::int32_t held : {9, 4, 0}) {
        SCOPED_TRACE(held);
        GameData::g_troopManager->Clear();
        // The same map serves all three cases, so the box of the previous death has to go as well
        // as the players. Without this the count of one box would fail in the second case.
        m->m_listTreasureUnit.clear();
        Player& a = Hero(1001, 1);
        Hero(2001, 2);
        m->OnBattleInited();
        // Set after OnBattleInited, which gives out the start energy and would overwrite the held
        // amount.
        a.Energy(held);
        // Copied before the death, because the respawn moves the hero. The box must lie where the
        // hero fell and not at the respawn point.
        const FixVector3 at = a.m_hero->m_fixv3LogicPosition;
        Kill(a); // the hero's death runs the map's hero-death rule
        EXPECT_EQ(a.Energy(), 4);
        ASSERT_EQ(m->m_listTreasureUnit.size(), 1U);
        EXPECT_EQ(m->m_listTreasureUnit[0]->m_fixv3LogicPosition, at);
        EXPECT_FALSE(m->HasEnded());
    }
}

TEST_F(Map3V3Test, ThePickRulesOfTheBoxesAndCards)
{
    Player& a = Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    m->CreateTreasureBox(At(0, 0));
    ASSERT_EQ(m->m_listTreasureUnit.size(), 1U);
    UnitTreasure& box = *m->m_listTreasureUnit[0];
    EXPECT_EQ(m->CanPickupTreasure(box, a), MapObject::PickCheckResult::OK);
    UnitCreateParams ucp(101, CardType::Soldier);
    ucp.position = At(-5, 0);
    // Five is the mode's unit maximum. The same box that was free to take a moment ago is now
    // refused, and the only thing that changed is the number of units.
    while (a.getUnitAmount() < 5)
        (void)a.createUnit(ucp, 1, nullptr, nullptr, 0);
    EXPECT_EQ(m->CanPickupTreasure(box, a), MapObject::PickCheckResult::NO_Unit);
}

TEST_F(Map3V3Test, TheTeamWhoseCrystalStandsWinsAndNobodyWhileBothStand)
{
    Hero(1001, 1);
    Hero(1002, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    // Asks for a fresh result at each call and keeps only the win column, in the order 1001, 1002,
    // 2001.
    const auto wins = [&] {
        std::vector<std::int32_t> out;
        for (const auto& r : m->GetResult(-1))
            out.push_back(r.win());
        return out;
    };
    EXPECT_EQ(wins(), (std::vector<std::int32_t>{0, 0, 0}));
    m->m_Crystal2->killSelf();
    EXPECT_EQ(wins(), (std::vector<std::int32_t>{1, 1, 0}));
    // Only the killed flag is taken back, which is enough for the result to treat the crystal as
    // standing. From here on crystal 1 is the single fallen one, and the win changes sides.
    m->m_Crystal2->m_bKilled = false;
    m->m_Crystal1->killSelf();
    EXPECT_EQ(wins(), (std::vector<std::int32_t>{0, 0, 1}));
    const auto rows = m->GetResult(-1);
    ASSERT_EQ(rows.size(), 3U); // without the crystal owners
    // Rows 0 and 1 are team 1, which has lost by now. Its two players still share exactly one
    // best-player mark.
    EXPECT_EQ(rows[0].mvp() + rows[1].mvp(), 1);
}

// ---- Treasure three against three ----------------------------------------------

class Map3V3TreasureTest : public MapModesTest {
protected:
    void SetUp() override
    {
        MapModesTest::SetUp();
        m = std::make_shared<Map3V3Treasure>(MapInfo{}, &net);
        Use(m);
    }
    void Tick()
    {
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        m->OnLogic();
    }
    // A slot of `id` with a live treasure at (x, z).
    MapTreasure& Slot(std::int32_t id, int x, int z)
    {
        // The slot waits 30 s after a pick before it is filled again, and it sits in zone 1, 1.
        // Its unit is put in by hand, so a test has a live treasure without running a tick.
        auto slot = std::make_shared<MapTreasureInZone>(id, At(x, z), 30, 1, 1);
        UnitCreateParams ucp(id, CardType::None);
        ucp.position = At(x, z);
        // The treasure's owner must exist at this point, so the tests call OnBattleInited before
        // they use Slot. The cast gives the slot the treasure type it needs from the general unit
        // that createUnit returns.
        slot->Unit(std::dynamic_pointer_cast<UnitTreasure>(
            m->TreasurePlayer()->createUnit(ucp, 1, nullptr, nullptr, 0).front()));
        m->m_listTreasure.push_back(slot);
        // The list shares ownership of the slot. A later sort moves the pointers and not the
        // slots, so the reference stays valid while the list keeps the slot.
        return *slot;
    }
    std::shared_ptr<Map3V3Treasure> m;
};

TEST_F(Map3V3TreasureTest, TheSettingsOfTheMode)
{
    EXPECT_EQ(m->MapPath(), "MapLevel10");
    EXPECT_EQ(m->AbName(), "battle/map-3v3");
    EXPECT_EQ(m->PositionPath(), "Positions10");
    EXPECT_EQ(m->AStarPath(), "AStarMap10");
    EXPECT_EQ(m->DataPath(), "Level/Map10/map10.bytes");
    // Checked before and after OnBattleInit, because making the map already has to leave the
    // global switch off and set-up must not turn it back on.
    EXPECT_FALSE(GameData::g_bPosisionEnabled);
    m->OnBattleInit();
    EXPECT_FALSE(GameData::g_bPosisionEnabled);
    EXPECT_FALSE(m->CanDrawCard());
    EXPECT_EQ(m->PlayerUnitAmountMax(), 5);
    EXPECT_FALSE(m->IsHeroEnableStrength());
}

// A treasure marker's x and z name its zone's column and row, 1 to 3, as
// Fix64 truncates them to int; any other zone, or a treasure without a unit
// row, is a load error of the map naming the marker (the slot could never be
// filled).
TEST_F(Map3V3TreasureTest, ATreasureZoneOutsideOneToThreeOrAUnitWithoutARowIsALoadError)
{
    struct Case {
        const char* name;
        Engine::Vector3 at;
        std::int32_t unit;
        const char* fault; // none: the map loads
    };
    // Trace of the edges: 3.9 becomes 3 and is accepted, 0.5 becomes 0 and is refused, and 1e16 is
    // held at the largest int and does not wrap round into a number that might look valid.
    const Case cases[] = {
        {"column 3.9 and row 1 truncate to zone (3, 1)", {3.9F, 0.0F, 1.0F}, 4001, nullptr},
        {"column 4", {4.0F, 0.0F, 2.0F}, 4001, "names zone column 4, row 2; both must be 1 to 3"},
        {"column 0.5 truncates to 0", {0.5F, 0.0F, 2.0F}, 4001, "names zone column 0, row 2"},
        {"row -1", {2.0F, 0.0F, -1.0F}, 4001, "names zone column 2, row -1"},
        {"a zone far out", {1e16F, 0.0F, 2.0F}, 4001, "names zone column 2147483647, row 2"},
        {"a treasure without a unit row", {2.0F, 0.0F, 2.0F}, 4999, "makes unit 4999, which has no row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime runtime;
        runtime.componentRegistry().add<TreasureOptions>("TreasureOptions");
        Engine::GameObject* level = runtime.createObject("MapLevel10");
        // The map finds its markers by this tree: the level object, below it TreasureList, and
        // below that one object per treasure. The marker's name and its index, t1 and 0, come back
        // in the error text.
        Engine::GameObject* list = runtime.createObject("TreasureList", &level->transform());
        Engine::GameObject* marker = runtime.createObject("t1", &list->transform());
        marker->transform().setLocalPosition(c.at);
        auto* options = marker->addComponent<TreasureOptions>();
        options->UnitId = c.unit;
        options->RespawnInterval = 30;
        Map3V3Treasure map(MapInfo{}, &net);
        map.Init(level);
        // The slot is listed in the faulty cases too. Callers have to ask LoadError and cannot
        // take a full list as a sign that the map loaded.
        ASSERT_EQ(map.TreasureList().size(), 1U);
        if (!c.fault) {
            EXPECT_EQ(map.LoadError(), std::nullopt);
            const auto* zone = dynamic_cast<const MapTreasureInZone*>(map.TreasureList()[0].get());
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->Col(), 3);
            EXPECT_EQ(zone->Row(), 1);
            continue;
        }
        ASSERT_TRUE(map.LoadError().has_value());
        EXPECT_NE(map.LoadError()->find("treasure marker 0 (t1)"), std::string::npos) << *map.LoadError();
        EXPECT_NE(map.LoadError()->find(c.fault), std::string::npos) << *map.LoadError();
    }
}

// Every marker position reaches Fix64 through its own conversion (x 4096
// truncated toward zero, the values beyond its range clamped), the same on
// every machine: a bare cast of 1e16 x 4096 to a 64-bit integer is undefined.
TEST(ModeMarkers, APositionReachesFix64ThroughItsGuardedConversion)
{
    Engine::Runtime runtime;
    Engine::GameObject* marker = runtime.createObject("1");
    // 1e16 x 4096 is about 4.1e19, above the 64-bit maximum of about 9.2e18, so x ends at the
    // maximum; y goes past the minimum in the same way. Only z, -2.5, is in range and converts as
    // usual.
    marker->transform().setLocalPosition({1e16F, -1e18F, -2.5F});
    const FixVector3 at = ModeMarkers::Position(marker->transform());
    EXPECT_EQ(at.x.RawValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(at.y.RawValue(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(at.z, Fix64(-2.5F));
    marker->transform().setLocalPosition({0.000123F, -1.9999F, 3.0F});
    EXPECT_EQ(ModeMarkers::Position(marker->transform()), FixVector3(Fix64(0.000123F), Fix64(-1.9999F), Fix64(3)));
    // -1.9999 x 4096 is about -8191.59. Cutting toward zero gives -8191, while rounding down would
    // give -8192, so a negative value is what tells the two apart.
    EXPECT_EQ(ModeMarkers::Position(marker->transform()).y.RawValue(), -8191) << "truncated toward zero";
}

TEST_F(Map3V3TreasureTest, SlotsAreFilledAtTheFirstTickAndAgainAfterTheirIntervalFromAPick)
{
    GameData::g_nInitEnergy = 2;
    Player& a = Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    EXPECT_EQ(a.Energy(), 2);
    auto slot = std::make_shared<MapTreasureInZone>(4001, At(0, 0), 30, 1, 1);
    m->m_listTreasure.push_back(slot);
    // A claim is put on the empty slot to show that filling it drops the claim. Otherwise a new
    // treasure would still belong to the player who went for the old one.
    slot->OrderPlayer = &a;
    EXPECT_EQ(slot->Unit(), nullptr);
    Tick();
    ASSERT_NE(slot->Unit(), nullptr);
    EXPECT_EQ(slot->OrderPlayer, nullptr);
    // Keeps a share of the picked unit. Its address cannot be used again while this is held, so
    // the comparison at the end really tells a new unit from the old one.
    const auto first = slot->Unit();
    first->killSelf();
    m->OnPickTreasure(first.get(), a);
    const Fix64 due = GameData::g_fixGameLogicTime + Fix64(30);
    EXPECT_EQ(slot->NextRespawn(), due);
    // The refill needs the time to be past the due time and not just equal to it. The loop checks
    // the old, dead unit at each step up to and including that time, and its last Tick is the one
    // that refills the slot.
    while (!(GameData::g_fixGameLogicTime > due)) {
        EXPECT_EQ(slot->Unit(), first);
        Tick();
    }
    EXPECT_NE(slot->Unit(), first);
}

TEST_F(Map3V3TreasureTest, TheTeamWithFewerDeadHeroesWinsAndATieGoesToTeamOne)
{
    struct Case {
        std::vector<int> dead;
        std::vector<std::int32_t> wins;
    };
    // The indexes are 0 for team 1's only hero and 1 for team 2's. No deaths and one each are both
    // ties and go to team 1, so only {0} gives team 2 the win.
    const std::vector<Case> cases = {{{}, {1, 0}}, {{0, 1}, {1, 0}}, {{0}, {0, 1}}, {{1}, {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dead.size());
        GameData::g_troopManager->Clear();
        std::vector<Player*> ps = {&Hero(1001, 1), &Hero(2001, 2)};
        // The flag is set directly, so the map's hero-death rule does not run and cannot end the
        // battle. The result has to count the flags as they stand.
        for (const int i : c.dead)
            ps[static_cast<std::size_t>(i)]->m_hero->m_bKilled = true;
        std::vector<std::int32_t> wins;
        for (const auto& r : m->GetResult(0))
            wins.push_back(r.win());
        EXPECT_EQ(wins, c.wins);
    }
}

TEST_F(Map3V3TreasureTest, TheNearestFreeTreasureIsClaimedAndANearerClaimerKeepsIt)
{
    Player& a = Hero(1001, 1);
    Player& b = Hero(1002, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    // Placed by hand after set-up, because the distances decide this test. From a at x = 0 the
    // treasures are 6, 2 and 2 away; from b at x = 4 they are 2, 2 and 6 away.
    a.m_hero->m_fixv3LogicPosition = At(0, 0);
    b.m_hero->m_fixv3LogicPosition = At(4, 0);
    MapTreasure& far = Slot(4009, 6, 0);
    MapTreasure& near = Slot(4009, 2, 0);
    MapTreasure& equal = Slot(4009, -2, 0);
    // near and equal lie 2 away: the sort keeps their list order.
    EXPECT_EQ(m->GetNearestTreasure(a), &near);
    EXPECT_EQ(near.OrderPlayer, &a);
    // The search sorts the map's own list and not a copy. The order of TreasureList therefore
    // changes with each search, and code must not hold on to an index into it.
    EXPECT_EQ(m->TreasureList().front().get(), &near);
    // b is as near to `near` as a: it stays with a; b takes `far` (2 away).
    EXPECT_EQ(m->GetNearestTreasure(b), &far);
    // a's own claim is skipped: it moves on to the next.
    EXPECT_EQ(m->GetNearestTreasure(a), &equal);
}

TEST_F(Map3V3TreasureTest, PickChecksByPriceCardsAndUnits)
{
    Player& a = Hero(1001, 1);
    Hero(2001, 2);
    m->OnBattleInited();
    MapTreasure& free = Slot(4002, 1, 0);
    MapTreasure& priced = Slot(4001, 2, 0);
    // The two treasures differ in price, and that picks the checks: the priced one needs energy
    // and room for a unit, the free one needs room for a card. The assertion makes sure the unit
    // ids still differ in this way.
    ASSERT_GT(priced.Unit()->UseEnergy(), 0);
    EXPECT_EQ(free.Unit()->UseEnergy(), 0);
    a.Energy(0);
    EXPECT_EQ(m->CanPickupTreasure(*priced.Unit(), a), MapObject::PickCheckResult::NO_Energy);
    a.Energy(10);
    EXPECT_EQ(m->CanPickupTreasure(*priced.Unit(), a), MapObject::PickCheckResult::OK);
    EXPECT_EQ(m->CanPickupTreasure(*free.Unit(), a), MapObject::PickCheckResult::OK);
    // Fills the cards up to the global limit and not to a fixed number. From here on the free
    // treasure is refused, although the energy has not changed.
    while (a.getAllCardAmount() < GameData::g_nMaxCards)
        (void)a.addCardToDecks(101, 1, 0, 1, false);
    EXPECT_EQ(m->CanPickupTreasure(*free.Unit(), a), MapObject::PickCheckResult::NO_Card);
    UnitCreateParams ucp(101, CardType::Soldier);
    ucp.position = At(-5, 0);
    // With five units the priced treasure is refused as well. The player still holds 10 energy, so
    // the refusal is for the unit limit and not for the price.
    while (a.getUnitAmount() < 5)
        (void)a.createUnit(ucp, 1, nullptr, nullptr, 0);
    EXPECT_EQ(m->CanPickupTreasure(*priced.Unit(), a), MapObject::PickCheckResult::NO_Unit);
    // Both refusals seen: the scan gives nothing.
    EXPECT_EQ(m->GetNearestTreasure(a), nullptr);
}

// ---- Multiple tower defence --------------------------------------------------------

Packet::TDBasePacket TdBase(std::int32_t position, const std::vector<std::pair<int, std::string>>& rounds)
{
    Packet::TDBasePacket base;
    base.set_position(position);
    for (const auto& [time, cards] : rounds) {
        Packet::TDRoundPacket& r = *base.add_rounds();
        r.set_time(time);
        r.set_cards(cards);
    }
    return base;
}

TEST(MapTdBase, RoundsComeOneByOneAndTheBaseIsClearAfterTheLast)
{
    MapTdBase base(TdBase(2, {{10, "[[101, 1]]"}, {20, "[[102, 0], [101, 0]]"}}));
    EXPECT_EQ(base.Position(), 2);
    EXPECT_EQ(base.MaxStage, 2);
    // The gaps add up: the first round is due at 10 and the second at 10 + 20 = 30. After the last
    // one the time is 99999, far beyond the battles here, so a caller can compare times without
    // asking whether rounds are left.
    EXPECT_EQ(base.NextTime(), Fix64(10));
    EXPECT_FALSE(base.IsClear());
    const MapRespawnList* first = base.Respawn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->List.size(), 1U);
    EXPECT_EQ(base.NextTime(), Fix64(30));
    const MapRespawnList* second = base.Respawn();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->List.size(), 2U);
    EXPECT_EQ(base.NextTime(), Fix64(99999));
    EXPECT_TRUE(base.IsClear());
    EXPECT_EQ(base.Respawn(), nullptr);
    // Ends one past MaxStage, 3 for two rounds. Code that shows the stage has to allow for that. A
    // base without rounds is clear from the start and gives a null wave at the first call.
    EXPECT_EQ(base.StageIndex, 3);
    MapTdBase empty(TdBase(1, {}));
    EXPECT_TRUE(empty.IsClear());
    EXPECT_EQ(empty.Respawn(), nullptr);
}

// Waves whose units have no unit row are a load error of the map when it is
// made, naming the waves and the unit: the room table makes no map (a battle
// would fail at every such wave). Waves of known units make the map.
TEST_F(MapModesTest, AWaveUnitWithoutARowIsALoadErrorAndTheRoomTableMakesNoMap)
{
    {
        MapInfo info;
        info.MapSkin = 3;
        // Wave and unit are counted from 0 in the message. The unknown 9999 is the second unit of
        // the second round, hence wave 1, unit 1; the sound units before it must not be named.
        info.TdBase.emplace_back(TdBase(1, {{5, "[[101, 0]]"}, {5, "[[101, 0], [9999, 1]]"}}));
        // Must exist before the map is made in order to catch the log line. The fault is expected
        // there exactly once, besides being returned in the error text.
        Engine::LogCapture log;
        const MapFactory::Made made = MapFactory::Create(Packet::ROOM_TD, info, &net);
        EXPECT_EQ(made.map, nullptr);
        EXPECT_NE(made.error.find("the rounds of tower-defence base 0: wave 1, unit 1: unit id 9999 has no row"),
                  std::string::npos)
            << made.error;
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "unit id 9999"), 1);
        info.TdBase = {MapTdBase(TdBase(1, {{5, "[[101, 0]]"}}))};
        EXPECT_NE(MapFactory::Create(Packet::ROOM_TD, info, &net).map, nullptr);
    }
    {
        MapInfo info;
        info.Catalog = MapCatalog::AdventureTD;
        info.MapId = 7;
        // Adventure maps carry their waves in the map information and not in tower-defence bases,
        // so this case covers a second path to the same check. The message then names the map by
        // its id, 7.
        info.RespawnList2 = std::vector<MapRespawnList>{MapRespawnList{}};
        info.RespawnList2->front().List.emplace_back(9998, 0);
        const MapFactory::Made made = MapFactory::Create(Packet::ROOM_ADVENTURE, info, &net);
        EXPECT_EQ(made.map, nullptr);
        EXPECT_NE(made.error.find("the building waves of adventure map 7: wave 0, unit 0: unit id 9998"),
                  std::string::npos)
            << made.error;
    }
    {
        // The check the three-against-three map makes of its wave table.
        Map3V3TroopManager::Instance().Clear();
        ASSERT_EQ(Map3V3TroopManager::Instance().InitAsync(R"([[0, 5, [[101, 0]]], [0, 5, [[102, 0], [9997, 0]]]])"),
                  std::nullopt);
        // A plain map object is enough, since the check needs only the waves and a name for the
        // message. Row 0 alone passes and leaves no error, which shows that the later error comes
        // from row 1.
        MapObject map;
        map.CheckWaveUnits({Map3V3TroopManager::Table()[0]}, Map3V3TroopManager::kTablePath);
        EXPECT_EQ(map.LoadError(), std::nullopt);
        map.CheckWaveUnits(Map3V3TroopManager::Table(), Map3V3TroopManager::kTablePath);
        ASSERT_TRUE(map.LoadError().has_value());
        EXPECT_EQ(*map.LoadError(),
                  "Json/basic_moba_troops.json: wave 1, unit 1: unit id 9997 has no row in the unit table");
        Map3V3TroopManager::Instance().Clear();
    }
}

class MapMultipleTDTest : public MapModesTest {
protected:
    // The map is installed before the hero is made. Towers and bases are filled in after set-up,
    // so the hero's own starting place does not come from them; rounds and respawn calls read them
    // later.
    void Build(const std::vector<Packet::TDBasePacket>& bases)
    {
        MapInfo info;
        info.MapSkin = 3;
        for (const auto& b : bases)
            info.TdBase.emplace_back(b);
        m = std::make_shared<MapMultipleTD>(info, &net);
        Use(m);
        local = &Hero(1001, 1, 1);
        m->OnBattleInited();
        m->m_listTowers = {At(-8, -8), At(8, 8)};
        m->m_listBases = {At(-2, 0)};
    }
    void Tick()
    {
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        m->OnLogic();
    }
    std::size_t AliveAttackers() const
    {
        std::size_t n = 0;
        // Dead units can remain in the owner's list, so its size would count attackers that have
        // already fallen. Only the living matter for whether a stage is clear.
        for (const auto& u : m->m_tdPlayer->m_listUnits)
            n += u->bKilled() ? 0 : 1;
        return n;
    }
    std::shared_ptr<MapMultipleTD> m;
    Player* local = nullptr;
};

TEST_F(MapMultipleTDTest, SetUpMakesTheCrystalTheAttackerOwnerAndTenEnergySlots)
{
    Build({TdBase(1, {{5, "[[101, 0]]"}, {5, "[[101, 0]]"}, {5, "[[101, 0]]"}}), TdBase(2, {{5, "[[101, 0]]"}})});
    EXPECT_EQ(m->MapPath(), "MapLevel3");
    EXPECT_EQ(m->DataPath(), "Level/Map3/map3.bytes");
    ASSERT_NE(m->m_Crystal1, nullptr);
    EXPECT_EQ(m->m_Crystal1->m_fixv3LogicPosition, FixVector3::Zero);
    ASSERT_NE(m->m_tdPlayer, nullptr);
    EXPECT_EQ(m->m_tdPlayer->m_troop->m_troopId, 2);
    EXPECT_EQ(m->TreasureList().size(), 10U);
    // The label takes its total from the base with the most rounds: 3 and 1 give 3, not 4. No
    // round has come yet, so it starts at 0.
    EXPECT_EQ(m->GetStageText(), "0/3");
    EXPECT_TRUE(m->ForceGetEnemy());
}

TEST_F(MapMultipleTDTest, RoundsSpawnAtTheirTowerAndRaiseTheLabelAndTheEnergyBounds)
{
    Build({TdBase(2, {{1, "[[101, 0], [102, 0]]"}, {1, "[[101, 0]]"}})});
    while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen < Fix64(1))
        Tick();
    EXPECT_EQ(AliveAttackers(), 0U);
    EXPECT_EQ(m->TreasureList().front()->Unit() != nullptr, true) << "energy treasures at the first tick";
    Tick();
    EXPECT_EQ(AliveAttackers(), 2U);
    EXPECT_EQ(m->GetStageText(), "1/2");
    // 3072 of 4096 is 0.75, so the upper bound is now 5.75 while the lower one is still 1. The
    // second round lifts the lower bound to 1.75.
    EXPECT_EQ(m->m_nRandomEnergyMax, Fix64(5) + Fix64::FromRaw(3072));
    EXPECT_EQ(m->m_nRandomEnergyMin, Fix64(1));
    while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen < Fix64(2))
        Tick();
    Tick();
    EXPECT_EQ(m->GetStageText(), "2/2");
    EXPECT_EQ(m->m_nRandomEnergyMin, Fix64(1) + Fix64::FromRaw(3072));
    // Every base used up, but attackers alive: not clear yet.
    EXPECT_FALSE(m->IsStageClear());
    // The attackers are marked dead directly, so the used-up rounds and the missing attackers are
    // the only two conditions left to meet. IsStageClear sees this at once, but the battle ends
    // with the next tick.
    for (const auto& u : m->m_tdPlayer->m_listUnits)
        u->m_bKilled = true;
    EXPECT_TRUE(m->IsStageClear());
    Tick();
    EXPECT_TRUE(m->HasEnded());
    ASSERT_TRUE(net.GetPlayerScore(1001).has_value());
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 1);
    EXPECT_EQ(net.GetPlayerScore(1001)->tdrounds(), 2);
}

TEST_F(MapMultipleTDTest, TheLocalHerosDeathLosesWhileTheCrystalStands)
{
    // The round is due at 100 s, far later than this test runs, so no attackers exist and the
    // hero's death is the only possible cause of the end. It takes effect without a tick.
    Build({TdBase(1, {{100, "[[101, 0]]"}})});
    local->m_hero->killSelf();
    EXPECT_TRUE(m->HasEnded());
    ASSERT_TRUE(net.GetPlayerScore(1001).has_value());
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 0);
}

TEST_F(MapMultipleTDTest, AFallenCrystalLosesTheBattleForTheDefenders)
{
    Build({TdBase(1, {{100, "[[101, 0]]"}})});
    m->m_Crystal1->m_bKilled = true;
    // Unlike the hero's death above, the fallen crystal is found by the logic, so a tick is needed
    // before HasEnded changes.
    Tick();
    EXPECT_TRUE(m->HasEnded());
    ASSERT_TRUE(net.GetPlayerScore(1001).has_value());
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 0);
}

TEST_F(MapMultipleTDTest, RandomEnergyTreasuresStayInsideTheSquareAndGiveOneToFour)
{
    Build({});
    // The places are random, so many are drawn to make a miss at the border likely to show. The
    // range is half open: -6 may occur, 6 may not.
    for (int i = 0; i < 200; ++i) {
        const auto t = m->CreateRandomEnergyTreasure(4009);
        ASSERT_NE(t, nullptr);
        const FixVector3 p = t->m_fixv3LogicPosition;
        EXPECT_GE(p.x, Fix64(-6));
        EXPECT_LT(p.x, Fix64(6));
        EXPECT_GE(p.z, Fix64(-6));
        EXPECT_LT(p.z, Fix64(6));
    }
    // No bases: clear once team 2 has no living unit.
    EXPECT_TRUE(m->IsStageClear());
}

TEST_F(MapMultipleTDTest, HeroPositionsAndPlacementLimits)
{
    Build({});
    // Team 1 uses the bases and team 2 the towers, both numbered from 1. Number 2 of team 2 is the
    // second tower, and 9 is beyond the two towers and gives the origin.
    EXPECT_EQ(m->GetHeroRespawnPosition(1, 1, 3), At(-2, 0));
    EXPECT_EQ(m->GetHeroRespawnPosition(2, 2, 0), At(8, 8));
    EXPECT_EQ(m->GetHeroRespawnPosition(9, 2, 0), FixVector3::Zero);
    const auto soldier = CardManager::Instance().getCardById(101);
    const auto building = CardManager::Instance().getCardById(201);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(building, nullptr);
    UnitCreateParams ucp(101, CardType::Soldier);
    ucp.position = At(-3, 0);
    while (local->getUnitAmount() < 5)
        (void)local->createUnit(ucp, 1, nullptr, nullptr, 0);
    // At five units a soldier card is refused, while a building may still be placed. The unit
    // limit does not hold back buildings.
    EXPECT_FALSE(m->CanPlaceCard(*local, *soldier));
    EXPECT_TRUE(m->CanPlaceCard(*local, *building));
}

// ---- Card-information demo ---------------------------------------------------------

std::vector<MapRespawnList> Waves(std::int32_t card, int x, Fix64 delay)
{
    MapRespawnList wave;
    wave.List.emplace_back(card, 1, Fix64(x), Fix64::Zero, delay);
    return {wave};
}

class MapCardViewTest : public MapModesTest {
protected:
    // An empty optional means that a side has no list, which differs from a list without waves.
    // The two players get no cards, so units can come only from the wave lists, and both exist
    // before OnBattleInited.
    void Build(std::optional<std::vector<MapRespawnList>> a, std::optional<std::vector<MapRespawnList>> b)
    {
        MapInfo info;
        info.RespawnList1 = std::move(a);
        info.RespawnList2 = std::move(b);
        m = std::make_shared<MapCardView>(info, &net);
        Use(m);
        Make(Entry(1, 1, 1, {}));
        Make(Entry(2, 2, 1, {}));
        m->OnBattleInited();
    }
    void Tick()
    {
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        m->OnLogic();
    }
    void TearDown() override
    {
        // The preview without waves sets both of these global flags. They are put back before the
        // base tear-down so that the next test does not start paused or leaving.
        GameData::g_bPause = false;
        GameData::g_bBattleExit = false;
        MapModesTest::TearDown();
    }
    std::shared_ptr<MapCardView> m;
};

TEST_F(MapCardViewTest, TheLoopPlacesFightsCleansAndReplaysTheWaves)
{
    Build(Waves(101, -3, Fix64::Zero), Waves(102, 3, Fix64(2)));
    ASSERT_TRUE(m->HasRespawnUnit());
    EXPECT_FALSE(m->IsGameStartNeedWait);
    ASSERT_NE(m->player1, nullptr);
    ASSERT_NE(m->player2, nullptr);
    using S = MapCardView::MapCardViewState;
    // Each change of state and each placement, with its logic time.
    std::vector<std::pair<std::string, Fix64>> events;
    S last = m->mapCardViewState();
    // The later checks are made against these starting counts, so they hold whether or not a side
    // has units of its own after set-up.
    const std::size_t heroes1 = m->player1->m_listUnits.size();
    const std::size_t heroes2 = m->player2->m_listUnits.size();
    std::size_t units1 = heroes1;
    std::size_t units2 = heroes2;
    // One turn takes about 10 + 3 + 1 + 1 = 15 s, so 40 s is enough to see the waves come again.
    // Within one tick a change of state is noted before the units, which fixes the order of the
    // events.
    while (GameData::g_fixGameLogicTime < Fix64(40)) {
        Tick();
        if (m->mapCardViewState() != last) {
            last = m->mapCardViewState();
            events.emplace_back("state " + std::to_string(static_cast<int>(last)), GameData::g_fixGameLogicTime);
        }
        if (m->player1->m_listUnits.size() != units1) {
            units1 = m->player1->m_listUnits.size();
            events.emplace_back("side 1 units " + std::to_string(units1), GameData::g_fixGameLogicTime);
        }
        if (m->player2->m_listUnits.size() != units2) {
            units2 = m->player2->m_listUnits.size();
            events.emplace_back("side 2 units " + std::to_string(units2), GameData::g_fixGameLogicTime);
        }
    }
    const Fix64 frame = GameData::g_fixFrameLen;
    // The first tick past a mark: mark / frame length, rounded up past it.
    const auto past = [&](Fix64 mark) {
        Fix64 t = Fix64::Zero;
        while (!(t > mark))
            t = t + frame;
        return t;
    };
    ASSERT_GE(events.size(), 8U);
    const Fix64 start = frame; // the first tick is past fixNextCommandTime 0
    EXPECT_EQ(events[0], std::make_pair(std::string("state 1"), start));
    // Without a delay half a second after the wave started, else after the delay.
    EXPECT_EQ(events[1],
              std::make_pair("side 1 units " + std::to_string(heroes1 + 1), past(start + Fix64::FromRaw(2048))));
    EXPECT_EQ(events[2].first, "side 2 units " + std::to_string(heroes2 + 1));
    EXPECT_EQ(events[2].second, past(start + Fix64(2)));
    // Both sides hold units: the fight is cut off 10 s after the waves started.
    EXPECT_EQ(events[3], std::make_pair(std::string("state 2"), past(start + Fix64(10))));
    const Fix64 clean = events[3].second;
    EXPECT_EQ(events[4], std::make_pair(std::string("state 3"), past(clean + Fix64(3))));
    // These waits count from the tick on which the previous state was seen, not from the mark
    // itself. Each step can thus add up to a frame, and the expected times are chained for that
    // reason.
    EXPECT_EQ(events[5], std::make_pair(std::string("state 4"), past(events[4].second + Fix64(1))));
    EXPECT_EQ(events[6], std::make_pair(std::string("state 1"), past(events[5].second + Fix64(1))));
    // The same waves again, placed once more.
    EXPECT_EQ(events[7].first, "side 1 units " + std::to_string(heroes1 + 2));
}

TEST_F(MapCardViewTest, WithoutWavesThePreviewPausesAndExitsUntilNewListsArrive)
{
    Build(std::nullopt, Waves(102, 3, Fix64::Zero));
    // One missing list is enough for a no here, even though side 2 has a wave. The answer is no
    // again further down, when side 2 has an empty list.
    EXPECT_FALSE(m->HasRespawnUnit());
    m->UpdateRespawnList(std::nullopt, std::nullopt);
    Tick();
    EXPECT_TRUE(GameData::g_bPause);
    EXPECT_TRUE(GameData::g_bBattleExit);
    // Lifted by the test itself. The update that follows is checked for clearing the exit flag,
    // and the pause is a separate switch.
    GameData::g_bPause = false;
    m->UpdateRespawnList(Waves(101, -3, Fix64::Zero), std::vector<MapRespawnList>{});
    EXPECT_FALSE(GameData::g_bBattleExit);
    EXPECT_FALSE(m->HasRespawnUnit());
    // Enough ticks to pass the half second that a unit without delay waits, and few enough that
    // the waves are not placed a second time.
    for (int i = 0; i < 40; ++i)
        Tick();
    // One side without waves: the other still plays.
    EXPECT_EQ(m->player1->m_listUnits.size(), 1U);
    EXPECT_TRUE(m->player2->m_listUnits.empty());
    m->ClearMap();
    EXPECT_TRUE(m->player1->m_listUnits.empty());
}

} // namespace
