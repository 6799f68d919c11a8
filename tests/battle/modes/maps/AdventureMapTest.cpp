// The adventure map table, the battle-entry dialogue at run time, the
// guidance pages' stand-in and the rules of the four adventure maps.

#include "InstalledViews.h"
#include "ModelTestSupport.h"
#include "OpenGrid.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapAdventureEnergyFastRecovery.h"
#include "battle/modes/maps/MapAdventureMagic.h"
#include "battle/modes/maps/MapAdventurePickTreasure.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/NavHelpUtils.h"
#include "battle/view/AdventureDialogueView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "mvc/Facade.h"
#include "mvc/Mediator.h"
#include "mvc/Notification.h"
#include "services/config/NotificationConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace HotFix_Common;
using BattleTest::Entry;
using LockStep::Fix64;
using LockStep::FixVector3;

// Map 101: a battle-entry dialogue of three pages. Page 1 moves unit 8 (made
// at the start) and moves the camera; unit 7 is made when page 1 starts;
// page 2 lets unit 7 die when it ends; page 3 talks over no unit.
// Map 102: a row without a battle-entry dialogue. Map 103: a battle-entry
// dialogue without pages.
const char* kTable = R"([
 [101, "x", "3", 0, 0, "v", 7, "l", 1, 2, [
   [1, 10, [], []],
   [3, 11, [
     [5, 1, "npc", 1, 1, "", 0, 0, 1001, [[8, 1, 1.5, -2, 0, 0, 0, 1], [0, 5, 4, 0.5, 0, 0, 0.25, 1], [8, 1, 9, 9, 0, 0, 0, 0]]],
     [5, 2, "npc", 2, 2, "sh", 1, 2, 7, [[7, 3, 0, 0, 0, 1, 0, 2]]],
     [5, 3, "npc", 1, 1, "", 0, 0, 99, []]
   ], [
     [7, 101, 1001, 0, 2.5, 1, 0, -1, 1],
     [8, 102, 1002, 0, -2.5, 1, 0, 0, 0]
   ]]]],
 [102, "x", 1, 0, 0, "", 0, "", 0, 0, [[1, 12, [], []]]],
 [103, "x", 1, 0, 0, "", 0, "", 0, 0, [[3, 13, [], []]]]
])";

// Fixture for the table, dialogue and guidance tests. The adventure table and the guidance player
// are process-wide singletons, and a running dialogue keeps its state (made units, page counters)
// inside the loaded table's own rows. One test's leftovers would therefore show up in the next, so
// both are reset before and after a test. With no screen set, a test plays the guidance pages by
// hand through `NavHelpUtils::Update()`.
class AdventureTest : public BattleTest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        AdventureMapManager::Instance().Reset();
        NavHelpUtils::Instance().Reset();
        NavHelpUtils::Instance().SetScreen(nullptr);
    }
    void TearDown() override
    {
        // The singletons are emptied before the base teardown. The battle-end flag is global too:
        // a test that ends its battle would leave it set, and `FramesTo` in a later test would
        // then stop before its first frame.
        NavHelpUtils::Instance().Reset();
        NavHelpUtils::Instance().SetScreen(nullptr);
        AdventureMapManager::Instance().Reset();
        GameData::g_bBattleEnd.store(false);
        ModelTest::TearDown();
    }

    // The map of `catalog` from the map-by-room table as the battle's map.
    MapObject& UseAdventureMap(MapCatalog catalog, std::int32_t mapId, MapInfo info = {})
    {
        // `info` is a copy, so a caller can prepare skins, waves or grants once and reuse them.
        // These three fields are overwritten whatever the caller put there.
        info.Catalog = catalog;
        info.MapId = mapId;
        info.IsAdventure = true;
        MapFactory::Made made = MapFactory::Create(Packet::ROOM_ADVENTURE, info, &net);
        EXPECT_TRUE(made.map);
        // The returned reference is to the map that `g_map` now holds. Another call installs
        // another map, so a reference from an earlier call should not be used after it.
        GameData::g_map = made.map;
        return *made.map;
    }
    void Tick()
    {
        // Time and frame number move on before the map runs, so its rules see the new time. The
        // teams are not stepped here: a unit told to move stays where it is. Tests that need units
        // to act use `Frame()` instead.
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++GameData::g_uGameLogicFrame;
        GameData::g_map->OnLogic();
    }
    AdMapDialogue& Dialogue(std::int32_t mapId)
    {
        // Trigger 3 is the battle-entry dialogue. The result is the live object in the table, not
        // a copy, so it shows the units and page counts of the running battle. The map id must
        // have a row in the loaded table.
        AdMapDialogue* d = AdventureMapManager::Instance().GetAdMapBaseByMapId(mapId)->GetDialogueByTrigger(3);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static std::int32_t Counter(const BattleUnitObject& u, Status s)
    {
        // A status is a counter, not a flag: several sources can hold it at once, and it can drop
        // below zero. A status that was never touched has no entry and reads as 0.
        const auto it = u.m_dicStatus.find(static_cast<std::int32_t>(s));
        return it == u.m_dicStatus.end() ? 0 : it->second;
    }
};

// ---- The table ---------------------------------------------------------------

TEST_F(AdventureTest, TheTableLoadsEveryLevelWithTextIntegersAndFloatDecimals)
{
    AdventureMapManager& table = AdventureMapManager::Instance();
    // A null list means that no load was tried since the reset. That differs from an empty table,
    // which has a list of size 0.
    EXPECT_EQ(table.list(), nullptr);
    EXPECT_EQ(table.GetAdMapBaseByMapId(101), nullptr) << "before any load";
    table.InitAsync(kTable);
    ASSERT_TRUE(table.Inited());
    ASSERT_EQ(table.list()->size(), 3U);
    const AdventureMapBase& row = *table.GetAdMapBaseByMapId(101);
    EXPECT_EQ(row.Catalog, 3) << "an integer written as text";
    EXPECT_EQ(row.Victory, "v");
    EXPECT_EQ(row.Boss_id, 7);
    EXPECT_EQ(row.Loots, "l");
    EXPECT_EQ(row.Recovery, 1);
    EXPECT_EQ(row.Group, 2);
    ASSERT_EQ(row.DialogueList.size(), 2U);
    EXPECT_EQ(row.GetDialogueByTrigger(1)->DialogueId, 10);
    const AdMapDialogue& d = *row.GetDialogueByTrigger(3);
    EXPECT_EQ(d.DialogueId, 11);
    ASSERT_EQ(d.m_listDialogueDetail.size(), 3U);
    const AdMapDialogueDetail& page = d.m_listDialogueDetail[1];
    EXPECT_EQ(page.Dialogue_id, 5);
    EXPECT_EQ(page.Sort, 2);
    EXPECT_EQ(page.Is_left, 2);
    EXPECT_EQ(page.Shadow, "sh");
    EXPECT_EQ(page.Shadow_color, 1);
    EXPECT_EQ(page.Shadow_is_left, 2);
    EXPECT_EQ(page.SpeechBubble, 7);
    const AdMapDialogueUnitAction& move = d.m_listDialogueDetail[0].DialogueUnitActionList[0];
    // Fix64 keeps 12 fraction bits, so 1.0 is raw 4096: 1.5 gives 6144 and -2 gives -8192. The row
    // has two position cells, x and z, and y is filled with zero. Comparing raw values avoids
    // float rounding in the expectation.
    EXPECT_EQ(move.Position, FixVector3(Fix64::FromRaw(6144), Fix64::Zero, Fix64::FromRaw(-8192)));
    EXPECT_FLOAT_EQ(d.m_listDialogueDetail[0].DialogueUnitActionList[1].Delay, 0.25F);
    EXPECT_TRUE(page.DialogueUnitActionList[0].ShowAnimation);
    EXPECT_EQ(page.DialogueUnitActionList[0].Trigger, 2);
    const AdMapDialogueUnit& unit = d.m_listDialogueUnit[0];
    EXPECT_EQ(unit.X, Fix64::FromRaw(10240));
    EXPECT_EQ(unit.Face, -1);
    EXPECT_EQ(unit.CreateAt, 1);
    // The loaded row describes the unit, and the pointer to the battle unit is filled in later,
    // when the dialogue makes it.
    EXPECT_EQ(unit.Unit, nullptr);
    // Map 102 has a dialogue, but its trigger is 1, so asking for trigger 3 finds nothing. An
    // unknown map id gives null one step earlier, at the row itself.
    EXPECT_EQ(table.GetAdMapBaseByMapId(102)->GetDialogueByTrigger(3), nullptr);
    EXPECT_EQ(table.GetAdMapBaseByMapId(999), nullptr);
}

