// Soldiers: the skills that fire on events (creation, entering the battle,
// the first attack, death) and the decision chain of a frame without a
// running skill, step by step: where a soldier goes, or that it holds.

#include "OpenGrid.h"
#include "UnitKindsSupport.h"

#include "battle/core/MapPath.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/unit/UnitCrystal.h"
#include "engine/Log.h"

#include <functional>

namespace KindsTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

// A skill that never releases by itself (trigger None), with trigger and
// cool-down type as given.
json EventSkill(std::int32_t id, std::int32_t trigger, std::int32_t cdType = 1, std::int32_t coolDown = 0)
{
    return Skill(id, json::array({Node()}), {{3, trigger}, {7, coolDown}, {8, cdType}});
}

Row SoldierRow(std::vector<json> skills = {EventSkill(1, 0)}, std::int32_t id = 101)
{
    Row r;
    r.id = id;
    r.width = Fix64::ZeroPointFive;
    r.skills = std::move(skills);
    return r;
}

Row HeroRowOf()
{
    Row r = SoldierRow();
    r.id = 3001;
    r.type = CardType::Hero;
    return r;
}

TEST(UnitSoldier, OnlyTheFirstCreationSkillStartsAndOnlyOnce)
{
    KindsWorld world;
    Row row = SoldierRow({EventSkill(1, 0), EventSkill(2, 4), EventSkill(3, 4)});
    UnitCreateParams ucp(0, CardType::None);
    ucp.DelayInBattle = 2;
    UnitSoldier& s = world.make<UnitSoldier>(&world.team1(), At(0, 0), row, ucp);
    s.PlaceInBattle();
    EXPECT_EQ(s.m_currentSkill, nullptr) << "not while the entry delay runs";
    EXPECT_FALSE(s.m_bCreateSkillRelease);
    s.m_nDelayInBattle = 0;
    s.PlaceInBattle();
    ASSERT_NE(s.m_currentSkill, nullptr);
    EXPECT_EQ(s.m_currentSkill->skillId(), 2);
    s.m_currentSkill->Stop();
    s.m_currentSkill = nullptr;
    s.PlaceInBattle();
    EXPECT_EQ(s.m_currentSkill, nullptr) << "creation skills run once";
}

TEST(UnitSoldier, CreationSkillsStartedInsideCreationSkillsStopAtTheNestingBound)
{
    KindsWorld world;
    // Row 16 copies the unit it hits (effect 29); its creation skill hits the
    // unit itself, so each copy is made inside the creation of the one before
    // and starts the same skill. No make-unit row names a unit: the table
    // cannot see the loop. The copy keeps the table's row of what it copies.
    json table = json::parse(kMadeUnitsTable);
    json mirror = table[0];
    mirror[0] = 16;
    mirror[25] = json::array({Skill(1, json::array({Node()})),
                              Skill(60, json::array({Node({{1, 3}, {5, json::parse("[[29, 40]]")}})}), {{3, 4}})});
    table.push_back(mirror);
    ASSERT_EQ(UnitManager::Instance().InitAsync(table.dump()), std::nullopt);
    Engine::LogCapture capture;
    UnitCreateParams ucp(16, CardType::Soldier);
    world.team1().createUnit(ucp, 1, nullptr, nullptr, 0);
    // The unit and four copies nested in it; the fourth copy's creation skill
    // does not start.
    EXPECT_EQ(world.team1().m_listUnits.size(), 5u);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "on-create"), 1);
    world.team1().createUnit(ucp, 1, nullptr, nullptr, 0);
    EXPECT_EQ(world.team1().m_listUnits.size(), 10u);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "on-create"), 1) << "once per battle";
    detail::LogOnce::EndBattle();
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "2 times in this battle"), 1);
}

