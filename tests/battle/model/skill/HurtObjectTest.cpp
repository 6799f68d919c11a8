// Hurt objects: the hit, its sound and scale change, the splash by centre
// distance over enemy players (the treasure team included), units made at the
// target, the copy rule, and a hit without a maker.

#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillFix.h"
#include "engine/Log.h"

namespace SkillTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

// Gives each test a fresh world with a caster on team 1 and targets placed by hand. Damage is
// passed as a negative health change, so hit(c, t, -10) takes a unit from 100 to 90.
class HurtObjectTest : public ::testing::Test {
protected:
    // A Single node of the caster with splash radius `explode` (table pixels),
    // a hit sound and a scale-1.5 hit skin, making `makes` at each target.
    BattleUnitObject& caster(int explode, json makes = json::array(), int catalog = 1)
    {
        // The splash radius is in table pixels, 75 to a world unit, so 150 becomes a radius of 2.
        // Catalog 1 gives a normal hit; the tests passing 2 get a buff node, whose hurt objects
        // carry no maker.
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {Skill(70,
                              json::array({Node({{0, catalog},
                                                 {4, R"({"hit":{"skin":"x","scale":1.5}})"},
                                                 {6, std::move(makes)},
                                                 {12, explode},
                                                 {18, 100},
                                                 {20, 1},
                                                 {26, "boom"}})}),
                              {{9, 750}})};
        return world.unit(world.team1(), At(0, 0), setup);
    }
    BattleUnitObject& unitOf(Player& p, const std::string& name, FixVector3 at)
    {
        return world.unit(p, at, NamedUnit(name));
    }
    HurtObject hit(BattleUnitObject& c, BattleUnitObject& target, int damage)
    {
        // A single effect of kind 1, the damage. The hurt object is built from the node of the
        // caster's normal attack, so it takes its splash, sound, skin and units from there.
        const std::vector<HitEffect> effects{{1, Fix64(damage)}};
        return SkillFix::makeHurtObject(*c.m_normalAttack->getMainTarget(), effects, &target);
    }

    World world;
};

TEST_F(HurtObjectTest, SplashReachesEnemiesByCentreDistanceAndTheFirstTargetAgain)
{
    BattleUnitObject& c = caster(150); // radius 2
    BattleUnitObject& first = unitOf(world.team2(), "first", At(5, 0));
    BattleUnitObject& atTwo = unitOf(world.team2(), "at 2", At(7, 0));
    // One raw step farther still measures 2.0 (the square root truncates); two
    // raw steps measure raw 8193, beyond the radius.
    BattleUnitObject& beyond = unitOf(world.team2(), "beyond", AtRaw(7 * 4096 + 2, 0));
    // These two checks guard the test's own set-up: they pin the measured distances at the edge of
    // the radius, so a failure further down points to the splash and not to the distance rounding.
    ASSERT_EQ(FixVector3::Distance(AtRaw(7 * 4096 + 1, 0), At(5, 0)), Fix64(2));
    ASSERT_EQ(FixVector3::Distance(beyond.m_fixv3LogicPosition, At(5, 0)).RawValue(), 8193);
    BattleUnitObject& box = unitOf(world.treasure(), "box", At(5, 1));
    BattleUnitObject& mine = unitOf(world.team1(), "friend", At(5, -1));
    HurtObject h = hit(c, first, -10);
    ASSERT_EQ(h.Explode(), Fix64(2));
    h.start();
    // The splash is centred on the first target and includes it: 100 - 10 for the hit and - 10 for
    // the splash leaves 80, while a unit at exactly the radius loses only 10.
    EXPECT_EQ(first.m_fixHp, Fix64(80)) << "the hit and its splash";
    EXPECT_EQ(atTwo.m_fixHp, Fix64(90));
    EXPECT_EQ(beyond.m_fixHp, Fix64(100)) << "width does not count";
    EXPECT_EQ(box.m_fixHp, Fix64(90)) << "the treasure team is an enemy";
    EXPECT_EQ(mine.m_fixHp, Fix64(100));
}