TEST_F(AdventureTest, CellConversionsDuplicatesAndReloadsFollowTheFileRules)
{
    AdventureMapManager& table = AdventureMapManager::Instance();
    struct Case {
        const char* x;
        std::int64_t raw;
    };
    // At 4096 steps per unit, 0.5 is raw 2048 and -1.5 is -6144. 0.0001 would be 0.41 of a step
    // and becomes 0. The last case is a number inside quotes, which must read like a plain one.
    for (const Case c : {Case{"0.5", 2048}, Case{"-1.5", -6144}, Case{"0.0001", 0}, Case{"\"2\"", 8192}}) {
        SCOPED_TRACE(c.x);
        // The cell under test is spliced in as column 4 (X) of the dialogue's only unit. The id is
        // 5 in each round, so a load that failed to replace the table would return the previous
        // round's value.
        table.InitAsync(std::string(R"([[5, 0, 1, 0, 0, "", 0, "", 0, 0, [[3, 1, [], [[1, 0, 0, 0, )") + c.x +
                        R"(, 0, 0, 0, 0]]]]]])");
        EXPECT_EQ(table.GetAdMapBaseByMapId(5)->DialogueList[0]->m_listDialogueUnit[0].X.RawValue(), c.raw);
    }
    // Two rows share id 9 and differ in the Victory text, which tells which one the lookup
    // returns. The action's column 5 holds 2, to show that ShowAnimation is not simply "not zero".
    table.InitAsync(R"([[9, 0, 1, 0, 0, "first", 0, "", 0, 0, [[3, 1, [[0, 0, "", 1, 1, "", 1, 1, 0,
                       [[1, 1, 0, 0, 0, 2, 0, 1]]]], []]]], [9, 0, 1, 0, 0, "second", 0, "", 0, 0, []]])");
    EXPECT_EQ(table.GetAdMapBaseByMapId(9)->Victory, "first") << "the earlier row of an id";
    EXPECT_FALSE(
        table.GetAdMapBaseByMapId(9)->DialogueList[0]->m_listDialogueDetail[0].DialogueUnitActionList[0].ShowAnimation)
        << "only 1 is true";
    // An empty array is a valid load: the table counts as loaded, has no rows, and row 9 of the
    // load before is gone.
    table.InitAsync("[]");
    EXPECT_TRUE(table.Inited());
    EXPECT_TRUE(table.list()->empty());
    EXPECT_EQ(table.GetAdMapBaseByMapId(9), nullptr) << "a second load replaces the table";
}

TEST_F(AdventureTest, AMalformedRowStopsTheLoadNamingMapDialogueAndField)
{
    // The trailing comma lets a bad row follow directly. Rows are counted from zero, so the bad
    // one is reported as "row 1" and one good row is kept before it.
    const std::string good = R"([7, 0, 1, 0, 0, "", 0, "", 0, 0, []], )";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> says;
        // The number of rows still in the list after the failed load. It is 0 where the text as a
        // whole is unusable and 1 where the good row had already been read.
        std::size_t kept;
    };
    // Columns are numbered from zero in the messages. The short row stops after column 2, yet the
    // column named as missing is 6 (Boss_id), not 3. The short action [1, 1] fills columns 0 and 1
    // and fails at column 2. Pages, units and actions are numbered from zero as well, within their
    // dialogue or page.
    const Case cases[] = {
        {"not JSON", "[[", {"basic_adventure.json"}, 0},
        {"not an array", "{}", {"expected an array of rows"}, 0},
        {"row not an array", "[" + good + "5]", {"row 1", "expected an array"}, 1},
        {"short row", "[" + good + "[8, 0, 1]]", {"map 8 (row 1)", "column 6 (Boss_id)", "missing"}, 1},
        {"bad integer", "[" + good + R"([8, 0, "x", 0, 0, "", 0, "", 0, 0, []]])", {"map 8", "column 2 (Catalog)"}, 1},
        {"dialogues not an array",
         "[" + good + R"([8, 0, 1, 0, 0, "", 0, "", 0, 0, 4]])",
         {"map 8", "column 10 (DialogueList)", "expected an array"},
         1},
        {"bad page",
         "[" + good + R"([8, 0, 1, 0, 0, "", 0, "", 0, 0, [[3, 21, [[0, "y", "", 1, 1, "", 1, 1, 0, []]], []]]]])",
         {"map 8", "dialogue 0, id 21, page 0", "column 1 (Sort)"},
         1},
        {"bad unit decimal",
         "[" + good + R"([8, 0, 1, 0, 0, "", 0, "", 0, 0, [[3, 21, [], [[1, 0, 0, 0, "far", 0, 0, 0, 0]]]]]])",
         {"map 8", "id 21, unit 0", "column 4 (X)"},
         1},
        {"short action",
         "[" + good + R"([8, 0, 1, 0, 0, "", 0, "", 0, 0, [[3, 21, [[0, 0, "", 1, 1, "", 1, 1, 0, [[1, 1]]]], []]]]])",
         {"page 0, action 0", "column 2 (Position x)"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows kept by the previous case would spoil the count below, so the table is emptied
        // first. The log capture is new in each round for the same reason: exactly one error is
        // expected per case.
        AdventureMapManager::Instance().Reset();
        Engine::LogCapture log;
        try {
            AdventureMapManager::Instance().InitAsync(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            for (const std::string& s : c.says)
                EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what() << " lacks " << s;
        }
        // A failed load can leave rows in the list while `Inited()` stays false, so a filled list
        // does not prove a complete table. Ask `Inited()` for that.
        EXPECT_FALSE(AdventureMapManager::Instance().Inited());
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "basic_adventure.json"), 1);
        const auto& list = AdventureMapManager::Instance().list();
        EXPECT_EQ(list ? list->size() : 0U, c.kept) << "the rows before the bad one stay";
    }
}

// ---- The dialogue at run time ------------------------------------------------------

