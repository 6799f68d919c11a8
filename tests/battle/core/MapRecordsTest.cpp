/*
 * Checks the records a battle map is built from: walking paths, respawn waves, boss rows and the
 * map descriptor. Each test builds a record from a packet, a positional JSON row or a scene marker
 * and compares its fields with values worked out by hand. Fixed-point results are compared
 * exactly, by raw value where rounding matters, with 4096 raw units to one. Malformed rows must
 * throw a TableCellError that names the column, counted from zero. The boss test also pins how
 * many draws a shuffle takes from the shared random stream.
 */
#include "NetPacket.pb.h"
#include "battle/core/MapCardList.h"
#include "battle/core/MapInfo.h"
#include "battle/core/MapPath.h"
#include "battle/core/MapRespawnBoss.h"
#include "battle/core/MapRespawnList.h"
#include "battle/detail/TableCellError.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using HotFix_Common::MapCard;
using HotFix_Common::MapCardList;
using HotFix_Common::MapInfo;
using HotFix_Common::MapPath;
using HotFix_Common::MapRespawnBoss;
using HotFix_Common::MapRespawnList;
using LockStep::Fix64;
using LockStep::FixVector3;

FixVector3 At(int x, int z) { return FixVector3(x, 0, z); }

// Point i is (i, 0, 10 * i), so a wrong index shows in both coordinates. The cursor is set
// directly and unchecked, which lets the cases start from negative or overlong positions.
MapPath PathOf(int points, int cursor)
{
    MapPath path;
    for (int i = 0; i < points; ++i)
        path.m_listPoint.push_back(At(i, 10 * i));
    path.index = cursor;
    return path;
}

// A cursor at or beyond the count is clamped to the last point: 3 points with cursor 5 give point
// 2. A negative cursor or an empty path gives FixVector3::Infinity instead.
TEST(MapPath, CurrentAnswersTheCursorsPointTheLastPastTheEndAndNoneOtherwise)
{
    struct Case {
        const char* name;
        int points, cursor;
        FixVector3 expected;
    };
    const Case cases[] = {
        {"at the cursor", 3, 1, At(1, 10)},        {"past the end", 3, 5, At(2, 20)},
        {"at the end", 3, 3, At(2, 20)},           {"negative cursor", 3, -1, FixVector3::Infinity},
        {"no points", 0, 0, FixVector3::Infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathOf(c.points, c.cursor).Current(), c.expected);
    }
    // Next only counts up, so two points and three steps leave the index at 3; it is Current that
    // has to cope with a cursor past the end.
    MapPath path = PathOf(2, 0);
    path.Next();
    path.Next();
    path.Next();
    EXPECT_EQ(path.index, 3); // without limit
}

// With n points the cursor c becomes n - c, but never less than 1. For 4 points, 1 gives 3 and 0
// gives 4, while 4 and 6 would give 0 and -2 and are raised to 1.
TEST(MapPath, InvertReversesThePointsAndMirrorsTheCursorAtLeastOne)
{
    struct Case {
        int cursor, expected;
    };
    for (const Case& c : {Case{1, 3}, Case{4, 1}, Case{0, 4}, Case{6, 1}}) {
        SCOPED_TRACE(c.cursor);
        MapPath path = PathOf(4, c.cursor);
        path.Invert();
        EXPECT_EQ(path.index, c.expected);
        EXPECT_EQ(std::vector<FixVector3>(path.m_listPoint.begin(), path.m_listPoint.end()),
                  (std::vector<FixVector3>{At(3, 30), At(2, 20), At(1, 10), At(0, 0)}));
    }
}

TEST(MapPath, CopiesKeepTheCursorAndWalkOnTheirOwn)
{
    const MapPath source = PathOf(3, 2);
    // Clone and New must behave alike: both carry the cursor over and own their points, so
    // stepping or editing a copy leaves the source as it was.
    for (const auto& copy : {source.Clone(), source.New()}) {
        EXPECT_EQ(copy->index, 2);
        copy->Next();
        copy->m_listPoint[0] = At(9, 9);
    }
    EXPECT_EQ(source.index, 2);
    EXPECT_EQ(source.m_listPoint[0], At(0, 0));
    // Every point is preceded by a separator, the first one included, hence the comma straight
    // after "pt: ".
    EXPECT_EQ(PathOf(2, 1).ToString(), "pt: , " + At(0, 0).ToString() + ", " + At(1, 10).ToString() + ", index = 1");
}

