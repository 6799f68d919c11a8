// Arsenal towers: where their units appear, which placed cards they adopt,
// their side and attackability before and after, one unit at a time 2 s
// after the last is done, what the made units carry, the view's card show,
// and the grid cells they block while they stand.

#include "PathfindingTestGrid.h"
#include "UnitKindsSupport.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/unit/UnitArsenalTower.h"

namespace KindsTest {
namespace {

// Checks an arsenal tower from neutral to adopted to dead. A tower starts with the neutral
// treasure player, takes the side of the first soldier card it accepts, and from then on makes
// units of that card as OnLogic adds up frame time. The tests cover the spot where units appear,
// the adoption rule, the timing and data of the made units, and the grid cells held until death.
// TowerRow supplies the unit record that each of them starts from.
Row TowerRow()
{
    Row r;
    r.id = 701;
    r.type = CardType::ArsenalTower;
    r.moveSpeed = Fix64::Zero;
    return r;
}

TEST(UnitArsenalTower, ItsUnitsAppearOneCellTowardTheMiddleOfTheMap)
{
    // x shifts by 1 in each case, up from -8 and down from 3, 6 and -5. z shifts only from 7 and
    // -6, and stays put at 0 and -5.
    const struct {
        FixVector3 tower;
        FixVector3 units;
    } cases[] = {
        {FixVector3(-8, 0, 7), FixVector3(-7, 0, 6)},
        {FixVector3(3, 0, 0), FixVector3(2, 0, 0)},
        // x -5 is not below -5.
        {FixVector3(-5, 0, -6), FixVector3(-6, 0, -5)},
        {FixVector3(6, 0, -5), FixVector3(5, 0, -5)},
    };
    KindsWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tower.ToString());
        UnitArsenalTower& tower = world.make<UnitArsenalTower>(&world.treasure(), c.tower, TowerRow());
        EXPECT_EQ(tower.m_createUnitPosition, c.units);
        EXPECT_FALSE(tower.m_movable);
        EXPECT_EQ(tower.m_type, CardType::ArsenalTower);
    }
}