TEST_F(AdventureTest, TheDialogueRunsItsPagesUnitsAndActionsAndClosesOnce)
{
    AdventureMapManager::Instance().InitAsync(kTable);
    MapObject& m = UseAdventureMap(MapCatalog::AdventureBattle, 101);
    // The heroes enter the dialogue under their player's id, 1001 and 1002, which the table also
    // uses for a unit's owner. The players must exist before `InitAdventureMapDialogue`, because
    // unit 8 is made there and belongs to 1002.
    Player& a = Make(Entry(1001, 1, 1, {101}));
    Player& b = Make(Entry(1002, 2, 2, {101}));
    m.InitAdventureMapDialogue();
    AdMapDialogue& d = Dialogue(101);
    // The last column of a dialogue unit says when it is made: 0 at the start, 1 when page 1
    // starts. Unit 8 has 0 and unit 7 has 1.
    ASSERT_NE(d.GetUnitById(8), nullptr) << "made at the start";
    EXPECT_EQ(d.GetUnitById(7), nullptr) << "made when page 1 starts";
    BattleUnitObject& eight = *d.GetUnitById(8);
    EXPECT_EQ(eight.m_player, &b);
    EXPECT_EQ(eight.m_nFaceByForced, 0);
    // A unit attack-disabled before the dialogue is not frozen again.
    a.m_hero->setStatus(Status::AttackDisabled, 1);

    // The first tick fires the trigger: it freezes the battle and the units and hands the first
    // page to the guidance player. No page has started yet, so unit 7 is still not made.
    Tick();
    EXPECT_TRUE(m.AIStop);
    EXPECT_TRUE(m.EnergyRecoveryStop);
    EXPECT_EQ(d.GetUnitById(1001), a.m_hero.get());
    EXPECT_EQ(d.GetUnitById(1002), b.m_hero.get());
    // The freeze adds one to both counters of a unit that is free. Hero 1001 was already
    // attack-disabled, so it is passed over entirely: its attack count stays 1 and its move count
    // stays 0.
    EXPECT_EQ(Counter(eight, Status::MoveDisabled), 1);
    EXPECT_EQ(Counter(eight, Status::AttackDisabled), 1);
    EXPECT_EQ(Counter(*a.m_hero, Status::AttackDisabled), 1);
    EXPECT_EQ(Counter(*a.m_hero, Status::MoveDisabled), 0);
    ASSERT_NE(NavHelpUtils::Instance().Builder, nullptr);
    EXPECT_EQ(NavHelpUtils::Instance().Builder, d.StartBuilder());
    // The dialogue sets these against the builder's defaults, where Skip is true and Touch is
    // false.
    EXPECT_FALSE(d.StartBuilder()->Skip);
    EXPECT_TRUE(d.StartBuilder()->Touch);
    // The pages are linked through NextBuilder, so this is page 2. Its Is_left cell is 2, which
    // becomes Right, and its skin "sh" becomes the shadow.
    EXPECT_EQ(d.StartBuilder()->NextBuilder->npc->Direction, NavHelpUtils::NavHelpBuilder::NPCDirection::Right);
    EXPECT_EQ(d.StartBuilder()->NextBuilder->shadow->Skin, "sh");

    // One `Update()` plays one page from start to end, so both page counters stand at 1 after it.
    // Actions with trigger 1 run at the page's start and those with trigger 2 at its end.
    NavHelpUtils::Instance().Update(); // page 1
    EXPECT_EQ(d.StartIndex(), 1);
    EXPECT_EQ(d.EndIndex(), 1);
    ASSERT_NE(d.GetUnitById(7), nullptr);
    BattleUnitObject& seven = *d.GetUnitById(7);
    EXPECT_EQ(seven.m_player, &a);
    EXPECT_EQ(seven.m_nFaceByForced, -1);
    EXPECT_EQ(Counter(seven, Status::MoveDisabled), 1) << "frozen by the page start";
    // Page 1 also has a move of unit 8 to (9, 9), but with trigger 0, which matches neither the
    // start nor the end. The target stays (1.5, -2).
    EXPECT_EQ(eight.m_v3MovePositionByForced, FixVector3(Fix64::FromRaw(6144), Fix64::Zero, Fix64::FromRaw(-8192)));
    EXPECT_EQ(Counter(eight, Status::MoveDisabled), 0) << "the move releases it once";
    EXPECT_FLOAT_EQ(GameData::g_fCameraMoveDelay, 0.25F);
    EXPECT_FLOAT_EQ(GameData::g_v3CameraMoveTo.x, 4.0F) << "a camera move needs no unit";
    EXPECT_FLOAT_EQ(GameData::g_v3CameraMoveTo.z, 0.5F);
    // Show and the page start each entered the heroes, under the same ids;
    // the first entries answer.
    EXPECT_EQ(d.m_listDialogueUnit.size(), 6U);
    // Indexes 0 and 1 are the table's own units 7 and 8, 2 and 3 the heroes entered on showing,
    // and 4 and 5 the heroes entered again at the page start, which gives the 6. Lookup goes by id
    // and takes the first match.
    EXPECT_EQ(d.m_listDialogueUnit[4].Id, 1001);
    EXPECT_EQ(d.GetUnitById(1002), b.m_hero.get());

    // Unit 7's action has trigger 2, so it dies when page 2 ends. One page is still to come, so
    // the battle stays held.
    NavHelpUtils::Instance().Update(); // page 2: unit 7 dies at its end
    EXPECT_TRUE(seven.bKilled());
    EXPECT_TRUE(m.AIStop);
    // The end of the last page closes the dialogue in the same update. The close releases the
    // battle stops, takes one off the freeze counters and clears forced move targets.
    NavHelpUtils::Instance().Update(); // page 3 and the close
    EXPECT_EQ(d.StartIndex(), 3);
    EXPECT_EQ(d.EndIndex(), 3);
    EXPECT_FALSE(m.AIStop);
    EXPECT_FALSE(m.EnergyRecoveryStop);
    // Unit 8's count runs 1 (freeze), 0 (the move lets it walk), -1 (close). Code that reads these
    // counters must expect values below zero.
    EXPECT_EQ(Counter(eight, Status::MoveDisabled), -1) << "the move and the close each took one";
    // Infinity stands for "no forced target". A zero vector could not, as it is a real place on
    // the map.
    EXPECT_EQ(eight.m_v3MovePositionByForced, FixVector3::Infinity);
    EXPECT_EQ(Counter(*a.m_hero, Status::AttackDisabled), 0) << "the close takes one off the skill's count too";
    // Late calls for a page's start or end must change nothing once the last page is over, or the
    // counters would run past the three pages.
    d.UnitAction(1);
    d.UnitAction(2);
    EXPECT_EQ(d.StartIndex(), 3) << "after the last page nothing runs";
    EXPECT_FALSE(NavHelpUtils::Instance().Busy());
    Tick();
    EXPECT_EQ(m.m_listDialogue.size(), 1U) << "the trigger runs once per battle";
}

// A dialogue unit of player 0 belongs to the local player. When a computer
// player sits in the local seat (no local player object, as in the headless
// runner), the player with the local id owns it; without a local id (a
// replay) nobody does, and the unit is not made.
class LocalDialogueUnitTest : public AdventureTest {
protected:
    // Map 104's dialogue unit 1 (row 101 of player 0 at x -2.5, made at the
    // start) with `localId` as the battle's local id and a computer player 1001.
    const BattleUnitObject* MadeUnit(std::int32_t localId)
    {
        AdventureMapManager::Instance().InitAsync(R"([
 [104, "x", 1, 0, 0, "", 0, "", 0, 0, [
   [3, 14, [[5, 1, "npc", 1, 1, "", 0, 0, 1, []]], [[1, 101, 0, 0, -2.5, 1, 0, 1, 0]]]]]
])");
        // The local id is set before the players are made and before the dialogue looks for an
        // owner. An id of 0 stands for a battle without a local player.
        const Packet::GameInitPacket start;
        net.Init(localId, &start, nullptr);
        MapObject& m = UseAdventureMap(MapCatalog::AdventureBattle, 104);
        Packet::PlayerPacket seat = Entry(1001, 1, 1, {101});
        // This makes seat 1001 a computer player. It then sits in the local seat without being the
        // local player object, so `net.Player()` stays null and the owner has to be found by id.
        seat.set_aiopen(1);
        seat.set_aitime(100);
        seatPlayer = &Make(seat);
        Make(Entry(1002, 2, 2, {101}));
        EXPECT_EQ(net.Player(), nullptr) << "the local seat is a computer player";
        m.InitAdventureMapDialogue();
        return Dialogue(104).GetUnitById(1);
    }
    // The computer player of seat 1001, set by `MadeUnit`, so a test can compare it with the
    // unit's owner.
    Player* seatPlayer = nullptr;
};

TEST_F(LocalDialogueUnitTest, GoesToTheSeatWithTheLocalIdWhenTheComputerPlaysIt)
{
    // The capture starts before `MadeUnit`, because an owner that can't be found is logged while
    // the dialogue is set up.
    Engine::LogCapture log;
    const BattleUnitObject* unit = MadeUnit(1001);
    ASSERT_NE(unit, nullptr) << "made at the start for the seat with the local id";
    EXPECT_EQ(unit->m_player, seatPlayer);
    // -2.5 is exact both as a float and as a Fix64, so the positions can be compared for equality.
    EXPECT_EQ(unit->m_fixv3LogicPosition.x, Fix64(-2.5F));
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(LocalDialogueUnitTest, IsNotMadeWithoutALocalId)
{
    Engine::LogCapture log;
    EXPECT_EQ(MadeUnit(0), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "player 0 is null"), 1);
}