TEST(UnitSoldier, EnteringTheBattleStartsDelayCoolDownsUpToTheFirstEnterSkill)
{
    KindsWorld world;
    // [normal (Immediately), A (Delay), B (OnEnter), C (Delay)]
    Row row = SoldierRow({EventSkill(1, 0), EventSkill(2, 0, 0, 4), EventSkill(3, 1), EventSkill(4, 0, 0, 4)});
    UnitSoldier& s = world.make<UnitSoldier>(&world.team1(), At(0, 0), row);
    UnitSoldier& enemy = world.make<UnitSoldier>(&world.team2(), At(30, 0), SoldierRow());
    s.onEnterBattle();
    EXPECT_FALSE(s.m_bInBattle) << "no enemy in vision yet";
    s.m_toNearstInVision = TargetObject(&enemy, Fix64(30));
    s.onEnterBattle();
    EXPECT_TRUE(s.m_bInBattle);
    EXPECT_EQ(s.m_listSkills[1]->next(), Fix64(4)) << "A's cool-down started";
    ASSERT_NE(s.m_currentSkill, nullptr);
    EXPECT_EQ(s.m_currentSkill->skillId(), 3) << "B started";
    EXPECT_TRUE(Fix64::IsNegativeInfinity(s.m_listSkills[3]->next())) << "C's did not start";
}

TEST(UnitSoldier, TheStartAttackSkillRunsOnceOnTheFirstTargetWithinReach)
{
    KindsWorld world;
    Row row = SoldierRow({EventSkill(1, 0), EventSkill(2, 5)});
    UnitSoldier& s = world.make<UnitSoldier>(&world.team1(), At(0, 0), row);
    s.m_bInBattle = true;
    UnitSoldier& enemy = world.make<UnitSoldier>(&world.team2(), At(5, 0), SoldierRow());
    s.onEnterBattle();
    EXPECT_FALSE(s.m_bStartAttack) << "beyond the normal attack's reach of 1";
    enemy.SetLogicPosition(FixVector3(Fix64::ZeroPointFive, Fix64::Zero, Fix64::Zero), false);
    s.onEnterBattle();
    EXPECT_TRUE(s.m_bStartAttack);
    ASSERT_NE(s.m_currentSkill, nullptr);
    EXPECT_EQ(s.m_currentSkill->skillId(), 2);
}

TEST(UnitSoldier, DeathStopsTheSkillAndStartsTheFirstDeathSkill)
{
    KindsWorld world;
    KindsView view;
    UnitSoldier& s =
        world.make<UnitSoldier>(&world.team1(), At(0, 0), SoldierRow({EventSkill(1, 0), EventSkill(2, 3)}));
    s.m_viewController = &view;
    s.doSkill(*s.m_normalAttack, nullptr, nullptr);
    s.killSelf();
    EXPECT_EQ(view.calls, std::vector<std::string>{"OnDie"});
    EXPECT_TRUE(s.m_normalAttack->Completed() || s.m_currentSkill != s.m_normalAttack);
}

TEST(UnitSoldier, AHeroRowLosesItsSpecialSkillOnAPlayerOfRaceLevelFiveOrLess)
{
    for (const std::int32_t level : {5, 6}) {
        SCOPED_TRACE(level);
        KindsWorld world;
        world.team1().m_nRaceLevel = level;
        UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), [] {
            Row r = HeroRowOf();
            r.skills = {EventSkill(1, 0), EventSkill(2, 0)};
            return r;
        }());
        EXPECT_EQ(hero.m_listSkills.size(), level <= 5 ? 1u : 2u);
    }
}

// The decision chain, one frame at a time. The soldier stands at the origin
// of team 1, its hero 6 away at (-6, 0, 0); an enemy and the enemy crystal
// wait where each case puts them. `toward` is the point the soldier must
// have walked straight toward, or Infinity when it must stand.
using PathTest::OpenGrid;

struct ChainScene {
    OpenGrid grid;
    KindsWorld world;
    UnitHero* hero = nullptr;
    UnitSoldier* soldier = nullptr;
    UnitSoldier* enemy = nullptr;
    UnitCrystal* crystal = nullptr;
    BattleUnitObject* maker = nullptr;
};