TEST(UnitArsenalTower, OnlyASoldierCardPlacedCloseToItsAcceptPointIsAdopted)
{
    // Raw values count 1/4096: 3686 / 4096 is about 0.8999, just inside the limit, while a
    // distance of exactly 1 is refused.
    const Fix64 nineTenths = Fix64::FromRaw(3686);
    const struct {
        const char* name;
        CardType type;
        Fix64 distance; // along x from the tower's position plus (0, 0, 0.4)
        bool adopted;
    } cases[] = {
        {"soldier at 0.9", CardType::Soldier, nineTenths, true},
        {"soldier at 1.0", CardType::Soldier, Fix64::One, false},
        {"building at 0.9", CardType::Building, nineTenths, false},
        {"spell at 0.9", CardType::Magic, nineTenths, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KindsWorld world;
        UnitArsenalTower& tower = world.make<UnitArsenalTower>(&world.treasure(), At(4, 4), TowerRow());
        EXPECT_FALSE(tower.canBeAttacked()) << "neutral";
        UnitCreateParams ucp(900, c.type);
        ucp.position = tower.m_fixv3LogicPosition + GameData::g_fixAcceptCardOffset +
            FixVector3(c.distance, Fix64::Zero, Fix64::Zero);
        // The card is offered to the neutral player, not to the tower, so the choice of a tower is
        // tested along with the adoption.
        const UnitArsenalTower* taken = world.treasure().AcceptCard(&world.team1(), ucp, nullptr, nullptr, true);
        EXPECT_EQ(taken == &tower, c.adopted);
        EXPECT_EQ(tower.canBeAttacked(), c.adopted);
        EXPECT_EQ(tower.m_player, c.adopted ? &world.team1() : &world.treasure());
        // Before adoption the two differ: m_player is the neutral player, but CurrentPlayer() is
        // null.
        EXPECT_EQ(tower.CurrentPlayer(), c.adopted ? &world.team1() : nullptr);
        EXPECT_EQ(tower.GetCard() != nullptr, c.adopted);
    }
}

TEST(UnitArsenalTower, MakesOneUnitTwoSecondsAfterTheLastIsDoneAndAdoptsOnlyOnce)
{
    KindsWorld world;
    KindsView view;
    UnitArsenalTower& tower = world.make<UnitArsenalTower>(&world.treasure(), At(3, 0), TowerRow());
    tower.m_viewController = &view;
    UnitCreateParams ucp(900, CardType::Soldier);
    // These two values differ from the 18 and 16 expected below, so a unit that took them from the
    // card would fail.
    ucp.BaseDuration = Fix64(60);
    ucp.VisionDistance = Fix64(3);
    tower.AcceptCard(&world.team1(), ucp, nullptr, nullptr);
    // A later offer from the other team must change neither the owner nor the card.
    tower.AcceptCard(&world.team2(), UnitCreateParams(901, CardType::Soldier), nullptr, nullptr);
    EXPECT_EQ(tower.m_player, &world.team1()) << "adopted once and for good";
    EXPECT_EQ(tower.GetCard()->m_nCardId, 900);
    // A frame is 0.06665 s, so 30 frames fall just short of 2 s and 31 make 2.06615 s.
    const Fix64 dt = GameData::g_fixFrameLen;
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            tower.OnLogic(dt);
    };
    // 30 frames make 1.9995 s: the unit comes with the 31st.
    run(30);
    EXPECT_TRUE(tower.m_listMakeUnits.empty());
    // The view shows the card once 0.6 s have passed.
    EXPECT_EQ(view.calls, std::vector<std::string>{"SetCard 900"});
    run(1);
    ASSERT_EQ(tower.m_listMakeUnits.size(), 1u);
    // The list holds plain pointers. This reference is still read after the tower has dropped the
    // unit, so the unit has to outlive its entry.
    BattleUnitObject& first = *tower.m_listMakeUnits.front();
    EXPECT_EQ(first.m_player, &world.team1());
    EXPECT_EQ(first.m_beckonUnit, &tower);
    EXPECT_EQ(first.m_maker, &tower);
    EXPECT_EQ(first.m_unitCreateType, UnitCreateType::ArsenalTower);
    EXPECT_EQ(first.m_fixv3LogicPosition, At(2, 0));
    // Whatever the card's record says: 18 s of life, 16 units of vision.
    EXPECT_EQ(first.m_fixBaseDuration, Fix64(18));
    EXPECT_EQ(first.m_fixVisionDistance, Fix64(16));
    // 6.665 s, more than three waits but well within the unit's 18 s of life, so only the living
    // unit can be holding back the next.
    run(100);
    EXPECT_EQ(tower.m_listMakeUnits.size(), 1u) << "none while it lives";
    first.killSelf();
    // The 2 s count from the death, not from the last creation. Until they are over the dead unit
    // keeps its place in the list.
    run(30);
    EXPECT_EQ(tower.m_listMakeUnits.front(), &first);
    run(1);
    ASSERT_EQ(tower.m_listMakeUnits.size(), 1u);
    // The 31st frame removes the old unit and adds the new one together, so the size stays 1.
    EXPECT_NE(tower.m_listMakeUnits.front(), &first);
    EXPECT_EQ(first.m_beckonUnit, nullptr) << "the done unit belongs to the tower no more";
    // The second unit does not make the view show the card again.
    EXPECT_EQ(view.calls, std::vector<std::string>{"SetCard 900"});
}

TEST(UnitArsenalTower, BlocksItsThreeByThreeCellsUntilItDies)
{
    auto terrain = PathTest::makeTerrain(std::vector<std::string>(7, std::string(7, '.')));
    PathRequestManager facade;
    // Pathfinding is built on the terrain by reference, so terrain is declared first and destroyed
    // last. The grid must also be set before the tower is made, or there would be no cells to
    // block.
    facade.SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    const auto walkable = [&] {
        int n = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                n += terrain->NodeFormXY(x, y)->walkable ? 1 : 0;
        return n;
    };
    KindsWorld world;
    UnitArsenalTower& tower = world.make<UnitArsenalTower>(&world.treasure(), FixVector3::Zero, TowerRow());
    EXPECT_EQ(walkable(), 49 - 9);
    // With the tower at the origin, (1, 0, 1) is the corner of its block and (2, 0, 0) the first
    // free cell beside it.
    EXPECT_FALSE(PathRequestManager::CheckWalkable(FixVector3(1, 0, 1)));
    EXPECT_TRUE(PathRequestManager::CheckWalkable(FixVector3(2, 0, 0)));
    tower.killSelf();
    EXPECT_EQ(walkable(), 49);
}

} // namespace
} // namespace KindsTest
