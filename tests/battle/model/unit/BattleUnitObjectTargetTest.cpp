// Targeting of units: who may attack and be attacked, the nearest unit, the
// choice of normal or special skill, the release test with its skill ids of
// their own, Attack, and the stop rule of skills.

#include "SkillTestWorld.h"

#include "battle/model/skill/BeatBackData.h"

namespace SkillTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

// Node sides and catalogs of the rows.
constexpr int kSideEnemy = 2;
// A node aimed at the unit itself needs no target, so its skill is released without a start
// target.
constexpr int kSideSelf = 3;
constexpr int kCatalogHalo = 3;
// Skill triggers.
constexpr int kOnCreate = 4;
// Released when the unit has an enemy in vision. The release test takes this from
// m_toNearstInVision, not from a search of its own.
constexpr int kInBattle = 2;
// Doesn't ask for an enemy in vision, but a node aimed at enemies still needs one in range.
constexpr int kAlways = 6;

// Builds a skill with a single node. A reach left at 0 doesn't keep the skill from an enemy 2
// away, and the Attack test relies on that.
json SkillOf(std::int32_t id, int trigger, int side = kSideEnemy, int catalog = 1, int reachPixels = 0)
{
    return Skill(id, json::array({Node({{0, catalog}, {1, side}})}), {{3, trigger}, {9, reachPixels}});
}

// Tests of tables make a world per case; a world made later resets the
// battle, so no test keeps using one made before another.
BattleUnitObject& Caster(World& world, std::vector<json> skills)
{
    // The caster stands at the origin in team 1, so the x of an enemy on the axis is also its
    // distance.
    UnitSetup s = NamedUnit("caster");
    s.skills = std::move(skills);
    return world.unit(world.team1(), At(0, 0), s);
}

TEST(UnitTargetTest, TheAttackSkillByCountAndStatus)
{
    const struct {
        const char* name;
        int skills;
        Status status;
        int attackSkill; // index, -1 none
        // Whether there is a special skill depends on the number of skills and not on the status.
        // It is there with two or three skills, even when SkillDisabled or AttackDisabled keeps
        // getAttackSkill from choosing it.
        bool main;
    } cases[]{
        {"one skill, even under SkillDisabled", 1, Status::SkillDisabled, 0, false},
        {"two skills: the special one", 2, Status::None, 1, true},
        {"two skills under SkillDisabled: the normal one", 2, Status::SkillDisabled, 0, true},
        {"three skills: always the normal one", 3, Status::None, 0, true},
        {"under AttackDisabled: none", 2, Status::AttackDisabled, -1, true},
        {"no skill: none", 0, Status::None, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        std::vector<json> skills;
        for (int i = 0; i < c.skills; ++i)
            skills.push_back(SkillOf(10 + i, kAlways));
        UnitSetup s = NamedUnit("u");
        s.skills = skills;
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), s);
        if (c.status != Status::None)
            u.setStatus(c.status, 1);
        // The expected skill is taken from the unit's own list and compared by address, so an
        // equal copy of the skill would not pass.
        SkillData* expected =
            c.attackSkill < 0 ? nullptr : u.m_listSkills[static_cast<std::size_t>(c.attackSkill)].get();
        EXPECT_EQ(u.getAttackSkill(), expected);
        EXPECT_EQ(u.getMainAttackSkill() != nullptr, c.main);
        // The normal skill is the first on the list under every status in the table, and null when
        // the list is empty.
        EXPECT_EQ(u.getNormalAttackSkill(), u.m_listSkills.empty() ? nullptr : u.m_listSkills[0].get());
    }
}

TEST(UnitTargetTest, RemoveMainAttackSkillOnlyWithExactlyTwo)
{
    for (const int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        World fresh;
        UnitSetup s = NamedUnit("u");
        for (int i = 0; i < count; ++i)
            s.skills.push_back(SkillOf(10 + i, kAlways));
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), s);
        u.RemoveMainAttackSkill();
        // Two skills become one, while a unit with one or three keeps them all. With one there is
        // no special skill to take away, and with three the normal one is used anyway.
        EXPECT_EQ(u.m_listSkills.size(), static_cast<std::size_t>(count == 2 ? 1 : count));
    }
}