TEST(UnitSoldier, TheDecisionChainTakesTheFirstStepThatActs)
{
    const FixVector3 heroAt(-6, 0, 0);
    const FixVector3 enemyAt(4, 0, 4);
    const FixVector3 pathPoint(0, 0, -5);
    const FixVector3 crystalAt(10, 0, -10);
    struct Case {
        const char* name;
        std::function<void(ChainScene&)> arrange;
        FixVector3 toward;
        std::function<void(ChainScene&)> check;
    };
    const auto lockEnemy = [](ChainScene& s) { s.soldier->m_lockedAttackUnit = s.enemy; };
    const auto withPath = [&](ChainScene& s) {
        s.soldier->m_mapPath = std::make_shared<MapPath>(std::vector<FixVector3>{pathPoint, FixVector3(0, 0, -9)});
    };
    const Case cases[] = {
        {"a forced point comes first",
         [&](ChainScene& s) {
             s.soldier->MoveForced(FixVector3(0, 0, 5));
             lockEnemy(s);
         },
         FixVector3(0, 0, 5), nullptr},
        {"the locked enemy", lockEnemy, enemyAt, nullptr},
        {"a locked enemy within reach: the soldier holds",
         [&](ChainScene& s) {
             s.enemy->SetLogicPosition(FixVector3(Fix64::ZeroPointFive, Fix64::Zero, Fix64::Zero), false);
             lockEnemy(s);
             withPath(s);
         },
         FixVector3::Infinity, nullptr},
        {"an invisible locked enemy is dropped; the path follows in the same frame",
         [&](ChainScene& s) {
             s.enemy->setStatus(Status::Invisible, 1);
             lockEnemy(s);
             withPath(s);
         },
         pathPoint, [](ChainScene& s) { EXPECT_EQ(s.soldier->m_lockedAttackUnit, nullptr); }},
        {"a killed locked enemy stays locked; the path follows",
         [&](ChainScene& s) {
             lockEnemy(s);
             s.enemy->killSelf();
             withPath(s);
         },
         pathPoint, [](ChainScene& s) { EXPECT_EQ(s.soldier->m_lockedAttackUnit, s.enemy); }},
        {"the lane's current point, then locked", withPath, pathPoint,
         [&](ChainScene& s) { EXPECT_EQ(s.soldier->m_lockPathPoint, pathPoint); }},
        {"the enemy the hero sees", [&](ChainScene& s) { s.enemy->SetLogicPosition(FixVector3(-6, 0, 5), false); },
         FixVector3(-6, 0, 5), nullptr},
        {"marching on the enemy hero: the first enemy player (the treasure team's) has none, so the crystal",
         [](ChainScene& s) { s.soldier->m_bMoveToEmenyHero = true; }, crystalAt, nullptr},
        {"no maker: with the hero", nullptr, heroAt, nullptr},
        {"a maker and a live hero: to the hero", [](ChainScene& s) { s.soldier->m_maker = s.maker; }, heroAt, nullptr},
        {"a maker and a dead hero: the enemy crystal",
         [](ChainScene& s) {
             s.soldier->m_maker = s.maker;
             s.hero->killSelf();
         },
         crystalAt, nullptr},
        {"a maker, a dead hero and no crystal: it stands",
         [](ChainScene& s) {
             s.soldier->m_maker = s.maker;
             s.hero->killSelf();
             s.world.map->crystal2 = nullptr;
         },
         FixVector3::Infinity, [](ChainScene& s) { EXPECT_EQ(s.soldier->m_fixCurrentMoveSpeed, Fix64::Zero); }},
        {"unable to move: it stands",
         [&](ChainScene& s) {
             s.soldier->setStatus(Status::MoveDisabled, 1);
             lockEnemy(s);
         },
         FixVector3::Infinity, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainScene s;
        s.hero = &s.world.make<UnitHero>(&s.world.team1(), heroAt, HeroRowOf());
        s.soldier = &s.world.make<UnitSoldier>(&s.world.team1(), FixVector3::Zero, SoldierRow());
        // Far from the soldier, within the hero's vision of 10 only in one case.
        s.enemy = &s.world.make<UnitSoldier>(&s.world.team2(), enemyAt, SoldierRow());
        Row crystalRow = SoldierRow({}, 9001);
        crystalRow.type = CardType::Crystal;
        s.crystal = &s.world.make<UnitCrystal>(&s.world.team2(), crystalAt, crystalRow);
        s.world.map->crystal2 = s.crystal;
        s.maker = &s.world.make<UnitSoldier>(nullptr, FixVector3(0, 0, 20), SoldierRow());
        s.hero->m_fixVisionDistance = Fix64(6);
        if (c.arrange)
            c.arrange(s);
        const FixVector3 before = s.soldier->m_fixv3LogicPosition;
        // A walk searches its path in its first frame and steps from the second.
        s.soldier->doAttackOrMove(GameData::g_fixFrameLen);
        s.soldier->doAttackOrMove(GameData::g_fixFrameLen);
        const FixVector3 after = s.soldier->m_fixv3LogicPosition;
        if (c.toward == FixVector3::Infinity) {
            EXPECT_EQ(after, before);
        } else {
            // Aimed at the point: most of the step brought it closer (the
            // path bends through cell centres; the other points of a scene
            // lie in other directions).
            const Fix64 moved = FixVector3::Distance(after, before);
            EXPECT_GT(moved, Fix64::Zero);
            EXPECT_GT(FixVector3::Distance(before, c.toward) - FixVector3::Distance(after, c.toward),
                      moved * Fix64::ZeroPointFive);
        }
        if (c.check)
            c.check(s);
    }
}

TEST(UnitSoldier, FollowingTheHeroStartsBeyondTwoAndEndsWithinHalf)
{
    struct Case {
        const char* name;
        Fix64 distance;
        bool moving;
        bool moves;
    };
    const Fix64 tenth = Fix64::FromRaw(410);
    const Case cases[] = {
        {"standing 1.9 away", Fix64(2) - tenth, false, false},
        {"standing 2.1 away", Fix64(2) + tenth, false, true},
        {"moving 1.9 away", Fix64(2) - tenth, true, true},
        {"moving 0.5 away: it stops", Fix64::ZeroPointFive, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGrid grid;
        KindsWorld world;
        UnitHero& hero =
            world.make<UnitHero>(&world.team1(), FixVector3(-c.distance, Fix64::Zero, Fix64::Zero), HeroRowOf());
        UnitSoldier& s = world.make<UnitSoldier>(&world.team1(), FixVector3::Zero, SoldierRow());
        s.m_fixCurrentMoveSpeed = c.moving ? Fix64(2) : Fix64::Zero;
        s.FollowHero();
        s.FollowHero(); // the first call of a walk searches its path
        EXPECT_EQ(s.m_fixv3LogicPosition != FixVector3::Zero, c.moves);
        if (!c.moves && c.moving) {
            EXPECT_EQ(s.m_fixCurrentMoveSpeed, Fix64::Zero) << "the path is cleared";
        }
        static_cast<void>(hero);
    }
}

TEST(UnitSoldier, Units608And640StandStillAsSoonAsTheirSpecialSkillIsReady)
{
    for (const std::int32_t id : {608, 640, 101}) {
        SCOPED_TRACE(id);
        KindsWorld world;
        world.team1().m_nRaceLevel = 9;
        // A normal attack that never releases; a special skill that always may (aims at itself).
        Row row = SoldierRow({EventSkill(1, 0), Skill(2, json::array({Node({{1, 3}})}), {{3, 6}})}, id);
        UnitSoldier& s = world.make<UnitSoldier>(&world.team1(), FixVector3::Zero, row);
        s.m_listSkills[1]->StartCoolDown();
        s.m_fixCurrentMoveSpeed = Fix64(2);
        // Neither attacking nor moving this frame: only the hold acts.
        s.m_nDelayToAttack = 1;
        s.doAttackOrMove(GameData::g_fixFrameLen);
        EXPECT_EQ(s.m_currentSkill, nullptr);
        EXPECT_EQ(s.m_fixCurrentMoveSpeed == Fix64::Zero, id != 101);
    }
}

} // namespace
} // namespace KindsTest
