// The unit-changing effects: movement (leap, close in, pull, scatter on rings
// with the random draw, knock-off), copy and transformation, change of side,
// and skill 138's conversion.

#include "PathfindingTestGrid.h"
#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/core/MapPath.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/unit/UnitArsenalTower.h"

namespace SkillTest {
namespace {

using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// A 32 x 32 grid of 1-unit cells centred on the origin, every cell blocked;
// the tests open the cells they need.
struct BlockedGrid {
    // Builds 32 rows of 32 '#' characters and gives the Pathfinding made from them to the facade,
    // which takes ownership.
    BlockedGrid() : terrain(PathTest::makeTerrain(std::vector<std::string>(32, std::string(32, '#'))))
    {
        facade.SetPathfinding(std::make_unique<HotFix_Common::Pathfinding>(*terrain));
    }
    // SetWalkable is called without an object although the grid belongs to the facade member, so a
    // BlockedGrid works through shared state and has to be alive before a test opens cells.
    void open(FixVector3 p) { PathRequestManager::SetWalkable(p, 0, 0, true); }
    // Declared before the facade on purpose: members are destroyed in reverse order, so the
    // terrain outlives the facade and the Pathfinding built from it.
    std::unique_ptr<HotFix_Common::Terrain> terrain;
    PathRequestManager facade;
};

// The tests mostly build a caster on team 1 and a target on team 2, run the action once with act()
// and read positions, owners, lists or view calls afterwards. Some cases build their own World
// instead, so that units of an earlier case cannot become targets.
class UnitChangesTest : public ::testing::Test {
protected:
    // The caster's normal attack hits its target once with `effects`; its
    // second skill's first node (id 7) is a buff node, given by copies and
    // conversions. Row id and body width as given.
    BattleUnitObject& caster(std::int32_t skillId, json effects, std::int32_t id = 1, Fix64 bodyWidth = Fix64::Zero,
                             json children = json::array())
    {
        UnitSetup setup = NamedUnit("caster");
        setup.id = id;
        setup.hp = 800;
        setup.bodyWidth = bodyWidth;
        // The root node comes first because act() uses the skill's main target node. Children
        // follow it and name their parent's id in field 21.
        json nodes = json::array({Node({{5, std::move(effects)}, {10, 4}, {20, 1}})});
        for (auto& child : children)
            nodes.push_back(child);
        // The 1500 is twice the 750 that gives a reach of 10 elsewhere, so the reach is 20.
        // Targets need no locking as long as they stand inside it.
        setup.skills = {Skill(skillId, nodes, {{9, 1500}}),
                        Skill(98, json::array({Node({{0, 2}, {18, 100}, {20, 7}, {22, 7}})}))};
        return world.unit(world.team1(), At(0, 0), setup);
    }
    // Body width and width get the same value, because closing in and pulling measure with the
    // first and the copy's corner with the other.
    BattleUnitObject& target(FixVector3 at, std::int32_t id = 900, CardType type = CardType::Soldier,
                             Fix64 bodyWidth = Fix64::Zero, std::int32_t hp = 100)
    {
        UnitSetup setup = NamedUnit("target");
        setup.id = id;
        setup.type = type;
        setup.bodyWidth = bodyWidth;
        setup.width = bodyWidth;
        setup.hp = hp;
        return world.unit(world.team2(), at, setup);
    }
    // Runs the node's action directly, with no target object and no player: no skill is started
    // and no frame passes, so the node searches for its targets itself.
    static void act(BattleUnitObject& c) { SkillFix::doAction(*c.m_normalAttack->getMainTarget(), nullptr, nullptr); }

