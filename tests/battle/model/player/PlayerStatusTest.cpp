// The reports of Player: status word, result line, counters and scores.

#include "ModelTestSupport.h"

#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"
#include "services/update/VersionConfig.h"

#include <bit>

namespace BattleTest {
namespace {

using LockStep::Fix64;

class PlayerStatusTest : public ModelTest {};

TEST_F(PlayerStatusTest, StatusWordFromMaskedUnsignedFields)
{
    Player p(1, 0);
    struct Case {
        const char* name;
        std::int32_t energy, gained, spent;
        std::uint64_t word;
    };
    const std::vector<Case> cases = {
        {"small values", 7, 12, 5, (7ULL << 48) | (12ULL << 32) | (5ULL << 16)},
        {"gain past 16 bits", 7, 65537, 5, (7ULL << 48) | (1ULL << 32) | (5ULL << 16)},
        {"top bit set", 0x8001, 0, 0, 0x8001ULL << 48},
        {"negative energy", -1, 0, -2, (0xFFFFULL << 48) | (0xFFFEULL << 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Energy(c.energy);
        p.m_nTotalAddEnergy = c.gained;
        p.m_nTotalDecEnergy = c.spent;
        EXPECT_EQ(static_cast<std::uint64_t>(p.GetStatus()), c.word);
    }
}

TEST_F(PlayerStatusTest, GoldenResultLine)
{
    net.SetClocks({[] { return std::int64_t{1712345678901}; }, [] { return 0.0; }});
    VersionConfig::app_version = "1.38";
    VersionConfig::res_version = "251204.1";
    GameData::g_lGameStartTime = 1712345600000;
    Packet::PlayerPacket entry = Entry(1001, 1, 1, {}, 6);
    entry.set_energyfreq(150);
    entry.set_cardaddfreq(250);
    Player& p = Make(entry);
    p.m_nTotalAddEnergy = 3;
    EXPECT_EQ(p.GetData(), "1.38,251204.1,6,3,6,6,2.5,[],1,6,1712345600000,1712345678901,1,1000,,0.00,0.00,0.00");
    p.m_listPlacedCards = {101, 301};
    p.m_hero = nullptr;
    EXPECT_EQ(p.GetData(), "1.38,251204.1,6,3,6,6,2.5,[,101,301],1,6,1712345600000,1712345678901,1,0,,0.00,0.00,0.00");
}

TEST_F(PlayerStatusTest, CountersChainFromPlayerToTeamToBattle)
{
    Player& a = Make(Entry(1003, 1, 1, {}));
    Player& b = Make(Entry(1004, 1, 1, {}));
    a.AddKillTimes();
    b.AddKillTimes();
    a.AddDieTimes();
    a.AddKillUnitEnergy(7);
    a.AddDestroyTowerTimes();
    const Troop& team = Team(1);
    const TroopManager& all = *GameData::g_troopManager;
    EXPECT_EQ(a.m_nKillTimes, 1);
    EXPECT_EQ(team.m_nTotalKillTimes, 2);
    EXPECT_EQ(all.m_nTotalKillTimes, 2);
    EXPECT_EQ(all.m_nTotalDieTimes, 1);
    EXPECT_EQ(a.m_nKillUnitEnergyTotal, 7);
    EXPECT_EQ(a.m_nKillUnitAmount, 1);
    EXPECT_EQ(team.m_nTotalKillUnitEnergy, 7);
    EXPECT_EQ(all.m_nTotalDestroyTowerTimes, 1);
    // The battle's own counting does not reach the teams.
    GameData::g_troopManager->AddKillTimes();
    EXPECT_EQ(all.m_nTotalKillTimes, 3);
    EXPECT_EQ(team.m_nTotalKillTimes, 2);
}

TEST_F(PlayerStatusTest, ScoresPerModeInSinglePrecision)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        std::int32_t kills, unitEnergy, deaths, towers;
        std::int32_t totalKills, totalEnergy, totalDeaths, totalTowers;
        std::uint32_t score; // the single-precision bits
    };
    // Worked by hand in single precision, each step rounded to nearest:
    // 1/3 is 0x3EAAAAAB (0.333333343); 5 x that is 1.66666675, 10 x that is
    // 3.33333349, 15 x 3/9 is exactly 5.
    const std::vector<Case> cases = {
        // 5 x (1 - 0).
        {"2v2 without any count", Packet::ROOM_2V2, 0, 0, 0, 0, 0, 0, 0, 0, 0x40A00000}, // 5
        // 1.66666675 + 5 = 6.66666698, + 5 x 0.5 = 9.16666698.
        {"2v2", Packet::ROOM_2V2, 1, 3, 1, 0, 3, 9, 2, 0, 0x4112AAAB},
        // 3.33333349 + 5 = 8.33333397, + 3.33333349 = 11.666667, + 2.5 =
        // 14.1666679: one step above the nearest float to 85/6 (0x4162AAAB),
        // as the sum runs left to right.
        {"3v3", Packet::ROOM_3V3, 1, 3, 1, 2, 3, 9, 2, 4, 0x4162AAAC},
        // 3.33333349 + 6.66666698 = 10, + 5 = 15.
        {"3v3 treasure", Packet::ROOM_3V3_TREASURE, 1, 3, 0, 0, 3, 9, 0, 0, 0x41700000},
        // 12 + 3 x 20 = 72.
        {"single", Packet::ROOM_SINGLE, 3, 12, 0, 0, 3, 12, 0, 0, 0x42900000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_GameType.store(c.room);
        Player p(1, 0);
        p.m_nKillTimes = c.kills;
        p.m_nKillUnitEnergyTotal = c.unitEnergy;
        p.m_nDieTimes = c.deaths;
        p.m_nDestroyTowerTimes = c.towers;
        TroopManager& all = *GameData::g_troopManager;
        all.m_nTotalKillTimes = c.totalKills;
        all.m_nTotalKillUnitEnergy = c.totalEnergy;
        all.m_nTotalDieTimes = c.totalDeaths;
        all.m_nTotalDestroyTowerTimes = c.totalTowers;
        // Bit for bit: the same operations in the same order in single precision.
        const float score = p.Score();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(score), c.score) << score;
    }
}

TEST_F(PlayerStatusTest, SharesAreZeroWhenTheOwnCountOrTheTotalIsZero)
{
    Player p(1, 0);
    TroopManager& all = *GameData::g_troopManager;
    p.m_nKillTimes = 0;
    all.m_nTotalKillTimes = 0;
    EXPECT_EQ(p.KT(), 0.0F);
    // A count without a battle total (counted outside the chain) is no infinity.
    p.m_nDieTimes = 2;
    all.m_nTotalDieTimes = 0;
    EXPECT_EQ(p.DT(), 0.0F);
    GameData::g_GameType.store(Packet::ROOM_2V2);
    EXPECT_EQ(p.Score(), 5.0F);
    // Team score: the players' scores summed in team order.
    Player& a = Make(Entry(1003, 1, 1, {}));
    Make(Entry(1004, 1, 1, {}));
    a.m_nKillTimes = 1;
    all.m_nTotalKillTimes = 2;
    // a: 5 x 1/2 + 15 x 0 + 5 x (1 - 0) = 7.5; b: 5 x (1 - 0) = 5.
    EXPECT_EQ(Team(1).TotalScore(), 12.5F);
}

} // namespace
} // namespace BattleTest