TEST(MapPath, AMarkersNumberedChildrenBecomeItsPointsTruncatedTowardZero)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* marker = engine.runtime.createObject("Path1");
    // Created out of order: the names give the walking order.
    const std::map<std::string, Engine::Vector3> children = {
        {"2", {2.5F, 0.0F, -1.0F}}, {"1", {0.1F, 0.0F, 0.0F}}, {"3", {-0.00001F, 1.0F, 4.0F}}};
    for (const auto& [name, position] : children) {
        Engine::GameObject* child = engine.runtime.createObject(name, &marker->transform());
        child->transform().setLocalPosition(position);
    }
    const MapPath path(&marker->transform());
    ASSERT_EQ(path.m_listPoint.size(), 3U);
    EXPECT_EQ(path.m_listPoint[0].x.RawValue(), 409); // 0.1 x 4096 = 409.6
    // These values are exact in fixed point: 2.5 x 4096 = 10240 and -1 x 4096 = -4096.
    EXPECT_EQ(path.m_listPoint[1], FixVector3(Fix64::FromRaw(10240), Fix64::Zero, Fix64::FromRaw(-4096)));
    // -0.00001 x 4096 is about -0.04; rounding down would give raw -1.
    EXPECT_EQ(path.m_listPoint[2].x.RawValue(), 0); // toward zero, not down
    EXPECT_TRUE(MapPath(nullptr).m_listPoint.empty());

    // A gap in the numbering ends the path with an error naming the marker.
    engine.runtime.createObject("5", &marker->transform());
    // The capture starts after the first path was read, so it counts only what the second read
    // logs. With children 1, 2, 3 and 5 the walk stops at the missing 4, keeps three points and
    // never reaches 5.
    Engine::LogCapture log;
    EXPECT_EQ(MapPath(&marker->transform()).m_listPoint.size(), 3U);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "marker Path1 has no child \"4\""), 1);
}

// The due time is the start plus the round's own gap, 60 + 30 = 90, while incTime keeps the bare
// gap. The cards arrive as JSON text of [unit, level] pairs, and a packet boss gets a nickname
// made from its id.
TEST(MapRespawnList, ARoundIsDueItsTimeAfterTheStartItIsGiven)
{
    Packet::TDRoundPacket round;
    round.set_time(30);
    round.set_cards(R"([[101, 2], [102, 0]])");
    round.add_bosses()->set_bossid(7);
    const MapRespawnList wave(round, Fix64(60));
    EXPECT_EQ(wave.incTime, Fix64(30));
    EXPECT_EQ(wave.time, Fix64(90));
    ASSERT_EQ(wave.List.size(), 2U);
    EXPECT_EQ(wave.List[0].UnitId, 101);
    EXPECT_EQ(wave.List[0].Level, 2);
    EXPECT_EQ(wave.List[1].Level, 0);
    ASSERT_EQ(wave.Bosses.size(), 1U);
    EXPECT_EQ(wave.Bosses[0].playerPacket.nickname(), "BOSS7");
    EXPECT_EQ(wave.Bosses[0].playerPacket.aitype(), 99);
    EXPECT_EQ(wave.Effect, nullptr);

    // A base's rounds accumulate their gaps.
    Packet::TDBasePacket base;
    for (int t : {30, 20, 25})
        base.add_rounds()->set_time(t);
    // Each round starts from the due time of the one before: 30, then 50, then 75. The last keeps
    // its own gap of 25 in incTime.
    const HotFix_Common::MapTdBase td(base);
    ASSERT_EQ(td.m_listRespawn.size(), 3U);
    EXPECT_EQ(td.m_listRespawn[2].time, Fix64(75));
    EXPECT_EQ(td.m_listRespawn[2].incTime, Fix64(25));
}

