/*
 * Checks the static tunables of GameData and how InitGameConfig fills them from configuration
 * lists. The fixture sets known values and empties the configuration; a test then stores keys and
 * a room type, runs InitGameConfig and reads the statics back. Because the statics outlive each
 * call, the tests can also tell a value that was written from one that was kept. The table of
 * effect kinds and its warnings are covered as well.
 */
#include "BattleTestSupport.h"
#include "ConfigValues.h"

#include "battle/core/GameData.h"
#include "battle/loop/BattleWorld.h"
#include "engine/Log.h"

namespace BattleTest {
namespace {

using LockStep::Fix64;

// Each test starts from the static defaults of the tunables it reads.
class GameDataTest : public ::testing::Test {
protected:
    // Also called by hand before each malformed case, so it has to restore every tunable those
    // checks read.
    void SetUp() override
    {
        ResetGlobals();
        // Starts as ended, so a test can see InitGameConfig clear the flag.
        GameData::g_bBattleEnd.store(true);
        GameData::g_nEnergyRecovery = 4;
        GameData::g_nInitEnergy = 0;
        // True here and false in the full configuration's second list, so a kept value and a
        // loaded one can be told apart.
        GameData::g_listAIPlaceCardInArsenalTower.fill(true);
        GameData::g_listAIAttackArsenalTower.fill(true);
        GameData::g_nAIHeroHurtInFrame = 0;
        GameData::g_listAIHeroHurt2.clear();
        GameData::g_listAIHeroHurt3.clear();
        GameData::g_listAILongestLimit.clear();
        GameData::g_nAIPickTreasureLevel = 0;
        GameData::g_nPlaceCardSpace = 0;
        GameData::g_nPickPurifyBotThreshold = Fix64(100);
        ClearConfig();
    }
    void TearDown() override
    {
        ClearConfig();
        GameData::g_fTimeScale = 1.0F;
    }
};

// The entries of a complete "game_battle_config", with distinct values.
ConfigValue::Array battleEntries()
{
    // The position in the list decides the meaning, and tests replace entries by index: 0 and 1
    // are boolean lists, 3 and 5 lists of pairs, 6 a list by room type. The last, entry 10, is a
    // number and not text, so both forms are read.
    return {List({"true", "FALSE", "True"}),
            List({"false"}),
            Text("12"),
            List(ConfigValue::Array{List({"100", "5"}), List({"-3", "7"})}),
            List({"608", "640"}),
            List(ConfigValue::Array{List({"1", "2"})}),
            List({"3", "4", "5"}),
            Text("30"),
            Text("40"),
            Text("50"),
            ConfigValue(150)};
}

ConfigValue fullBattleConfig() { return List(battleEntries()); }

TEST_F(GameDataTest, StaticDefaults)
{
    // Raw values are compared, so a difference of a single fixed-point step shows, which a rounded
    // decimal could hide.
    EXPECT_EQ(GameData::g_fixFrameLen.RawValue(), 273);
    EXPECT_EQ(GameData::g_uGameStartFrame, 45);
    EXPECT_EQ(GameData::g_nStartDelay.RawValue(), 12288);
    EXPECT_EQ(GameData::g_fixPlaceCardSizeUnit.RawValue(), 20889);
    EXPECT_EQ(GameData::g_fixAcceptCardOffset.z.RawValue(), 1638);
    EXPECT_EQ(GameData::g_fixMoveCompletedThreshold.RawValue(), 819);
    EXPECT_EQ(GameData::g_fixDistance1.RawValue(), 4369);
    EXPECT_EQ(GameData::g_fixDistance2.RawValue(), 7645);
    EXPECT_EQ(GameData::g_fixDistance3.RawValue(), 12014);
    EXPECT_EQ(GameData::g_nDistanceRatio, 75);
    EXPECT_EQ(GameData::g_listCheckLockUnit, (std::array<std::int32_t, 4>{608, 640, 612, 623}));
    EXPECT_EQ(GameData::g_directions[6], LockStep::FixVector3(-1, 0, -1));
    EXPECT_EQ(GameData::g_directions[7], LockStep::FixVector3(-1, 0, 1));
    EXPECT_NE(GameData::g_troopManager, nullptr);
    EXPECT_NE(GameData::g_bulletFactory, nullptr);
}

TEST_F(GameDataTest, NoBattleRunningMeansEnded)
{
    EXPECT_TRUE(GameData::g_bBattleEnd.load());
    // The configuration is empty here, so starting a battle does not depend on any key being
    // present.
    GameData::InitGameConfig();
    EXPECT_FALSE(GameData::g_bBattleEnd.load());
    EXPECT_EQ(GameData::g_fTimeScale, 1.0F);
}

TEST_F(GameDataTest, EffectKindTable)
{
    // The ids combined as percentages, kind 2. Id 0 has kind 0 and the remaining ids are additive,
    // kind 1: id 4 gives 2, id 5 gives 1. The loop runs over the whole table, so a new percentage
    // effect must be added here too.
    const int percentage[] = {2, 4, 6, 8, 10, 14, 16, 19, 33, 36, 37, 39};
    for (int id = 0; id < GameData::kStateTypeCount; ++id) {
        SCOPED_TRACE(id);
        const bool isPercentage = std::find(std::begin(percentage), std::end(percentage), id) != std::end(percentage);
        EXPECT_EQ(GameData::StateTypeOf(id), id == 0 ? 0 : isPercentage ? 2 : 1);
    }
}

TEST_F(GameDataTest, EffectIdOutsideTheTableIsLoggedOnceAndAdditive)
{
    Engine::LogCapture log;
    EXPECT_EQ(GameData::StateTypeOf(45), 1);
    EXPECT_EQ(GameData::StateTypeOf(45), 1);
    EXPECT_EQ(GameData::StateTypeOf(-1), 1);
    EXPECT_EQ(GameData::StateTypeOf(1000), 1);
    // The space after the number keeps this from matching a longer id such as 450.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "effect id 45 "), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "effect id -1 "), 1);
    // Four lookups used three different ids, so there are three warnings.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "effect id"), 3);
    // The battle's end counts the repeat; the next battle logs it again.
    ResetBattle(Packet::ROOM_SINGLE);
    // The total includes the first lookup, which had its own warning, as well as the silent
    // repeat.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "effect id 45 outside the table, combined additively: 2 times"), 1);
    EXPECT_EQ(GameData::StateTypeOf(45), 1);
    // Three lines now name id 45: the first warning, the total at the battle's end and the new
    // warning after the reset.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "effect id 45 "), 3);
}

TEST_F(GameDataTest, EnergyEntriesByRoomType)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        int recovery, inited;
    };
    // Single, 3v3 and adventure take entries 0, 1 and 2 of both lists. 2v2 takes entry 3 for
    // recovery but entry 1 for the initial energy, hence 13 and 21. The other room types fall back
    // to entry 1.
    const Case cases[] = {{"single", Packet::ROOM_SINGLE, 10, 20},
                          {"3v3", Packet::ROOM_3V3, 11, 21},
                          {"adventure", Packet::ROOM_ADVENTURE, 12, 22},
                          {"2v2", Packet::ROOM_2V2, 13, 21},
                          {"td", Packet::ROOM_TD, 11, 21},
                          {"unknown", Packet::TYPE_UNKNOWN, 11, 21}};
    SetConfig("game_energy_recovery", List({"10", "11", "12", "13"}));
    // Three entries are enough here, since no room type reads a fourth.
    SetConfig("game_energy_inited", List({"20", "21", "22"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_GameType.store(c.room);
        GameData::InitGameConfig();
        EXPECT_EQ(GameData::g_nEnergyRecovery, c.recovery);
        EXPECT_EQ(GameData::g_nInitEnergy, c.inited);
    }
}

TEST_F(GameDataTest, BattleConfigFillsTheComputerPlayerTunables)
{
    SetConfig("game_battle_config", fullBattleConfig());
    // The room type must be stored before InitGameConfig, which uses it to choose from the lists
    // by room.
    GameData::g_GameType.store(Packet::ROOM_ADVENTURE);
    GameData::InitGameConfig();
    // Three booleans, then the last one for levels 4 to 14.
    std::array<bool, 14> place{};
    place.fill(true);
    place[1] = false;
    EXPECT_EQ(GameData::g_listAIPlaceCardInArsenalTower, place);
    // The single "false" is repeated for all 14 levels, replacing the true values from SetUp.
    std::array<bool, 14> attack{};
    EXPECT_EQ(GameData::g_listAIAttackArsenalTower, attack);
    EXPECT_EQ(GameData::g_nAIHeroHurtInFrame, 12);
    ASSERT_EQ(GameData::g_listAIHeroHurt2.size(), 2u);
    // In each pair the first number is the limit and the second the hurt: {100, 5} gives Limit
    // 100, and {-3, 7} gives Hurt 7.
    EXPECT_EQ(GameData::g_listAIHeroHurt2[0].Limit, Fix64(100));
    EXPECT_EQ(GameData::g_listAIHeroHurt2[1].Hurt, Fix64(7));
    EXPECT_EQ(GameData::g_listAILongestLimit, (std::vector<std::int32_t>{608, 640}));
    ASSERT_EQ(GameData::g_listAIHeroHurt3.size(), 1u);
    EXPECT_EQ(GameData::g_nAIPickTreasureLevel, 5); // adventure takes entry 2
    EXPECT_EQ(GameData::g_nPlaceCardSpace, 30);
    EXPECT_EQ(GameData::g_nMaxTreasureLiveTimeToPickBox, 40);
    EXPECT_EQ(GameData::g_nMaxAgainstLiveTimeToPickBox, 50);
    EXPECT_EQ(GameData::g_nPickPurifyBotThreshold, Fix64(150));
}

TEST_F(GameDataTest, BooleanListEdges)
{
    struct Case {
        const char* name;
        ConfigValue list;
        std::array<bool, 14> expected;
    };
    std::array<bool, 14> allTrue{}, allFalse{}, tft{};
    allTrue.fill(true);
    tft.fill(true);
    tft[1] = false;
    // The last element given fills the remaining levels, so one true value covers all 14, while an
    // empty list turns every level off. Blanks around the word and its case do not matter.
    const Case cases[] = {{"true false true", List({"true", "false", "true"}), tft},
                          {"empty", List({}), allFalse},
                          {"one true", List({" TRUE "}), allTrue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so only entry 0 differs from the complete configuration.
        ConfigValue::Array config = battleEntries();
        config[0] = c.list;
        SetConfig("game_battle_config", List(config));
        GameData::InitGameConfig();
        EXPECT_EQ(GameData::g_listAIPlaceCardInArsenalTower, c.expected);
    }
}

TEST_F(GameDataTest, MissingKeysAndNonListsKeepEarlierValues)
{
    SetConfig("game_battle_config", fullBattleConfig());
    GameData::InitGameConfig();
    ClearConfig();
    SetConfig("game_energy_recovery", Text("9")); // not a list: skipped
    // The first call cleared the flag, so it is set again to show that the second call clears it
    // too.
    GameData::g_bBattleEnd.store(true);
    GameData::InitGameConfig();
    EXPECT_FALSE(GameData::g_bBattleEnd.load());
    // Still the value from SetUp: the first configuration had no recovery key, and the text "9"
    // was not taken.
    EXPECT_EQ(GameData::g_nEnergyRecovery, 4);
    EXPECT_EQ(GameData::g_nAIHeroHurtInFrame, 12); // from the earlier battle
    EXPECT_EQ(GameData::g_nPlaceCardSpace, 30);
    // Entry 6 not a list: the treasure level keeps its value.
    ConfigValue::Array config = battleEntries();
    config[6] = Text("8");
    // Differs from the 8 in the text and from anything loaded before, so any write would show.
    GameData::g_nAIPickTreasureLevel = 77;
    SetConfig("game_battle_config", List(config));
    GameData::InitGameConfig();
    EXPECT_EQ(GameData::g_nAIPickTreasureLevel, 77);
}

TEST_F(GameDataTest, MalformedEntryChangesNoTunableButStartsTheBattleAndReportsTheFailure)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* needle;
    };
    // The needle is the part of the error message that locates the fault: the key, then the entry
    // and, for nested lists, the element inside it. For example, [5][0] is the first pair of entry
    // 5.
    const Case cases[] = {
        {"recovery not a number",
         [] {
             // The bad element is entry 1, the one that 3v3 reads.
             SetConfig("game_energy_recovery", List({"1", "x"}));
         },
         "game_energy_recovery"},
        {"inited too short", [] { SetConfig("game_energy_inited", List({"1"})); }, "game_energy_inited: no entry 1"},
        {"battle config too short",
         [] {
             ConfigValue::Array c = battleEntries();
             // Leaves entries 0 to 9, so the failure comes only at the very last entry.
             c.pop_back();
             SetConfig("game_battle_config", List(c));
         },
         "game_battle_config: no entry 10"},
        {"bad boolean",
         [] {
             ConfigValue::Array c = battleEntries();
             c[1] = List({"yes"});
             SetConfig("game_battle_config", List(c));
         },
         "game_battle_config[1][0]"},
        {"hero hurt pair too short",
         [] {
             ConfigValue::Array c = battleEntries();
             c[5] = List(ConfigValue::Array{List({"1"})});
             SetConfig("game_battle_config", List(c));
         },
         "game_battle_config[5][0]"},
        {"decimal fraction",
         [] {
             ConfigValue::Array c = battleEntries();
             c[10] = Text("1.5");
             SetConfig("game_battle_config", List(c));
         },
         "game_battle_config[10]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameData::g_GameType.store(Packet::ROOM_3V3); // entry 1 of the by-room lists
        // A valid list that would give 11. That recovery is still 4 after a failure elsewhere
        // shows that nothing is stored until everything has been read.
        SetConfig("game_energy_recovery", List({"10", "11", "12", "13"}));
        GameData::g_fTimeScale = 0.2F; // as the end of the earlier battle left it
        // Runs after the valid recovery list is set, so the first case can replace it.
        c.set();
        try {
            GameData::InitGameConfig();
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
        // A fresh battle's flags: not ended, normal speed.
        EXPECT_FALSE(GameData::g_bBattleEnd.load());
        // The flags are reset even though the call throws, so a bad configuration does not leave
        // the new battle ended or slowed.
        EXPECT_EQ(GameData::g_fTimeScale, 1.0F);
        EXPECT_EQ(GameData::g_nEnergyRecovery, 4);
        EXPECT_EQ(GameData::g_nAIHeroHurtInFrame, 0);
        EXPECT_TRUE(GameData::g_listAIHeroHurt2.empty());
        // The value from SetUp; the complete configuration would have made it false.
        EXPECT_TRUE(GameData::g_listAIAttackArsenalTower[0]);
    }
}

} // namespace
} // namespace BattleTest
