// Node selection: every shape on a fixture of units at chosen positions,
// armours and races, ties and invisible enemies, the effective filters, which
// target each child gets, the armour and race tests and the bullet cache.

#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/detail/BlockPool.h"
#include "battle/model/bullet/LineBulletObject.h"
#include "engine/Log.h"

namespace SkillTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using SkillRows::Node;
using SkillRows::Skill;

constexpr int kMarker = 11; // an additive effect id the tests store to see who was hit

// The node's targets now, in a list of their own.
HotFix_Common::detail::PoolList<TargetObject> TargetsOf(SkillTargetData& node)
{
    // A new list for every call, so no result can contain entries of an earlier query. Refilling a
    // used list has its own test below.
    HotFix_Common::detail::PoolList<TargetObject> out;
    node.getTargets(out);
    return out;
}

// A skill of reach 10 (750 table pixels) whose one node has the given cells.
json ReachSkill(std::initializer_list<std::pair<int, json>> node)
{
    return Skill(50, json::array({Node(node)}), {{9, 750}});
}

// Puts the caster on team 1 and its enemies on team 2 of a world that is new for each test. Units
// become candidates in the order they are created, and the expected name lists depend on that, so
// moving an enemy() line can change a result.
class SkillTargetDataTest : public ::testing::Test {
protected:
    // The caster carries armour 0: it is never a candidate of its own nodes.
    BattleUnitObject& caster(std::initializer_list<std::pair<int, json>> node, FixVector3 at = At(0, 0))
    {
        UnitSetup setup;
        setup.name = "caster";
        setup.armor = 0;
        setup.skills = {ReachSkill(node)};
        return world.unit(world.team1(), at, setup);
    }
    // The width defaults to zero, so a unit counts as a point unless a test gives it a width.
    // Armour must not be 0 for a unit that is meant to be selected.
    BattleUnitObject& enemy(const std::string& name, FixVector3 at, std::int32_t armor = 1, std::int32_t race = 1,
                            Fix64 width = Fix64::Zero)
    {
        UnitSetup setup;
        setup.name = name;
        setup.armor = armor;
        setup.race = race;
        setup.width = width;
        return world.unit(world.team2(), at, setup);
    }
    static std::vector<std::string> select(BattleUnitObject& c)
    {
        // The names keep the order in which the node returned its targets, so comparisons check
        // order as well as membership.
        return World::Names(TargetsOf(*c.m_normalAttack->getMainTarget()));
    }

    World world;
};

// "far" is created first and still loses, so distance decides before order does. Between "a" and
// "b", both at 3, the order decides.
TEST_F(SkillTargetDataTest, SingleTakesTheNearestFirstMetAndSkipsInvisibleEnemies)
{
    BattleUnitObject& c = caster({{10, 1}});
    enemy("far", At(6, 0));
    BattleUnitObject& a = enemy("a", At(3, 0));
    enemy("b", At(-3, 0));
    EXPECT_EQ(select(c), std::vector<std::string>{"a"}) << "equal distances: the one listed first";
    a.setStatus(Status::Invisible, 1);
    EXPECT_EQ(select(c), std::vector<std::string>{"b"});
    // "b" stands at x = -3, so the expected 3 also shows that the stored distance has no sign.
    const auto targets = TargetsOf(*c.m_normalAttack->getMainTarget());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].m_distance, Fix64(3));
}

// The enemy at 1 is nearer than the friend at 2, so choosing the wrong side would give a different
// name. Invisibility hides a unit from enemy nodes only.
TEST_F(SkillTargetDataTest, SingleOfAFriendNodeTakesAnInvisibleFriend)
{
    BattleUnitObject& c = caster({{1, 1}, {10, 1}});
    UnitSetup setup;
    setup.name = "friend";
    BattleUnitObject& f = world.unit(world.team1(), At(2, 0), setup);
    f.setStatus(Status::Invisible, 1);
    enemy("enemy", At(1, 0));
    EXPECT_EQ(select(c), std::vector<std::string>{"friend"});
}

TEST_F(SkillTargetDataTest, SingleWithoutCandidatesIsEmpty)
{
    BattleUnitObject& c = caster({{10, 1}});
    // One unit past the skill's reach of 10.
    enemy("out of reach", At(11, 0));
    EXPECT_TRUE(select(c).empty());
}

