// Movement of units: the effective speed, walk requests along grid paths,
// sliding along walls, failed searches, separation with its contact history
// and its limit of pushed frames, and the knock-back.

#include "MovingBattle.h"
#include "PathfindingTestGrid.h"
#include "SkillTestWorld.h"

#include "battle/detail/LogOnce.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/unit/AdjustMoveData.h"
#include "battle/model/unit/CollisionState.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace SkillTest {
namespace {

// Carries effect values by id for the speed cases. The unnamed namespace keeps it apart from
// classes of the same name in other test sources.
class ValuesBuff : public Buff {
public:
    ValuesBuff(BattleUnitObject* target, std::map<std::int32_t, Fix64> effects) : Buff(target)
    {
        m_target = target;
        m_effects = std::move(effects);
    }
};

// One unit is 4096 raw and the cast cuts towards zero: 3.5 is exact at 14336, while 0.95 becomes
// 3891 instead of 3891.2.
FixVector3 AtF(double x, double z)
{
    return FixVector3(Fix64::FromRaw(static_cast<std::int64_t>(x * 4096)), Fix64::Zero,
                      Fix64::FromRaw(static_cast<std::int64_t>(z * 4096)));
}

// A grid on the battle's path facade for the length of a test.
class Grid {
public:
    // The tests do not use the object after making it; it has to stay in scope while units walk,
    // because they reach the grid through the facade.
    explicit Grid(const std::vector<std::string>& rows) : m_terrain(PathTest::makeTerrain(rows))
    {
        m_facade.SetPathfinding(std::make_unique<Pathfinding>(*m_terrain));
    }

private:
    // Declared before the facade and therefore destroyed after it, since the Pathfinding handed to
    // the facade is built on this terrain.
    std::unique_ptr<Terrain> m_terrain;
    PathRequestManager m_facade;
};

// Eight by eight cells of size 1 around the origin: index 0 covers -4 to -3, so -3.5 is the centre
// of the first cell and 3.5 that of the last.
const std::vector<std::string> kOpen(8, std::string(8, '.'));

// The base speed is written after the creation and replaces what the setup gave. Step lengths in
// the tests below are this speed times the frame length.
BattleUnitObject& Walker(World& world, FixVector3 at, Fix64 speed = Fix64(2))
{
    UnitSetup s = NamedUnit("walker");
    s.bodyWidth = Fix64::ZeroPointFive;
    BattleUnitObject& u = world.unit(world.team1(), at, s);
    u.m_fixBaseMoveSpeed = speed;
    return u;
}

TEST(UnitMove, TheEffectiveSpeed)
{
    const struct {
        const char* name;
        std::function<void(BattleUnitObject&)> setup;
        // Compared as raw values, so the expected numbers are exact: 0.1 is 409 and 0.4 is 1638,
        // both with the fraction cut off.
        std::int64_t raw;
    } cases[]{
        {"the base speed", nullptr, 2 * 4096},
        {"stored 18 adds", [](BattleUnitObject& u) { u.m_dicEffects.emplace(18, SkillEffectData(Fix64(1), nullptr)); },
         3 * 4096},
        {"stored 19 is a factor",
         [](BattleUnitObject& u) { u.m_dicEffects.emplace(19, SkillEffectData(Fix64::OnePointFive, nullptr)); },
         3 * 4096},
        {"a buff's 18 adds, its 19 by percentage",
         [](BattleUnitObject& u) {
             // Addition comes first: (2 + 2) * (100 - 50) / 100 = 2. Taking the percentage first
             // would give 3.
             u.m_listBuff.push_back(
                 std::make_unique<ValuesBuff>(&u, std::map<std::int32_t, Fix64>{{18, Fix64(2)}, {19, Fix64(-50)}}));
         },
         2 * 4096},
        {"below 0 becomes 0.1",
         [](BattleUnitObject& u) { u.m_dicEffects.emplace(18, SkillEffectData(Fix64(-5), nullptr)); }, 409},
        {"Sheep: 0.4 whatever the effects",
         [](BattleUnitObject& u) {
             // Without the status this would make 2 + 5 = 7, so the fixed 0.4 replaces the sum
             // instead of limiting it.
             u.m_dicEffects.emplace(18, SkillEffectData(Fix64(5), nullptr));
             u.setStatus(Status::Sheep, 1);
         },
         1638},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& u = Walker(world, At(0, 0));
        if (c.setup)
            c.setup(u);
        EXPECT_EQ(u.getMoveSpeed().RawValue(), c.raw);
    }
}

TEST(UnitMove, AUnitThatCannotMoveSucceedsWithoutDoingAnything)
{
    const struct {
        const char* name;
        std::function<void(BattleUnitObject&)> setup;
    } cases[]{
        {"MoveDisabled", [](BattleUnitObject& u) { u.setStatus(Status::MoveDisabled, 1); }},
        {"Frozen", [](BattleUnitObject& u) { u.setStatus(Status::Frozen, 1); }},
        {"an attack delay", [](BattleUnitObject& u) { u.m_nDelayToAttack = 2; }},
        {"not movable", [](BattleUnitObject& u) { u.m_movable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The way to the target is open, so the missing path can come from the state of the unit
        // alone.
        Grid grid(kOpen);
        BattleUnitObject& u = Walker(world, AtF(-3.5, -3.5));
        BattleUnitObject& target = world.unit(world.team2(), AtF(3.5, 3.5), NamedUnit("t"));
        c.setup(u);
        EXPECT_FALSE(u.CanMove());
        // The answer is SUCCESS and not FAILURE, so a caller cannot tell a held unit from a
        // walking one by the result; CanMove tells them apart.
        EXPECT_EQ(u.MoveToTarget(&target, Fix64::Zero, false), MoveResult::SUCCESS);
        EXPECT_EQ(u.MoveToPosition(AtF(3.5, 3.5), Fix64::Zero, Fix64::Zero), MoveResult::SUCCESS);
        // The refused request leaves nothing behind: neither target nor path is stored, and the
        // unit stays in place.
        EXPECT_EQ(u.m_moveTarget, nullptr);
        EXPECT_FALSE(u.m_path.has_value());
        EXPECT_EQ(u.m_fixv3LogicPosition, AtF(-3.5, -3.5));
    }
}

TEST(UnitMove, AWalkSearchesFirstThenStepsUntilExactlyOnTheDestination)
{
    World world;
    Grid grid(kOpen);
    BattleUnitObject& u = Walker(world, AtF(-3.5, -3.5));
    const FixVector3 goal = AtF(2.5, 1.5);
    // The first request spends its frame on the search. The path is stored, and steps begin with
    // the next call.
    EXPECT_EQ(u.MoveToPosition(goal, Fix64::Zero, Fix64::Zero), MoveResult::SUCCESS);
    EXPECT_TRUE(u.m_path.has_value());
    EXPECT_EQ(u.m_fixv3LogicPosition, AtF(-3.5, -3.5)) << "no step in the frame of the search";
    const Fix64 step = Fix64(2) * GameData::g_fixFrameLen;
    int frames = 0;
    MoveResult r = MoveResult::SUCCESS;
    FixVector3 last = u.m_fixv3LogicPosition;
    // The caller repeats the request each frame until the result changes; the limit of 200 ends
    // the loop if the unit never arrives.
    while (r == MoveResult::SUCCESS && frames < 200) {
        r = u.MoveToPosition(goal, Fix64::Zero, Fix64::Zero);
        ++frames;
        // The 16 raw units, about 0.004, leave room for rounding in the fixed-point distance.
        EXPECT_LE(FixVector3::Distance(last, u.m_fixv3LogicPosition), step + Fix64::FromRaw(16));
        last = u.m_fixv3LogicPosition;
    }
    EXPECT_EQ(r, MoveResult::ARRIVED);
    // Compared exactly: with a range of 0 the last step has to end on the goal, neither short of
    // it nor past it.
    EXPECT_EQ(u.m_fixv3LogicPosition, goal);
    EXPECT_FALSE(u.m_path.has_value());
    EXPECT_EQ(u.m_fixCurrentMoveSpeed, Fix64::Zero);
    // Infinity marks that no destination is stored. Arrival clears it together with the path and
    // the current speed.
    EXPECT_EQ(u.m_moveTargetStartPosition, FixVector3::Infinity);
    // Already there: ARRIVED at once, the path cleared.
    EXPECT_EQ(u.MoveToPosition(goal + AtF(0.1, 0), Fix64::ZeroPointFive, Fix64::Zero), MoveResult::ARRIVED);
    EXPECT_FALSE(u.m_path.has_value());
}

TEST(UnitMove, WalkingToAUnitFollowsItWhenItMovesOnByMoreThanOne)
{
    World world;
    Grid grid(kOpen);
    BattleUnitObject& u = Walker(world, AtF(-3.5, -3.5));
    BattleUnitObject& target = world.unit(world.team2(), AtF(3.5, -3.5), NamedUnit("t"));
    EXPECT_EQ(u.MoveToTarget(&target, Fix64::One, false), MoveResult::SUCCESS);
    EXPECT_EQ(u.m_moveTarget, &target);
    EXPECT_EQ(u.MoveToTarget(&target, Fix64::One, false), MoveResult::SUCCESS);
    // The first call searched, the second one took a step along x away from -3.5.
    EXPECT_GT(u.m_fixv3LogicPosition.x, Fix64::FromRaw(-3 * 4096 - 2048));
    // A jump of 7 along z, far more than the allowed 1. The next call has to search again, which
    // shows in the stored start position taking on the new place.
    target.m_fixv3LogicPosition = AtF(3.5, 3.5);
    EXPECT_EQ(u.MoveToTarget(&target, Fix64::One, false), MoveResult::SUCCESS);
    EXPECT_EQ(u.m_moveTargetStartPosition, target.m_fixv3LogicPosition);
    MoveResult r = MoveResult::SUCCESS;
    for (int i = 0; i < 200 && r == MoveResult::SUCCESS; ++i)
        r = u.MoveToTarget(&target, Fix64::One, false);
    EXPECT_EQ(r, MoveResult::ARRIVED);
    // Arrival means strictly nearer than the range of 1.
    EXPECT_LT(FixVector3::Distance(u.m_fixv3LogicPosition, target.m_fixv3LogicPosition), Fix64::One);
    // No unit to walk to: a logged error and FAILURE, nothing thrown.
    const std::int32_t before = detail::LogOnce::Count("BattleUnitObject::MoveToTarget: no target");
    // The log's count is not tied to this test, so it is compared with its value from just before
    // the call.
    EXPECT_EQ(u.MoveToTarget(nullptr, Fix64::One, false), MoveResult::FAILURE);
    EXPECT_EQ(detail::LogOnce::Count("BattleUnitObject::MoveToTarget: no target"), before + 1);
}

TEST(UnitMove, AStepIntoAWallSlidesAlongXOrZOrIsBlocked)
{
    // Cell (5, 5) spans x and z from 1 to 2.
    std::vector<std::string> corner = kOpen;
    corner[5][5] = '#';
    std::vector<std::string> closed = corner;
    // Walls in the two cells beside the corner, which are the ones a slide along x or along z
    // would enter.
    closed[4][5] = '#';
    closed[5][4] = '#';
    // A step of about 0.2 along the diagonal adds about 0.14 per axis: 0.95 becomes 1.09 and
    // crosses into cell (5, 5) on both axes at once.
    const FixVector3 start = AtF(0.95, 0.95);
    const FixVector3 diagonal = FixVector3(1, 0, 1).GetNormalized();
    const Fix64 d = Fix64::FromRaw(819);
    {
        World world;
        Grid grid(corner);
        BattleUnitObject& u = Walker(world, start);
        // Both slides are open here, so the result also fixes the order: x is tried before z.
        // Replays and expected positions depend on it.
        const FixVector3 next = u.GetNextPosition(d, start, diagonal, true);
        EXPECT_EQ(next, start + FixVector3(diagonal.x * d, Fix64::Zero, Fix64::Zero)) << "slides along x";
        // The last argument permits sliding. Without it a blocked step is answered with Infinity,
        // which must not be used as a position.
        EXPECT_EQ(u.GetNextPosition(d, start, diagonal, false), FixVector3::Infinity);
    }
    World world;
    Grid grid(closed);
    BattleUnitObject& u = Walker(world, start);
    // With sliding permitted and both ways closed the answer is the start itself, so callers have
    // two forms of a blocked step to handle.
    EXPECT_EQ(u.GetNextPosition(d, start, diagonal, true), start);
    // The path is planted by hand and leads straight into the wall, so FollowPath meets the
    // blocked step without a search. It turns the unchanged position into FAILURE.
    u.m_path.emplace(std::vector<FixVector3>{AtF(1.5, 1.5)}, AtF(1.5, 1.5), Fix64::ZeroPointFive);
    u.m_moveTargetStartPosition = AtF(1.5, 1.5);
    EXPECT_EQ(u.FollowPath(Fix64::ZeroPointFive), MoveResult::FAILURE);
    EXPECT_EQ(u.m_fixv3LogicPosition, start);
}

// A point beyond the grid reads as its edge cell; a walkable edge cell still
// gives no step off the grid: the step slides along the edge or is refused. A
// unit that stands beyond the edge steps back onto it.
TEST(UnitMove, AStepNeverLeavesTheGridAlongAWalkableEdge)
{
    // kOpen spans x and z from -4 to 4, every cell walkable.
    World world;
    Grid grid(kOpen);
    const Fix64 d = Fix64::ZeroPointFive;
    // From -3.75 a step of 0.5 along this diagonal reaches about -4.10 on both axes, so neither
    // slide stays on the grid.
    const FixVector3 outward = FixVector3(-1, 0, -1).GetNormalized();
    // Half of it is (-0.3, 0.4): x would pass the edge at -4.05, while z stays inside, which
    // leaves the slide along z.
    const FixVector3 slanted = FixVector3(Fix64::FromRaw(-2457), Fix64::Zero, Fix64::FromRaw(3276)); // (-0.6, 0.8)
    struct Case {
        const char* name;
        FixVector3 start;
        FixVector3 direction;
        FixVector3 expected;
    };
    // The last case goes from -5 to -4.5, which still lies beyond the edge at -4. Refusing such
    // end points too would hold a unit outside the grid for good.
    const Case cases[] = {
        {"into the corner: refused", AtF(-3.75, -3.75), outward, AtF(-3.75, -3.75)},
        {"across the x edge: slides along z", AtF(-3.75, 0.5), slanted,
         AtF(-3.75, 0.5) + FixVector3(Fix64::Zero, Fix64::Zero, slanted.z * d)},
        {"along the edge: the full step", AtF(-3.75, 0.5), FixVector3(0, 0, 1), AtF(-3.75, 1)},
        {"from beyond the edge: back onto it", AtF(-5, 0.5), FixVector3(1, 0, 0), AtF(-4.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleUnitObject& u = Walker(world, c.start);
        EXPECT_EQ(u.GetNextPosition(d, c.start, c.direction, true), c.expected);
    }
    BattleUnitObject& u = Walker(world, AtF(-3.75, -3.75));
    EXPECT_EQ(u.GetNextPosition(d, AtF(-3.75, -3.75), outward, false), FixVector3::Infinity);
}

TEST(UnitMove, ASearchThatFailsLeavesNoPathAndIsTriedAgain)
{
    // A ring of walls around cell (5, 5). The goal in its middle is walkable itself, so the search
    // fails for want of a way and not because of the goal.
    std::vector<std::string> boxed = kOpen;
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            boxed[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x == 5 && y == 5) ? '.' : '#';
    World world;
    Grid grid(boxed);
    BattleUnitObject& u = Walker(world, AtF(-3.5, -3.5));
    const FixVector3 inside = AtF(1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A failed search is answered with SUCCESS as well. The result says that the request was
        // taken, not that the unit will get anywhere; the missing path shows the failure.
        EXPECT_EQ(u.MoveToPosition(inside, Fix64::Zero, Fix64::Zero), MoveResult::SUCCESS);
        EXPECT_FALSE(u.m_path.has_value());
        EXPECT_EQ(u.m_fixv3LogicPosition, AtF(-3.5, -3.5));
    }
    // A zero speed walks nowhere: the step is blocked where it stands.
    u.m_path.emplace(std::vector<FixVector3>{AtF(-1.5, -3.5)}, AtF(-1.5, -3.5), Fix64::ZeroPointFive);
    // A speed of exactly 0 is not raised to the 0.1 that negative speeds get, so the step ends
    // where it began and FollowPath answers FAILURE.
    u.m_fixBaseMoveSpeed = Fix64::Zero;
    EXPECT_EQ(u.FollowPath(Fix64::ZeroPointFive), MoveResult::FAILURE);
}

TEST(UnitMove, PushAnglesAboveAFullTurnComeBackByOneTurn)
{
    EXPECT_EQ(AdjustMoveData(Fix64::One, Fix64(370)).MoveAngle, Fix64(10));
    // A full turn itself stays as it is; the turn is taken off above 360, as in 370 - 360 = 10.
    EXPECT_EQ(AdjustMoveData(Fix64::One, Fix64(360)).MoveAngle, Fix64(360));
}

TEST(UnitMove, TheContactHistoryTurnsAYieldIntoAPushPastTenContactsInTwentyOneFrames)
{
    const struct {
        const char* name;
        int every;         // frames between contacts
        // At every second frame the eleventh contact comes 20 frames after the first and just fits
        // the window. At every third frame at most 7 contacts fit, so the limit is never passed.
        int firstPushCall; // 0: never within 40 calls
    } cases[]{{"every frame", 1, 11}, {"every second frame", 2, 11}, {"every third frame", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& other = Walker(world, At(0, 0));
        // AddCollision enters the contact and answers at once: false to yield, true to push. The
        // contact being added counts too.
        CollisionState state;
        int first = 0;
        for (int call = 1; call <= 40 && first == 0; ++call)
            if (state.AddCollision(&other, 100 + call * c.every))
                first = call;
        EXPECT_EQ(first, c.firstPushCall);
    }
    World world;
    UnitSetup bs = NamedUnit("building");
    bs.type = CardType::Building;
    BattleUnitObject& building = world.unit(world.team1(), At(0, 0), bs);
    CollisionState state;
    // Twenty-nine contacts would pass the limit for a walker. A building gets neither a push nor
    // an entry.
    for (int frame = 1; frame < 30; ++frame)
        EXPECT_FALSE(state.AddCollision(&building, frame));
    EXPECT_TRUE(state.m_list.empty());
}

TEST(UnitMove, ANeighbourWhoseContactsLeftTheWindowGivesItsEntryToTheNextAndCountsAsMetFirst)
{
    World world;
    BattleUnitObject& a = Walker(world, At(0, 0));
    BattleUnitObject& b = Walker(world, At(3, 0));
    BattleUnitObject& c = Walker(world, At(6, 0));
    CollisionState state;
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_FALSE(state.AddCollision(&a, frame));
    EXPECT_TRUE(state.AddCollision(&a, 11)) << "eleven contacts in the window";
    // Frame 31: a's contact of frame 11 is still in the window.
    EXPECT_FALSE(state.AddCollision(&b, 31));
    // Frame 11 is 20 frames back and still counts, so the entry of a is in use and b needs one of
    // its own.
    EXPECT_EQ(state.m_list.size(), 2U);
    // Frame 32: every contact of a has left it; c takes a's entry.
    EXPECT_FALSE(state.AddCollision(&c, 32));
    ASSERT_EQ(state.m_list.size(), 2U);
    // At frame 32 the window begins at 12, past the last contact of a. The entry is reused in
    // place, and the frames of its former owner must be gone or c would push at once.
    EXPECT_EQ(state.m_list[0].Unit, &c);
    EXPECT_EQ(std::vector<std::int32_t>(state.m_list[0].Frames().begin(), state.m_list[0].Frames().end()),
              std::vector<std::int32_t>{32});
    // a met again starts over: ten contacts yield, the eleventh pushes.
    for (int frame = 33; frame <= 42; ++frame)
        EXPECT_FALSE(state.AddCollision(&a, frame));
    EXPECT_TRUE(state.AddCollision(&a, 43));
    // When a came back at frame 33, the contacts of c at 32 and b at 31 were still in the window.
    // No entry was free, so a third was added.
    EXPECT_EQ(state.m_list.size(), 3U);
}

TEST(UnitMove, ContactsBeyondTheRoomOfAnEntryAnswerAsAllOfThemWould)
{
    // Thirty contacts in one frame: pushing from the eleventh on, also once
    // the oldest give way; when the window has passed them, yielding again.
    World world;
    BattleUnitObject& a = Walker(world, At(0, 0));
    CollisionState state;
    for (int call = 1; call <= 30; ++call)
        EXPECT_EQ(state.AddCollision(&a, 5), call >= 11) << call;
    // The entry keeps the newest 22 of the 30 contacts. That does not change the answer, since it
    // asks only whether more than 10 are in the window.
    EXPECT_EQ(state.m_list[0].Frames().size(), static_cast<std::size_t>(CollisionState::FrameCount + 2));
    EXPECT_TRUE(state.AddCollision(&a, 25)) << "frame 5 is still in the window";
    // The window now begins at frame 6. The contacts of frame 5 leave together, and two remain.
    EXPECT_FALSE(state.AddCollision(&a, 26));
    EXPECT_EQ(state.m_list[0].Frames().size(), 2U) << "frames 25 and 26";
}

TEST(UnitMove, ContactHistoriesOverManyFramesAnswerAsTheirFullListWould)
{
    // Contacts over 200 frames in patterns that fill the entry's room, slide
    // its window along it and empty it: each answer is that of the whole
    // list of contacts kept (more than 10 in the window of the last 21).
    const struct {
        const char* name;
        std::function<int(int)> contactsOn; // contacts on a frame
    } cases[]{{"every frame", [](int) { return 1; }},
              {"three a frame", [](int) { return 3; }},
              {"bursts with gaps", [](int f) { return f % 30 < 12 ? 1 + f % 3 : 0; }},
              {"every second frame", [](int f) { return f % 2; }},
              {"a crowd now and then", [](int f) { return f % 25 == 0 ? 30
                                                       : f % 5 == 0   ? 1
                                                                      : 0; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& other = Walker(world, At(0, 0));
        CollisionState state;
        // The reference for the check: it drops nothing, and the window is counted anew for each
        // contact.
        std::vector<int> all;
        for (int frame = 1; frame <= 200; ++frame)
            for (int k = 0; k < c.contactsOn(frame); ++k) {
                all.push_back(frame);
                // Both ends are included, so a contact of frame 1 still counts at frame 21 and is
                // out at 22.
                const auto inWindow = std::count_if(all.begin(), all.end(),
                                                    [frame](int f) { return f >= frame - CollisionState::FrameCount; });
                ASSERT_EQ(state.AddCollision(&other, frame), inWindow > 10) << "frame " << frame;
                // There is a single neighbour, so its history is the first entry.
                const auto kept = state.m_list[0].Frames();
                // Contacts are kept oldest first, which lets those that left the window, or found
                // no more room, be dropped from the front.
                ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));
                ASSERT_EQ(static_cast<std::ptrdiff_t>(kept.size()),
                          std::min<std::ptrdiff_t>(inWindow, CollisionState::FrameCount + 2));
            }
    }
}

TEST(UnitMove, SeparationMovesTheLaterOfTwoOverlappingUnitsAwayUntilItPushesBack)
{
    World world;
    BattleUnitObject& a = Walker(world, At(0, 0));
    BattleUnitObject& b = Walker(world, AtF(0.25, 0));
    // Unit a is made first and listed first, which makes it the earlier of the pair.
    const std::vector<BattleUnitObject*> list{&a, &b};
    const Fix64 step = Fix64(2) * GameData::g_fixFrameLen;
    for (int frame = 1; frame <= 11; ++frame) {
        SCOPED_TRACE(frame);
        // The contact history reads the global logic frame, so it has to advance with the loop.
        GameData::g_uGameLogicFrame = frame;
        // Both units go back to an overlap of 0.25 between their places, so each frame brings one
        // more contact.
        a.m_fixv3LogicPosition = At(0, 0);
        b.m_fixv3LogicPosition = AtF(0.25, 0);
        // Both units prepare before either moves, so the pushes are worked out from the same
        // positions.
        a.AdjustPositionPrepare(list);
        b.AdjustPositionPrepare(list);
        a.AdjustPositionMove();
        b.AdjustPositionMove();
        if (frame <= 10) {
            EXPECT_EQ(a.m_fixv3LogicPosition, At(0, 0)) << "the earlier unit stays";
            EXPECT_GT(b.m_fixv3LogicPosition.x, AtF(0.25, 0).x + step - Fix64::FromRaw(8)) << "the later one yields";
        } else {
            // The eleventh contact turns the roles round: the later unit holds its ground, and the
            // earlier one moves a step along -x.
            EXPECT_LT(a.m_fixv3LogicPosition.x, -step + Fix64::FromRaw(8)) << "the earlier one is pushed away";
            EXPECT_EQ(b.m_fixv3LogicPosition, AtF(0.25, 0));
        }
    }
    // Apart: no pushes, the count of pushed frames starts again.
    b.m_fixv3LogicPosition = At(3, 0);
    b.AdjustPositionPrepare(list);
    b.AdjustPositionMove();
    EXPECT_EQ(b.m_nContinuousAdjustMoveTimes, 0);
}

TEST(UnitMove, PushesAverageTheirAnglesAndStopAfterFifteenFramesInARow)
{
    World world;
    BattleUnitObject& u = Walker(world, At(0, 0));
    const Fix64 step = Fix64(2) * GameData::g_fixFrameLen;
    // 10 and 350 degrees average to 180: along -x.
    u.m_listAdjustMoveData = {AdjustMoveData(Fix64::One, Fix64(10)), AdjustMoveData(Fix64::One, Fix64(350))};
    u.AdjustPositionMove();
    EXPECT_LT(u.m_fixv3LogicPosition.x, -step + Fix64::FromRaw(16));
    EXPECT_LT(Fix64::Abs(u.m_fixv3LogicPosition.z), Fix64::FromRaw(16));
    // The move above was the first pushed frame, so frames 2 to 15 still move the unit and the
    // sixteenth leaves it in place.
    for (int frame = 2; frame <= 16; ++frame) {
        SCOPED_TRACE(frame);
        const FixVector3 before = u.m_fixv3LogicPosition;
        u.m_listAdjustMoveData = {AdjustMoveData(Fix64::One, Fix64(90))};
        u.AdjustPositionMove();
        EXPECT_EQ(u.m_fixv3LogicPosition == before, frame == 16);
    }
}

TEST(UnitMove, AKnockBackOfSpeedEightHalvesEachFrame)
{
    World world;
    Grid grid(kOpen);
    BattleUnitObject& u = Walker(world, AtF(-3.5, 0.5));
    u.m_beatBackData.emplace(FixVector3(1, 0, 0), Fix64(8));
    // The first frame runs at the full speed of 8 and the halving follows the step, so the second
    // frame covers half this distance.
    const Fix64 first = Fix64(8) * GameData::g_fixFrameLen;
    ASSERT_TRUE(u.UpdateBeatBack(GameData::g_fixFrameLen));
    EXPECT_LE(Fix64::Abs(u.m_fixv3LogicPosition.x - (AtF(-3.5, 0).x + first)), Fix64::FromRaw(4));
    const Fix64 x1 = u.m_fixv3LogicPosition.x;
    ASSERT_TRUE(u.UpdateBeatBack(GameData::g_fixFrameLen));
    EXPECT_LE(Fix64::Abs(u.m_fixv3LogicPosition.x - (x1 + first / 2)), Fix64::FromRaw(4));
    // The two updates above are counted already. The loop adds the further ones that return true.
    int frames = 2;
    while (u.UpdateBeatBack(GameData::g_fixFrameLen))
        ++frames;
    // 8, 4, 2, 1, 0.5, 0.25, 0.125: the halving below 0.1 ends it in frame 7.
    EXPECT_EQ(frames, 7);
    EXPECT_FALSE(u.m_beatBackData.has_value());
}

} // namespace
} // namespace SkillTest

namespace SkillTest {
namespace {

// A unit that asks for a walk to no unit every frame.
class AimlessWalker : public UnitSoldier {
public:
    void OnLogic(Fix64 dt) override
    {
        // The FAILURE is dropped on purpose: a bad request must not keep the unit from the rest of
        // its frame, the skill update below.
        static_cast<void>(MoveToTarget(nullptr, Fix64::One, false));
        UpdateCurrentSkill(dt);
    }
};

// Counts the ends of the world step that reach it.
class EndCountingPlayer : public Player {
public:
    using Player::Player;
    void LogicOnEnd(Fix64 dt) override
    {
        // Counted on entry, before the base class does its own work, which still has to run for
        // the player's frame to end properly.
        ++ends;
        Player::LogicOnEnd(dt);
    }
    int ends = 0;
};

TEST(UnitMove, BadWalkRequestsInsideAFrameEndInTheirOutcomeAndTheFrameGoesOn)
{
    std::vector<std::string> boxed = kOpen;
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            boxed[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x == 5 && y == 5) ? '.' : '#';
    World world;
    Grid grid(boxed);
    // The troop owns the player. The pointer is cast back to the type just added and stays valid
    // as long as the world keeps its troop.
    auto* counter =
        static_cast<EndCountingPlayer*>(world.team1().m_troop->addPlayer(std::make_unique<EndCountingPlayer>(1099, 1)));
    // A walk into the walled cell (no path), one at speed 0, one to no unit.
    auto& shut = world.unit<MovingBattle::Fighter>(*counter, AtF(-3.5, -3.5), NamedUnit("shut"));
    shut.m_goal = AtF(1.5, 1.5);
    // A real speed makes sure that this unit stands still for want of a path.
    shut.m_fixBaseMoveSpeed = Fix64(2);
    auto& still = world.unit<MovingBattle::Fighter>(*counter, AtF(-3.5, 2.5), NamedUnit("still"));
    // This goal can be reached around the walled block, so here the missing speed is what holds
    // the unit.
    still.m_goal = AtF(3.5, 2.5);
    world.unit<AimlessWalker>(*counter, AtF(-2.5, -2.5), NamedUnit("aimless"));
    for (int f = 1; f <= 20; ++f) {
        GameData::g_uGameLogicFrame = f;
        // Runs the whole step through the troop manager, with the units' own logic inside it,
        // instead of calling the walk directly.
        GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, nullptr);
    }
    // A request that broke off a step would leave the count below 20.
    EXPECT_EQ(counter->ends, 20) << "every world step ran to its end";
    EXPECT_EQ(shut.m_fixv3LogicPosition, AtF(-3.5, -3.5));
    EXPECT_EQ(still.m_fixv3LogicPosition, AtF(-3.5, 2.5));
    // A lower bound, because the count is shared and may already hold entries from the test above.
    EXPECT_GE(detail::LogOnce::Count("BattleUnitObject::MoveToTarget: no target"), 18);
}

} // namespace
} // namespace SkillTest