TEST(UnitTargetTest, TheReleaseTest)
{
    const struct {
        const char* name;
        std::int32_t skillId;
        int trigger;
        int side;
        int catalog;
        CardType type;
        bool enemyInVision;
        std::int32_t enemyX; // 0: no enemy
        bool released;
        // Separate from released, because a skill can go off without a target: spells, self nodes,
        // halo nodes and skill 87 are released here and aim at nobody.
        bool aimed;
    } cases[]{
        {"a spell releases whatever its trigger", 1, kOnCreate, kSideEnemy, 1, CardType::Magic, false, 0, true, false},
        {"another trigger is never released", 1, kOnCreate, kSideEnemy, 1, CardType::Soldier, true, 3, false, false},
        {"in battle without an enemy in vision", 1, kInBattle, kSideEnemy, 1, CardType::Soldier, false, 3, false,
         false},
        {"in battle with an enemy in range", 1, kInBattle, kSideEnemy, 1, CardType::Soldier, true, 3, true, true},
        {"always, an enemy in range", 1, kAlways, kSideEnemy, 1, CardType::Soldier, false, 3, true, true},
        {"always, nobody in range", 1, kAlways, kSideEnemy, 1, CardType::Soldier, false, 9, false, false},
        {"a self node needs nobody", 1, kAlways, kSideSelf, 1, CardType::Soldier, false, 0, true, false},
        {"a halo node needs nobody", 1, kAlways, kSideEnemy, kCatalogHalo, CardType::Soldier, false, 0, true, false},
        {"skill 87 needs nobody", 87, kAlways, kSideEnemy, 1, CardType::Soldier, false, 0, true, false},
        {"skill 90 at 2", 90, kAlways, kSideEnemy, 1, CardType::Soldier, false, 2, true, true},
        {"skill 90 at 3 though in range", 90, kAlways, kSideEnemy, 1, CardType::Soldier, false, 3, false, false},
        {"skill 69 within the unit's reach", 69, kAlways, kSideEnemy, 1, CardType::Soldier, false, 2, false, false},
        {"skill 69 beyond the unit's reach", 69, kAlways, kSideEnemy, 1, CardType::Soldier, false, 4, true, true},
        {"skill 35 beyond the unit's reach", 35, kAlways, kSideEnemy, 1, CardType::Soldier, false, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup s = NamedUnit("caster");
        s.type = c.type;
        // At a distance of 4 an enemy is within the skill's 5 but outside the unit's 3, which is
        // where skills 69 and 35 are released. At 2 it is within both and skill 69 refuses. At 9
        // it is outside both.
        s.attackDistance = Fix64(3);
        // Reach 375 pixels: 5 for the skill, 3 for the unit.
        s.skills = {SkillOf(c.skillId, c.trigger, c.side, c.catalog, 375)};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), s);
        BattleUnitObject* enemy = c.enemyX != 0 ? &fresh.unit(fresh.team2(), At(c.enemyX, 0), NamedUnit("e")) : nullptr;
        // No step runs in this test, so the nearest enemy is filled in by hand. The case with an
        // enemy at 3 that isn't recorded here shows that a trigger of 2 doesn't find it by
        // distance alone.
        if (c.enemyInVision)
            u.m_toNearstInVision = TargetObject(enemy, Fix64(c.enemyX));
        // Set across the x axis on which the enemies stand, so a turn towards one of them is
        // visible in the result.
        u.m_v3CurrentFaceDirection = FixVector3(0, 0, 1);
        EXPECT_EQ(u.checkSkillCanRelease(*u.m_listSkills[0]), c.released);
        EXPECT_EQ(u.m_listSkills[0]->StartTarget(), c.aimed ? enemy : nullptr);
        // The unit turns when the skill has found a target and at no other time. A refused release
        // has to leave the direction as it was.
        EXPECT_EQ(u.m_v3CurrentFaceDirection,
                  c.aimed ? FixVector3(c.enemyX, 0, 0).GetNormalized() : FixVector3(0, 0, 1));
    }
}