// The gap is in column 1, the units in column 2 as JSON inside a string, and the bosses in column
// 3. Numbers may be given as text, both for the gap "15" and for the level "2".
TEST(MapRespawnList, APositionalWaveReadsItsNumbersAsText)
{
    const nlohmann::json wave = nlohmann::json::parse(R"(["x", "15", "[[101, \"2\"], [102, 1]]", []])");
    const MapRespawnList read(wave, Fix64(10));
    EXPECT_EQ(read.incTime, Fix64(15));
    EXPECT_EQ(read.time, Fix64(25));
    ASSERT_EQ(read.List.size(), 2U);
    EXPECT_EQ(read.List[0].Level, 2);
    EXPECT_TRUE(read.Bosses.empty());

    struct Case {
        const char* name;
        const char* wave;
        const char* message;
    };
    // A row that is too short is reported at the first column it lacks. A fault inside a nested
    // boss row is reported at the wave's column 3.
    const Case cases[] = {
        {"gap not a number", R"(["x", "soon", "[]", []])", "column 1: "},
        {"units not JSON", R"(["x", "1", "[[101,", []])", "column 2: "},
        {"short", R"(["x", "1", "[]"])", "column 3: "},
        {"boss row short", R"(["x", "1", "[]", [[1, 2, ""]]])", "column 3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            static_cast<void>(MapRespawnList(nlohmann::json::parse(c.wave), Fix64::Zero));
            // Reached only if the constructor accepts the bad row; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const HotFix_Common::detail::TableCellError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MapRespawnBoss, APositionalRowShufflesItsDeckWithTheBattlesStream)
{
    // The stream's state is global, so it is put back by a destructor, which also runs when a
    // failed ASSERT leaves the test early.
    struct KeepStream {
        std::uint64_t saved = LockStep::SRandom::randSeed;
        ~KeepStream() { LockStep::SRandom::randSeed = saved; }
    } keep;
    // Each entry of the last column is [card, count, level], so [501, 3, 2] stands for three
    // copies of card 501 at level 2. With the single 502 that makes a deck of four.
    const nlohmann::json row =
        nlohmann::json::parse(R"([2001, "2", "[[1,5]]", "7", 8, "3", [[501, 3, 2], ["502", "1", "1"]]])");
    LockStep::SRandom::seed(99);
    const MapRespawnBoss boss(row);
    // Taken straight after construction, before the stream is seeded again for the comparisons
    // below.
    const std::uint64_t after = LockStep::SRandom::randSeed;
    const Packet::PlayerPacket& p = boss.playerPacket;
    EXPECT_EQ(p.playerid(), 2001);
    EXPECT_EQ(p.nickname(), "2001");
    EXPECT_EQ(p.race(), 2);
    EXPECT_EQ(p.racelevel(), 3);
    EXPECT_EQ(p.unit_effects(), "[[1,5]]");
    EXPECT_EQ(p.energy(), 5);
    EXPECT_EQ(p.team(), 2);
    EXPECT_EQ(boss.energyRecovery, 7);
    EXPECT_EQ(boss.cardAddFrq, 8);
    ASSERT_EQ(p.cards_size(), 4);
    std::map<std::pair<int, int>, int> counts;
    for (const Packet::CardPacket& card : p.cards())
        ++counts[{card.cardid(), card.level()}];
    EXPECT_EQ(counts, (std::map<std::pair<int, int>, int>{{{501, 2}, 3}, {{502, 1}, 1}}));
    // Three insertions after the first card: three draws of the stream.
    LockStep::SRandom::seed(99);
    // Draws with and without a bound advance the stream alike, so only their number matters here.
    for (int i = 0; i < 3; ++i)
        static_cast<void>(LockStep::SRandom::Next());
    EXPECT_EQ(after, LockStep::SRandom::randSeed);
    // Where card 502 went: the third draw chose its slot among three cards.
    LockStep::SRandom::seed(99);
    // The first two draws are repeated just to bring the stream to the third. Card 502 goes in
    // last, so no later insertion moves it and the drawn slot is its final index.
    static_cast<void>(LockStep::SRandom::Next(1));
    static_cast<void>(LockStep::SRandom::Next(2));
    const int slot = LockStep::SRandom::Next(3);
    EXPECT_EQ(p.cards(slot).cardid(), 502);

    try {
        static_cast<void>(MapRespawnBoss(nlohmann::json::parse(R"([1, 1, "", 1, 1, 1, [[501, 5000, 1]]])")));
        ADD_FAILURE() << "no error";
    } catch (const HotFix_Common::detail::TableCellError& e) {
        EXPECT_NE(std::string(e.what()).find("column 6: card count 5000 is not 0 to 1000"), std::string::npos)
            << e.what();
    }
}

TEST(MapInfo, ANewDescriptorIsEmptyAndTowerDefenceDataMakesItAdventure)
{
    MapInfo info;
    EXPECT_EQ(info.MapId, 0);
    EXPECT_FALSE(info.IsAdventure);
    EXPECT_FALSE(info.victory.has_value());
    EXPECT_FALSE(info.RespawnList1.has_value());
    EXPECT_FALSE(info.CardList2.has_value());
    info.SetTdMapData(nullptr);
    EXPECT_FALSE(info.IsAdventure);
    Packet::TDMapDataPacket data;
    data.add_bases()->set_position(4);
    data.add_bases()->set_position(1);
    // Set to something other than None first, so that the reset done by SetTdMapData can be seen.
    // A null packet, as above, changes nothing.
    info.Catalog = HotFix_Common::MapCatalog::AdventureMagic;
    info.SetTdMapData(&data);
    EXPECT_TRUE(info.IsAdventure);
    EXPECT_EQ(info.Catalog, HotFix_Common::MapCatalog::None);
    ASSERT_EQ(info.TdBase.size(), 2U);
    // Bases keep the packet's order and are not sorted by position: 4 stays ahead of 1.
    EXPECT_EQ(info.TdBase[0].position, 4);

    MapCardList grants;
    grants.List = {MapCard(3, 1), MapCard(4, 2)};
    // Copying the list copies its cards, so a level raised in the copy does not reach the original
    // grants.
    MapCardList copy = grants;
    copy.List[0].Level = 9;
    EXPECT_EQ(grants.List[0].Level, 1);
}

} // namespace