TEST_F(AdventureTest, AChangeActionMakesANewHeroThatTheDialogueFollows)
{
    // Action 4 replaces the unit: its column 4 names the new unit row, 3002. The second action is
    // aimed at id 55, which this dialogue does not have. The page must still finish after it.
    AdventureMapManager::Instance().InitAsync(
        R"([[40, 0, 1, 0, 0, "", 0, "", 0, 0, [[3, 1, [[0, 0, "", 1, 1, "", 1, 1, 1001,
           [[1001, 4, 0, 0, 3002, 0, 0, 1], [55, 3, 0, 0, 0, 0, 0, 1]]]], []]]]])");
    MapObject& m = UseAdventureMap(MapCatalog::AdventureBattle, 40);
    Player& a = Make(Entry(1001, 1, 1, {101}));
    m.InitAdventureMapDialogue();
    // A copy of the shared pointer, not a reference. The player lets go of the old hero during the
    // change, and this copy keeps the object alive for the `bKilled()` check.
    const std::shared_ptr<UnitHero> old = a.m_hero;
    Tick();
    Engine::LogCapture log;
    NavHelpUtils::Instance().Update();
    ASSERT_NE(a.m_hero, old);
    EXPECT_TRUE(old->bKilled());
    EXPECT_EQ(a.m_hero->m_unitBase->m_id, 3002);
    // The dialogue's entry for 1001 has to point at the new hero. Otherwise later pages would act
    // on, and release, the dead one.
    EXPECT_EQ(Dialogue(40).GetUnitById(1001), a.m_hero.get());
    EXPECT_FALSE(m.AIStop) << "one page: closed";
}

TEST_F(AdventureTest, ARowWithoutTheDialogueOrADialogueWithoutPagesReleasesTheBattleAtOnce)
{
    AdventureMapManager::Instance().InitAsync(kTable);
    // Three ways to have nothing to show: 102 has a dialogue with another trigger, 103 has the
    // battle-entry dialogue but no pages, and 555 has no row in the table.
    for (const std::int32_t id : {102, 103, 555}) {
        SCOPED_TRACE(id);
        MapObject& m = UseAdventureMap(MapCatalog::AdventureBattle, id);
        // Both stops are set beforehand so that a release can be seen. For 102 and 103 the tick
        // clears them, and for 555 they must stay as they were.
        m.AIStop = true; // as a computer-player stop held from elsewhere would be
        m.EnergyRecoveryStop = true;
        m.InitAdventureMapDialogue();
        Tick();
        EXPECT_EQ(m.AIStop, id == 555) << "no row: nothing runs";
        EXPECT_EQ(m.EnergyRecoveryStop, id == 555);
        // The trigger is entered once in the map's list even when there was nothing to show, and
        // map 555 is no exception.
        EXPECT_EQ(m.m_listDialogue.size(), 1U);
    }
}

// What the dialogue shows, recorded.
class RecordingDialogueView : public AdventureDialogueView {
public:
    void HideUnit(BattleUnitObject& u, bool animationOnly) override
    {
        calls.push_back("hide " + std::to_string(u.m_unitBase->m_id) + (animationOnly ? " animation" : ""));
    }
    void HideSliderCanvas(BattleUnitObject& u) override
    {
        calls.push_back("bar " + std::to_string(u.m_unitBase->m_id));
    }
    // `order` is the drawing order, computed from the unit's z as z * -100 + 1770, plus one to lie
    // above the unit. At z 1 that is 1670 + 1 = 1671, so a unit further back gets a lower number.
    void ShowSpeechBubble(BattleUnitObject& u, std::int32_t order) override
    {
        calls.push_back("bubble " + std::to_string(u.m_unitBase->m_id) + " " + std::to_string(order));
    }
    void HideSpeechBubble() override { calls.push_back("no bubble"); }
    void DestroySpeechBubble() override { calls.push_back("bubble gone"); }
    std::vector<std::string> calls;
};

TEST_F(AdventureTest, TheSpeechBubbleFollowsThePageSpeakerAndIsGoneAfterTheClose)
{
    // Declared before `installed`, so it is destroyed after it and outlives the object that hands
    // out its address.
    RecordingDialogueView view;
    const TestCommon::InstalledViews installed({.dialogue = &view});
    AdventureMapManager::Instance().InitAsync(kTable);
    MapObject& m = UseAdventureMap(MapCatalog::AdventureBattle, 101);
    Make(Entry(1001, 1, 1, {101}));
    Make(Entry(1002, 2, 2, {101}));
    m.InitAdventureMapDialogue();
    Tick();
    // Each update plays one page, and the bubble is set again at its start and its end. The third
    // update also closes the dialogue, which adds the last "bubble gone".
    for (int i = 0; i < 3; ++i)
        NavHelpUtils::Instance().Update();
    // Hero 3001 stands at z 0: order 0 * -100 + 1770, one above.
    // Page 1's start and end, unit 7 made between them; page 2's speaker is
    // unit 7 (z 1); page 3's speaker is no unit.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"no bubble", "bar 102", "bubble 3001 1771", "bar 101", "bubble 3001 1771",
                                        "bubble 3001 1771", "bubble 101 1671", "hide 101 animation", "bubble 101 1671",
                                        "no bubble", "no bubble", "bubble gone"}));
}

// ---- The guidance pages' stand-in ----------------------------------------------------

TEST_F(AdventureTest, TheStandInPlaysPagesInOrderAndSurvivesAThrowingCallback)
{
    using B = NavHelpUtils::NavHelpBuilder;
    const B::Ptr fresh = B::Create();
    EXPECT_TRUE(fresh->Skip);
    EXPECT_FALSE(fresh->Touch);
    EXPECT_EQ(fresh->Text, "");
    EXPECT_EQ(fresh->npc, nullptr);
    EXPECT_EQ(fresh->NextBuilder, nullptr);
    // Unset positions are infinite rather than zero, so a test against zero does not recognise
    // them.
    EXPECT_TRUE(std::isinf(fresh->spritePosition.x) && fresh->spritePosition.x < 0);
    EXPECT_TRUE(std::isinf(fresh->clickPosition.postion.y));
    fresh->SetShadow("s", B::NPCDirection::Right, B::NPCSkinColor::Red)
        .SetShadow("", B::NPCDirection::Left, B::NPCSkinColor::Blue);
    EXPECT_EQ(fresh->shadow->Skin, "s") << "an empty skin leaves the shadow";

    std::vector<std::string> calls;
    const B::Ptr first = B::Create();
    const B::Ptr second = B::Create();
    // The step end throws on purpose. The page's callback must still run and the next page must
    // still follow, or one faulty page would leave the battle held.
    first->SetStepStart([&] { calls.push_back("1 start"); })
        .SetStepEnd([&]() -> void { throw std::runtime_error("broken page"); })
        .SetCallback([&] { calls.push_back("1 close"); })
        .SetNextBuilder(second);
    second->SetCallback([&] { calls.push_back("2 close"); });
    Engine::LogCapture log;
    // `Show()` only queues the pages here. The first update plays page 1, the second plays page 2,
    // and the third finds nothing left and must not repeat a callback.
    first->Show();
    EXPECT_TRUE(NavHelpUtils::Instance().Busy());
    NavHelpUtils::Instance().Update();
    NavHelpUtils::Instance().Update();
    NavHelpUtils::Instance().Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"1 start", "1 close", "2 close"}));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "broken page"), 1);
    EXPECT_FALSE(NavHelpUtils::Instance().Busy());
}

TEST_F(AdventureTest, AMissingScreenClosesThePageSetAndClearsThePause)
{
    // A screen that can't be opened. Nobody could turn the pages, so the whole chain has to be
    // ended by the failed `Show()` itself.
    struct NoScreen : NavHelpUtils::Screen {
        bool Open() override { return false; }
    } screen;
    NavHelpUtils::Instance().SetScreen(&screen);
    // Set by hand so the clearing can be seen. A pause that outlived its closed pages would hold
    // the battle with nothing on screen to end it.
    GameData::g_bPause = true;
    int closes = 0;
    const auto first = NavHelpUtils::NavHelpBuilder::Create();
    const auto last = NavHelpUtils::NavHelpBuilder::Create();
    first->SetCallback([&] { ++closes; }).SetNextBuilder(last);
    last->SetCallback([&] { ++closes; });
    Engine::LogCapture log;
    first->Show();
    // Both callbacks ran inside `Show()`, without an `Update()`. Code that waits for a page's
    // close is therefore also called when no page was shown.
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(GameData::g_bPause);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "no guidance screen"), 1);
}