TEST(UnitTargetTest, AttackPrefersTheSpecialSkillUnlessKnockedBackOrAskedNotTo)
{
    const struct {
        const char* name;
        bool skill;
        bool knockedBack;
        bool skillDisabled;
        int started;
    } cases[]{
        {"the special skill", true, false, false, 1},
        {"Attack(false) never starts it", false, false, false, 0},
        {"not during a knock-back", true, true, false, 0},
        {"not under SkillDisabled", true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup s = NamedUnit("caster");
        // Both skills can be released at any time. When the special one is ruled out the normal
        // one still starts, so Attack returns true in every case and the index tells which skill
        // it was.
        s.skills = {SkillOf(10, kAlways), SkillOf(11, kAlways)};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), s);
        fresh.unit(fresh.team2(), At(2, 0), NamedUnit("e"));
        // The knock-back is put in place directly, without a hit. While it lasts the special skill
        // is held back but the normal one isn't.
        if (c.knockedBack)
            u.m_beatBackData.emplace(FixVector3(1, 0, 0), Fix64(1));
        if (c.skillDisabled)
            u.setStatus(Status::SkillDisabled, 1);
        EXPECT_TRUE(u.Attack(c.skill));
        EXPECT_EQ(u.m_currentSkill, u.m_listSkills[static_cast<std::size_t>(c.started)].get());
        EXPECT_TRUE(u.isAttacking());
        // The answer is true although the call may not start a special skill, because the one
        // already running is enough.
        EXPECT_TRUE(u.Attack(false)) << "a running skill counts as attacking";
    }
    // Nothing to release: false.
    World world;
    // A trigger of 2 and no enemy in the world: nothing can be released, so Attack has to return
    // false and leave no current skill behind.
    BattleUnitObject& lone = Caster(world, {SkillOf(10, kInBattle)});
    EXPECT_FALSE(lone.Attack(true));
    EXPECT_FALSE(lone.isAttacking());
}

TEST(UnitTargetTest, StopSkillSparesSkill100OfTheLivingAndOnDieSkills)
{
    const struct {
        const char* name;
        std::int32_t id;
        int trigger;
        bool killed;
        bool running;
    } cases[]{
        {"an ordinary skill stops and is dropped", 10, kAlways, false, false},
        {"skill 100 of a living unit runs on", 100, kAlways, false, true},
        {"skill 100 of a killed unit stops", 100, kAlways, true, false},
        {"an on-die skill runs on", 10, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup s = NamedUnit("u");
        s.skills = {SkillOf(c.id, c.trigger)};
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), s);
        // Started directly, without the release check and without a target, so the trigger in the
        // table matters for the stop rule alone.
        u.doSkill(*u.m_listSkills[0], nullptr, nullptr);
        // Set after the skill has started. The flag alone is changed and no death is processed, so
        // what happens to the skill next comes from stopSkill.
        u.m_bKilled = c.killed;
        u.stopSkill();
        // No step lies between the stop and this check: stopSkill itself has to clear the current
        // skill, besides marking it as completed.
        EXPECT_EQ(u.m_currentSkill != nullptr, c.running);
        EXPECT_EQ(u.m_listSkills[0]->Completed(), !c.running);
    }
}

