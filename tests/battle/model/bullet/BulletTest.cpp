// sim-float: the makers' scales in the fanned-shot height cases
// Bullets: flight times and landing of single bullets, fanned line bullets,
// the line hit test, hit splits at angles and toward the nearest enemies,
// reuse per node and clearing.

#include "SkillTestWorld.h"

#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/bullet/LineBulletObject.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillFix.h"
#include "lockstep/QuaternionUtils.h"

#include <typeinfo>

namespace SkillTest {
namespace {

using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// Fires bullets from a caster's normal attack and steps the bullet factory frame by frame,
// checking when each bullet lands, whom it hurts and what it splits into. The fixture builds the
// units, turns a target list into one CreateBullet call and advances the flight, and the tests
// then read the units' health and the factory's list. That list and the factory pointer are
// globals, so the fixture's static helpers also work for the fresh World that many tests build per
// case. Flying bullets sit in the global list, while each skill node keeps its own cache of
// bullets for reuse, so a bullet can be gone from the first and still be in the second.
class BulletTest : public ::testing::Test {
protected:
    // A caster whose normal attack fires bullets of speed 3 (225 / 75) with a
    // 20-point hurt and the given skin; reach 10 (750 / 75).
    BattleUnitObject& caster(const std::string& skin, CardType type = CardType::Soldier)
    {
        UnitSetup setup = NamedUnit("caster");
        setup.type = type;
        // The two rows number their keys separately: key 9 holds the skin text in the node row but
        // the reach in the skill row, where 750 / 75 gives 10.
        setup.skills = {
            Skill(50, json::array({Node({{5, Effects({{1, -20}})}, {8, 225}, {9, skin}, {20, 1}})}), {{9, 750}})};
        BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
        if (type == CardType::Hero)
            c.m_type = CardType::Hero;
        return c;
    }
    BattleUnitObject& enemy(const std::string& name, FixVector3 at)
    {
        return world.unit(world.team2(), at, NamedUnit(name));
    }
    // Returns the same node instance for a unit each time, which the reuse test needs because the
    // bullet cache belongs to the node.
    static SkillTargetData& node(BattleUnitObject& u) { return *u.m_normalAttack->getMainTarget(); }
    // Passes all targets in one call, so two targets mean two shots of one volley. An empty list
    // is a valid input and stands for a shot without a target.
    static void fire(BattleUnitObject& c, std::vector<BattleUnitObject*> targets)
    {
        std::vector<TargetObject> list;
        for (BattleUnitObject* t : targets)
            list.emplace_back(&c, t);
        BulletFactory::CreateBullet(node(c), &c, list, SkillFix::makeHurtObject(node(c), node(c).Effects(), nullptr));
    }
    static void pass() { GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen); }
    static std::size_t lines()
    {
        std::size_t n = 0;
        for (const auto& b : BulletFactory::g_listBullets) {
            const BulletObject& bullet = *b;
            // The comparison is by exact dynamic type, so a class derived from LineBulletObject
            // would not be counted.
            n += typeid(bullet) == typeid(LineBulletObject) ? 1 : 0;
        }
        return n;
    }
    // googletest makes a new fixture object for each test, so units and health never carry over
    // from one test to the next.
    World world;
};

TEST_F(BulletTest, SingleBulletsLandWhenTheirFlightTimeIsReached)
{
    // Distance 0: two frames of flight, landing in the third pass; distance
    // 1 at speed 3: 1/3 s (five frames), landing in the sixth.
    const struct {
        const char* name;
        std::int32_t x;
        int landsIn;
    } cases[]{{"distance 0", 0, 3}, {"distance 1", 1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {Skill(50, json::array({Node({{5, Effects({{1, -20}})}, {8, 225}, {20, 1}})}), {{9, 750}})};
        BattleUnitObject& cst = fresh.unit(fresh.team1(), At(0, 0), setup);
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(c.x, 0), NamedUnit("t"));
        fire(cst, {&t});
        ASSERT_EQ(BulletFactory::g_listBullets.size(), 1u);
        int pass = 0;
        // Counts passes until the first loss of health. The limit of 20 makes a bullet that never
        // lands fail the count below instead of looping forever.
        while (t.m_fixHp == Fix64(100) && pass < 20) {
            GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
            ++pass;
        }
        EXPECT_EQ(pass, c.landsIn);
        EXPECT_EQ(t.m_fixHp, Fix64(80));
        // The landed bullet leaves the list in the same pass in which it hurts its target.
        EXPECT_TRUE(BulletFactory::g_listBullets.empty());
    }
}

TEST_F(BulletTest, ABulletWhoseTargetDiedLandsOnTheLandingPointAndHurtsNobody)
{
    BattleUnitObject& c = caster("");
    BattleUnitObject& t = enemy("t", At(1, 0));
    fire(c, {&t});
    // Holds the bullet by shared pointer, so it can still be read after the factory has dropped it
    // from the list.
    const std::shared_ptr<BulletObject> bullet = BulletFactory::g_listBullets[0];
    t.m_fixHp = Fix64::Zero;
    t.killSelf();
    // Moves the dead unit away from where it was shot at. Landing at 1 instead of 3 then shows
    // that the bullet no longer follows its target.
    t.SetLogicPosition(At(3, 0), false);
    // Six passes cover the flight of 1 at speed 3: five to use up the 1/3 s and one to land.
    for (int i = 0; i < 6; ++i)
        pass();
    EXPECT_TRUE(bullet->m_bKilled);
    EXPECT_EQ(bullet->LogicPosition(), At(1, 0));
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
    // A dead target is skipped when firing.
    fire(c, {&t});
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
}

TEST_F(BulletTest, FannedShotsAndTheHerosShotWithoutTarget)
{
    const struct {
        const char* name;
        CardType type;
        bool withTarget;
        std::size_t lineBullets;
        std::size_t all;
    } cases[]{{"fan of three at one target", CardType::Soldier, true, 3, 3},
              {"no target, not a hero", CardType::Soldier, false, 0, 0},
              {"no target, a hero", CardType::Hero, false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        setup.type = c.type;
        setup.skills = {Skill(
            50,
            json::array({Node(
                {{5, Effects({{1, -20}})}, {8, 225}, {9, R"({"skin": "arrow", "split": [-15, 0, 15]})"}, {20, 1}})}),
            {{9, 750}})};
        BattleUnitObject& cst = fresh.unit(fresh.team1(), At(0, 0), setup);
        cst.m_type = c.type;
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(5, 0), NamedUnit("t"));
        // The enemy at 5 stands in the world in all the cases, so the empty list also shows that
        // firing does not look for a target by itself.
        fire(cst, c.withTarget ? std::vector<BattleUnitObject*>{&t} : std::vector<BattleUnitObject*>{});
        EXPECT_EQ(BulletFactory::g_listBullets.size(), c.all);
        EXPECT_EQ(lines(), c.lineBullets);
        if (c.type == CardType::Hero) {
            const BulletObject& shot = *BulletFactory::g_listBullets[0];
            // The hero's shot carries no hurt even though fire() hands one to the factory.
            EXPECT_FALSE(shot.GetHurtObject().has_value());
            // A range of 10 at speed 3 takes 10 / 3 s, and half of that is about 1.67 s.
            EXPECT_EQ(shot.TotalTime(), Fix64(10) / Fix64(3) / 2) << "half the range";
        }
    }
}

TEST_F(BulletTest, ALineBulletHitsTheNearestUnitItPassesCloselyEnough)
{
    // Offsets are across the line of flight, which runs along x. 1638 raw is 0.4 of the 4096 raw
    // in one unit.
    const struct {
        const char* name;
        FixVector3 at;
        bool hit;
    } cases[]{{"on the line", At(5, 0), true},
              {"0.4 off the line", AtRaw(5 * 4096, 1638), true},
              {"1 off the line", At(5, 1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        // A fan with the single angle 0 gives one line bullet flying straight at the aim, which
        // isolates the hit test from the fanning.
        setup.skills = {
            Skill(50,
                  json::array(
                      {Node({{5, Effects({{1, -20}})}, {8, 225}, {9, R"({"skin": "arrow", "split": [0]})"}, {20, 1}})}),
                  {{9, 750}})};
        BattleUnitObject& cst = fresh.unit(fresh.team1(), At(0, 0), setup);
        // Aimed along +x at a unit further on; the tested unit stands in between.
        BattleUnitObject& aim = fresh.unit(fresh.team2(), At(9, 0), NamedUnit("aim"));
        BattleUnitObject& t = fresh.unit(fresh.team2(), c.at, NamedUnit("t"));
        fire(cst, {&aim});
        // At 15 frames a second the full reach of 10 takes 10 / 3 s, or 50 passes, so 60 leaves
        // room for the flight to end by itself.
        for (int i = 0; i < 60 && !BulletFactory::g_listBullets.empty(); ++i)
            GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
        EXPECT_TRUE(BulletFactory::g_listBullets.empty());
        EXPECT_EQ(t.m_fixHp, c.hit ? Fix64(80) : Fix64(100));
        EXPECT_EQ(aim.m_fixHp, c.hit ? Fix64(100) : Fix64(80)) << "the flight ends at its first hit";
    }
}

TEST_F(BulletTest, AngleHitSplitsFanOutInTheSamePassWithTheirShareOfTheDamage)
{
    BattleUnitObject& c = caster(R"({"skin": "arrow", "hit_split": [0, 30], "hit_split_hurt": 50})");
    BattleUnitObject& t = enemy("t", At(1, 0));
    fire(c, {&t});
    // Five passes use up the flight time without landing, so the original shot is still the only
    // bullet listed.
    for (int i = 0; i < 5; ++i)
        pass();
    ASSERT_EQ(BulletFactory::g_listBullets.size(), 1u);
    pass(); // lands; the two splits are made and take their first step
    EXPECT_EQ(t.m_fixHp, Fix64(80));
    ASSERT_EQ(BulletFactory::g_listBullets.size(), 2u);
    for (const auto& b : BulletFactory::g_listBullets) {
        const BulletObject& bullet = *b;
        EXPECT_EQ(typeid(bullet), typeid(LineBulletObject));
        EXPECT_TRUE(b->Splited());
        // One frame of flight shows that bullets added during a pass are advanced in that same
        // pass.
        EXPECT_EQ(b->FlyTime(), GameData::g_fixFrameLen);
        // The skin's 50 is a percentage: half of the 20-point hurt leaves -10.
        EXPECT_EQ(b->GetHurtObject()->Damage(), Fix64(-10));
        // The splits start where the struck unit stands, and excluding it keeps them from hitting
        // it again at once.
        const auto exclusions = static_cast<const LineBulletObject&>(*b).Exclusions();
        EXPECT_EQ(std::vector<BattleUnitObject*>(exclusions.begin(), exclusions.end()),
                  (std::vector<BattleUnitObject*>{&t}));
    }
    // The landing bullet's direction turned by each angle.
    const FixVector3 landing = (At(1, 0) - At(0, 0)).GetNormalized();
    // The list keeps the order of the skin's angles, so entry 0 is the turn by 0 and entry 1 the
    // turn by 30. Both sides use the same fixed-point turn, which allows an exact comparison.
    EXPECT_EQ(BulletFactory::g_listBullets[0]->Direction(), QuaternionUtils::AngleAxisByUp(Fix64(0)) * landing);
    EXPECT_EQ(BulletFactory::g_listBullets[1]->Direction(), QuaternionUtils::AngleAxisByUp(Fix64(30)) * landing);
}

// Three angles allow three splits, but only one other enemy exists. One split becomes a single
// bullet aimed at it, and the other two fall back to line bullets.
TEST_F(BulletTest, NearestHitSplitsAimAtOtherEnemiesThenFanTheRest)
{
    BattleUnitObject& c =
        caster(R"({"skin": "arrow", "hit_split": [10, 20, 30], "hit_split_hurt": 50, "hit_split_type": 2})");
    BattleUnitObject& t = enemy("t", At(1, 0));
    BattleUnitObject& other = enemy("other", At(3, 0));
    fire(c, {&t});
    for (int i = 0; i < 6; ++i)
        pass();
    EXPECT_EQ(t.m_fixHp, Fix64(80));
    ASSERT_EQ(BulletFactory::g_listBullets.size(), 3u);
    const BulletObject& single = *BulletFactory::g_listBullets[0];
    EXPECT_EQ(typeid(single), typeid(BulletObject));
    EXPECT_EQ(single.Target().m_target, &other);
    EXPECT_TRUE(single.Splited());
    EXPECT_EQ(single.GetHurtObject()->Damage(), Fix64(-10));
    const FixVector3 landing = (At(1, 0) - At(0, 0)).GetNormalized();
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& line = static_cast<const LineBulletObject&>(*BulletFactory::g_listBullets[i]);
        EXPECT_EQ(typeid(line), typeid(LineBulletObject));
        // Besides the unit just struck, the fanned bullets also exclude the one that the aimed
        // split is flying to, so it is not hit twice.
        EXPECT_EQ(std::vector<BattleUnitObject*>(line.Exclusions().begin(), line.Exclusions().end()),
                  (std::vector<BattleUnitObject*>{&t, &other}));
        // The leftover angles, negated: -20 and -30 degrees.
        EXPECT_EQ(line.Direction(), QuaternionUtils::AngleAxisByUp(Fix64(-10 * static_cast<int>(i + 1))) * landing);
    }
    // The split single bullet lands and does not split again.
    for (int i = 0; i < 60 && !BulletFactory::g_listBullets.empty(); ++i)
        pass();
    // Only the aimed split's 10 points are lost, 100 - 10 = 90, since the line bullets pass this
    // unit by.
    EXPECT_EQ(other.m_fixHp, Fix64(90));
}

TEST_F(BulletTest, NodesReuseFinishedBulletsAndClearEmptiesTheList)
{
    BattleUnitObject& c = caster("");
    BattleUnitObject& t = enemy("t", At(0, 0));
    fire(c, {&t});
    const BulletObject* first = BulletFactory::g_listBullets[0].get();
    // At distance 0 a bullet lands in its third pass, which frees it for reuse.
    for (int i = 0; i < 3; ++i)
        pass();
    ASSERT_TRUE(BulletFactory::g_listBullets.empty());
    fire(c, {&t});
    // The same address means that the finished bullet was started again and no new one was made.
    EXPECT_EQ(BulletFactory::g_listBullets[0].get(), first);
    EXPECT_EQ(node(c).CacheBullets().size(), 1u);
    fire(c, {&t});
    EXPECT_EQ(node(c).CacheBullets().size(), 2u) << "the first is still flying";
    GameData::g_bulletFactory->Clear();
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
    // Clear drops the flying bullets from the global list but leaves the node's cache at its size.
    EXPECT_EQ(node(c).CacheBullets().size(), 2u);
}

TEST_F(BulletTest, TheMakersDeathFinishesItsBulletsAfterOneLastStep)
{
    // Distance 1 at speed 3: the flight time is reached after five passes and
    // the bullet lands in the sixth.
    const struct {
        const char* name;
        int passesBefore;
        Fix64 hp;
    } cases[]{{"time left: the last step does not land", 2, Fix64(100)},
              {"time up: the last step lands", 5, Fix64(80)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {Skill(50, json::array({Node({{5, Effects({{1, -20}})}, {8, 225}, {20, 1}})}), {{9, 750}})};
        BattleUnitObject& cst = fresh.unit(fresh.team1(), At(0, 0), setup);
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(1, 0), NamedUnit("t"));
        fire(cst, {&t});
        for (int i = 0; i < c.passesBefore; ++i)
            pass();
        // Taken before the maker dies, because the pass that follows removes the list's entry.
        // at() throws if the bullet is already gone.
        const std::shared_ptr<BulletObject> bullet = BulletFactory::g_listBullets.at(0);
        cst.killSelf();
        // The bullet is marked as killed at once, but its list entry goes only with the next pass,
        // so health is read after that pass.
        EXPECT_TRUE(bullet->m_bKilled);
        EXPECT_EQ(BulletFactory::g_listBullets.size(), 1u) << "listed until the next pass";
        pass();
        EXPECT_TRUE(BulletFactory::g_listBullets.empty());
        // After two passes the last step brings the flight to three frames of five, too early to
        // land. After five the time is already up, so the same step lands and takes 20.
        EXPECT_EQ(t.m_fixHp, c.hp);
    }
}

TEST_F(BulletTest, FannedShotsStartRaisedByTheSkinsOffsetAtTheMakersScale)
{
    const struct {
        const char* name;
        float scale;
        Fix64 height;
    } cases[]{{"scale 1", 1.0F, Fix64(2)}, {"scale 1.5", 1.5F, Fix64(3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {Skill(50,
                              json::array({Node({{5, Effects({{1, -20}})},
                                                 {8, 225},
                                                 {9, R"({"skin": "arrow", "split": [0], "offset": [0, 150]})"},
                                                 {20, 1}})}),
                              {{9, 750}})};
        BattleUnitObject& cst = fresh.unit(fresh.team1(), At(0, 0), setup);
        // Set before firing, because the start height is worked out when the bullet is created.
        cst.m_fBaseScale = c.scale;
        cst.m_fScale = 9.0F; // the render scale, which hits on a loaded view change, is not read
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(5, 0), NamedUnit("t"));
        fire(cst, {&t});
        ASSERT_EQ(BulletFactory::g_listBullets.size(), 1u);
        // No pass has run, so this is the start position. The offset of 150 / 75 = 2 is multiplied
        // by the scale, and 2 * 1.5 = 3.
        EXPECT_EQ(BulletFactory::g_listBullets[0]->LogicPosition().y, c.height);
    }
}

TEST_F(BulletTest, ABulletStartedAgainInThePassItFinishedKeepsOneEntry)
{
    // Two shots land in the same pass; the second one's nearest split takes
    // the first, finished earlier in that pass, from the node's cache. It is
    // listed once, so it advances once per pass.
    BattleUnitObject& c = caster(R"({"skin": "arrow", "hit_split": [0], "hit_split_type": 2})");
    // Both targets stand at the caster's own position, so the two shots have equal flight times
    // and land in the same pass.
    BattleUnitObject& a = enemy("a", At(0, 0));
    BattleUnitObject& b = enemy("b", At(0, 0));
    enemy("c", At(3, 0));
    // The order matters: the shot at the first target is entry 0 and finishes first, so it is free
    // when the second one splits.
    fire(c, {&a, &b});
    const BulletObject* first = BulletFactory::g_listBullets.at(0).get();
    for (int i = 0; i < 3; ++i)
        pass();
    // The first shot's own split made a new bullet; the second shot's took
    // the first shot back.
    ASSERT_EQ(BulletFactory::g_listBullets.size(), 2u);
    // A second entry for the same bullet would advance it twice per pass and make it land early.
    EXPECT_EQ(std::count_if(BulletFactory::g_listBullets.begin(), BulletFactory::g_listBullets.end(),
                            [&](const auto& entry) { return entry.get() == first; }),
              1);
    EXPECT_NE(BulletFactory::g_listBullets[0].get(), BulletFactory::g_listBullets[1].get());
    // Not killed but marked as split: the object is flying again in its new role, with the state
    // of its finished flight reset.
    EXPECT_FALSE(first->m_bKilled);
    EXPECT_TRUE(first->Splited());
}

} // namespace
} // namespace SkillTest