TEST_F(AdventureTest, AnOpenScreenIsToldOnceInTheNextFrameAndThePageSetIsNotOpenedAgain)
{
    struct Screen : NavHelpUtils::Screen {
        bool Open() override
        {
            ++opens;
            return true;
        }
        int opens = 0;
    } screen;
    // It registers under the guidance screen's mediator name. That name being registered is what
    // makes `Show()` treat the screen as open.
    struct Listener : Mvc::Mediator {
        Listener() : Mvc::Mediator(std::string(NotificationConfig::NavHelpMediator_NAME)) {}
        std::vector<std::string> listNotificationInterests() const override
        {
            return {std::string(NotificationConfig::NavHelpMediator_NEXT_DIALOGUE)};
        }
        void handleNotification(const Mvc::Notification&) override { ++told; }
        int told = 0;
    };
    NavHelpUtils& utils = NavHelpUtils::Instance();
    utils.SetScreen(&screen);
    NavHelpUtils::NavHelpBuilder::Create()->Show();
    EXPECT_EQ(screen.opens, 1) << "no screen open yet: it is opened";
    auto listener = std::make_shared<Listener>();
    ASSERT_TRUE(Mvc::Facade::getInstance().registerMediator(listener));
    const auto first = NavHelpUtils::NavHelpBuilder::Create();
    const auto second = NavHelpUtils::NavHelpBuilder::Create();
    // Two page sets handed over in one frame. They lead to one notification, sent by the next
    // `Update()`, and `Builder` then holds the second. The other update shows that the message is
    // not repeated.
    first->Show();
    second->Show();
    EXPECT_EQ(listener->told, 0) << "told in the next frame";
    utils.Update();
    utils.Update();
    EXPECT_EQ(listener->told, 1);
    EXPECT_EQ(utils.Builder, second) << "the last hand-over of the frame";
    EXPECT_EQ(screen.opens, 1);
    // The facade is shared by the whole process. A listener left behind would make later tests
    // find an open screen and skip the opening.
    Mvc::Facade::getInstance().removeMediator(NotificationConfig::NavHelpMediator_NAME);
}

TEST_F(AdventureTest, CharactersLoadOncePerSkinAndTheLastWaitingCallbackGetsTheObject)
{
    // Keeps the ready callbacks instead of calling them, so the test decides when a load finishes
    // and can queue requests while it is pending.
    struct Loader : NavHelpUtils::NpcLoader {
        void Load(const std::string& skin, std::function<void(Engine::GameObject*)> ready) override
        {
            loads.push_back(skin);
            pending.push_back(std::move(ready));
        }
        std::vector<std::string> loads;
        std::vector<std::function<void(Engine::GameObject*)>> pending;
    } loader;
    Engine::SteppedRuntime engine;
    NavHelpUtils& utils = NavHelpUtils::Instance();
    utils.SetNpcLoader(&loader);
    auto page = NavHelpUtils::NavHelpBuilder::Create();
    page->SetNPC("Arcane", "", "a", NavHelpUtils::NavHelpBuilder::NPCDirection::Left);
    page->SetNPC("Arcane", "", "b", NavHelpUtils::NavHelpBuilder::NPCDirection::Right);
    EXPECT_EQ(loader.loads, std::vector<std::string>{"Arcane"}) << "one load for the same skin";
    std::vector<std::string> got;
    // The load started by the page is still pending, so both requests wait for it. The empty skin
    // is dropped: it starts no load and its callback is not called.
    utils.GetCachedNPC("Arcane", [&](Engine::GameObject* go) { got.push_back("first " + go->name()); });
    utils.GetCachedNPC("Arcane", [&](Engine::GameObject* go) { got.push_back("second " + go->name()); });
    utils.GetCachedNPC("", [&](Engine::GameObject*) { got.push_back("empty"); });
    // One loaded object can serve one request. "second" asked last and gets it, and "first" is
    // asked again through a new load, which is why `loads` grows to 2.
    loader.pending[0](engine.runtime.createObject("one"));
    EXPECT_EQ(got, std::vector<std::string>{"second one"}) << "the one asked last";
    EXPECT_EQ(loader.loads.size(), 2U) << "the other starts a load of its own";
    ASSERT_EQ(loader.pending.size(), 2U);
    loader.pending[1](engine.runtime.createObject("two"));
    EXPECT_EQ(got, (std::vector<std::string>{"second one", "first two"}));
    EXPECT_FALSE(utils.IsCached("Arcane")) << "handed out";
    Engine::GameObject* back = engine.runtime.createObject("back");
    // A character handed out is no longer cached until it is put back here. Caching a second one
    // under the same skin logs an error and keeps the first, as the next request shows by getting
    // "back".
    utils.CacheNPC("Arcane", back);
    Engine::LogCapture log;
    utils.CacheNPC("Arcane", engine.runtime.createObject("again"));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "cached already"), 1);
    utils.GetCachedNPC("Arcane", [&](Engine::GameObject* go) { got.push_back(go->name()); });
    EXPECT_EQ(got.back(), "back");
    // `loader` is a local, so the guidance player has to drop its pointer before this test
    // returns.
    utils.SetNpcLoader(nullptr);
}

// ---- The adventure maps' rules ------------------------------------------------------

// The model's units plus a crystal (body width 60 / 75 = 0.8) and two treasures.
std::string AdventureUnitTable()
{
    // The base table is JSON text, so it is extended as text: the closing bracket and what follows
    // it are cut off, rows with a leading comma are added, and the array is closed again.
    std::string table = ModelScenario::kUnitTable;
    table.erase(table.find_last_of(']'));
    table += R"(,
  [2007, "c2007", "c", 9, "", 0, 500, 1, 0, 0, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []])";
    // The two rows differ only in their id. What tells the treasures apart in the tests, an energy
    // cost for 4001 and a card slot for 4002, therefore follows from the id.
    for (const int id : {4001, 4002})
        table += ",\n  [" + std::to_string(id) +
            R"(, "t", "t", 5, "", 0, 10, 1, 0, 0, [0, 20, 20, 20, 1], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []])";
    return table + "\n]";
}

// Builds one wave: its units, the battle second at which it is due, and the gap after which it
// comes again. `incTime` 0 is for waves meant to come once.
MapRespawnList Wave(std::vector<std::int32_t> units, int time, int incTime = 0)
{
    MapRespawnList w;
    for (const std::int32_t u : units)
        w.List.emplace_back(u, 0);
    w.time = Fix64(time);
    w.incTime = Fix64(incTime);
    return w;
}

class AdventureMapsTest : public AdventureTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, and the larger unit table then takes the place of the one
        // the model tests use. The load returns an error text on failure, so an empty optional is
        // success.
        AdventureTest::SetUp();
        ASSERT_EQ(UnitManager::Instance().InitAsync(AdventureUnitTable()), std::nullopt);
    }
    // One logic frame: the teams, then the map's rules.
    void Frame()
    {
        Step();
        GameData::g_map->OnLogic();
    }
    void FramesTo(int seconds)
    {
        // `seconds` is a point in battle time, not a duration: `FramesTo(5)` after `FramesTo(2)`
        // runs about three seconds. It stops at the last frame that does not pass that point, or
        // earlier if the battle ends.
        while (GameData::g_fixGameLogicTime + GameData::g_fixFrameLen <= Fix64(seconds) &&
               !GameData::g_bBattleEnd.load())
            Frame();
    }
    Engine::SteppedRuntime engine;
};