TEST(UnitTargetTest, WhoMayAttackAndBeAttacked)
{
    const struct {
        const char* name;
        Status status;
        // A status is in force when its count isn't zero. Testing for a positive count would lose
        // the protection at -1.
        std::int32_t count;
        bool canAttack;
        bool canBeAttacked;
    } cases[]{
        {"free", Status::None, 0, true, true},
        {"AttackDisabled", Status::AttackDisabled, 1, false, true},
        {"Frozen", Status::Frozen, 1, false, true},
        {"Sheep", Status::Sheep, 1, false, true},
        {"Invincible", Status::Invincible, 1, true, false},
        {"an Invincible count of -1 also protects", Status::Invincible, -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        BattleUnitObject& u = fresh.unit(fresh.team1(), At(0, 0), NamedUnit("u"));
        if (c.status != Status::None)
            u.setStatus(c.status, c.count);
        EXPECT_EQ(u.CanAttack(), c.canAttack);
        EXPECT_EQ(u.canBeAttacked(), c.canBeAttacked);
    }
    World world;
    BattleUnitObject& u = Caster(world, {});
    u.m_nDelayToAttack = 1;
    EXPECT_FALSE(u.CanAttack());
    // Reset before the knock-back is added, so the next refusal has the knock-back as its cause
    // and not the delay.
    u.m_nDelayToAttack = 0;
    u.m_beatBackData.emplace(FixVector3(1, 0, 0), Fix64(1));
    EXPECT_FALSE(u.CanAttack());
    // The two delays act on different sides: m_nDelayToAttack keeps the unit from attacking, this
    // one keeps it from being attacked.
    u.m_nDelayInBattle = 2;
    EXPECT_FALSE(u.canBeAttacked());
    EXPECT_TRUE(BattleUnitObject::checkHurtType(6, 4));
    EXPECT_TRUE(BattleUnitObject::checkHurtType(6, 0));
    EXPECT_FALSE(BattleUnitObject::checkHurtType(6, 1));
    EXPECT_FALSE(BattleUnitObject::checkHurtType(0, 0));
}

TEST(UnitTargetTest, TheNearestUnitKeepsTheFirstOfEqualDistances)
{
    World world;
    UnitSetup s = NamedUnit("caster");
    // The normal attack's node takes light armour (1) only.
    s.skills = {Skill(10, json::array({Node({{13, 1}})}), {{3, kAlways}})};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), s);
    // Nearest of all at 1, but invisible, so the search has to pass over it. The armoured unit at
    // 2 is ruled out by its armour, which leaves the two units at 3.
    BattleUnitObject& hidden = world.unit(world.team2(), At(1, 0), NamedUnit("hidden"));
    hidden.setStatus(Status::Invisible, 1);
    world.unit(world.team2(), At(0, 3), NamedUnit("first"));
    world.unit(world.team2(), At(-3, 0), NamedUnit("second"));
    BattleUnitObject& armoured = world.unit(world.team2(), At(2, 0), NamedUnit("armoured", 2));
    const std::vector<Troop*> enemies{world.team2().m_troop};
    // Both remaining units are at exactly 3, so the one added first wins. Accepting an equal
    // distance as nearer would pick the second.
    const TargetObject t = u.getNearestUnit(enemies, Fix64(5));
    ASSERT_NE(t.m_target, nullptr);
    EXPECT_EQ(t.m_target->m_strUniqueId, "first");
    EXPECT_EQ(t.m_distance, Fix64(3));
    EXPECT_EQ(u.getNearestUnit(enemies, Fix64(2)).m_target, nullptr) << "beyond the vision";
    // With a vision of 2 no valid unit is left. The result is then a null target with distance
    // zero, so the target has to be tested before the distance is used.
    EXPECT_EQ(u.getNearestUnit(enemies, Fix64(2)).m_distance, Fix64::Zero);
    // Anti-stealth sees the hidden one.
    auto seeing = std::make_shared<UnitBase>(*u.m_unitBase);
    seeing->m_unitAntiStealth = true;
    // Swapped in as a changed copy, since the row is shared. The same search now returns the
    // hidden unit at 1.
    u.m_unitBase = seeing;
    EXPECT_EQ(u.getNearestUnit(enemies, Fix64(5)).m_target, &hidden);
    // Within reach: the rim counts, the width along x in full.
    UnitSetup ws = NamedUnit("wide");
    ws.width = Fix64::One;
    // The centre is at 6 and the width is 1, so the near rim is at 6 - 1 = 5. A distance equal to
    // the reach still counts as within it.
    BattleUnitObject& wide = world.unit(world.team2(), At(6, 0), ws);
    EXPECT_TRUE(u.CanAttackUnit(wide)) << "rim at 5, the normal attack's distance";
    // 100 / 4096 is about 0.02, so the rim lies at roughly 5.02, just outside the reach of 5.
    wide.m_fixv3LogicPosition = FixVector3(Fix64::FromRaw(6 * 4096 + 100), Fix64::Zero, Fix64::Zero);
    EXPECT_FALSE(u.CanAttackUnit(wide));
    // This check leaves the distance out: it accepts the unit that CanAttackUnit has just refused
    // for being too far away. It does look at the armour, so the armoured unit fails although it
    // stands at 2.
    EXPECT_TRUE(u.CheckCanAttackUnit(wide));
    EXPECT_FALSE(u.CheckCanAttackUnit(armoured));
}

TEST(UnitTargetTest, TheTimeAnEnemyHasBeenInVision)
{
    World world;
    BattleUnitObject& u = Caster(world, {});
    // A unit that has had no enemy in vision reports zero.
    EXPECT_EQ(u.TargetInVisionTime(), Fix64::Zero);
    // The time is the difference between the battle's global clock and the moment stored in the
    // unit: 10 - 7 = 3. The clock is shared state, so it is set after the world has been made, as
    // making a world resets the battle.
    GameData::g_fixGameLogicTime = Fix64(10);
    u.m_fixTargetInVisionLogicTime = Fix64(7);
    EXPECT_EQ(u.TargetInVisionTime(), Fix64(3));
}

} // namespace
} // namespace SkillTest
