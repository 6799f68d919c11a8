// The avoidance and attack states of the computer player's hero: when each
// builder makes its state, and when the state ends.

#include "AITestSupport.h"

#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIStateAttack.h"
#include "battle/modes/ai/AIStateAvoid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

// Places one computer player against one enemy. The tests add hand-made units near the hero, then
// either ask a builder for a state or construct the state directly and run it frame by frame.
class AIStateAvoidAttackTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        ai = &MakeAI(2001, 1, {});
        enemy = &Make(BattleTest::Entry(2002, 2, 2, {}));
        StepEmpty();
        ASSERT_TRUE(ai->m_hero);
        // The exclusion list is static and outlives a test; an entry left behind could change
        // which units the next test finds excluded.
        AIExcludeUnitsManager::Clear();
    }
    void TearDown() override
    {
        AIExcludeUnitsManager::Clear();
        // One test fills these global lists, and the same test starts by expecting that no hurt
        // state is made while they are empty, so they must not stay filled.
        GameData::g_listAIHeroHurt2.clear();
        GameData::g_listAIHeroHurt3.clear();
        AIFixture::TearDown();
    }
    // Makes a living unit with just the fields the states read. The returned pointer is borrowed:
    // the owner's unit list holds the unit.
    BattleUnitObject* Add(Player& owner, Fix64 dx, CardType kind, std::int32_t avoid = 1, Fix64 reach = Fix64(3))
    {
        auto row = std::make_shared<UnitBase>();
        // The id is taken before the row is stored, so the first unit gets 900, the second 901 and
        // so on, and no two units of a test share one.
        row->m_id = 900 + static_cast<std::int32_t>(rows.size());
        row->m_unitType = kind;
        row->m_bAIAvoid = avoid;
        row->m_unitWidth = Fix64::ZeroPointFive;
        rows.push_back(row);
        auto u = std::make_shared<BattleUnitObject>();
        u->m_unitBase = row;
        u->m_type = kind;
        u->m_player = &owner;
        u->m_fixOrignalHp = u->m_fixHp = Fix64(100);
        u->m_fixAttackDistance = reach;
        const FixVector3 h = ai->m_hero->m_fixv3LogicPosition;
        // The distance is measured from the hero's position at this moment. With the default reach
        // of 3, a dx of 2 lies inside the unit's reach and a dx of 5 outside it.
        u->m_fixv3LogicPosition = {h.x + dx, h.y, h.z};
        owner.m_listUnits.push_back(u);
        return u.get();
    }
    // Runs `state` until it stops, at most `limit` frames; the frames run.
    static int RunUntilStopped(AIState& state, int limit = 200)
    {
        for (int i = 1; i <= limit; ++i) {
            state.execute();
            if (state.Stopped())
                return i;
        }
        return -1;
    }

    PlayerAI* ai = nullptr;
    Player* enemy = nullptr;
    std::vector<std::shared_ptr<UnitBase>> rows;
};