TEST_F(AdventureMapsTest, TheRoomTablePlaysEveryAdventureCatalogWithItsAssetsAndSwitches)
{
    // The same skin goes to all four maps. The fast-recovery map builds its level name from it
    // (MapLevel6), while the face-to-face map keeps its fixed MapLevel4.
    MapInfo info;
    info.MapSkin = 6;
    {
        auto& m = UseAdventureMap(MapCatalog::AdventureEnergyFastRecovery, 1, info);
        EXPECT_NE(dynamic_cast<MapAdventureEnergyFastRecovery*>(&m), nullptr);
        EXPECT_EQ(m.PositionPath(), "Positions5");
        EXPECT_EQ(m.MapPath(), "MapLevel6");
        EXPECT_TRUE(m.CanDrawCard());
    }
    {
        auto& m = UseAdventureMap(MapCatalog::AdventureTD, 1, info);
        EXPECT_NE(dynamic_cast<MapAdventureTD*>(&m), nullptr);
        EXPECT_EQ(m.PositionPath(), "Positions6");
        EXPECT_TRUE(m.ShowDrawCard());
    }
    {
        auto& m = UseAdventureMap(MapCatalog::AdventurePickTreasure, 1, info);
        EXPECT_NE(dynamic_cast<MapAdventurePickTreasure*>(&m), nullptr);
        EXPECT_EQ(m.PositionPath(), "Positions5");
        EXPECT_TRUE(m.ShowSoldierAmount());
        EXPECT_FALSE(m.CanDrawCard());
        EXPECT_EQ(m.PlayerUnitAmountMax(), 5);
        EXPECT_FALSE(m.IsHeroEnableStrength());
    }
    {
        auto& m = UseAdventureMap(MapCatalog::AdventureMagic, 1, info);
        EXPECT_NE(dynamic_cast<MapAdventureMagic*>(&m), nullptr);
        EXPECT_EQ(m.MapPath(), "MapLevel4");
        EXPECT_EQ(m.AStarPath(), "AStarMap4");
        EXPECT_EQ(m.PositionPath(), "PositionsFace2Face");
        EXPECT_EQ(m.DataPath(), "Level/Map4/map4.bytes");
        EXPECT_EQ(m.CrystalId(), 2007);
        EXPECT_TRUE(m.ShowDrawCard());
        EXPECT_FALSE(m.CanDrawCard());
        EXPECT_FALSE(m.ShowChangeCard());
    }
}

TEST_F(AdventureMapsTest, TowerDefenceWavesArmAndAttackTroopOneAndTheLastWaveGoneWins)
{
    MapInfo info;
    // List 1 holds the attackers, due at second 2, and list 2 the buildings, due at second 1. Five
    // buildings are asked for on purpose, one more than there are places.
    info.RespawnList1 = std::vector<MapRespawnList>{Wave({101, 101}, 2)};
    info.RespawnList2 = std::vector<MapRespawnList>{Wave({201, 201, 201, 201, 201}, 1)};
    auto& m = static_cast<MapAdventureTD&>(UseAdventureMap(MapCatalog::AdventureTD, 1, info));
    Player& a = Make(Entry(1001, 1, 1, {101}));
    m.OnBattleInited();
    ASSERT_NE(m.m_tdPlayer, nullptr);
    EXPECT_EQ(m.m_tdPlayer->m_troop->m_troopId, 2);
    // Raw -2048 is -0.5. Building places are numbered 0 to 3, so 4 has none and gives infinity.
    EXPECT_EQ(m.GetHeroRespawnPosition(3, 1, 0), FixVector3(Fix64::FromRaw(-2048), Fix64::Zero, Fix64::Zero));
    EXPECT_EQ(MapAdventureTD::GetBuildingRespawnPosition(4), FixVector3::Infinity);

    // A dialogue holding the map moves every wave back by its frames.
    m.AIStop = true;
    for (int i = 0; i < 45; ++i)
        Frame();
    // While the map is held, each frame adds one frame length to the due times: after 45 frames
    // the wave is due at 2 s plus 45 frames. The waves keep their distance from the moment the
    // battle resumes.
    EXPECT_EQ(m.m_respawnListEnemy.front().time, Fix64(2) + GameData::g_fixFrameLen * Fix64(45));
    m.AIStop = false;
    // Read after the hold, because the hold has moved it. The extra frame after the loop gives the
    // map one run past the due time.
    const Fix64 due = m.m_respawnListBuilding.front().time;
    while (GameData::g_fixGameLogicTime < due)
        Frame();
    Frame();
    std::vector<FixVector3> built;
    // The buildings are made for the human player, not for the map's own wave player, so they are
    // looked for among `a`'s units.
    for (const auto& u : a.m_listUnits)
        if (u->m_unitBase->m_id == 201)
            built.push_back(u->m_fixv3LogicPosition);
    ASSERT_EQ(built.size(), 4U) << "four building points; the fifth unit is not built";
    EXPECT_EQ(built[1], MapAdventureTD::GetBuildingRespawnPosition(1));
    EXPECT_TRUE(m.m_respawnListBuilding.empty());
    while (!m.m_respawnListEnemy.empty())
        Frame();
    // Exactly the two attackers: the wave player has no hero in its list. The waves are used up by
    // now, but the battle goes on as long as these two live.
    ASSERT_EQ(m.m_tdPlayer->m_listUnits.size(), 2U);
    EXPECT_TRUE(m.m_tdPlayer->m_listUnits[0]->m_bMoveToEmenyHero);
    EXPECT_FALSE(m.HasEnded());
    for (const auto& u : m.m_tdPlayer->m_listUnits)
        u->killSelf();
    // The map notices the cleared field in its own frame rules, so it gets a few frames. The limit
    // of 5 keeps a battle that does not end from looping forever.
    for (int i = 0; i < 5 && !m.HasEnded(); ++i)
        Frame();
    EXPECT_TRUE(m.HasEnded());
    EXPECT_EQ(net.GetPlayerScore(1001)->win(), 1);
}

