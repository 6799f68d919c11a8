// Buildings and crystals: the placement search on the grid (walking in,
// keeping clear of other buildings by levels and directions, pushing out of
// walls along x then z), the bounds of the search, the deaths reported to
// the map, the crystal's end of the battle, and building 305's reach.

#include "PathfindingTestGrid.h"
#include "UnitKindsSupport.h"

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitCrystal.h"

#include <string>
#include <vector>

namespace KindsTest {
namespace {

// The navigation grid of a picture (see PathfindingTestGrid.h): cells 1 wide,
// centred on the origin, so on a 10-wide grid cell column c has its centre at
// x = c - 4.5.
struct Grid {
    explicit Grid(const std::vector<std::string>& rows) : terrain(PathTest::makeTerrain(rows))
    {
        facade = std::make_unique<PathRequestManager>();
        facade->SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    }
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<PathRequestManager> facade;
};

const std::vector<std::string> kOpen(10, std::string(10, '.'));

FixVector3 Half(std::int32_t x2, std::int32_t z2) { return FixVector3(Fix64(x2) / 2, Fix64::Zero, Fix64(z2) / 2); }

Row BuildingRow(Fix64 width, Fix64 bodyWidth = Fix64::Zero, std::int32_t id = 2001)
{
    Row r;
    r.id = id;
    r.type = CardType::Building;
    r.width = width;
    r.bodyWidth = bodyWidth;
    r.moveSpeed = Fix64::Zero;
    return r;
}

TEST(UnitBuilding, KeepsClearOfOtherBuildingsByLevelThenDirection)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Fix64 otherWidth;
        FixVector3 expected;
    };
    std::vector<std::string> plusXBlocked = kOpen;
    plusXBlocked[5][7] = '+'; // walkable, not buildable: the cell at x 2.5
    const Fix64 fourTenths = Fix64::FromRaw(1638);
    const Case cases[] = {
        // Level 1 lies 1 from the other, short of the 1.5 the widths need.
        {"+x at level 2", kOpen, Fix64::ZeroPointFive, Half(5, 1)},
        {"-x at level 2 when +x is not buildable", plusXBlocked, Fix64::ZeroPointFive, Half(-3, 1)},
        // 1.4 fits the first diagonal of level 1, which comes before level 2.
        {"the first diagonal of level 1", kOpen, fourTenths, Half(3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(c.rows);
        KindsWorld world;
        world.make<UnitBuilding>(&world.team2(), Half(1, 1), BuildingRow(c.otherWidth));
        UnitBuilding& b = world.make<UnitBuilding>(&world.team1(), Half(1, 1), BuildingRow(Fix64::One));
        EXPECT_EQ(b.m_fixv3LogicPosition, c.expected);
    }
}

TEST(UnitBuilding, AFullGridOrNoGridKeepsTheRequestedPoint)
{
    struct Case {
        const char* name;
        bool grid;
    };
    for (const Case c : {Case{"no grid", false}, Case{"nothing buildable", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Grid> grid;
        if (c.grid)
            grid = std::make_unique<Grid>(std::vector<std::string>(10, std::string(10, '+')));
        KindsWorld world;
        world.make<UnitBuilding>(&world.team2(), Half(1, 1), BuildingRow(Fix64::One));
        UnitBuilding& b = world.make<UnitBuilding>(&world.team1(), Half(1, 1), BuildingRow(Fix64::One));
        // Overlap is accepted: the search ends after four levels.
        EXPECT_EQ(b.m_fixv3LogicPosition, Half(1, 1));
        EXPECT_EQ(b.GetNewPosition(Half(1, 1), 4), FixVector3::Infinity);
    }
}

TEST(UnitBuilding, PushesItsBodyEdgeOntoTheNearestWallOneAxisAtATime)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        FixVector3 requested;
        FixVector3 expected;
    };
    std::vector<std::string> leftWall = kOpen;
    std::vector<std::string> bothWalls = kOpen;
    std::vector<std::string> wallAbove = kOpen;
    for (std::size_t y = 0; y < 10; ++y) {
        leftWall[y][3] = '#';
        bothWalls[y][3] = '#';
        bothWalls[y][5] = '#';
    }
    wallAbove[6] = std::string(10, '#');
    // Body width 0.8 at x -0.3: the left edge -1.1 lies in wall column 3
    // (x -2 to -1), so the centre moves to -1 + 0.8.
    const FixVector3 inColumn4{Fix64::FromRaw(-1228), Fix64::Zero, Half(0, 1).z};
    const FixVector3 pushedRight{Fix64::FromRaw(3276) - Fix64::One, Fix64::Zero, Half(0, 1).z};
    // At z 0.3 the upper edge 1.1 lies in wall row 6 (z 1 to 2): the centre
    // moves down to 1 - 0.8.
    const FixVector3 belowWall{Half(1, 0).x, Fix64::Zero, Fix64::FromRaw(1228)};
    const FixVector3 pushedDown{Half(1, 0).x, Fix64::Zero, Fix64::One - Fix64::FromRaw(3276)};
    const Case cases[] = {
        {"left edge in a wall: pushed right", leftWall, inColumn4, pushedRight},
        // The right edge 0.5 lies in wall column 5 too: once the left found a
        // wall, the right is not looked at.
        {"walls on both sides: only the left counts", bothWalls, inColumn4, pushedRight},
        {"upper edge in a wall row: pushed down", wallAbove, belowWall, pushedDown},
        {"no wall within the body: stays", kOpen, inColumn4, inColumn4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(c.rows);
        KindsWorld world;
        UnitBuilding& b =
            world.make<UnitBuilding>(&world.team1(), c.requested, BuildingRow(Fix64::One, Fix64::FromRaw(3276)));
        EXPECT_EQ(b.m_fixv3LogicPosition, c.expected);
    }
}

TEST(UnitBuilding, AnUnwalkableRequestWalksTowardALiveHeroAtMostTwentySteps)
{
    std::vector<std::string> rows(10, std::string(10, '.'));
    for (std::size_t y = 0; y < 10; ++y)
        rows[y][1] = rows[y][2] = '#';
    struct Case {
        const char* name;
        bool hero;
        bool heroKilled;
        FixVector3 expected;
    };
    const FixVector3 inWall = Half(-5, 1); // x -2.5, column 2
    // One step along the normalised direction (a hair under 1 long).
    const FixVector3 step = (Half(5, 1) - inWall).GetNormalized();
    const FixVector3 oneStep{inWall.x + step.x, Fix64::Zero, inWall.z + step.z};
    ASSERT_LT(oneStep.x, Half(-3, 1).x + Fix64::ZeroPointFive); // column 3, walkable
    const Case cases[] = {
        {"one step toward the hero", true, false, oneStep},
        {"no hero: not walked in", false, false, inWall},
        {"a killed hero: not walked in", true, true, inWall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(rows);
        KindsWorld world;
        if (c.hero) {
            Row heroRow;
            heroRow.id = 3001;
            heroRow.type = CardType::Hero;
            UnitHero& hero = world.make<UnitHero>(&world.team1(), Half(5, 1), heroRow);
            if (c.heroKilled)
                hero.killSelf();
        }
        // The walk ends on walkable x -1.5; the body of width 0 touches no wall.
        UnitBuilding& b = world.make<UnitBuilding>(&world.team1(), inWall, BuildingRow(Fix64::One));
        EXPECT_EQ(b.m_fixv3LogicPosition, c.expected);
    }
}

TEST(UnitBuilding, DeathsGoToTheMapAndAFallenCrystalEndsTheBattle)
{
    KindsWorld world;
    GameData::g_bBattleEnd = false;
    Row crystalRow = BuildingRow(Fix64::One, Fix64::Zero, 9001);
    crystalRow.type = CardType::Crystal;
    UnitBuilding& tower = world.make<UnitBuilding>(&world.team1(), At(2, 0), BuildingRow(Fix64::One));
    UnitCrystal& crystal = world.make<UnitCrystal>(&world.team2(), At(6, 3), crystalRow);
    EXPECT_EQ(crystal.m_type, CardType::Crystal);
    EXPECT_FALSE(crystal.m_movable);
    EXPECT_TRUE(crystal.canBeAttacked());

    tower.killSelf();
    EXPECT_EQ(world.map->buildingDeaths, std::vector<UnitBuilding*>{&tower});
    EXPECT_TRUE(world.map->ends.empty());
    EXPECT_FALSE(GameData::g_bBattleEnd);

    crystal.killSelf();
    EXPECT_EQ(world.map->ends, std::vector<std::int32_t>{-1});
    EXPECT_TRUE(GameData::g_bBattleEnd);
    EXPECT_EQ(GameData::g_v3CameraForceMoveTo.x, 6.0F);
    EXPECT_EQ(GameData::g_v3CameraForceMoveTo.z, 3.0F);
    EXPECT_EQ(world.map->buildingDeaths, (std::vector<UnitBuilding*>{&tower, &crystal}));
    GameData::g_v3CameraForceMoveTo = {};
}

TEST(UnitBuilding, Building305DropsATargetOutOfItsReachInTheSameFrame)
{
    struct Case {
        const char* name;
        std::int32_t id;
        FixVector3 target;
        bool kept;
    };
    const Case cases[] = {
        {"305 within reach plus width", 305, At(3, 0), true},
        {"305 beyond reach plus width", 305, At(5, 0), false},
        {"another building keeps it", 2001, At(5, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindsWorld world;
        Row row = BuildingRow(Fix64::One, Fix64::Zero, c.id);
        row.attackDistance = Fix64(2);
        row.vision = Fix64(1);
        UnitBuilding& b = world.make<UnitBuilding>(&world.team1(), At(0, 0), row);
        Row enemyRow;
        enemyRow.width = Fix64::One;
        enemyRow.vision = Fix64(1);
        UnitSoldier& enemy = world.make<UnitSoldier>(&world.team2(), c.target, enemyRow);
        b.SetLockedAttackUnit(&enemy);
        b.OnLogic(GameData::g_fixFrameLen);
        EXPECT_EQ(b.m_lockedAttackUnit == &enemy, c.kept);
    }
}

} // namespace
} // namespace KindsTest