TEST_F(HurtObjectTest, AKilledTargetSkipsTheHitButStillSplashesAndMakesUnits)
{
    BattleUnitObject& c = caster(150, json::array({json::array({1, 900, 2})}));
    BattleUnitObject& first = unitOf(world.team2(), "first", At(5, 0));
    BattleUnitObject& near = unitOf(world.team2(), "near", At(6, 0));
    first.killSelf();
    HurtObject h = hit(c, first, -10);
    h.start();
    // Neither the hit nor the splash touches the health of a killed unit, but its position still
    // serves as the centre for the splash and the new units.
    EXPECT_EQ(first.m_fixHp, Fix64(100));
    EXPECT_EQ(near.m_fixHp, Fix64(90));
    // The caster is the first entry and the two made units follow it, which is why index 1 below
    // is a made unit.
    EXPECT_EQ(world.team1().m_listUnits.size(), 3u) << "two units at the target for the maker's player";
    EXPECT_EQ(world.team1().m_listUnits[1]->m_fixv3LogicPosition, At(5, 0));
    EXPECT_EQ(world.team1().m_listUnits[1]->m_maker, &c);
}

TEST_F(HurtObjectTest, ZeroDamageStillSoundsScalesOnceSplashesAndMakesUnits)
{
    Calls calls;
    // Two rows to make things at the target, of which only the first holds a unit id. The team's
    // list therefore grows from the caster alone to two.
    BattleUnitObject& c = caster(150, json::array({json::array({1, 900, 1}), json::array({3, 1, 1, 1, 1})}));
    BattleUnitObject& first = unitOf(world.team2(), "first", At(5, 0));
    RecordingUnitView view(calls, "first");
    first.m_viewController = &view;
    HurtObject h = hit(c, first, 0);
    h.start();
    // The view is a local object and dies before the world does, so it is taken off the unit
    // before the test ends.
    first.m_viewController = nullptr;
    // The splash copies reach the first target's intake and show there too.
    EXPECT_EQ(calls,
              (Calls{"first: PlaySound boom", "first: SetLocalScale 1.500000", "first: UpdateSliderPosition",
                     "first: PlaySound boom", "first: SetLocalScale 2.250000", "first: UpdateSliderPosition"}));
    EXPECT_EQ(world.team1().m_listUnits.size(), 2u) << "only the row with a unit id makes a unit";
}

TEST_F(HurtObjectTest, AHitThatReachesTheIntakeShowsTwice)
{
    Calls calls;
    // With a radius of 0 there are no splash copies, so both rounds of calls come from the one
    // hit. The skin's scale multiplies the current one: 1 x 1.5 = 1.5, then 1.5 x 1.5 = 2.25.
    BattleUnitObject& c = caster(0);
    BattleUnitObject& t = unitOf(world.team2(), "t", At(5, 0));
    RecordingUnitView view(calls, "t");
    t.m_viewController = &view;
    HurtObject h = hit(c, t, -10);
    h.start();
    t.m_viewController = nullptr;
    EXPECT_EQ(calls,
              (Calls{"t: PlaySound boom", "t: SetLocalScale 1.500000", "t: UpdateSliderPosition", "t: ShowHurtText -10",
                     "t: PlaySound boom", "t: SetLocalScale 2.250000", "t: UpdateSliderPosition"}));
    EXPECT_FLOAT_EQ(t.m_fScale, 2.25f);
}

TEST_F(HurtObjectTest, ABuffNodesHitPutsTheBuffOnFirst)
{
    BattleUnitObject& c = caster(0, json::array(), 2);
    BattleUnitObject& t = unitOf(world.team2(), "t", At(5, 0));
    HurtObject h = hit(c, t, -10);
    // The missing maker stops neither the buff nor the damage: the target ends with one buff and
    // 90 health.
    EXPECT_EQ(h.Maker(), nullptr);
    h.start();
    ASSERT_EQ(t.m_listBuff.size(), 1u);
    EXPECT_EQ(t.m_fixHp, Fix64(90));
}

TEST_F(HurtObjectTest, CopiesShareTheEffectsButNeitherSplashNorRemoveBuffs)
{
    BattleUnitObject& c = caster(150);
    BattleUnitObject& t = unitOf(world.team2(), "t", At(5, 0));
    // Effect 1 becomes the damage and leaves the list, so the printed list holds only 44 and 11.
    // Effect 44 is what sets CanRemoveDebuff.
    std::vector<HitEffect> effects{{1, Fix64(-10)}, {44, Fix64(1)}, {11, Fix64(2)}};
    const HurtObject h = SkillFix::makeHurtObject(*c.m_normalAttack->getMainTarget(), effects, &t);
    const HurtObject copy = HurtObject::Copy(h);
    // A copy's radius is zero, so a splash made of copies cannot set off further splashes. The
    // debuff flag is dropped too, so that only the original hit can end buffs.
    EXPECT_EQ(copy.Explode(), Fix64::Zero);
    EXPECT_FALSE(copy.CanRemoveDebuff());
    EXPECT_TRUE(h.CanRemoveDebuff());
    ASSERT_FALSE(h.listEffect().empty());
    // Equal data pointers mean that the copy holds the same effect storage, so a change made
    // through one would show in the other.
    EXPECT_EQ(copy.listEffect().data(), h.listEffect().data()) << "one list, shared";
    EXPECT_EQ(copy.Damage(), h.Damage());
    EXPECT_EQ(copy.Target(), &t);
    EXPECT_EQ(h.ToString(),
              "damage: -10, maker: caster, target: t, skill: 70, hurtType: 0, Explode: 2, listEffect: 44[1],11[2],");
}