TEST_F(AdventureMapsTest, FaceToFaceWavesAndGrantsCycleAndTheCrystalsDecideTheBandAndResult)
{
    // The map finds its places by object name: children "1" and "2" of BaseList are the crystals'
    // places, and children of RespawnList with a `MapRespawnPoint` are the lanes' ends.
    Engine::GameObject* level = engine.runtime.createObject("MapLevel4");
    Engine::GameObject* bases = engine.runtime.createObject("BaseList", &level->transform());
    engine.runtime.createObject("1", &bases->transform())->transform().setLocalPosition({-10.0F, 0.0F, 0.0F});
    engine.runtime.createObject("2", &bases->transform())->transform().setLocalPosition({10.0F, 0.0F, 0.0F});
    Engine::GameObject* marks = engine.runtime.createObject("RespawnList", &level->transform());
    // Troop 2's mark is added first, so sorting by child order instead of by `TroopId` would swap
    // the two sides.
    for (const int troop : {2, 1}) {
        Engine::GameObject* mark = engine.runtime.createObject("m", &marks->transform());
        mark->addComponent<MapRespawnPoint>()->TroopId = troop;
        mark->transform().setLocalPosition({troop == 1 ? -8.0F : 8.0F, 0.0F, 1.0F});
    }
    MapInfo info;
    info.RespawnList1 = std::vector<MapRespawnList>{Wave({101, 101}, 20, 20)};
    MapCardList grant;
    grant.List.emplace_back(102, 1);
    // One card at second 1, then again after 3 seconds, so the next one is due at second 4.
    grant.time = Fix64(1);
    grant.incTime = Fix64(3);
    info.CardList1 = std::vector<MapCardList>{grant};
    auto& m = static_cast<MapAdventureMagic&>(UseAdventureMap(MapCatalog::AdventureMagic, 1, info));
    // `Init` reads the level and must come before `OnBattleInited`, which places the crystals.
    // Troop 2's lane starts at its own respawn point, and troop 1's lane ends there.
    m.Init(level);
    ASSERT_EQ(m.m_respawnPointList1.size(), 1U);
    EXPECT_EQ(m.m_soliderPath2[0]->m_listPoint.front(), m.m_respawnPointList2[0]);
    Player& a = Make(Entry(1001, 1, 1, {101}));
    Player& b = Make(Entry(2001, 2, 2, {101}));
    m.OnBattleInited();
    EXPECT_EQ(m.player1, &a);
    EXPECT_EQ(m.player2, &b);
    ASSERT_TRUE(m.m_Crystal1 && m.m_Crystal2);
    EXPECT_EQ(m.m_Crystal1->m_player, &a);
    EXPECT_FLOAT_EQ(GameData::g_v3CameraMoveTo.x, -10.0F);
    // The band where a player may place runs from crystal to crystal, shifted by one body width.
    // With crystals at x -10 and 10 and a width of 0.8, player a gets -10.8 to 9.2 and player b
    // gets -9.2 to 10.8. Each band takes in its owner's crystal and stops short of the other one.
    const Fix64 w = m.m_Crystal1->m_unitBase->m_unitBodyWidth;
    EXPECT_EQ(m.GetPlaceRect(a),
              LockStep::FixVector2(m.m_Crystal1->m_fixv3LogicPosition.x - w, m.m_Crystal2->m_fixv3LogicPosition.x - w));
    EXPECT_EQ(m.GetPlaceRect(b),
              LockStep::FixVector2(m.m_Crystal1->m_fixv3LogicPosition.x + w, m.m_Crystal2->m_fixv3LogicPosition.x + w));

    const std::int32_t cards = a.getAllCardAmount();
    FramesTo(2);
    EXPECT_EQ(a.getAllCardAmount(), cards + 1);
    EXPECT_EQ(m.m_cardList1.front().time, Fix64(4)) << "a lone grant comes back after its own gap";
    FramesTo(21);
    std::vector<BattleUnitObject*> wave;
    // The hero is in the same unit list, so it is filtered out to leave the wave's soldiers.
    for (const auto& u : a.m_listUnits)
        if (u->m_unitBase->m_id == 101 && u.get() != a.m_hero.get())
            wave.push_back(u.get());
    ASSERT_EQ(wave.size(), 2U);
    ASSERT_TRUE(wave[1]->m_mapPath);
    EXPECT_EQ(wave[1]->m_mapPath->m_listPoint.back(), m.m_respawnPointList2[0]) << "unit k follows lane 0";
    // The wave came at second 20 and was put back with its gap of 20. A lone repeating wave
    // therefore stays in the list, where the tower-defence waves run out.
    EXPECT_EQ(m.m_respawnList1.front().time, Fix64(40));
    m.AIStop = true;
    for (int i = 0; i < 45; ++i)
        Frame();
    EXPECT_EQ(m.m_respawnList1.front().time, Fix64(40) + GameData::g_fixFrameLen * Fix64(45));
    m.AIStop = false;

    a.m_hero->killSelf();
    Frame();
    EXPECT_FALSE(m.HasEnded()) << "a hero's death does not end this battle";
    // With -1 the map works out the winner from the crystals: troop 1's is gone, so troop 2 wins.
    // A troop number given instead decides the result by itself: `GetResult(1)` makes troop 1 win
    // although its crystal is dead.
    m.m_Crystal1->killSelf();
    const auto result = m.GetResult(-1);
    ASSERT_EQ(result.size(), 2U);
    EXPECT_EQ(result[0].win(), 0);
    EXPECT_EQ(result[1].win(), 1);
    EXPECT_EQ(m.GetResult(1)[0].win(), 1);
}

TEST_F(AdventureMapsTest, TreasureHuntSlotsRespawnAndThePickCheckCountsCardsEnergyAndUnits)
{
    Engine::GameObject* level = engine.runtime.createObject("MapLevel");
    Engine::GameObject* list = engine.runtime.createObject("TreasureList", &level->transform());
    Engine::GameObject* slot = engine.runtime.createObject("a", &list->transform());
    auto* options = slot->addComponent<TreasureOptions>();
    options->UnitId = 4002;
    options->RespawnInterval = 10;
    slot->transform().setLocalPosition({1.5F, 0.0F, -2.0F});
    engine.runtime.createObject("plain", &list->transform());
    auto& m = static_cast<MapAdventurePickTreasure&>(UseAdventureMap(MapCatalog::AdventurePickTreasure, 1));
    m.Init(level);
    ASSERT_EQ(m.TreasureList().size(), 1U) << "a child without options is skipped";
    EXPECT_EQ(m.TreasureList()[0]->RespawnPosition(), FixVector3(Fix64(1.5F), Fix64::Zero, Fix64(-2)));
    // The pair covers both limits: `four` has a free card place but no energy, and `five` has a
    // full hand and 5 energy. The same treasure can thus be open to one and refused to the other.
    Player& four = Make(Entry(1001, 1, 1, {101, 101, 101, 101}, 0));
    Player& five = Make(Entry(2001, 2, 2, {101, 101, 101, 101, 101}, 5));
    m.OnBattleInited();
    ASSERT_NE(m.TreasurePlayer(), nullptr);
    // The slots are filled by the map's frame rules, not by `OnBattleInited`, so one frame has to
    // run before `Unit()` is set.
    Frame();
    ASSERT_TRUE(m.TreasureList()[0]->Unit());
    auto& free = *m.TreasureList()[0]->Unit();
    EXPECT_EQ(m.CanPickupTreasure(free, four), MapObject::PickCheckResult::OK);
    EXPECT_EQ(m.CanPickupTreasure(free, five), MapObject::PickCheckResult::NO_Card);
    // Made directly through the treasure player, so it belongs to no slot and doesn't affect the
    // slot's respawn checked below.
    UnitCreateParams ucp(4001, CardType::None);
    auto priced =
        std::dynamic_pointer_cast<UnitTreasure>(m.TreasurePlayer()->createUnit(ucp, 1, nullptr, nullptr, 0)[0]);
    ASSERT_TRUE(priced);
    ASSERT_GT(priced->UseEnergy(), 0);
    EXPECT_EQ(m.CanPickupTreasure(*priced, four), MapObject::PickCheckResult::NO_Energy);
    EXPECT_EQ(m.CanPickupTreasure(*priced, five), MapObject::PickCheckResult::OK);
    // Five soldiers bring the player to the map's limit of 5 units. The same box that was allowed
    // a moment ago is now refused for the unit count.
    for (int i = 0; i < 5; ++i) {
        UnitCreateParams soldier(101, CardType::Soldier);
        five.createUnit(soldier, 1, nullptr, nullptr, 0);
    }
    EXPECT_EQ(m.CanPickupTreasure(*priced, five), MapObject::PickCheckResult::NO_Unit);
    // Picked: the slot waits its interval, then respawns.
    m.OnPickTreasure(&free, four);
    free.killSelf();
    EXPECT_EQ(m.TreasureList()[0]->NextRespawn(), GameData::g_fixGameLogicTime + Fix64(10));
    FramesTo(5);
    EXPECT_TRUE(m.TreasureList()[0]->Unit()->bKilled());
    FramesTo(12);
    // `Unit()` is asked again instead of using `free`: the slot may hold a different unit after a
    // respawn.
    EXPECT_FALSE(m.TreasureList()[0]->Unit()->bKilled());
}