// Each refused row differs from an accepted one in a condition the builder looks at, such as
// distance, the avoid mark, being killed or whom the unit has locked.
TEST_F(AIStateAvoidAttackTest, AvoidanceBuildersTakeOnlyTheThreatsTheyName)
{
    struct Case {
        const char* name;
        AIStateBuilder* builder;
        CardType kind;
        std::int32_t avoid;
        Fix64 dx;
        bool lockedOnHero, killed, makes;
    };
    const Case cases[] = {
        {"a spell over the hero", &AIStateAvoid_Magic::builder, CardType::Magic, 1, Fix64(2), false, false, true},
        {"a spell marked 2 is never avoided", &AIStateAvoid_Magic::builder, CardType::Magic, 2, Fix64(2), false, false,
         false},
        {"a spell out of reach", &AIStateAvoid_Magic::builder, CardType::Magic, 1, Fix64(5), false, false, false},
        {"a killed spell", &AIStateAvoid_Magic::builder, CardType::Magic, 1, Fix64(2), false, true, false},
        {"a building shooting at the hero", &AIStateAvoid_Building::builder, CardType::Building, 1, Fix64(2), true,
         false, true},
        {"a building shooting elsewhere", &AIStateAvoid_Building::builder, CardType::Building, 1, Fix64(2), false,
         false, false},
        {"a soldier running no skill", &AIStateAvoid_Soldier::builder, CardType::Soldier, 1, Fix64(2), true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleUnitObject* u = Add(*enemy, c.dx, c.kind, c.avoid);
        u->m_bKilled = c.killed;
        // The lock is what makes a building a threat: the two building rows are alike except for
        // it, and just the one locked on the hero yields a state.
        u->m_lockedAttackUnit = c.lockedOnHero ? ai->m_hero.get() : nullptr;
        const std::shared_ptr<AIState> state = c.builder->create(*ai, true);
        EXPECT_EQ(state != nullptr, c.makes);
        if (state) {
            // An avoidance state may be cancelled at any time, but while it is current it keeps
            // both the hero's movement and its attack to itself.
            EXPECT_TRUE(state->CanCancel());
            EXPECT_FALSE(state->HeroCanMove());
            EXPECT_FALSE(state->HeroCanAttack());
        }
        u->m_bKilled = true; // out of the next case's way
    }
    EXPECT_FALSE(AIStateAvoid_Hurt2::builder.create(*ai, true)) << "no hurt rows";
    // Every unit added above is marked killed by now, so the hurt states do not need a threatening
    // unit; one row in each list is enough.
    GameData::g_listAIHeroHurt2 = {AIHeroHurt(Fix64(100), Fix64::Zero)};
    GameData::g_listAIHeroHurt3 = {AIHeroHurt(Fix64(100), Fix64::Zero)};
    EXPECT_TRUE(AIStateAvoid_Hurt2::builder.create(*ai, true));
    EXPECT_TRUE(AIStateAvoid_Hurt3::builder.create(*ai, true));
}

TEST_F(AIStateAvoidAttackTest, AvoidanceStatesEndOnArrivalOrWithTheirThreat)
{
    const FixVector3 here = ai->m_hero->m_fixv3LogicPosition;
    BattleUnitObject* spell = Add(*enemy, Fix64::One, CardType::Magic);
    // The state is built by hand, past its builder, so the test can choose the point. Here it is
    // the hero's own position, and arrival is noticed in the first frame.
    AIStateAvoid_Magic magic(*ai, spell, here);
    EXPECT_EQ(RunUntilStopped(magic), 1) << "already at the point";

    // 20 away is too far for one frame, so the state is still walking when the spell is killed,
    // and the stop cannot be mistaken for an arrival.
    const FixVector3 away{here.x, here.y, here.z + Fix64(20)};
    AIStateAvoid_Magic walking(*ai, spell, away);
    walking.execute();
    EXPECT_FALSE(walking.Stopped());
    spell->m_bKilled = true;
    walking.execute();
    EXPECT_TRUE(walking.Stopped()) << "the spell ended";

    BattleUnitObject* soldier = Add(*enemy, Fix64::One, CardType::Soldier);
    // The hero has moved during the walk, so its position is read again; the one saved at the top
    // would no longer count as arrived.
    AIStateAvoid_Soldier held(*ai, soldier, ai->m_hero->m_fixv3LogicPosition);
    // Unlike the spell's state, this one waits after arriving: 1 frame to arrive and 15 to hold
    // make 16.
    EXPECT_EQ(RunUntilStopped(held), 16) << "arrival, then 15 frames at the point";
    AIStateAvoid_Soldier cut(*ai, soldier, ai->m_hero->m_fixv3LogicPosition);
    // The first frame arrives and starts the hold. The soldier then dies, and the state ends in
    // frame 2 instead of frame 16.
    cut.execute();
    soldier->m_bKilled = true;
    cut.execute();
    EXPECT_TRUE(cut.Stopped()) << "the soldier died during the hold";

    // This state is given a point and no unit, so arrival alone ends it, without a hold.
    AIStateAvoid_Hurt2 hurt(*ai, ai->m_hero->m_fixv3LogicPosition);
    EXPECT_EQ(RunUntilStopped(hurt), 1);
}

TEST_F(AIStateAvoidAttackTest, TheArsenalTowerAttack)
{
    ai->m_bAIAttackArsenalTower = true;
    BattleUnitObject* tower = Add(*enemy, Fix64(4), CardType::ArsenalTower);
    tower->m_fixActuallyDuration = ai->AiAttackArsenalTowerTime();
    struct Case {
        const char* name;
        bool flag;
        // The age limit is inclusive: a tower exactly as old as AiAttackArsenalTowerTime() is
        // attacked, and one younger by FromRaw(1), the smallest fixed-point step, is not.
        Fix64 lived;
        bool protectFar, makes;
    };
    const Case cases[] = {
        {"an old enough tower", true, ai->AiAttackArsenalTowerTime(), false, true},
        {"a young tower", true, ai->AiAttackArsenalTowerTime() - Fix64::FromRaw(1), false, false},
        {"attacks switched off", false, ai->AiAttackArsenalTowerTime(), false, false},
        {"far from the protect target", true, ai->AiAttackArsenalTowerTime(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai->m_bAIAttackArsenalTower = c.flag;
        tower->m_fixActuallyDuration = c.lived;
        // The far row makes the hero itself the protect target while the tower stands 4 away,
        // which is enough to refuse. Null switches the rule off for the other rows.
        ai->ProtectTarget(c.protectFar ? ai->m_hero.get() : nullptr);
        EXPECT_EQ(AIStateAttack_ArsenalTower::builder.create(*ai, true) != nullptr, c.makes);
    }
    // The last row leaves a protect target behind, and with it set the builder would make no state
    // for the second half.
    ai->ProtectTarget(nullptr);
    ai->m_bAIAttackArsenalTower = true;
    tower->m_fixActuallyDuration = Fix64(100);
    const auto state = AIStateAttack_ArsenalTower::builder.create(*ai, true);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->CanCancel());
    EXPECT_FALSE(state->HeroCanAttack());
    int frames = 0;
    // The loop ends when the state lets the hero attack, which marks the arrival, or after 199
    // frames. The check below tells the two apart.
    while (!state->HeroCanAttack() && ++frames < 200)
        state->execute();
    EXPECT_TRUE(state->HeroCanAttack()) << "arrived: the own attack step fights";
    // Arrival does not end this state. It stays current while the hero fights and stops once the
    // tower is killed.
    EXPECT_FALSE(state->Stopped());
    tower->m_bKilled = true;
    state->execute();
    EXPECT_TRUE(state->Stopped());
}

TEST_F(AIStateAvoidAttackTest, TheLongestStandingUnitIsAskedForOncePerSpacingAndExcludedWhenUnreachable)
{
    GameData::g_listAILongestLimit = {};
    // With an argument this call sets the stamp, without one it reads it. A stamp equal to the
    // present time is refused, so the clock has to be past it.
    ai->CheckUnitLongestTime(GameData::g_fixGameLogicTime);
    EXPECT_FALSE(AIStateAttack_LongestUnit::builder.create(*ai, true)) << "not after the stamp";
    const Fix64 stamp = GameData::g_fixGameLogicTime - Fix64(10);
    ai->CheckUnitLongestTime(stamp);
    // Whether a state comes back does not matter here; asking is what moves the stamp on, so the
    // result is dropped.
    static_cast<void>(AIStateAttack_LongestUnit::builder.create(*ai, true));
    // With the clock at T the old stamp is T - 10 and the new one T - 10 + AiTime(), not T +
    // AiTime(). A late question therefore does not push back the ones after it.
    EXPECT_EQ(ai->CheckUnitLongestTime(), stamp + ai->AiTime()) << "from the old stamp";

    BattleUnitObject* unit = Add(*enemy, Fix64(4), CardType::Soldier);
    AIStateAttack_LongestUnit state(*ai, unit, Fix64(99));
    EXPECT_EQ(state.m_fixDistanceThreshold, Fix64::ZeroPointFive) << "the unit's width";
    EXPECT_TRUE(state.CanCancel());
    // The helper gives -1 when the limit runs out, so any positive value means the state stopped;
    // the exact number of frames is left open.
    EXPECT_GT(RunUntilStopped(state), 0);
    EXPECT_FALSE(AIExcludeUnitsManager::CheckExistUnit(unit, GameData::g_uGameLogicFrame)) << "arrived";
    unit->m_bKilled = true;
    // The unit is already dead when the state is built, so the first frame ends it however far
    // away the hero is.
    AIStateAttack_LongestUnit dead(*ai, unit, Fix64::Zero);
    EXPECT_EQ(RunUntilStopped(dead), 1);
}

} // namespace
