// Runtime skill state: the timeline of hits in skill time at the unit's
// attack speed, one hit per node and frame, cool-downs on the unit's clock,
// breaks, the stun-proof skill, stopping twice, the view calls and the card
// level's changes.

#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillEffectData.h"

namespace SkillTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

const Fix64 kFrame = GameData::g_fixFrameLen;

// The logic frames (counted from 1) in which the node's hit index grew.
std::vector<int> firingFrames(SkillData& skill, SkillTargetData& node, int frames)
{
    std::vector<int> fired;
    for (int f = 1; f <= frames && !skill.Completed(); ++f) {
        const std::int32_t before = node.HurtIndex();
        skill.updateLogic(kFrame);
        if (node.HurtIndex() != before)
            fired.push_back(f);
    }
    return fired;
}

class SkillDataTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(SkillDataTest, HitsComeAtTheirSkillTimesOnePerNodeAndFrame)
{
    // Attack index 0.5 s with offsets 0, 0.3, 0.3 on a 2 s skill, aimed at the caster.
    const struct {
        const char* name;
        Fix64 attackSpeed;
        std::vector<int> frames;
        int endFrame;
    } cases[]{
        // 0.5 s is raw 2048: frame 8 (8 x 273 = 2184); 0.8 s is raw 3276 = 12 x 273.
        {"attack speed 1", Fix64::One, {8, 12, 13}, 31},
        // Twice as fast: 4 x 546 = 2184, 6 x 546 = 3276; the run ends after half the time.
        {"attack speed 2", Fix64(2), {4, 6, 7}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSetup setup;
        setup.skills = {OneNodeSkill(7, {{1, 3}, {2, 0.5}, {3, json::array({0, 0.3, 0.3})}}, {{5, 2.0}})};
        BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
        u.m_fixAttackSpeed = c.attackSpeed;
        SkillData& skill = *u.m_normalAttack;
        SkillTargetData& node = *skill.getMainTarget();
        skill.start(nullptr, nullptr);
        EXPECT_EQ(node.HurtIndex(), 0);
        EXPECT_EQ(node.PendingHurtTimes().size(), 3u);
        int end = 0;
        std::vector<int> fired;
        for (int f = 1; f <= 40 && !skill.Completed(); ++f) {
            const std::int32_t before = node.HurtIndex();
            skill.updateLogic(kFrame);
            if (node.HurtIndex() != before)
                fired.push_back(f);
            end = f;
        }
        EXPECT_EQ(fired, c.frames);
        EXPECT_EQ(end, c.endFrame);
        EXPECT_TRUE(skill.Completed());
    }
}

TEST_F(SkillDataTest, AttackIndexZeroActsOnceAtTheStartAndIgnoresItsOffsets)
{
    UnitSetup setup;
    setup.skills = {OneNodeSkill(7, {{1, 3}, {3, json::array({0.1, 0.2})}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillData& skill = *u.m_normalAttack;
    skill.start(nullptr, nullptr);
    EXPECT_EQ(skill.getMainTarget()->HurtIndex(), 1);
    EXPECT_TRUE(skill.getMainTarget()->PendingHurtTimes().empty());
    EXPECT_TRUE(firingFrames(skill, *skill.getMainTarget(), 20).empty());
}

TEST_F(SkillDataTest, NodeWithAnAttackIndexAndNoOffsetsNeverFires)
{
    UnitSetup setup;
    setup.skills = {OneNodeSkill(7, {{1, 3}, {2, 0.2}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillData& skill = *u.m_normalAttack;
    skill.start(nullptr, nullptr);
    EXPECT_TRUE(firingFrames(skill, *skill.getMainTarget(), 20).empty());
}

TEST_F(SkillDataTest, CoolDownsOnTheUnitsClock)
{
    const auto makeSkill = [&](int coolDown, int cdType) -> SkillData& {
        UnitSetup setup;
        setup.skills = {OneNodeSkill(7, {{1, 3}}, {{5, 1.0}, {7, coolDown}, {8, cdType}})};
        // A soldier starts its Delay cool-downs as it enters the battle.
        auto& u = world.unit(world.team1(), At(0, 0), setup);
        if (cdType == 0)
            u.StartSkillCoolDowns();
        return *u.m_normalAttack;
    };

    SkillData& free = makeSkill(0, 0);
    EXPECT_TRUE(free.canRelease());

    SkillData& delayed = makeSkill(5, 0);
    BattleUnitObject& du = *delayed.m_unit;
    // The unit entered the battle at clock 0: ready 5 s of its clock later.
    du.m_fixDuration = Fix64(5) - Fix64::FromRaw(1);
    EXPECT_FALSE(delayed.canRelease());
    du.m_fixDuration = Fix64(5);
    EXPECT_TRUE(delayed.canRelease());
    // A fresh skill without its cool-down started cannot be released.
    SkillData fresh(SkillType::Skill, &du, delayed.m_basicData, nullptr, nullptr);
    EXPECT_FALSE(fresh.canRelease());
    EXPECT_TRUE(Fix64::IsNegativeInfinity(fresh.next()));

    SkillData& immediate = makeSkill(5, 1);
    EXPECT_TRUE(immediate.canRelease());
    immediate.StartCoolDown();
    EXPECT_TRUE(immediate.canRelease());
    // Started at clock 2 with attack speed 2: ready at 2 + 5 + 1 / 2.
    BattleUnitObject& iu = *immediate.m_unit;
    iu.m_fixDuration = Fix64(2);
    iu.m_fixAttackSpeed = Fix64(2);
    immediate.start(nullptr, nullptr);
    EXPECT_EQ(immediate.next(), Fix64(7) + Fix64::ZeroPointFive);
    EXPECT_FALSE(immediate.canRelease());
}

TEST_F(SkillDataTest, BreaksResetTheCoolDownOnlyByTheirRule)
{
    const struct {
        const char* name;
        int mask;
        int breakCd;
        int type;
        bool reset;
    } cases[]{
        {"move within mask 3, Reset", 3, 1, 1, true},
        {"knock-back 3 within mask 3", 3, 1, 3, true},
        {"knock-back 3 not within mask 1", 1, 1, 3, false},
        {"rule Default", 3, 0, 1, false},
        {"rule Stop", 3, 2, 1, false},
        {"mask 0", 0, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSetup setup;
        setup.skills = {OneNodeSkill(7, {{1, 3}}, {{7, 4}, {10, c.mask}, {11, c.breakCd}})};
        BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
        u.StartSkillCoolDowns();
        SkillData& skill = *u.m_normalAttack;
        EXPECT_EQ(skill.next(), Fix64(4));
        u.m_fixDuration = Fix64(10);
        u.ResetSkillCoolDown(c.type);
        EXPECT_EQ(skill.next(), c.reset ? Fix64(14) : Fix64(4));
        EXPECT_EQ(skill.checkBreak(c.type), c.mask != 0 && (c.mask & c.type) == c.type);
    }
}

TEST_F(SkillDataTest, TheStunProofSkillNeitherEndsNorFiresWhileStunned)
{
    UnitSetup setup;
    setup.skills = {OneNodeSkill(100, {{1, 3}, {2, 0.5}, {3, 0}}, {{5, 1.0}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillData& skill = *u.m_normalAttack;
    SkillTargetData& node = *skill.getMainTarget();
    skill.start(nullptr, nullptr);
    u.setStatus(Status::AttackDisabled, 1);
    EXPECT_TRUE(firingFrames(skill, node, 40).empty());
    EXPECT_FALSE(skill.Completed());
    u.setStatus(Status::AttackDisabled, -1);
    // Time went on by 40 frames, and so did the hit and the end.
    EXPECT_EQ(firingFrames(skill, node, 40), std::vector<int>{8});
    EXPECT_TRUE(skill.Completed());
}

TEST_F(SkillDataTest, StoppingTwiceIsHarmlessAndTheViewHearsEachCall)
{
    Calls calls;
    RecordingSkillViews views(calls);
    const TestCommon::InstalledViews installed({.skills = &views});
    UnitSetup setup;
    setup.name = "caster";
    setup.skills = {Skill(21,
                          json::array({Node({{1, 3}, {2, 0.5}, {3, 0}, {20, 1}}),
                                       Node({{1, 3}, {2, 0.5}, {3, json::array({0, 0.3})}, {20, 2}})}),
                          {{4, R"({"ctrl":"Bolt"})"}, {5, 1.0}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    RecordingUnitView view(calls, "caster");
    u.m_viewController = &view;
    // The unit outlives the view: unbound on every way out of the test.
    struct Unbind {
        BattleUnitObject& unit;
        ~Unbind() { unit.m_viewController = nullptr; }
    } unbind{u};
    SkillData& skill = *u.m_normalAttack;
    ASSERT_NE(skill.InitSkillController(), nullptr);
    skill.start(nullptr, nullptr);
    const int frames = static_cast<int>((firingFrames(skill, *skill.getMainTarget(), 40)).size());
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(skill.Completed());
    skill.Stop();
    skill.Destroy();
    // Both nodes fire in frame 8: Attack with the first node's locked targets
    // (the caster); in frame 12 only the second fires, the last one: Attack again.
    EXPECT_EQ(calls,
              (Calls{"Bind [skill]21 HotFix_BattleView.Bolt", "Init 21 view", "OnStart none", "Attack caster",
                     "Attack caster", "Stop", "End"}));
    EXPECT_EQ(views.controllers.front()->updates, 16);
}

TEST_F(SkillDataTest, TheViewIsToldAttackOnlyWhenTheLastRootFired)
{
    Calls calls;
    RecordingSkillViews views(calls);
    const TestCommon::InstalledViews installed({.skills = &views});
    UnitSetup setup;
    setup.name = "caster";
    // The first node fires at 0.5 s, the second (last) only at 0.8 s.
    setup.skills = {
        Skill(22, json::array({Node({{1, 3}, {2, 0.5}, {3, 0}, {20, 1}}), Node({{1, 3}, {2, 0.8}, {3, 0}, {20, 2}})}),
              {{5, 1.0}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    RecordingUnitView view(calls, "caster");
    u.m_viewController = &view;
    SkillData& skill = *u.m_normalAttack;
    skill.InitSkillController();
    skill.start(nullptr, nullptr);
    for (int f = 0; f < 40 && !skill.Completed(); ++f)
        skill.updateLogic(kFrame);
    u.m_viewController = nullptr;
    EXPECT_EQ(calls,
              (Calls{"Bind [skill]22 SkillController", "Init 22 view", "OnStart none", "Attack caster", "Stop"}));
}

TEST_F(SkillDataTest, CardLevelChangesApplyByCatalogAndNode)
{
    // Skill effects [catalog, node, id, value].
    const CardLevelEffect level(R"([[], [[1, 0, 9, 2], [1, 0, 20, 1], [1, 0, 22, 3], [1, 5, 17, 150],
                                        [1, 5, 20, 1], [1, 5, 21, 4], [1, 5, 28, 2], [1, 5, 1, -10], [1, 5, 1, -5],
                                        [1, 5, 40, 7], [1, 5, 9, 1], [2, 5, 1, -100]], []])");
    ASSERT_EQ(level.m_effectSkill.size(), 12u);
    UnitSetup setup;
    setup.skills = {OneNodeSkill(
        7, {{1, 3}, {2, 0.5}, {5, json::array({json::array({1, -20})})}, {11, 75}, {18, 1.0}, {19, 0.5}, {20, 5}},
        {{5, 1.0}, {7, 2}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    const SkillData skill(SkillType::Normal, &u, u.m_normalAttack->m_basicData, &level, nullptr);
    // Ids 9, 20 and 22 change the skill whatever node they name: 1 + 2 + 1 + 1 (9 of node 5) + 1 (20 of node 5).
    EXPECT_EQ(skill.TotalTime(), Fix64(6));
    EXPECT_EQ(skill.SkillBefore(), Fix64(-2));
    EXPECT_EQ(skill.cooldown(), 5);
    const SkillTargetData& node = *skill.getMainTarget();
    EXPECT_EQ(node.TargetDistance(), Fix64(3)); // 75 / 75 + 150 / 75
    EXPECT_EQ(node.AttackIndex(), Fix64(1) + Fix64::ZeroPointFive);
    EXPECT_EQ(node.Duration(), Fix64(5));
    EXPECT_EQ(node.Interval(), Fix64(2) + Fix64::ZeroPointFive);
    // Effect 1 gains -15 in whole seconds; 40 and 9 are new effects, in the
    // order the level first named them; the row of catalog 2 is not applied.
    EXPECT_EQ(std::vector<HitEffect>(node.Effects().begin(), node.Effects().end()),
              (std::vector<HitEffect>{{1, Fix64(-35)}, {40, Fix64(7)}, {9, Fix64(1)}}));
    // The row itself is unchanged.
    EXPECT_EQ(node.skillTargetBase().stHitEffects(), (std::vector<HitEffect>{{1, Fix64(-20)}}));
}

TEST_F(SkillDataTest, AParentThatIsNotBuiltYetIsAnArgumentError)
{
    // The unit table refuses such rows; a row made by hand still fails cleanly.
    UnitSetup setup;
    setup.skills = {Skill(9, json::array({Node({{20, 1}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    auto row = std::make_shared<SkillBase>(*u.m_normalAttack->m_basicData);
    row->m_skillTargets.push_back(SkillTargetBase(9, Node({{20, 2}, {21, 3}}).dump()));
    try {
        SkillData s(SkillType::Normal, &u, row, nullptr, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SkillTargetData in Skill 9(2) can't find parent 3");
    }
}

TEST_F(SkillDataTest, LookupsAndClear)
{
    UnitSetup setup;
    setup.skills = {Skill(9,
                          json::array({Node({{1, 3}, {20, 1}}), Node({{1, 3}, {20, 2}, {21, 1}}),
                                       Node({{1, 3}, {20, 3}, {21, 2}}), Node({{1, 3}, {20, 4}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillData& skill = *u.m_normalAttack;
    ASSERT_EQ(skill.SkillTargets().size(), 2u);
    EXPECT_EQ(skill.GetSkillTargetDataById(3)->skillTargetBase().stParentId(), 2);
    EXPECT_EQ(skill.getMainTarget()->GetSkillTargetDataInChildById(3), skill.GetSkillTargetDataById(3));
    EXPECT_EQ(skill.GetSkillTargetDataById(4), skill.SkillTargets()[1].get());
    EXPECT_EQ(skill.GetSkillTargetDataById(8), nullptr);
    skill.start(nullptr, nullptr);
    EXPECT_EQ(skill.getMainTarget()->HurtIndex(), 1);
    skill.Clear();
    EXPECT_EQ(skill.getMainTarget()->HurtIndex(), 0);
}

TEST(SkillEffectData, ContributorsAndTheActiveOne)
{
    const SkillTargetBase a(5, SkillRows::Node({{20, 1}}).dump());
    const SkillTargetBase b(5, SkillRows::Node({{20, 2}}).dump());
    const SkillTargetBase c(6, SkillRows::Node({{20, 1}}).dump());
    SkillEffectData e(Fix64(-3), &a);
    e.AddSkill(Fix64(4), &b); // same skill: nothing
    EXPECT_EQ(e.SkillTargets.size(), 1u);
    e.AddSkill(Fix64(4), &c);
    ASSERT_EQ(e.SkillTargets.size(), 2u);
    EXPECT_EQ(e.Value, Fix64(-3));
    EXPECT_EQ(e.GetActiveSkill(), &a);
    e.Value = Fix64(1);
    EXPECT_EQ(e.GetActiveSkill(), &c);
    e.Clear();
    EXPECT_EQ(e.GetActiveSkill(), nullptr);
    EXPECT_EQ(e.Value, Fix64::Zero);
}

} // namespace
} // namespace SkillTest