TEST_F(AdventureMapsTest, TheNearestTreasureIsClaimedOnceAndAFullHandSkipsTheCardChest)
{
    Engine::GameObject* level = engine.runtime.createObject("MapLevel");
    Engine::GameObject* list = engine.runtime.createObject("TreasureList", &level->transform());
    // The nearest slot holds the card chest and the order is mixed, so taking the first slot, or
    // the nearest without the pick check, would give a wrong answer.
    const struct {
        std::int32_t id;
        float x;
    } slots[] = {{4001, 6.0F}, {4002, 1.0F}, {4001, 3.0F}};
    for (const auto& s : slots) {
        Engine::GameObject* slot = engine.runtime.createObject("s", &list->transform());
        auto* options = slot->addComponent<TreasureOptions>();
        options->UnitId = s.id;
        options->RespawnInterval = 10;
        slot->transform().setLocalPosition({s.x, 0.0F, 0.0F});
    }
    auto& m = static_cast<MapAdventurePickTreasure&>(UseAdventureMap(MapCatalog::AdventurePickTreasure, 1));
    m.Init(level);
    Player& a = Make(Entry(1001, 1, 1, {101, 101, 101, 101, 101}, 10));
    m.OnBattleInited();
    Frame();
    // With the hero at the origin, a slot's distance is simply its x.
    a.m_hero->m_fixv3LogicPosition = FixVector3::Zero;
    // The chest at x 1 is refused for the full hand; the box at x 3 is next.
    MapTreasure* first = m.GetNearestTreasure(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->RespawnPosition().x, Fix64(3));
    EXPECT_EQ(first->OrderPlayer, &a);
    // The search reorders the map's own list, here to 1, 3, 6. An index taken before a call to
    // `GetNearestTreasure` can mean another slot after it.
    EXPECT_EQ(m.TreasureList()[0]->RespawnPosition().x, Fix64(1)) << "the slots sorted by distance";
    MapTreasure* second = m.GetNearestTreasure(a);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RespawnPosition().x, Fix64(6)) << "its own earlier claim is not taken again";
    // Both boxes carry a claim by now and the chest is still refused for the full hand, so nothing
    // is left to offer.
    EXPECT_EQ(m.GetNearestTreasure(a), nullptr);
    a.m_hero->killSelf();
    EXPECT_EQ(m.GetNearestTreasure(a), nullptr) << "no live hero";
}

// A computer player on the treasure hunt looks for treasure: the map's state
// list offers its slot state first, the slot state's builder takes the slot
// the map's own nearest-treasure choice names, and its hero walks there and
// opens the treasure.
TEST_F(AdventureMapsTest, TheTreasureHuntsComputerPlayerGoesForTheNearestTreasureAndOpensIt)
{
    // The hero has to find a path to the box, so the open grid must exist for as long as the test
    // walks it.
    const PathTest::OpenGrid grid;
    Engine::GameObject* level = engine.runtime.createObject("MapLevel");
    Engine::GameObject* list = engine.runtime.createObject("TreasureList", &level->transform());
    for (const float x : {6.0F, 3.0F}) {
        Engine::GameObject* slot = engine.runtime.createObject("s", &list->transform());
        auto* options = slot->addComponent<TreasureOptions>();
        options->UnitId = 4001;
        // The long interval puts off the respawn, which could give the slot a new unit while
        // `nearest` still points at the old one.
        options->RespawnInterval = 40;
        slot->transform().setLocalPosition({x, 0.0F, 0.0F});
    }
    auto& m = static_cast<MapAdventurePickTreasure&>(UseAdventureMap(MapCatalog::AdventurePickTreasure, 1));
    m.Init(level);
    Packet::PlayerPacket entry = Entry(1001, 1, 1, {101}, 10);
    entry.set_aiopen(1);
    entry.set_aitime(100);
    // The cast to a reference throws if the entry did not make a computer player, which fails the
    // test here instead of further down.
    auto& ai = dynamic_cast<PlayerAI&>(Make(entry));
    m.OnBattleInited();
    Frame();
    ASSERT_TRUE(ai.m_hero);
    ai.m_hero->m_fixv3LogicPosition = FixVector3::Zero;
    // A vision of 8 takes in both boxes, at 3 and 6, so the choice rests on distance and not on
    // what the hero can see.
    ai.m_hero->m_fixVisionDistance = Fix64(8);
    ASSERT_EQ(m.TreasureList().size(), 2U);
    ASSERT_TRUE(m.TreasureList()[1]->Unit());
    // Slot 1 is the box at x 3, as no search has sorted the list yet. The unit itself is
    // remembered because the search may move the slot to another index.
    const UnitTreasure* nearest = m.TreasureList()[1]->Unit().get();

    // A separate state manager, made just to look at the builder order. The computer player uses
    // its own, read below through `GetAIStateManager()`.
    const std::unique_ptr<AIStateManager> states = AIMap::Current().CreateAIStateManager(ai);
    ASSERT_FALSE(states->builders.empty());
    EXPECT_EQ(states->builders.front(), &AIStateMoveToTreasure_BoxATPickTreasure::builder);

    // The computer player's own frames (it acts on frame records): its slot
    // state takes the box at x 3, nearer than the one at x 6, and its hero
    // walks there and opens it.
    const std::vector<Packet::GameOpToClient> none;
    // An empty record list is passed, not null: the frame has a record, but no player input in it.
    Step(&none);
    m.OnLogic();
    const AIState* current = ai.GetAIStateManager()->CurrentAiState();
    ASSERT_NE(current, nullptr) << "the slot state's builder asks the treasure hunt for its slot";
    ASSERT_EQ(current->className(), AIStateMoveToTreasure_BoxATPickTreasure::kClassName);
    // The class name was checked just above, so the static cast is to the real type.
    const auto* state = static_cast<const AIStateMoveToTreasure_BoxATPickTreasure*>(current);
    ASSERT_NE(state->m_lockBox, nullptr);
    EXPECT_EQ(state->m_lockBox->Unit().get(), nearest);
    EXPECT_EQ(state->m_lockBox->OrderPlayer, &ai);
    // Stops as soon as the box is opened. 300 frames is the upper limit for the walk, so a hero
    // that gets stuck fails the test instead of hanging it.
    for (int i = 0; i < 300 && !nearest->bKilled(); ++i) {
        Step(&none);
        m.OnLogic();
    }
    EXPECT_TRUE(nearest->bKilled()) << "the hero opened the nearest box";
}

// ---- The shipped table ----------------------------------------------------------------

std::string ReadSource(const std::string& path)
{
    // The path is taken from the source folder set at build time, so the test does not depend on
    // the working directory. A file that can't be opened gives empty text, which then fails as
    // invalid JSON where it is parsed.
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AdventureTest, TheShippedTableHasAMapOfEachCatalogWithABattleEntryDialogueOfShippedUnitsAndTexts)
{
    AdventureMapManager::Instance().InitAsync(ReadSource("data/Res/Json/basic_adventure.json"));
    const nlohmann::json units = nlohmann::json::parse(ReadSource("data/Res/Json/basic_cards_unit.json"));
    std::set<std::int32_t> unitIds;
    for (const auto& row : units)
        unitIds.insert(row[0].get<std::int32_t>());
    const nlohmann::json texts =
        nlohmann::json::parse(ReadSource("data/Res/Json/locale/summary_adventure_dialogue-en-us.json"));
    // A page text is found by dialogue id and page number together. The locale file stores both as
    // text, so the integers of a page are turned into text for the lookup: dialogue 5, page 2
    // becomes {"5", "2"}.
    std::set<std::pair<std::string, std::string>> textIds;
    for (const auto& row : texts)
        textIds.emplace(row[0].get<std::string>(), row[1].get<std::string>());
    std::vector<std::int32_t> catalogs;
    for (const auto& row : *AdventureMapManager::Instance().list()) {
        SCOPED_TRACE(row->MapId);
        catalogs.push_back(row->Catalog);
        const AdMapDialogue* d = row->GetDialogueByTrigger(3);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->m_listDialogueDetail.empty());
        for (const AdMapDialogueDetail& page : d->m_listDialogueDetail)
            EXPECT_TRUE(textIds.count({std::to_string(page.Dialogue_id), std::to_string(page.Sort)}))
                << "page text " << page.Dialogue_id << "/" << page.Sort;
        for (const AdMapDialogueUnit& u : d->m_listDialogueUnit) {
            // At run time the heroes are entered under their player ids, and lookup takes the
            // first entry with an id. A table unit numbered in that range would be found in place
            // of a hero.
            EXPECT_LT(u.Id, 1001) << "hero ids are given at run time";
            // A unit id of 0 is accepted without a unit row. Other ids must be in the unit table.
            EXPECT_TRUE(u.UnitId == 0 || unitIds.count(u.UnitId)) << u.UnitId;
        }
    }
    // The comparison includes the file's order and allows one map per catalog, so adding or moving
    // a row means changing this list as well.
    EXPECT_EQ(catalogs, (std::vector<std::int32_t>{2, 3, 4, 6}));
}

} // namespace