TEST_F(SkillTargetDataTest, LineRunsTowardTheStartTargetAndReachesBehindTheCaster)
{
    // Reach 10 (cell 11 = 750), half width 1 (cell 12 = 75).
    BattleUnitObject& c = caster({{10, 2}, {11, 750}, {12, 75}});
    BattleUnitObject& aim = enemy("aim", At(5, 0));
    enemy("near the line", AtRaw(3 * 4096, 3686)); // z 0.9
    enemy("off the line", AtRaw(3 * 4096, 6144));  // z 1.5
    // Same offset of 1.5 as the unit before, but its width of 0.5 brings it to exactly 1, so the
    // bound is inclusive.
    enemy("wide, off the line", AtRaw(4 * 4096, 6144), 1, 1, Fix64::ZeroPointFive);
    enemy("behind", At(-3, 0));
    enemy("behind, off the axis", AtRaw(-3 * 4096, 2048));
    enemy("beyond the reach", At(11, 0));
    // The start target has to be set before the query, because a line without one selects nothing.
    c.m_normalAttack->StartTarget(&aim);
    EXPECT_EQ(select(c), (std::vector<std::string>{"aim", "near the line", "wide, off the line", "behind"}));
}

// Both shapes need something to aim at and must answer with an empty list and one warning, not
// with a guess at a direction. The enemy at 3 is within reach, so the empty result can only come
// from the missing aim.
TEST_F(SkillTargetDataTest, LineWithoutStartTargetAndFanWithoutLockedUnitSelectNothing)
{
    const struct {
        const char* name;
        int shape;
        const char* log;
    } cases[]{{"line", 2, "Line of skill 50 node 1 has no start target"},
              {"fan", 3, "Fan of skill 50 node 1 has no locked unit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case, so that units of the case before are not candidates.
        World fresh;
        BattleUnitObject& u =
            fresh.unit(fresh.team1(), At(0, 0), NamedUnit("caster", 0, 1, {ReachSkill({{10, c.shape}, {12, 60}})}));
        fresh.unit(fresh.team2(), At(3, 0), NamedUnit("e"));
        u.SetLockedAttackUnit(nullptr);
        // Created after the setup, so the count of one belongs to the query alone.
        LogCapture log;
        EXPECT_TRUE(World::Names(TargetsOf(*u.m_normalAttack->getMainTarget())).empty());
        EXPECT_EQ(log.count(LogLevel::Warning, c.log), 1);
    }
}

// The fan is centred on the direction of the locked unit, and cell 12 is its full angle, so 60
// means 30 to either side.
TEST_F(SkillTargetDataTest, FanBoundsWrapAroundAndAreInclusive)
{
    struct Case {
        const char* name;
        FixVector3 locked;
        int fullAngle; // cell 12
        std::vector<std::pair<const char*, FixVector3>> units;
        std::vector<std::string> taken;
    };
    // Points at 5 world units; polar angles as the coarse fixed-point atan gives them.
    const FixVector3 at10 = AtRaw(20168, 3556);   // about 10 degrees
    const FixVector3 at350 = AtRaw(20168, -3556); // about 350 degrees
    const FixVector3 at5 = AtRaw(20402, 1785);    // about 5 degrees
    const FixVector3 at40 = AtRaw(15689, 13164);  // about 40 degrees
    // Toward 10 the fan runs from 340 over 0 to 40, so 350 is inside only if the angle wraps. The
    // unit at about 40 lies almost on the upper bound and is expected outside, so small changes to
    // the raw coordinates can flip that case. Toward 350 it runs from 320 to 20, which takes 5 and
    // leaves 40.
    const std::vector<Case> cases{
        {"toward 10, half 30: 350 is taken", at10, 60, {{"u350", at350}, {"u40", at40}}, {"u350"}},
        {"toward 350, half 30: 5 is taken", at350, 60, {{"u5", at5}, {"u40", at40}}, {"u5"}},
        {"half angle 0: exactly the locked angle is taken", at40, 0, {{"u40", at40}, {"u10", at10}}, {"u40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        BattleUnitObject& u =
            fresh.unit(fresh.team1(), At(0, 0), NamedUnit("caster", 0, 1, {ReachSkill({{10, 3}, {12, c.fullAngle}})}));
        // Doubling the position keeps the direction exactly and puts the unit about 10 away. In
        // the last case the locked unit and "u40" thus share one angle without sharing a spot,
        // which a half angle of 0 needs.
        BattleUnitObject& locked = fresh.unit(fresh.team2(), c.locked * 2, NamedUnit("locked"));
        for (const auto& [name, at] : c.units)
            fresh.unit(fresh.team2(), at, NamedUnit(name));
        u.SetLockedAttackUnit(&locked);
        // The locked unit is a candidate like the others and was created first, so it leads each
        // result.
        std::vector<std::string> expected{"locked"};
        expected.insert(expected.end(), c.taken.begin(), c.taken.end());
        EXPECT_EQ(World::Names(TargetsOf(*u.m_normalAttack->getMainTarget())), expected);
    }
}

// Cell 11 is 300, so the radius is 300 / 75 = 4. The friend at 1 is well inside and still missing,
// because the node is for enemies. The box at about 1.4 is taken, so the treasure team counts as
// an enemy here.
TEST_F(SkillTargetDataTest, CircleTakesEveryCandidateTheTreasureTeamIncluded)
{
    BattleUnitObject& c = caster({{10, 4}, {11, 300}});
    world.unit(world.treasure(), At(1, 1), NamedUnit("box"));
    enemy("e1", At(2, 0));
    enemy("e2", At(0, 5)); // beyond the node's reach of 4
    enemy("e3", At(-3, 0));
    world.unit(world.team1(), At(1, 0), NamedUnit("friend"));
    EXPECT_EQ(select(c), (std::vector<std::string>{"box", "e1", "e3"}));
    EXPECT_EQ(c.m_normalAttack->getMainTarget()->AttackDistance(), Fix64(4));
}

// Checks that a query clears what the list held and works in the storage it already has. "orc"
// passes the circle and is dropped by the filter afterwards, and since it stands between the two
// that stay, "y" has to move up without a second list being swapped in.
TEST_F(SkillTargetDataTest, AQueryRefillsTheCallersListInItsOwnRoom)
{
    // Circle of the skill's reach 10, then an effective race 1 that drops "orc".
    BattleUnitObject& c = caster({{10, 4}, {16, 1}});
    enemy("x", At(6, 0));
    enemy("orc", At(4, 0), 1, 2);
    enemy("y", At(3, 0));
    enemy("out of reach", At(20, 0));
    SkillTargetData& node = *c.m_normalAttack->getMainTarget();
    HotFix_Common::detail::PoolList<TargetObject> out(5, TargetObject(nullptr, Fix64(7))); // stale entries
    // Must come before data() is read, as growing the list may move its storage. Room for 16 is
    // more than the candidates need, so the query has no reason to grow it.
    out.reserve(16);
    const TargetObject* room = out.data();
    // The second run starts from the result of the first, so appending instead of refilling would
    // show up as doubled names.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        node.getTargets(out);
        EXPECT_EQ(World::Names(out), (std::vector<std::string>{"x", "y"}));
        EXPECT_EQ(out.data(), room) << "the caller's storage, not a new one";
    }
}

// With cell 11 at 0 the circle selects by the skill's reach of 10, which takes the unit at 9, yet
// AttackDistance still answers 0. A Single node is the reverse: its cell 11 of 300 is ignored and
// AttackDistance answers 10.
TEST_F(SkillTargetDataTest, ReachOfShapesWithoutOwnDistanceIsTheSkills)
{
    BattleUnitObject& c = caster({{10, 4}, {11, 0}});
    enemy("e", At(9, 0));
    EXPECT_EQ(select(c), std::vector<std::string>{"e"});
    EXPECT_EQ(c.m_normalAttack->getMainTarget()->AttackDistance(), Fix64::Zero) << "the node's own distance";
    BattleUnitObject& s = caster({{10, 1}, {11, 300}}, At(0, 20));
    EXPECT_EQ(s.m_normalAttack->getMainTarget()->AttackDistance(), Fix64(10));
}

// "e4" at (0.5, 0.5) lies within the half width of 1 of both axes and must appear once, where the
// first arm met it. "e5" is 3 away from both axes. The result is ordered by arm and not by
// creation, so the order of the visits is part of what is checked.
TEST_F(SkillTargetDataTest, CrossTakesEachUnitOnceInTheEarlierArm)
{
    BattleUnitObject& c = caster({{10, 5}, {12, 75}});
    enemy("e1", At(4, 0));
    enemy("e2", At(-4, 0));
    enemy("e3", At(0, 4));
    enemy("e4", AtRaw(2048, 2048)); // on the x arm and on the z arm
    enemy("e5", At(3, 3));          // on no arm
    // Arm 0 (+x) visits from the last candidate: e4, then e2 and e1 (the x
    // arm's bound test passes units level with the caster on either side);
    // a later arm takes e3.
    EXPECT_EQ(select(c), (std::vector<std::string>{"e4", "e2", "e1", "e3"}));
}

// The filters run on what the shape selected. An armour filter needs every armour bit of the unit
// to be in the mask: "light flying" is 1 + 16 = 17, which fits in 21 but not in 1. A filter of 0
// lets all of the shape's targets through.
TEST_F(SkillTargetDataTest, EffectiveFiltersCutTheShapesResult)
{
    const struct {
        const char* name;
        int effectiveArmor;
        int effectiveRace;
        std::vector<std::string> taken;
    } cases[]{
        {"no filter", 0, 0, {"light", "light flying", "building", "orc"}},
        {"buildings only", 2, 0, {"building"}},
        {"light, flying and boss", 1 | 16 | 4, 0, {"light", "light flying", "orc"}},
        {"light only", 1, 0, {"light", "orc"}},
        {"orcs only", 0, 2, {"orc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        BattleUnitObject& u = fresh.unit(
            fresh.team1(), At(0, 0),
            NamedUnit("caster", 0, 1, {ReachSkill({{10, 4}, {15, c.effectiveArmor}, {16, c.effectiveRace}})}));
        fresh.unit(fresh.team2(), At(1, 0), NamedUnit("light"));
        fresh.unit(fresh.team2(), At(2, 0), NamedUnit("light flying", 1 | 16));
        fresh.unit(fresh.team2(), At(3, 0), NamedUnit("building", 2));
        fresh.unit(fresh.team2(), At(4, 0), NamedUnit("orc", 1, 2));
        // Absent from every expected list, even the one without a filter: a unit with armour 0 is
        // never taken.
        fresh.unit(fresh.team2(), At(5, 0), NamedUnit("no armour", 0));
        EXPECT_EQ(World::Names(TargetsOf(*u.m_normalAttack->getMainTarget())), c.taken);
    }
}

// The unit's value comes first in the static tests and the node's mask second. Armour 3 fails
// against 17 because bit 2 is not in the mask, although bit 1 is. A mask of 0 accepts any armour
// except 0, while a race of 0 accepts every race.
TEST_F(SkillTargetDataTest, ArmourAndRaceTests)
{
    BattleUnitObject& c = caster({{13, 1 | 16}, {14, 0}});
    const SkillTargetData& node = *c.m_normalAttack->getMainTarget();
    EXPECT_FALSE(node.checkTargetArmor(0));
    EXPECT_TRUE(node.checkTargetArmor(1));
    EXPECT_TRUE(node.checkTargetArmor(1 | 16));
    EXPECT_FALSE(node.checkTargetArmor(1 | 2));
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(node.checkRace(r));
    EXPECT_FALSE(SkillTargetData::CheckTargetArmor(0, 0));
    EXPECT_TRUE(SkillTargetData::CheckTargetArmor(8, 0));
    EXPECT_TRUE(SkillTargetData::CheckRace(2, 2));
    EXPECT_FALSE(SkillTargetData::CheckRace(1, 2));
    EXPECT_TRUE(SkillTargetData::CheckRace(3, 0));
    EXPECT_FALSE(node.checkEffectiveArmor(0));
    EXPECT_TRUE(node.checkEffectiveArmor(4));
}

// A parent of shape Single and children of every side; each child stores the
// marker effect on whatever it acts on (overlay 1: repeated marks add up).
class ChildActionTest : public SkillTargetDataTest {
protected:
    // Spelled unlike the framework's SetUp, so it does not run by itself and each test has to call
    // it. Node 1 is the parent and nodes 2 to 6 name it in cell 21. Each child adds 1 to the
    // marker per hit, so a unit's mark count is the number of children that acted on it.
    BattleUnitObject& setUp()
    {
        const json marker = json::array({json::array({kMarker, 1})});
        // Armoured: a Self child's action ends at once on a unit without armour.
        UnitSetup setup;
        setup.name = "caster";
        setup.skills = {Skill(
            60,
            json::array({Node({{10, 1}, {20, 1}}), Node({{1, 3}, {5, marker}, {17, 1}, {20, 2}, {21, 1}}), // Self
                         Node({{1, 2}, {5, marker}, {17, 1}, {10, 4}, {11, 150}, {20, 3}, {21, 1}}), // Enemy, Circle 2
                         Node({{1, 2}, {5, marker}, {17, 1}, {10, 1}, {20, 4}, {21, 1}}),            // Enemy, Single
                         Node({{1, 0}, {5, marker}, {17, 1}, {20, 5}, {21, 1}}),                     // All
                         Node({{1, 2}, {5, marker}, {17, 1}, {10, 1}, {20, 6}, {21, 1}, {24, 1}})}), // forced on parent
            {{9, 750}})};
        return world.unit(world.team1(), At(0, 0), setup);
    }
    static std::int32_t marks(const BattleUnitObject& u)
    {
        // Looked up with find so that reading does not insert an entry. A unit that was never hit
        // has none and counts as 0.
        const auto it = u.m_dicEffects.find(kMarker);
        return it == u.m_dicEffects.end() ? 0 : static_cast<std::int32_t>(it->second.Value);
    }
};

TEST_F(ChildActionTest, WithoutATargetForcedAndAllChildrenAreSkippedAndSelfRunsOnTheCaster)
{
    BattleUnitObject& c = setUp();
    BattleUnitObject& near = enemy("near", At(1, 0));
    BattleUnitObject& far = enemy("far", At(5, 0));
    SkillTargetData& parent = *c.m_normalAttack->getMainTarget();
    parent.DoChildAction(nullptr, parent);
    // A HurtIndex of 0 shows that the child did not act at all, which the marks alone could not
    // tie to one child.
    EXPECT_EQ(c.m_normalAttack->GetSkillTargetDataById(6)->HurtIndex(), 0);
    EXPECT_EQ(c.m_normalAttack->GetSkillTargetDataById(5)->HurtIndex(), 0);
    EXPECT_EQ(marks(c), 1) << "Self";
    // The Circle child selects around the caster (reach 2): near only; the
    // Single child without a target selects the nearest: near again.
    EXPECT_EQ(marks(near), 2);
    EXPECT_EQ(marks(far), 0);
}

// "near" is closer than the given target, so a Single child that searched again would mark it
// twice. It gets one mark, from the Circle child of reach 2, which in turn cannot reach "far" at
// 5.
TEST_F(ChildActionTest, ASingleParentsTargetGoesToSingleChildrenOnly)
{
    BattleUnitObject& c = setUp();
    BattleUnitObject& near = enemy("near", At(1, 0));
    BattleUnitObject& far = enemy("far", At(5, 0));
    SkillTargetData& parent = *c.m_normalAttack->getMainTarget();
    const TargetObject target(&far, Fix64(5));
    parent.DoChildAction(&target, parent);
    EXPECT_EQ(marks(c), 1) << "Self";
    EXPECT_EQ(marks(near), 1) << "the Circle child selected by itself";
    // The Single child, the All child and the forced child act on the target.
    EXPECT_EQ(marks(far), 3);
}

// The target is passed directly, so no selection has filtered it. The All child has to test the
// armour itself before acting, and with armour 0 its HurtIndex stays 0.
TEST_F(ChildActionTest, AnAllChildSkipsUnitsOutsideItsArmour)
{
    BattleUnitObject& c = setUp();
    BattleUnitObject& unarmoured = enemy("bare", At(5, 0), 0);
    SkillTargetData& parent = *c.m_normalAttack->getMainTarget();
    const TargetObject target(&unarmoured, Fix64(5));
    parent.DoChildAction(&target, parent);
    EXPECT_EQ(c.m_normalAttack->GetSkillTargetDataById(5)->HurtIndex(), 0);
}

// A cached bullet may be reused only once it is killed, and only by a request for its own class,
// since a LineBulletObject is also accepted where a plain BulletObject is cached.
TEST_F(SkillTargetDataTest, TheBulletCacheHandsOutKilledBulletsOfTheExactClass)
{
    BattleUnitObject& c = caster({});
    SkillTargetData& node = *c.m_normalAttack->getMainTarget();
    auto flying = std::make_shared<BulletObject>();
    auto line = std::make_shared<LineBulletObject>();
    auto done = std::make_shared<BulletObject>();
    node.CacheBullet(flying);
    node.CacheBullet(line);
    EXPECT_EQ(node.GetFreeBullet(), nullptr);
    EXPECT_EQ(node.GetFreeLineBullet(), nullptr);
    line->m_bKilled = true;
    EXPECT_EQ(node.GetFreeBullet(), nullptr) << "a line bullet is no plain bullet";
    EXPECT_EQ(node.GetFreeLineBullet(), line.get());
    // Cached while still alive and killed afterwards: the flag is read when a bullet is requested,
    // not when it is cached. The living bullet cached earlier is passed over.
    node.CacheBullet(done);
    done->m_bKilled = true;
    EXPECT_EQ(node.GetFreeBullet(), done.get());
    node.Destroy();
    // The test still holds the line bullet and it is still killed, yet the node hands out nothing
    // after Destroy.
    EXPECT_EQ(node.GetFreeLineBullet(), nullptr);
}

} // namespace
} // namespace SkillTest
