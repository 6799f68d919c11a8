// The battle modes' own rules: set-up, timed rules, end and result, each as
// a table of cases on the mode's map with players made from start data.
#include "ModelTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/Map2V2.h"
#include "battle/modes/maps/MapFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using BattleTest::Entry;
using LockStep::Fix64;
using LockStep::FixVector3;

// Positions on the ground plane: y is zero, and whole coordinates keep the expected values exact.
FixVector3 At(int x, int z) { return {Fix64(x), Fix64::Zero, Fix64(z)}; }

// Fixture for tests that first install a mode's map with Use and only then make players with Hero.
// That order matters because a new hero is placed by the installed map, so heroes of one base take
// their places in the order they are made.
class MapModesTest : public BattleTest::ModelTest {
protected:
    void TearDown() override
    {
        // The flag is static and outlives the fixture, so it is put back before the base class
        // tears down.
        GameData::g_bBattleEnd.store(false);
        ModelTest::TearDown();
    }
    template <class M>
    M& Use(std::shared_ptr<M> m)
    {
        // The global keeps the map alive after the parameter is gone. The returned reference is
        // good until another map is installed.
        GameData::g_map = m;
        return *m;
    }
    Player& Hero(std::int32_t id, std::int32_t team, std::int32_t base = 0)
    {
        Packet::PlayerPacket p = Entry(id, team, 1, {101});
        p.set_base(base);
        return Make(p);
    }
    static void Kill(Player& p) { p.m_hero->killSelf(); }
};

// ---- Two against two ------------------------------------------------------------

TEST_F(MapModesTest, TwoAgainstTwoPlacesHeroesOfOneBaseOneUnitApart)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    // The bases must be in place before OnBattleInit, which makes one counter for each: two bases
    // give {0, 0}.
    m.m_listBases = {At(-9, 0), At(9, 0)};
    m.OnBattleInit();
    ASSERT_EQ(m.m_listBaseCount, (std::vector<std::int32_t>{0, 0}));
    struct Case {
        std::int32_t base;
        FixVector3 expected;
    };
    // The cases share one map, so their order counts. Each hero stands one unit in x beyond the
    // one before at the same base: base 2 gives 9, then 10. Base 5 lies past the two bases and
    // falls to the last one, whose third place is 11. Base 1 has its own counter and starts at -9.
    const std::vector<Case> cases = {{2, At(9, 0)}, {2, At(10, 0)}, {5, At(11, 0)}, {1, At(-9, 0)}, {1, At(-8, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base));
        EXPECT_EQ(m.GetHeroRespawnPosition(c.base, 1, 0), c.expected);
    }
    // Two heroes were placed at base 1 and three at base 2, with the request for base 5 among the
    // latter.
    EXPECT_EQ(m.m_listBaseCount, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(MapModesTest, TwoAgainstTwoWithoutBasesGivesARandomCellAndCountsNothing)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    m.OnBattleInit();
    EXPECT_TRUE(m.m_listBaseCount.empty());
    (void)m.GetHeroRespawnPosition(1, 1, 0);
    // The cell is random, so the test looks only at the counters: with no bases there are none,
    // and asking for a position adds none.
    EXPECT_TRUE(m.m_listBaseCount.empty());
}

TEST_F(MapModesTest, TwoAgainstTwoTheTeamThatLostFewerHeroesWins)
{
    struct Case {
        const char* name;
        std::vector<int> dead; // indexes into the four players (1001, 1002 team 1; 2001, 2002 team 2)
        bool surrender;
        std::vector<std::int32_t> wins;
    };
    const std::vector<Case> cases = {
        {"none dead: a tie goes to team 1", {}, false, {1, 1, 0, 0}},
        {"one dead each: team 1", {0, 2}, false, {1, 1, 0, 0}},
        {"two of team 1, one of team 2: team 2", {0, 1, 2}, false, {0, 0, 1, 1}},
        {"one of team 2 only: team 1", {3}, false, {1, 1, 0, 0}},
        {"a surrender does not change it", {0, 1}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The troop manager is global, and the result must hold the four players of this case
        // alone.
        GameData::g_troopManager->Clear();
        Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
        m.m_listBases = {At(-9, 0), At(9, 0)};
        m.OnBattleInit();
        // A braced list is evaluated from left to right, so the players are made in id order and
        // the indexes in Case::dead match.
        std::vector<Player*> ps = {&Hero(1001, 1, 1), &Hero(1002, 1, 1), &Hero(2001, 2, 2), &Hero(2002, 2, 2)};
        for (const int i : c.dead)
            Kill(*ps[static_cast<std::size_t>(i)]);
        ps[0]->m_bSurrender = c.surrender;
        // The surrender case passes 0 instead of -1 and also marks player 1001, yet the winner
        // still follows from the dead heroes.
        const auto rows = m.GetResult(c.surrender ? 0 : -1);
        ASSERT_EQ(rows.size(), 4U);
        std::vector<std::int32_t> wins;
        for (const auto& r : rows)
            wins.push_back(r.win());
        EXPECT_EQ(wins, c.wins);
        // The rows come in the order the players were made, which is what lets the wins be
        // compared by position.
        EXPECT_EQ(rows[0].playerid(), 1001);
        EXPECT_EQ(rows[3].playerid(), 2002);
    }
}

TEST_F(MapModesTest, TwoAgainstTwoTheBestPlayerOfEqualScoresHasTheMoreHitPoints)
{
    Map2V2& m = Use(std::make_shared<Map2V2>(MapInfo{}, &net));
    m.m_listBases = {At(-9, 0), At(9, 0)};
    m.OnBattleInit();
    // The order of making puts a at x = -9 and b at x = -8, the difference of 1 checked at the
    // end.
    Player& a = Hero(1001, 1, 1);
    Player& b = Hero(1002, 1, 1);
    Player& c = Hero(2001, 2, 2);
    Player& d = Hero(2002, 2, 2);
    // Nobody has died or scored, so this one hit point is all that separates a from b.
    b.m_hero->m_fixHp = a.m_hero->m_fixHp + Fix64(1);
    (void)c;
    (void)d;
    const auto rows = m.GetResult(-1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].mvp(), 0);
    // The best player is chosen within each team: row 1 leads team 1, and row 2 leads team 2 in
    // the same result.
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
    // A living opponent, so that only the losses of team 1 can end the battle.
    Hero(2001, 2, 2);
    Kill(a);
    // The hero is killed before the mode is told, so OnHeroDie finds it dead already. One of two
    // lost is not enough to end the battle.
    m.OnHeroDie(*a.m_hero);
    EXPECT_FALSE(m.HasEnded());
    Kill(b);
    m.OnHeroDie(*b.m_hero);
    EXPECT_TRUE(m.HasEnded());
}

TEST_F(MapModesTest, TheRoomTableMakesTheModeMaps)
{
    struct Case {
        Packet::RoomType room;
        bool made;
        std::int32_t cap;
    };
    // A further room type needs only another row here; cap is the energy limit expected beside the
    // map.
    const std::vector<Case> cases = {{Packet::ROOM_2V2, true, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.room));
        const MapFactory::Made made = MapFactory::Create(c.room, MapInfo{}, &net);
        EXPECT_EQ(made.map != nullptr, c.made);
        EXPECT_EQ(made.maxEnergy, c.cap);
    }
    // The temporary result owns the map until the end of this statement, so the raw pointer may be
    // tested here but not kept.
    EXPECT_NE(dynamic_cast<Map2V2*>(MapFactory::Create(Packet::ROOM_2V2, MapInfo{}, &net).map.get()), nullptr);
}

} // namespace