TEST_F(HurtObjectTest, EachHitTargetGetsTheRowsUnitsAndTheExecutorAddsItsOwn)
{
    // Three targets hit at once by a Circle node that makes two units: two at
    // each target through the hurt objects, and two more at the first target.
    UnitSetup setup = NamedUnit("caster");
    setup.skills = {Skill(
        71,
        json::array(
            {Node({{5, json::array({json::array({1, -1})})}, {6, json::array({json::array({1, 900, 2})})}, {10, 4}})}),
        {{9, 750}})};
    BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
    unitOf(world.team2(), "a", At(2, 0));
    unitOf(world.team2(), "b", At(0, 2));
    unitOf(world.team2(), "d", At(-2, 0));
    SkillFix::doAction(*c.m_normalAttack->getMainTarget(), nullptr, nullptr);
    // One caster, 3 targets x 2 units = 6 from the hurt objects and 2 from the executor: nine in
    // all.
    EXPECT_EQ(world.team1().m_listUnits.size(), 1u + 6u + 2u);
}

TEST_F(HurtObjectTest, AHitWithoutAMakerSkipsItsSplashAndUnitsWithAWarning)
{
    BattleUnitObject& c = caster(150, json::array({json::array({1, 900, 1})}), 2);
    BattleUnitObject& t = unitOf(world.team2(), "t", At(5, 0));
    BattleUnitObject& near = unitOf(world.team2(), "near", At(6, 0));
    HurtObject h = hit(c, t, -10);
    // The radius is set by hand so that there is a splash to skip; otherwise the untouched
    // neighbour would prove nothing.
    h.Explode(Fix64(2));
    Engine::LogCapture log;
    h.start();
    EXPECT_EQ(t.m_fixHp, Fix64(90));
    EXPECT_EQ(near.m_fixHp, Fix64(100));
    EXPECT_EQ(world.team1().m_listUnits.size(), 1u);
    // One warning covers both the skipped splash and the skipped units, so a hit logs a single
    // line.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "skill 70 node 1 without a maker skips its splash and its units"),
              1);
}

TEST_F(HurtObjectTest, TheRemoveDebuffFlagEndsRemovableBuffsFirst)
{
    UnitSetup setup = NamedUnit("caster");
    setup.skills = {
        Skill(72, json::array({Node({{20, 1}})}), {{9, 750}}),
        Skill(73,
              json::array({Node({{0, 2}, {5, json::array({json::array({3, 5})})}, {18, 100}, {20, 1}, {25, 1}}),
                           Node({{0, 2}, {5, json::array({json::array({3, 7})})}, {18, 100}, {20, 2}, {22, 1}})}))};
    BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
    BattleUnitObject& t = unitOf(world.team2(), "t", At(5, 0));
    // The two buffs add up in the same effect: 5 + 7 = 12. Only the first is removable, so a drop
    // to 7 shows that exactly this one was ended.
    t.addBuff(*c.m_listSkills[1]->GetSkillTargetDataById(1));
    t.addBuff(*c.m_listSkills[1]->GetSkillTargetDataById(2));
    EXPECT_EQ(t.GetBuffEffectValue(3), Fix64(12));
    std::vector<HitEffect> effects{{1, Fix64(-10)}, {44, Fix64(1)}};
    HurtObject h = SkillFix::makeHurtObject(*c.m_normalAttack->getMainTarget(), effects, &t);
    // An invincible target takes no damage, which separates the two steps: its health stays at 100
    // although the removable buff is gone.
    t.setStatus(Status::Invincible, 1);
    h.start(); // the intake removes the buffs even when the hit stops there
    EXPECT_EQ(t.GetBuffEffectValue(3), Fix64(7));
    EXPECT_EQ(t.m_fixHp, Fix64(100));
}

} // namespace
} // namespace SkillTest
