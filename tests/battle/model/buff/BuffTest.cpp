// Buffs: the effect map from the node's hit effects, interval hurt and heal,
// the step and end rules, absorbed hits, statuses and the overlay modes.

#include "SkillTestWorld.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/unit/Status.h"

#include <map>
#include <utility>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// One logic frame, 273/4096 s.
const Fix64 kFrame = Fix64::FromRaw(273);

class BuffTest : public ::testing::Test {
protected:
    // A unit whose normal attack's node is a buff node with the given cells.
    BattleUnitObject& carrier(std::initializer_list<std::pair<int, json>> cells, std::int32_t hp = 100)
    {
        json node = Node({{0, 2}, {20, 1}, {22, 3}});
        for (const auto& [index, value] : cells)
            node[static_cast<std::size_t>(index)] = value;
        UnitSetup setup = NamedUnit("u");
        setup.hp = hp;
        setup.skills = {Skill(80, json::array({node}))};
        return world.unit(world.team1(), At(0, 0), setup);
    }
    static SkillTargetData& node(BattleUnitObject& u) { return *u.m_normalAttack->getMainTarget(); }
    World world;
};

TEST_F(BuffTest, StepsIntervalEventsAndTheEndRule)
{
    // Each case: duration, interval (s), the steps run; the hurt events seen
    // (hp lost, 1 per event) and whether the buff has ended.
    const struct {
        const char* name;
        Fix64 duration;
        Fix64 interval;
        int steps;
        std::int32_t events;
        bool ended;
        int endStep; // the step in which it ended, 0: none
    } cases[]{
        {"1 s, 0.5 s: events in steps 9 and 17, end in 17", Fix64::One, Fix64::ZeroPointFive, 20, 2, true, 17},
        {"duration 0, interval 0: one hurt at once, never ends", Fix64::Zero, Fix64::Zero, 60, 1, false, 0},
        {"duration 0, interval 0.5: an event every 0.5 s", Fix64::Zero, Fix64::ZeroPointFive, 33, 4, false, 0},
        {"1 s, no interval: no event, end in step 17", Fix64::One, Fix64(-1), 20, 0, true, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {Skill(80,
                              json::array({Node({{0, 2},
                                                 {5, Effects({{1, -1}})},
                                                 {18, static_cast<double>(c.duration)},
                                                 {19, static_cast<double>(c.interval)},
                                                 {20, 1},
                                                 {22, 3}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), setup);
        u.addBuff(node(u));
        ASSERT_EQ(u.m_listBuff.size(), 1u);
        Buff& buff = *u.m_listBuff[0];
        int endStep = 0;
        for (int step = 1; step <= c.steps; ++step) {
            buff.updateLogic(kFrame);
            if (buff.isEnd() && endStep == 0)
                endStep = step;
        }
        EXPECT_EQ(u.m_fixHp, Fix64(100 - c.events));
        EXPECT_EQ(buff.isEnd(), c.ended);
        EXPECT_EQ(endStep, c.endStep);
    }
}

TEST_F(BuffTest, IntervalEventsHealAndApplyTheAttributes)
{
    BattleUnitObject& u = carrier({{5, Effects({{1, 10}})}, {19, 0.5}, {27, Effects({{30, 5}})}});
    u.m_fixHp = Fix64(50);
    u.addBuff(node(u));
    Buff& buff = *u.m_listBuff[0];
    for (int step = 0; step < 9; ++step)
        buff.updateLogic(kFrame);
    EXPECT_EQ(u.m_fixHp, Fix64(60));
    EXPECT_EQ(u.m_fixOrignalHp, Fix64(105)); // attribute 30 applied by the event
    EXPECT_FALSE(buff.ContainEffect(1));     // hurt ids stay out of the map
    EXPECT_FALSE(buff.ContainEffect(30));    // attributes are not buff values
}

TEST_F(BuffTest, AbsorbsHitsUntilUsedUp)
{
    BattleUnitObject& u = carrier({{5, Effects({{25, 2}})}});
    u.addBuff(node(u));
    Buff& buff = *u.m_listBuff[0];
    EXPECT_EQ(buff.negativeHurt(Fix64(-30)), Fix64::Zero);
    EXPECT_FALSE(buff.isEnd());
    EXPECT_EQ(buff.negativeHurt(Fix64(-30)), Fix64::Zero);
    EXPECT_TRUE(buff.isEnd());
    EXPECT_EQ(buff.negativeHurt(Fix64(-30)), Fix64(-30));
    // Through the damage step: the hits are taken whole while it lasts.
    BattleUnitObject& v = carrier({{5, Effects({{25, 1}})}});
    v.addBuff(node(v));
    std::vector<HitEffect> hit{{1, Fix64(-30)}};
    HurtObject h = SkillFix::makeHurtObject(node(v), hit, &v);
    v.doHurt(h);
    EXPECT_EQ(v.m_fixHp, Fix64(100));
    v.doHurt(h);
    EXPECT_EQ(v.m_fixHp, Fix64(70));
}

TEST_F(BuffTest, EffectValuesAndStatuses)
{
    BattleUnitObject& u = carrier({{5, Effects({{3, 5}, {41, 2}, {99, 7}})}, {17, 1}});
    u.addBuff(node(u));
    u.addBuff(node(u)); // mode 1: a second buff of its own
    ASSERT_EQ(u.m_listBuff.size(), 2u);
    EXPECT_EQ(u.m_listBuff[0]->GetEffectValue(3), Fix64(7));
    EXPECT_EQ(u.m_listBuff[0]->GetEffectValue(41), Fix64(2));
    EXPECT_EQ(u.m_listBuff[0]->GetEffectValue(8), Fix64::Zero);
    EXPECT_TRUE(u.checkStatus(Status::Invisible));
    u.m_listBuff[0]->Stop();
    EXPECT_TRUE(u.checkStatus(Status::Invisible)) << "held until both have ended";
    u.m_listBuff[1]->Stop();
    EXPECT_FALSE(u.checkStatus(Status::Invisible));
}

TEST(BuffEffectValues, KeepOneEntryPerIdInAscendingOrder)
{
    // Ids stored out of order, one twice: read back in ascending order, the
    // last value kept, absent ids absent.
    EffectValues values;
    for (const auto& [id, value] : {std::pair{41, 2}, {3, 5}, {99, 7}, {3, 9}, {0, 1}, {-2, 4}})
        values[id] = Fix64(value);
    const std::vector<std::pair<std::int32_t, Fix64>> expected{
        {-2, Fix64(4)}, {0, Fix64(1)}, {3, Fix64(9)}, {41, Fix64(2)}, {99, Fix64(7)}};
    EXPECT_EQ(std::vector(values.begin(), values.end()), expected);
    for (const auto& [id, value] : expected) {
        ASSERT_NE(values.find(id), values.end());
        EXPECT_EQ(values.find(id)->second, value);
    }
    for (const std::int32_t absent : {-3, 1, 4, 40, 98, 100})
        EXPECT_FALSE(values.contains(absent)) << absent;
    values.find(41)->second += Fix64::One;
    EXPECT_EQ(values.find(41)->second, Fix64(3));
    const std::map<std::int32_t, Fix64> given{{8, Fix64(1)}, {2, Fix64(6)}};
    const EffectValues copied(given);
    EXPECT_EQ(std::vector(copied.begin(), copied.end()),
              (std::vector<std::pair<std::int32_t, Fix64>>{{2, Fix64(6)}, {8, Fix64(1)}}));
}

TEST_F(BuffTest, OverlayModes)
{
    // A second and a third application on a buff with effect 10 = 20 and a
    // duration of 1 s, 0.5 s apart.
    const struct {
        int mode;
        std::size_t buffs;
        std::int32_t value;
        std::int32_t overlayTimes;
        bool restarted;
    } cases[]{{1, 3, 20, 0, false}, {2, 1, 20, 2, true}, {3, 1, 60, 0, true}, {4, 1, 20, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {Skill(
            80, json::array({Node({{0, 2}, {5, Effects({{10, 20}})}, {17, c.mode}, {18, 1.0}, {20, 1}, {22, 3}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), setup);
        u.addBuff(node(u));
        for (int step = 0; step < 8; ++step)
            u.UpdateBuffs(kFrame);
        u.addBuff(node(u));
        u.addBuff(node(u));
        ASSERT_EQ(u.m_listBuff.size(), c.buffs);
        const Buff& first = *u.m_listBuff[0];
        EXPECT_EQ(first.GetEffectValue(10), Fix64(c.value));
        EXPECT_EQ(first.OverlayTimes(), c.overlayTimes);
        EXPECT_EQ(first.Time(), c.restarted ? Fix64::Zero : kFrame * 8);
    }
}

TEST_F(BuffTest, RemovedDebuffsGiveBackTheirStatus)
{
    BattleUnitObject& u = carrier({{5, Effects({{99, 3}})}, {25, 1}});
    u.addBuff(node(u));
    EXPECT_TRUE(u.checkStatus(Status::MoveDisabled));
    u.RemoveDebuff();
    EXPECT_FALSE(u.checkStatus(Status::MoveDisabled));
    EXPECT_TRUE(u.m_listBuff[0]->isEnd());
}

} // namespace
} // namespace SkillTest