    World world;
};

TEST_F(UnitChangesTest, LeapMovesTheCasterOntoTheTargetAndEndsItsRun)
{
    // The leap at 0.1 s of a 1 s skill, within the soldier's attack distance
    // of 5 (a soldier's normal attack keeps only locked targets in reach).
    UnitSetup setup = NamedUnit("caster");
    setup.skills = {
        Skill(50, json::array({Node({{2, 0.1}, {3, 0}, {5, Effects({{27, 1}})}, {10, 4}})}), {{5, 1.0}, {9, 1500}})};
    BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
    // The distance is sqrt(16 + 4), about 4.47, so the target stays inside the attack distance of
    // 5 and is not dropped before the leap.
    target(At(4, 2));
    // The skill is started for real here, not through act(), since the test is about
    // m_currentSkill being cleared by the move.
    c.doSkill(*c.m_normalAttack, nullptr, nullptr);
    ASSERT_EQ(c.m_currentSkill, c.m_normalAttack);
    int frames = 0;
    // The limit of 20 frames lets a run that never ends fail the checks below instead of hanging
    // the test.
    while (c.m_currentSkill && frames < 20) {
        c.UpdateCurrentSkill(GameData::g_fixFrameLen);
        ++frames;
    }
    EXPECT_EQ(c.m_fixv3LogicPosition, At(4, 2));
    // With frames of 273/4096 s, 0.1 s is passed in the second frame (546 against about 409 raw).
    // Played to its full second, the skill would need about 15 frames.
    EXPECT_EQ(frames, 2) << "moving the caster inside its skill ends the run at once";
    EXPECT_TRUE(c.m_normalAttack->Completed());
}

TEST_F(UnitChangesTest, CloseInOnABuildingStopsAtTheBodyWidths)
{
    BattleUnitObject& c = caster(50, Effects({{27, 2}}), 1, Fix64(1));
    target(At(10, 0), 902, CardType::Building, Fix64(2));
    act(c);
    // d = 10 - 1 - 2 along the normalised direction (raw 4090, 0.9985).
    const FixVector3 dir = At(10, 0).GetNormalized();
    // The direction's raw 4090 times 7 gives raw 28630, not the 28672 of a plain 7, so a
    // comparison with At(7, 0) would fail.
    EXPECT_EQ(c.m_fixv3LogicPosition, FixVector3(dir.x * Fix64(7), Fix64::Zero, dir.z * Fix64(7)));
}

// The same effect value that moves the caster toward a building moves the target when it is a
// soldier.
TEST_F(UnitChangesTest, PullBringsASoldierToTheCasterOrOntoItWhenBlocked)
{
    {
        BattleUnitObject& c = caster(50, Effects({{27, 2}}), 1, Fix64(1));
        BattleUnitObject& t = target(At(0, 8), 900, CardType::Soldier, Fix64(1));
        act(c);
        const FixVector3 dir = (At(0, 0) - At(0, 8)).GetNormalized();
        // The way is 8 - 1 - 1 = 6, so the soldier stops about 2 from the caster, the sum of both
        // body widths.
        EXPECT_EQ(t.m_fixv3LogicPosition, At(0, 8) + FixVector3(dir.x * Fix64(6), Fix64::Zero, dir.z * Fix64(6)));
        EXPECT_EQ(t.m_fixv3LastLogicPosition, t.m_fixv3LogicPosition) << "no slide on screen";
    }
    World fresh;
    // With every cell blocked and none opened, the normal stopping point is not walkable, which
    // forces the fallback onto the caster's own position.
    BlockedGrid grid;
    UnitSetup cs = NamedUnit("caster");
    cs.skills = {Skill(50, json::array({Node({{5, Effects({{27, 2}})}, {10, 4}})}), {{9, 1500}})};
    BattleUnitObject& c = fresh.unit(fresh.team1(), AtRaw(2048, 2048), cs);
    BattleUnitObject& t = fresh.unit(fresh.team2(), AtRaw(2048, 6 * 4096 + 2048), NamedUnit("target"));
    act(c);
    EXPECT_EQ(t.m_fixv3LogicPosition, c.m_fixv3LogicPosition);
}

TEST_F(UnitChangesTest, ScatterPicksAWalkablePointOfTheFirstRingThatHasOne)
{
    // A ring shrinks by S, raw 10922, each time: 43690, 32768, 21846. The diagonals fit a factor
    // of 2895/4096 cut to whole raw units, for example 21846 x 2895 / 4096 = 15440.
    const struct {
        const char* name;
        std::vector<FixVector3> open; // offsets from the target that are walkable
        FixVector3 lands;             // offset where the target lands
        int draws;
        // The number of walkable points on the ring, used as the draw's exclusive upper bound.
        // With 1 the index can only be 0, yet the draw still advances the random stream.
        std::uint32_t range;
    } cases[]{
        // R = 800 / 75 in float, truncated: raw 43690.
        {"only (0, 0, -R)", {AtRaw(0, -43690)}, AtRaw(0, -43690), 1, 1},
        // Second ring: R - S = raw 32768 (8 units); its diagonal raw 23160.
        {"only the second ring's (r, 0, 0)", {AtRaw(32768, 0)}, AtRaw(32768, 0), 1, 1},
        {"the third ring's diagonal (-q, 0, q)", {AtRaw(-15440, 15440)}, AtRaw(-15440, 15440), 1, 1},
        {"nothing walkable: no move, no draw", {}, AtRaw(0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        BlockedGrid grid;
        const FixVector3 base = AtRaw(2048, 2048); // a cell centre
        for (const FixVector3& o : c.open)
            grid.open(base + o);
        UnitSetup cs = NamedUnit("caster");
        cs.skills = {Skill(50, json::array({Node({{5, Effects({{27, 3}})}, {10, 4}})}), {{9, 1500}})};
        // About 14.8 from the target, inside the reach of 20, and away from the ring points opened
        // around the target.
        BattleUnitObject& caster = fresh.unit(fresh.team1(), At(-10, -10), cs);
        BattleUnitObject& t = fresh.unit(fresh.team2(), base, NamedUnit("target"));
        LockStep::SRandom::seed(9);
        // Without a draw the stream must still hold the seed. Otherwise the same draw is made here
        // first, its resulting state kept, and the stream seeded again before the action.
        std::uint64_t expected = 9;
        if (c.draws > 0) {
            (void)LockStep::SRandom::Range(0, static_cast<std::int32_t>(c.range));
            expected = LockStep::SRandom::randSeed;
            LockStep::SRandom::seed(9);
        }
        act(caster);
        EXPECT_EQ(t.m_fixv3LogicPosition, base + c.lands);
        // Comparing the stream's state also catches a draw too many or too few that happens to
        // leave the target in the right place.
        EXPECT_EQ(LockStep::SRandom::randSeed, expected);
    }
}

TEST_F(UnitChangesTest, ScatterDrawsAmongEveryWalkablePointOfTheRing)
{
    World fresh;
    BlockedGrid grid;
    const FixVector3 base = AtRaw(2048, 2048);
    // Listed in the order in which the ring is walked, because the drawn index is used directly on
    // this array below. Another order would compare with the wrong point.
    const FixVector3 ring[] = {AtRaw(43690, 0), AtRaw(0, 43690), AtRaw(30879, -30879)};
    for (const FixVector3& o : ring)
        grid.open(base + o);
    UnitSetup cs = NamedUnit("caster");
    cs.skills = {Skill(50, json::array({Node({{5, Effects({{27, 3}})}, {10, 4}})}), {{9, 1500}})};
    BattleUnitObject& caster = fresh.unit(fresh.team1(), At(-10, -10), cs);
    BattleUnitObject& t = fresh.unit(fresh.team2(), base, NamedUnit("target"));
    LockStep::SRandom::seed(4);
    // Predicts the index with the same seed and the same bounds as the action, then seeds again so
    // that the action draws the same number.
    const auto index = LockStep::SRandom::Range(0, 3);
    LockStep::SRandom::seed(4);
    act(caster);
    // Collected in the rule's order: (r, 0, 0), (0, 0, r), (q, 0, -q).
    EXPECT_EQ(t.m_fixv3LogicPosition, base + ring[index]);
}

TEST_F(UnitChangesTest, KnockOffOnlyShows)
{
    Calls calls;
    // Two movement effects in one walk: value 4 shows the knock-off, while value 9 leaves no call
    // and no movement behind.
    BattleUnitObject& c = caster(50, Effects({{27, 4}, {27, 9}}));
    BattleUnitObject& t = target(At(3, 0));
    RecordingUnitView view(calls, "target");
    t.m_viewController = &view;
    act(c);
    // The view is a local that dies before the fixture's world, so the unit must let go of the
    // pointer first.
    t.m_viewController = nullptr;
    EXPECT_EQ(calls, (Calls{"target: ShowHitSkin 1", "target: ShowKnockOff"}));
    EXPECT_EQ(t.m_fixv3LogicPosition, At(3, 0));
}

TEST_F(UnitChangesTest, TransformationReplacesTheCasterInItsTower)
{
    // The caster 631 (HP 800) on a soldier of 500 maximum HP; its child 4 is
    // the buff the new unit gets.
    UnitSetup towerSpec = NamedUnit("tower", 2);
    towerSpec.type = CardType::ArsenalTower;
    UnitArsenalTower& tower = world.unit<UnitArsenalTower>(world.treasure(), At(20, 20), towerSpec);
    // The child has id 4, the caster's second skill has node 7. The different ids let the check
    // below tell which of the two buffs was given.
    BattleUnitObject& c = caster(50, Effects({{29, 0}}), 631, Fix64::Zero,
                                 json::array({Node({{0, 2}, {18, 100}, {20, 4}, {21, 1}, {22, 4}})}));
    tower.AddUnit(&c);
    BattleUnitObject& t = target(At(3, 0), 900, CardType::Soldier, Fix64::Zero, 500);
    act(c);
    ASSERT_EQ(world.team1().m_listUnits.size(), 2u);
    BattleUnitObject& u = *world.team1().m_listUnits[1];
    EXPECT_EQ(u.m_unitBase->m_id, 900);
    // The hit points come from the target's 500 and not from the caster's 800.
    EXPECT_EQ(u.m_fixHp, Fix64(500));
    EXPECT_EQ(u.m_fixOrignalHp, Fix64(500));
    EXPECT_EQ(u.m_nDelayToAttack, 20);
    EXPECT_EQ(u.m_unitCreateType, UnitCreateType::Transform);
    EXPECT_EQ(u.m_fixv3LogicPosition, At(0, 0)) << "at the caster";
    ASSERT_EQ(u.m_listBuff.size(), 1u);
    EXPECT_EQ(u.m_listBuff[0]->m_skillTarget->skillTargetBase().stTargetId(), 4);
    EXPECT_EQ(u.m_beckonUnit, &tower);
    // The new unit has taken the caster's place in the tower's list, while the caster is still
    // counted among the player's two units.
    EXPECT_EQ(tower.m_listMakeUnits, std::vector<BattleUnitObject*>{&u});
    EXPECT_EQ(t.m_fixHp, Fix64(500)) << "the target itself is untouched";
}

TEST_F(UnitChangesTest, CopiesAtTheTargetWithTheirHitPointsAndTheCopyAnimation)
{
    Calls calls;
    // 16: maximum HP the row's, HP the effect's value, at the first walkable
    // corner (x + w, z + w) of the target.
    BattleUnitObject& c = caster(50, Effects({{29, 30}}), 16);
    RecordingUnitView view(calls, "caster");
    c.m_viewController = &view;
    BattleUnitObject& t = target(At(3, 0), 900, CardType::Soldier, Fix64::ZeroPointFive, 70);
    act(c);
    c.m_viewController = nullptr;
    ASSERT_EQ(world.team1().m_listUnits.size(), 2u);
    BattleUnitObject& u = *world.team1().m_listUnits[1];
    EXPECT_EQ(u.m_fixOrignalHp, Fix64(70));
    // The effect's value 30 sets the current hit points only; the maximum stays at the row's 70.
    EXPECT_EQ(u.m_fixHp, Fix64(30));
    // The target at (3, 0) with width 0.5 has its first corner at (3.5, 0.5), which is raw 3 *
    // 4096 + 2048 and 2048.
    EXPECT_EQ(u.m_fixv3LogicPosition, AtRaw(3 * 4096 + 2048, 2048));
    ASSERT_EQ(u.m_listBuff.size(), 1u) << "the caster's main skill's first node";
    EXPECT_EQ(u.m_listBuff[0]->m_skillTarget->skillTargetBase().stTargetId(), 7);
    EXPECT_EQ(calls, (Calls{"caster: ShowCachedAnimation ani/bullets copy1 die1 parented"}));
    EXPECT_EQ(t.m_fixHp, Fix64(70));

    // 17: the target first takes hp x value / 100.
    World fresh;
    UnitSetup cs = NamedUnit("caster");
    cs.id = 17;
    cs.skills = {Skill(50, json::array({Node({{5, Effects({{29, -50}})}, {10, 4}})}), {{9, 1500}})};
    BattleUnitObject& c17 = fresh.unit(fresh.team1(), At(0, 0), cs);
    UnitSetup ts = NamedUnit("target");
    ts.id = 900;
    ts.hp = 80;
    BattleUnitObject& t17 = fresh.unit(fresh.team2(), At(3, 0), ts);
    SkillFix::doAction(*c17.m_normalAttack->getMainTarget(), nullptr, nullptr);
    // The change is 80 x -50 / 100 = -40, so 40 hit points are left, and the copy is made as well.
    EXPECT_EQ(t17.m_fixHp, Fix64(40));
    EXPECT_EQ(fresh.team1().m_listUnits.size(), 2u);
}

TEST_F(UnitChangesTest, CopiesEndTheActionOnTheirStopIdsAndSkipOtherKinds)
{
    const struct {
        const char* name;
        std::int32_t casterId;
        std::int32_t targetId;
        CardType type;
        // Expected for both marks: effect 12 on the caster from the child, and effect 11 on the
        // target from the rest of the walk.
        bool childRuns;
        std::size_t made;
    } cases[]{
        {"a target of id 2001 ends the action", 1, 2001, CardType::Soldier, false, 0},
        {"631 on 631 ends the action", 631, 631, CardType::Soldier, false, 0},
        {"a magic target is skipped, the walk goes on", 1, 903, CardType::Magic, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup cs = NamedUnit("caster");
        cs.id = c.casterId;
        // The walk's next effect (11) and a Self child mark the caster's progress.
        cs.skills = {Skill(50,
                           json::array({Node({{5, Effects({{29, 0}, {11, 1}})}, {10, 4}, {20, 1}}),
                                        Node({{1, 3}, {5, Effects({{12, 1}})}, {20, 2}, {21, 1}})}),
                           {{9, 1500}})};
        BattleUnitObject& caster = fresh.unit(fresh.team1(), At(0, 0), cs);
        UnitSetup ts = NamedUnit("target");
        ts.id = c.targetId;
        ts.type = c.type;
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(3, 0), ts);
        SkillFix::doAction(*caster.m_normalAttack->getMainTarget(), nullptr, nullptr);
        // Both marks are needed to tell a skipped copy from an ended action, since no unit is made
        // in either case.
        EXPECT_EQ(caster.getEffect(12) == Fix64(1), c.childRuns);
        EXPECT_EQ(t.getEffect(11) == Fix64(1), c.childRuns);
        // The 1 is the caster itself.
        EXPECT_EQ(fresh.team1().m_listUnits.size(), 1 + c.made);
    }
}

TEST_F(UnitChangesTest, ChangeOfSideAndTheMapPath)
{
    BattleUnitObject& c = caster(50, Effects({{31, 0}}));
    c.m_mapPath = std::make_shared<MapPath>(std::vector<FixVector3>{At(1, 1), At(2, 2)});
    BattleUnitObject& t = target(At(3, 0));
    act(c);
    EXPECT_EQ(t.m_player, &world.team1());
    ASSERT_TRUE(t.m_mapPath);
    EXPECT_NE(t.m_mapPath, c.m_mapPath) << "a clone";
    EXPECT_EQ(t.m_mapPath->m_listPoint, c.m_mapPath->m_listPoint);
    // Already the caster's: no owner change, the path step still runs.
    t.m_mapPath.reset();
    UnitSetup fs = NamedUnit("friend");
    BattleUnitObject& mine = world.unit(world.team1(), At(0, 2), fs);
    // The friend is handed over as an explicit target, with its distance of 2, because the action
    // must run on a unit that is already on the caster's side.
    const TargetObject aim(&mine, Fix64(2));
    SkillFix::doAction(*c.m_normalAttack->getMainTarget(), &aim, nullptr);
    EXPECT_EQ(mine.m_player, &world.team1());
    EXPECT_TRUE(mine.m_mapPath);
}

// The two enemies differ in their cards, 900 and 901, and only the one with card 900 changes side.
// Conversion also takes it out of its tower, reverses its path and gives it a buff.
TEST_F(UnitChangesTest, Skill138ConvertsSoldiersOfEnergyTwoAtMost)
{
    UnitSetup towerSpec = NamedUnit("tower", 2);
    towerSpec.type = CardType::ArsenalTower;
    UnitArsenalTower& tower = world.unit<UnitArsenalTower>(world.treasure(), At(20, 20), towerSpec);
    BattleUnitObject& c = caster(138, Effects({{34, 0}}));
    UnitSetup cheap = NamedUnit("cheap");
    cheap.card = CardManager::Instance().getCardById(900);
    BattleUnitObject& two = world.unit(world.team2(), At(2, 0), cheap);
    UnitSetup dear = NamedUnit("dear");
    dear.card = CardManager::Instance().getCardById(901);
    BattleUnitObject& three = world.unit(world.team2(), At(0, 2), dear);
    tower.AddUnit(&two);
    two.m_mapPath = std::make_shared<MapPath>(std::vector<FixVector3>{At(1, 0), At(5, 0)});
    act(c);
    EXPECT_EQ(two.m_player, &world.team1());
    EXPECT_EQ(three.m_player, &world.team2());
    EXPECT_TRUE(tower.m_listMakeUnits.empty());
    // The path is walked back: (1, 0), (5, 0) becomes (5, 0), (1, 0).
    EXPECT_EQ(std::vector<FixVector3>(two.m_mapPath->m_listPoint.begin(), two.m_mapPath->m_listPoint.end()),
              (std::vector<FixVector3>{At(5, 0), At(1, 0)}));
    ASSERT_EQ(two.m_listBuff.size(), 1u);
    EXPECT_TRUE(three.m_listBuff.empty());
    // Without an effect 34 nothing happens.
    BattleUnitObject& plain = caster(138, Effects({{11, 1}}));
    // Moved 30 away so that the units of the first part, near the origin, lie outside the reach of
    // 20 and only the new target can be hit.
    plain.m_fixv3LogicPosition = At(0, -30);
    BattleUnitObject& other = target(At(2, -30));
    other.m_unitBase = std::make_shared<UnitBase>(*other.m_unitBase);
    act(plain);
    EXPECT_EQ(other.m_player, &world.team2());
}

} // namespace
} // namespace SkillTest
