// The skill side of units: combined effect values, the effect store, buff
// overlays, HP changes, the knock-back, the lock rule of effect 41, release
// and stop rules, and the unit table's skill column.

#include "PathfindingTestGrid.h"
#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/unit/UnitManager.h"

namespace SkillTest {
namespace {

using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// The fixture builds its own World for each test. The tests that run a table of cases make a World
// per case instead and leave this member alone.
class UnitSkillsTest : public ::testing::Test {
protected:
    // Skills: 0 a normal attack; 1 a buff node with the given overlay and
    // overlay id 3; node 2 of it an effect store node.
    BattleUnitObject& make(int overlay = 0, std::int32_t skill0Id = 1, int trigger = 2)
    {
        // The trigger goes into column 3 of skill 0, and column 9 holds its reach in pixels. With
        // 75 pixels to a unit of distance, 750 gives a reach of 10, which the release test below
        // depends on.
        UnitSetup setup = NamedUnit("u");
        setup.skills = {Skill(skill0Id, json::array({Node({{20, 1}})}), {{3, trigger}, {9, 750}}),
                        Skill(80,
                              json::array({Node({{0, 2}, {17, overlay}, {18, 100}, {20, 1}, {22, 3}}),
                                           Node({{17, overlay}, {20, 2}})}))};
        return world.unit(world.team1(), At(0, 0), setup);
    }
    World world;
};

TEST_F(UnitSkillsTest, GetEffectMergesStoreAttributesRowAndHalosByKind)
{
    // Negative infinity is the answer for a kind that no source supplies, so a missing effect
    // can't be mistaken for one that adds up to zero. Callers have to test for it before they
    // calculate with the result.
    BattleUnitObject& u = make();
    EXPECT_TRUE(Fix64::IsNegativeInfinity(u.getEffect(3)));
    // Additive kind 3: stored 5, attribute 2, the row's first added attribute 1 (not the second).
    u.m_dicEffects.emplace(3, SkillEffectData(Fix64(5), nullptr));
    u.m_dicAttributes[3] = Fix64(2);
    // The row is held through a shared pointer, so a changed copy is swapped in. Another holder of
    // the old row doesn't see the added attributes.
    auto row = std::make_shared<UnitBase>(*u.m_unitBase);
    row->m_unitAddAttributes = {HitEffect(3, Fix64(1)), HitEffect(3, Fix64(9)), HitEffect(4, Fix64(50))};
    u.m_unitBase = row;
    // 5 stored + 2 from the attribute + 1 from the row = 8. Taking the row's second entry for kind
    // 3 as well would give 17.
    EXPECT_EQ(u.getEffect(3), Fix64(8));
    // Percentage kind 4: nothing stored, the row's 50 gives the factor 1.5.
    EXPECT_EQ(u.getEffect(4), Fix64::OnePointFive);
}

TEST_F(UnitSkillsTest, TheEffectStoreRaisesOnlyForOverlayOneOrId25)
{
    const struct {
        const char* name;
        int overlay;
        int id;
        // Raw fixed-point value with 12 fraction bits, so 2 is 2 * 4096. In the percentage case
        // 1.02 * 4096 = 4177.92 is cut to 4177, and 4177 * 4177 >> 12 gives 4259. Comparing raw
        // values makes a change from truncating to rounding show up.
        std::int64_t raw;
    } cases[]{
        {"overlay 0 keeps the first value", 0, 11, 2 * 4096},
        {"overlay 1 adds", 1, 11, 4 * 4096},
        {"id 25 always adds", 0, 25, 4 * 4096},
        // Percentage kind 10: 1.02, then x 1.02 (each a truncated product).
        {"overlay 1 multiplies a percentage kind", 1, 10, (4177LL * 4177LL) >> 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {Skill(1, json::array({Node({{17, c.overlay}, {20, 1}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), setup);
        SkillTargetData& node = *u.m_normalAttack->getMainTarget();
        // The same effect from the same node is applied twice. The first call creates the entry,
        // and the second one shows whether the overlay, or the id 25, lets the value grow.
        u.reckonEffect(HitEffect(c.id, Fix64(2)), node);
        u.reckonEffect(HitEffect(c.id, Fix64(2)), node);
        EXPECT_EQ(u.m_dicEffects.at(c.id).Value.RawValue(), c.raw);
        // The entry also keeps the nodes it came from. A node that applies its effect again is
        // listed once, even when the value has been raised.
        EXPECT_EQ(u.m_dicEffects.at(c.id).SkillTargets.size(), 1u);
    }
}

TEST_F(UnitSkillsTest, EffectsThatActAtOnce)
{
    BattleUnitObject& u = make();
    SkillTargetData& node = *u.m_normalAttack->getMainTarget();
    // Effect 30 raises the full HP itself: the unit starts with 100, so 25 makes it 125.
    u.reckonEffect(HitEffect(30, Fix64(25)), node);
    EXPECT_EQ(u.m_fixOrignalHp, Fix64(125));
    u.reckonEffect(HitEffect(99, Fix64(7)), node);
    EXPECT_TRUE(u.checkStatus(Status::Invisible));
    // The value passed is 0 and the HP still drops to zero, so effect 26 doesn't use its value as
    // an amount of damage.
    u.reckonEffect(HitEffect(26, Fix64(0)), node);
    EXPECT_EQ(u.m_fixHp, Fix64::Zero);
    // None of the three may leave an entry in the store. Each has done its work within
    // reckonEffect, and a stored copy would be there for getEffect to find later.
    EXPECT_TRUE(u.m_dicEffects.empty());
}

TEST_F(UnitSkillsTest, BuffOverlays)
{
    // A second application 0.5 s into a 1 s buff with effect 3 = 4: mode 1
    // stacks a buff of its own, 2 refreshes (value replaced, count up), 3 adds
    // and refreshes, any other mode changes nothing. A buff ends in the step
    // that starts past its duration, so only the restarted ones (and mode 1's
    // second buff) are left a second later.
    const struct {
        int overlay;
        std::size_t buffs;
        // Counts refreshes and not applications: it is 0 after the first addBuff, and mode 2 is
        // the one that raises it. Modes 1 and 3 leave it at 0 although their total value grows.
        std::int32_t overlayTimes;
        std::int32_t value;
        std::size_t left;
    } cases[]{{0, 1, 0, 4, 0}, {1, 2, 0, 8, 1}, {2, 1, 1, 4, 1}, {3, 1, 0, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {
            Skill(80, json::array({Node({{0, 2}, {5, Effects({{3, 4}})}, {17, c.overlay}, {18, 1.0}, {22, 3}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), setup);
        SkillTargetData& node = *u.m_normalAttack->getMainTarget();
        u.addBuff(node);
        // Half of the 1 s duration passes before the second application, so a buff that was
        // restarted and one that ran on now have different ages.
        u.UpdateBuffs(Fix64::ZeroPointFive);
        u.addBuff(node);
        ASSERT_EQ(u.m_listBuff.size(), c.buffs);
        EXPECT_EQ(u.m_listBuff[0]->OverlayTimes(), c.overlayTimes);
        // The value is a sum over the buffs on the list. Modes 1 and 3 both reach 8, mode 1 as 4 +
        // 4 in two buffs and mode 3 as 8 in a single one, which is why the list size is checked
        // separately.
        EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(c.value));
        // Three steps are needed to tell the ages apart. A buff that was not restarted begins them
        // at 0.5, 1.0 and 1.5 s, and the last is past its 1 s, so it ends. A restarted one begins
        // them at 0, 0.5 and 1.0 s and is still there.
        u.UpdateBuffs(Fix64::ZeroPointFive);
        u.UpdateBuffs(Fix64::ZeroPointFive);
        u.UpdateBuffs(Fix64::ZeroPointFive);
        EXPECT_EQ(u.m_listBuff.size(), c.left);
    }
}

TEST_F(UnitSkillsTest, HpChanges)
{
    BattleUnitObject& u = make();
    u.m_fixHp = Fix64(50);
    // The raw amount is 10 + 4000 / 4096, about 10.98. The fraction is dropped and not rounded up,
    // so 50 becomes 60 and not 61.
    u.DoAddHp(Fix64::FromRaw(10 * 4096 + 4000));
    EXPECT_EQ(u.m_fixHp, Fix64(60)) << "whole points";
    u.DoAddHp(Fix64(100));
    EXPECT_EQ(u.m_fixHp, Fix64(100)) << "capped";
    // 150 points against 100 HP stop at zero and don't leave -50. The maker may be null, for
    // damage that no unit is credited with.
    u.DoDecHp(Fix64(150), nullptr);
    EXPECT_EQ(u.m_fixHp, Fix64::Zero);
    EXPECT_FALSE(u.m_bKilled) << "its own death check kills it";
    // m_bKilled is still false here, so the refusal to heal can't depend on that flag. A unit at
    // zero HP stays there until its death check runs.
    u.DoAddHp(Fix64(10));
    EXPECT_EQ(u.m_fixHp, Fix64::Zero) << "the dead are not healed";
}

TEST_F(UnitSkillsTest, AHeroDeathCountsForBothSides)
{
    UnitSetup hs = NamedUnit("hero");
    hs.type = CardType::Hero;
    BattleUnitObject& hero = world.unit(world.team2(), At(0, 0), hs);
    BattleUnitObject& killer = world.unit(world.team1(), At(1, 0), NamedUnit("killer"));
    // 200 is more than the hero's 100 HP, so this one hit is deadly. The death is booked on the
    // hero's team and the kill on the team of the unit passed as maker.
    hero.DoDecHp(Fix64(200), &killer);
    EXPECT_EQ(world.team2().m_nDieTimes, 1);
    EXPECT_EQ(world.team1().m_nKillTimes, 1);
    // The dead hero can still be hit before its death is processed. Such a hit must not raise the
    // kill count a second time.
    hero.DoDecHp(Fix64(5), &killer);
    EXPECT_EQ(world.team1().m_nKillTimes, 1) << "counted once";
}

TEST_F(UnitSkillsTest, AKnockBackSlidesHalvingItsSpeedAndHoldsTheClock)
{
    // An open grid: the slide walks the grid (without one a walk stays put).
    const auto terrain = PathTest::makeTerrain(std::vector<std::string>(32, std::string(32, '.')));
    PathRequestManager facade;
    facade.SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    UnitSetup ms = NamedUnit("maker");
    ms.skills = {Skill(1, json::array({Node({{7, 1000}, {20, 1}})}))};
    BattleUnitObject& maker = world.unit(world.team1(), At(0, 0), ms);
    BattleUnitObject& u = world.unit(world.team2(), At(2, 0), NamedUnit("hit"));
    HurtObject h;
    // Damage carries a sign: a loss of HP is negative, and the zero set further down stands for a
    // hit that shields took up completely.
    h.Damage(Fix64(-5));
    h.Maker(&maker);
    h.SkillTarget(maker.m_normalAttack->getMainTarget());
    h.Target(&u);
    u.doHurt(h);
    ASSERT_TRUE(u.m_beatBackData.has_value());
    EXPECT_EQ(u.m_beatBackData->Speed(), Fix64(4));
    // Read after the hit and before the first step, so the check below measures just the frames of
    // the slide.
    const Fix64 clock = u.m_fixDuration;
    int frames = 0;
    // The limit of 20 turns a knock-back that never ends into a failed frame count instead of an
    // endless loop.
    while (u.m_beatBackData && frames < 20) {
        u.updateLogic(GameData::g_fixFrameLen);
        ++frames;
    }
    // 4, 2, 1, 0.5, 0.25, 0.125: below 0.1 after the sixth halving.
    EXPECT_EQ(frames, 6);
    // The maker stands at x = 0 and the unit started at x = 2, so being pushed away from the maker
    // means a larger x.
    EXPECT_GT(u.m_fixv3LogicPosition.x, Fix64(2));
    // The clock stood still while the knock-back lasted: it runs again in the
    // frame whose step ended it.
    EXPECT_EQ(u.m_fixDuration, clock + GameData::g_fixFrameLen);
    // Absorbed to nothing: no knock-back.
    BattleUnitObject& v = world.unit(world.team2(), At(3, 0), NamedUnit("v"));
    h.Damage(Fix64::Zero);
    v.doHurt(h);
    EXPECT_FALSE(v.m_beatBackData.has_value());
}

TEST_F(UnitSkillsTest, ANewLockDropsTheLastBuffThatHoldsExtraDamage)
{
    // Skill 80's buffs (overlay 1: each application a buff of its own): node 1
    // holds extra damage, effect 41 beside effect 3, so 5 for id 3; node 2
    // holds effect 3 = 2 and gives 41 only as an attribute on its hits, which
    // no buff holds.
    UnitSetup setup = NamedUnit("u");
    setup.skills = {
        Skill(1, json::array({Node({{20, 1}})}), {{3, 2}, {9, 750}}),
        Skill(80,
              json::array(
                  {Node({{0, 2}, {5, Effects({{3, 4}, {41, 1}})}, {17, 1}, {20, 1}, {22, 3}}),
                   Node({{0, 2}, {5, Effects({{3, 2}})}, {17, 1}, {20, 2}, {22, 4}, {27, Effects({{41, 1}})}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    BattleUnitObject& a = world.unit(world.team2(), At(2, 0), NamedUnit("a"));
    BattleUnitObject& b = world.unit(world.team2(), At(3, 0), NamedUnit("b"));
    SkillTargetData& extra = *u.m_listSkills[1]->SkillTargets()[0];
    SkillTargetData& plain = *u.m_listSkills[1]->SkillTargets()[1];
    // The first lock is set while the list is empty. Done after the buffs were added, it would
    // count as a new lock and drop one of them.
    u.SetLockedAttackUnit(&a);
    u.addBuff(extra);
    u.addBuff(extra);
    u.addBuff(plain);
    ASSERT_EQ(u.m_listBuff.size(), 3u);
    // Each of the two extra buffs gives 4 + 1 = 5 and the plain one gives 2: 5 + 5 + 2 = 12.
    EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(12));
    u.SetLockedAttackUnit(&a);
    EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(12)) << "the same unit keeps every buff";
    // A changed lock costs one buff, found from the end of the list: 12 - 5 = 7. The buff is
    // marked as ended and keeps its place until UpdateBuffs runs, which is why the indices below
    // stay valid while its value is no longer counted.
    u.SetLockedAttackUnit(&b);
    EXPECT_FALSE(u.m_listBuff[0]->m_bIsEnd);
    EXPECT_TRUE(u.m_listBuff[1]->m_bIsEnd) << "the last buff holding 41";
    EXPECT_FALSE(u.m_listBuff[2]->m_bIsEnd) << "41 only among its attributes";
    EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(7));
    EXPECT_EQ(u.m_lockedAttackUnit, &b);
    // Clearing the lock is a change too and takes the next holder of 41: 7 - 5 = 2.
    u.SetLockedAttackUnit(nullptr);
    EXPECT_TRUE(u.m_listBuff[0]->m_bIsEnd) << "the dropped one is off the list: the next goes";
    EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(2));
    u.SetLockedAttackUnit(&a);
    EXPECT_FALSE(u.m_listBuff[2]->m_bIsEnd) << "no buff holds 41 any more";
    // A unit can't lock itself. The request ends with no lock at all, not with the former target
    // kept.
    u.SetLockedAttackUnit(&u);
    EXPECT_EQ(u.m_lockedAttackUnit, nullptr);
    u.UpdateBuffs(GameData::g_fixFrameLen);
    EXPECT_EQ(u.m_listBuff.size(), 1u) << "dropped buffs leave at the end of the step";
}

TEST_F(UnitSkillsTest, ABuffThatRanOutInTheStepIsStillTheOneANewLockDrops)
{
    // Two buffs holding 41; the later one has ended (stopped) in this step but
    // is on the list until the step ends, so it is the one a new lock takes.
    UnitSetup setup = NamedUnit("u");
    setup.skills = {
        Skill(1, json::array({Node({{20, 1}})}), {{3, 2}, {9, 750}}),
        Skill(80, json::array({Node({{0, 2}, {5, Effects({{3, 4}, {41, 1}})}, {17, 1}, {20, 1}, {22, 3}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    BattleUnitObject& a = world.unit(world.team2(), At(2, 0), NamedUnit("a"));
    SkillTargetData& extra = *u.m_listSkills[1]->SkillTargets()[0];
    u.addBuff(extra);
    u.addBuff(extra);
    // Stop() and a drop by a new lock mark the buff alike but are treated differently afterwards.
    // A dropped buff is passed over by the next lock, as the test above shows, while a stopped one
    // is still found.
    u.m_listBuff[1]->Stop();
    u.SetLockedAttackUnit(&a);
    EXPECT_FALSE(u.m_listBuff[0]->m_bIsEnd);
    // The new lock was spent on the buff that had already ended, so the first one still gives 4 +
    // 1 = 5. If the search skipped ended buffs, the first would have been lost here.
    EXPECT_EQ(u.GetBuffEffectValue(3), Fix64(5));
}

TEST_F(UnitSkillsTest, ReleaseNeedsTheTriggerAndATargetInReach)
{
    BattleUnitObject& u = make(0, 1, 2);
    SkillData& skill = *u.m_normalAttack;
    EXPECT_FALSE(u.checkSkillCanRelease(skill)) << "in battle, nothing in vision";
    BattleUnitObject& e = world.unit(world.team2(), At(0, 8), NamedUnit("e"));
    // Two steps are needed before the unit has a target, since the nearest enemy isn't looked for
    // in the first one.
    u.updateLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(u.m_toNearstInVision.m_target, nullptr) << "the first active frame only marks the unit ready";
    u.updateLogic(GameData::g_fixFrameLen);
    ASSERT_EQ(u.m_toNearstInVision.m_target, &e);
    // The check does more than answer: on success it stores the start target in the skill and
    // turns the unit towards it. The enemy at 8 is within the reach of 10.
    ASSERT_TRUE(u.checkSkillCanRelease(skill));
    EXPECT_EQ(skill.StartTarget(), &e);
    EXPECT_EQ(u.m_v3CurrentFaceDirection, (At(0, 8) - At(0, 0)).GetNormalized());
    // The enemy is moved without a step in between, so the unit still remembers it as the nearest
    // in vision. That leaves the reach as the reason for the refusal: 11 is more than 10.
    e.m_fixv3LogicPosition = At(0, 11);
    EXPECT_FALSE(u.checkSkillCanRelease(skill)) << "in vision but beyond the skill's reach";
    // A failed check also clears the target stored by the earlier success, so the skill can't
    // start on a unit it no longer reaches.
    EXPECT_EQ(skill.StartTarget(), nullptr);
}

TEST_F(UnitSkillsTest, StopSkillSparesSkill100OfALivingUnitAndDeathSkills)
{
    const struct {
        const char* name;
        std::int32_t id;
        int trigger;
        // Matters for skill 100, which is spared while the unit lives. A death skill, trigger 3,
        // is spared by its trigger, whatever its id.
        bool killed;
        bool stops;
    } cases[]{{"a plain skill", 1, 2, false, true},
              {"skill 100 of a living unit", 100, 2, false, false},
              {"skill 100 of a killed unit", 100, 2, true, true},
              {"a death skill", 1, 3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {
            Skill(c.id, json::array({Node({{1, 3}, {2, 0.5}, {3, 0}, {20, 1}})}), {{3, c.trigger}, {5, 1.0}})};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), setup);
        u.doSkill(*u.m_normalAttack, nullptr, nullptr);
        // Marked killed only: the death itself (killSelf) drops the skill.
        if (c.killed)
            u.m_bKilled = true;
        u.stopSkill();
        EXPECT_EQ(u.m_normalAttack->Completed(), c.stops);
        u.stopSkill(); // twice: harmless
        // A spared skill has to survive a normal step as well, so its row must last longer than
        // one frame. With a shorter one the skill would finish by itself and look as if it had
        // been stopped.
        u.UpdateCurrentSkill(GameData::g_fixFrameLen);
        EXPECT_EQ(u.m_currentSkill == nullptr, c.stops);
    }
}

TEST_F(UnitSkillsTest, TheUnitTableReadsSkillsAndFailsOnABrokenTree)
{
    // Column 21 names the parent of a node by its id in column 20, and the parent has to come
    // earlier in the list. Node 2 under node 1 is valid, while the 5 in the broken row matches no
    // node.
    const json good = Skill(9, json::array({Node({{20, 1}}), Node({{20, 2}, {21, 1}})}));
    const json bad = Skill(9, json::array({Node({{20, 1}}), Node({{20, 2}, {21, 5}})}));
    // Builds the text of a table with one row. The values are read by position, so their order and
    // number matter. The last column holds one skill as a nested array and one as dumped text, and
    // the loader has to accept both forms.
    const auto table = [](const json& skill) {
        json row = json::array({910,
                                "x",
                                "x",
                                1,
                                0,
                                75,
                                50,
                                0,
                                75,
                                0,
                                json::array({0, 0, 0, 0, 1}),
                                1,
                                1,
                                1,
                                0,
                                0,
                                0,
                                0,
                                375,
                                0,
                                0,
                                json::array({json::array({3, 5})}),
                                0,
                                0,
                                0,
                                json::array({skill, SkillRows::Skill(10, json::array()).dump()})});
        return json::array({row}).dump();
    };
    // InitAsync returns an error text, or nothing when the table was loaded.
    ASSERT_FALSE(UnitManager::Instance().InitAsync(table(good)).has_value());
    const auto row = UnitManager::Instance().getUnitBaseById(910);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->m_unitSkills.size(), 2u);
    EXPECT_EQ(row->m_unitSkills[0]->skillTargets().size(), 2u);
    EXPECT_EQ(row->m_unitSkills[1]->skillId(), 10);
    // The pair [3, 5] in the row becomes an effect of kind 3 with the value 5, the same list that
    // getEffect draws on.
    EXPECT_EQ(row->m_unitAddAttributes, std::vector<HitEffect>{HitEffect(3, Fix64(5))});
    const auto error = UnitManager::Instance().InitAsync(table(bad));
    ASSERT_TRUE(error.has_value());
    // Row and node are counted from zero in the message, so node 1 is the one with id 2. The text
    // names file, row, skill and column to let a wrong cell be found in the data.
    EXPECT_NE(error->find("Json/basic_cards_unit.json: row 0 (id 910), skill 9, node 1 (id 2), column 21: "
                          "parent 5 is no earlier node"),
              std::string::npos)
        << *error;
    // A load that fails must not touch the table in use. Replacing it before the whole input has
    // been read would leave units without their rows.
    EXPECT_TRUE(UnitManager::Instance().getUnitBaseById(910)) << "the table loaded before stays";
}

} // namespace
} // namespace SkillTest
