/*
 * Tests the hero from two sides. The BattleTest cases feed operations through whole frames,
 * checking how a peer's joystick is applied and how the local hero's predicted render position
 * follows, or is corrected by, the simulated logic position. The KindsTest cases build a hero in a
 * small KindsWorld and call its methods directly, mostly OnLogic, for stamina, treasure boxes,
 * locks, hurt windows and skills. Both lean on GameData globals for time, frame and packet
 * numbers, so a test has to set those it depends on before it steps.
 */
#include "ModelTestSupport.h"
#include "UnitKindsSupport.h"

#include "NetPacket.pb.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "engine/Log.h"

#include <limits>

namespace BattleTest {
namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

class UnitHeroTest : public ModelTest {};

// Leaves the packet id unset; Apply below adds one where a prediction has to be matched to its
// operation.
Packet::GameOpToClient MoveOp(std::int32_t player, std::int32_t x, std::int32_t y)
{
    Packet::GameOpToClient op;
    op.set_playerid(player);
    op.set_x(x);
    op.set_y(y);
    return op;
}

// The course of a joystick given in hundredths within [-100, 100].
FixVector3 Course(std::int32_t x, std::int32_t y)
{
    // Only the direction survives normalising: (-40, 30) becomes (-0.4, 0, 0.3) and then about
    // (-0.8, 0, 0.6). The tests compare courses for exact equality, so the order of dividing,
    // converting to fixed point and normalising matters to the last raw step.
    return FixVector3{Fix64(static_cast<float>(x) / 100.0F), Fix64::Zero, Fix64(static_cast<float>(y) / 100.0F)}
        .GetNormalized();
}

TEST_F(UnitHeroTest, APeersJoystickBeyondTheRangeIsHeldAtTheEdgeAndEveryOperationApplies)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t x, y;         // as the peer sent them
        std::int32_t heldX, heldY; // the course they give
    };
    // Each axis is held on its own, so (kMin, 5) gives (-100, 5) and the small part is not scaled
    // down. kMin is a case apart because its negation does not fit in an int32.
    const Case cases[] = {
        {"in range", 37, -52, 37, -52},
        {"full right", 100, 0, 100, 0},
        {"a hundred million", 100'000'000, 0, 100, 0},
        {"both at the int32 edges", kMax, -kMax, 100, -100},
        {"int32 minimum", kMin, 5, -100, 5},
    };
    Player& peer = Make(Entry(2001, 1, 1, {}));
    Player& other = Make(Entry(2002, 2, 1, {}));
    ASSERT_NE(peer.m_hero, nullptr);
    ASSERT_NE(other.m_hero, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        // The extreme operation comes first, so an error while handling it would show up in the
        // second player's result.
        const std::vector<Packet::GameOpToClient> ops = {MoveOp(2001, c.x, c.y), MoveOp(2002, -40, 30)};
        EXPECT_NO_THROW(Step(&ops));
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        EXPECT_EQ(peer.m_hero->m_v3CurrentFaceDirection, Course(c.heldX, c.heldY));
        EXPECT_EQ(peer.m_hero->m_fixCurrentMoveSpeed, peer.m_hero->m_fixBaseMoveSpeed);
        // The player after it still got its operation in the same frame.
        EXPECT_EQ(other.m_hero->m_v3CurrentFaceDirection, Course(-40, 30));
        // Releasing both sticks resets the directions between cases. The second player is given
        // the same course each time, and without the reset a leftover direction from the case
        // before could pass the check.
        const std::vector<Packet::GameOpToClient> stop = {MoveOp(2001, 0, 0), MoveOp(2002, 0, 0)};
        Step(&stop);
        EXPECT_EQ(other.m_hero->m_v3CurrentFaceDirection, FixVector3::Zero);
    }
}

// The local player's hero predicts this client's own operations and rolls
// back when the simulation disagrees.
class UnitHeroPrediction : public UnitHeroTest {
protected:
    void SetUp() override
    {
        UnitHeroTest::SetUp();
        // The hero is tested in an active frame, one past the start frame. Both packet counters
        // start from 0 so that the first operation issued is number 1.
        GameData::g_uGameLogicFrame = GameData::g_uGameStartFrame + 1;
        GameData::g_nCurrentRenderPacketId = 0;
        GameData::g_nCurrentLogicPacketId = 0;
        // The player made for id 1001 has to be the PlayerLocal, since the joystick is set through
        // it.
        local = dynamic_cast<PlayerLocal*>(&Make(Entry(1001, 1, 1, {})));
        ASSERT_NE(local, nullptr);
        hero = local->m_hero.get();
        StepEmpty(); // the first active frame only marks the hero ready
    }
    // One operation of this client, as the loop sends it.
    void Issue(float x)
    {
        // The stick is set before the command is added, so the command carries the new position.
        // Successive calls give operations 1, 2, 3 and so on, which are the numbers that Apply
        // refers to.
        local->SetJoystick(x, 0.0F);
        net.AddCommand();
    }
    // A frame whose record carries operation `packetId` of this client (0: none).
    void Apply(std::int32_t packetId, std::int32_t x)
    {
        // With packetId 0 the frame runs on an empty list, as when the simulation has not yet
        // received anything from this client.
        std::vector<Packet::GameOpToClient> ops;
        if (packetId > 0) {
            ops.push_back(MoveOp(1001, x, 0));
            ops.back().set_packetid(packetId);
        }
        Step(&ops);
    }
    // Takes the steps one at a time along +x, as the hero does, since fixed-point rounding happens
    // in every step and a single move of steps x speed could land some raw steps away. With 0
    // steps it returns the start.
    FixVector3 StepsFrom(FixVector3 from, Fix64 speed, int steps) const
    {
        for (int i = 0; i < steps; ++i)
            from = hero->GetNextPosition(speed * GameData::g_fixFrameLen, from, FixVector3(1, 0, 0), true);
        return from;
    }

    PlayerLocal* local = nullptr;
    // Not owned: it points at the hero held by local->m_hero.
    UnitHero* hero = nullptr;
};

TEST_F(UnitHeroPrediction, AMoveTheSimulationAppliesAtAnotherSpeedRollsBackAndReplaysTheRest)
{
    const Fix64 full = hero->m_fixBaseMoveSpeed;
    // 2457 / 4096 is just under 0.6, the factor on the speed of a hero without stamina.
    const Fix64 tired = full * Fix64::FromRaw(2457);
    for (int i = 0; i < 3; ++i)
        Issue(1.0F);
    // The simulation knows the hero is out of stamina; the prediction does not yet.
    hero->m_strength = 0;
    // Taken before any operation is applied, as the common origin of both the logic and the
    // predicted path.
    const FixVector3 start = hero->m_fixv3LogicPosition;
    Apply(1, 100);
    EXPECT_EQ(hero->m_fixv3LogicPosition, StepsFrom(start, tired, 1));
    EXPECT_EQ(hero->RenderPosition(), StepsFrom(start, full, 3)) << "three operations predicted at full speed";
    // The simulated step has not removed its prediction yet; the comparison shows its effect in
    // the next frame.
    EXPECT_EQ(hero->m_queueRenderFrameData.size(), 3u);
    EXPECT_EQ(GameData::g_nCurrentRenderPacketId, 3);

    Apply(2, 100);
    // The oldest prediction (operation 1, full speed) disagreed: back to the
    // logic position, operations 2 and 3 predicted again at the tired speed.
    const FixVector3 logic = hero->m_fixv3LogicPosition;
    // The simulation has taken two tired steps by now, and the display stands two more tired steps
    // ahead of it.
    EXPECT_EQ(logic, StepsFrom(start, tired, 2));
    EXPECT_EQ(hero->RenderPosition(), StepsFrom(logic, tired, 2));
    // A fatal check, because front() on an empty queue is undefined.
    ASSERT_EQ(hero->m_queueRenderFrameData.size(), 2u);
    EXPECT_EQ(hero->m_queueRenderFrameData.front().packetId, 2);
    // Predicting again reuses the numbers 2 and 3, so the counter does not advance.
    EXPECT_EQ(GameData::g_nCurrentRenderPacketId, 3);
}

// Operation 1 is the move and operation 2 the release. The display may snap to the logic position
// only once the move has been simulated; doing so earlier would pull the hero back to where it
// started.
TEST_F(UnitHeroPrediction, AReleasedStickKeepsThePredictionUntilTheSimulationHasTheLastMove)
{
    Issue(1.0F);
    Issue(0.0F);
    // A frame without this client's operation: the prediction runs ahead while the logic position
    // stays.
    Apply(0, 0);
    const FixVector3 predicted = hero->RenderPosition();
    EXPECT_NE(predicted, hero->m_fixv3LogicPosition) << "the move is predicted, the release keeps it";
    EXPECT_EQ(hero->RenderMoveSpeed(), Fix64::Zero);
    Apply(1, 100);
    EXPECT_EQ(hero->RenderPosition(), predicted) << "no release predicted since";
    EXPECT_TRUE(hero->m_queueRenderFrameData.empty()) << "the simulated step took its prediction";
    // Simulating the move does not by itself shift the display, so another release is issued to
    // bring about the snap.
    Issue(0.0F);
    Apply(2, 0);
    EXPECT_EQ(hero->RenderPosition(), hero->m_fixv3LogicPosition) << "the simulation has move 1: snapped";
}

TEST_F(UnitHeroPrediction, ReplaysPredictNothing)
{
    GameData::g_bReplayMode = true;
    Issue(1.0F);
    Apply(0, 0);
    // The flag is global, so it is cleared before the checks and later tests do not inherit replay
    // mode.
    GameData::g_bReplayMode = false;
    EXPECT_EQ(hero->RenderPosition(), hero->m_fixv3LogicPosition);
    EXPECT_EQ(GameData::g_nCurrentRenderPacketId, 0);
}
} // namespace
} // namespace BattleTest

namespace KindsTest {
namespace {

// The speed of 2 is the base that the stamina test multiplies when it works out the slowed speed
// and the length of a step.
Row HeroRow(std::vector<json> skills = {})
{
    Row r;
    r.id = 3001;
    r.type = CardType::Hero;
    r.moveSpeed = Fix64(2);
    r.skills = std::move(skills);
    return r;
}

// A hero of team 1 with stamina and an operation in every frame.
UnitHero& StrongHero(KindsWorld& world)
{
    // Stamina is switched on through the creation parameters, so they are passed along with the
    // row.
    UnitCreateParams ucp(0, CardType::Hero);
    ucp.EnableStrength = true;
    UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), HeroRow(), ucp);
    // Stamina changes only in frames where the player has an operation. An empty one is enough and
    // stands for a stick at rest.
    world.team1().m_lastOpt = std::make_unique<Packet::GameOpToClient>();
    return hero;
}

// A frame is 273 raw steps, so 15 frames make 4095 and fall one short of a second (4096); the
// sixteenth reaches 4368 and brings the 10 points.
TEST(UnitHeroStamina, StandingRecoversTenASecondUpToTheMaximum)
{
    KindsWorld world;
    UnitHero& hero = StrongHero(world);
    hero.m_strength = 150;
    for (int frame = 1; frame <= 15; ++frame)
        hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 150) << "15 frames make only 4095/4096 s";
    hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 160);
    // The timer is still running in the frame that fills the stamina to 160; it is cleared in the
    // next one.
    EXPECT_NE(hero.m_strengthNextRecovery, Fix64::Zero);
    hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.m_strengthNextRecovery, Fix64::Zero) << "at the maximum the timer rests";
    // No operation in the frame: stamina stands still.
    hero.m_strength = 100;
    // 40 frames last about 2.67 s, long enough for recovery to show if it did not depend on an
    // operation.
    world.team1().m_lastOpt.reset();
    for (int frame = 0; frame < 40; ++frame)
        hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 100);
}

// The drain comes in whole amounts once a second, not a little each frame: 5 stays 5 for 15
// frames, and the sixteenth takes 7 and stops at 0.
TEST(UnitHeroStamina, MovingDrainsSevenASecondDownToZeroAndThenSlowsTheHero)
{
    KindsWorld world;
    UnitHero& hero = StrongHero(world);
    Packet::GameOpToClient right;
    right.set_x(100);
    // No frame packet is handled here, so the course is handed to the hero directly.
    hero.SetLogicLastDirection(&right);
    hero.m_strength = 5;
    for (int frame = 1; frame <= 15; ++frame)
        hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 5);
    hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 0) << "floored, not -2";
    const FixVector3 before = hero.m_fixv3LogicPosition;
    hero.OnLogic(GameData::g_fixFrameLen);
    // 8192 raw x 2457 / 4096 = 4914 raw, about 1.2. The lower speed is set during this frame but
    // first moves the hero in the next, so the step below is still 2 x 273 = 546 raw.
    EXPECT_EQ(hero.m_fixCurrentMoveSpeed, Fix64(2) * Fix64::FromRaw(2457));
    EXPECT_EQ(hero.m_fixv3LogicPosition.x - before.x, Fix64(2) * GameData::g_fixFrameLen)
        << "this step still at the speed the frame began with";
    // An operation with x and y left at 0 is a release, after which the hero recovers from 0 by
    // one amount of 10.
    Packet::GameOpToClient release;
    hero.SetLogicLastDirection(&release);
    for (int frame = 1; frame <= 16; ++frame)
        hero.OnLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(hero.stregth(), 10);
}

// Two boxes next to the hero and one farther off, every box priced 0.
struct TreasureScene {
    explicit TreasureScene(KindsWorld& world)
    {
        GameData::g_nMaxEnergy = 99;
        hero = &world.make<UnitHero>(&world.team1(), At(0, 0), HeroRow());
        hero->m_viewController = &view;
        // Tips are shown only for the local player's hero, so the scene makes its player local.
        world.team1().m_bLocal = true;
        Row box;
        box.id = 4002; // priced 0
        box.type = CardType::Treasure;
        // Both near boxes lie 0.5 from the hero, inside the reach of 1, and the far one lies 3
        // away.
        near1 = &world.make<UnitTreasure>(&world.treasure(), FixVector3(Fix64::ZeroPointFive, Fix64::Zero, Fix64::Zero),
                                          box);
        near2 = &world.make<UnitTreasure>(&world.treasure(),
                                          FixVector3(Fix64::Zero, Fix64::Zero, -Fix64::ZeroPointFive), box);
        far = &world.make<UnitTreasure>(&world.treasure(), At(3, 0), box);
    }
    UnitHero* hero;
    KindsView view;
    UnitTreasure* near1;
    UnitTreasure* near2;
    UnitTreasure* far;
};

TEST(UnitHeroTreasure, EveryBoxWithinOneIsTriedInTheSameFrameAndTheNextTryComesASecondLater)
{
    KindsWorld world;
    TreasureScene scene(world);
    GameData::g_fixGameLogicTime = Fix64::One;
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_TRUE(scene.near1->m_bKilled);
    EXPECT_TRUE(scene.near2->m_bKilled);
    EXPECT_FALSE(scene.far->m_bKilled);
    // The next try is due one second after this one: 1 + 1 = 2.
    EXPECT_EQ(scene.hero->m_fixNextOpenTreasure, Fix64::Two);
    // The far box comes within reach half a second later: it waits.
    scene.far->SetLogicPosition(FixVector3(Fix64::ZeroPointFive, Fix64::Zero, Fix64::ZeroPointFive), false);
    GameData::g_fixGameLogicTime = Fix64::OnePointFive;
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_TRUE(scene.hero->CheckTreasureInList(scene.far));
    EXPECT_FALSE(scene.far->m_bKilled);
    // The pause ends at exactly 2, so the comparison includes the due time itself.
    GameData::g_fixGameLogicTime = Fix64::Two;
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_TRUE(scene.far->m_bKilled);
    // A box that moves out of reach leaves the list.
    scene.far->SetLogicPosition(At(3, 0), false);
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_FALSE(scene.hero->CheckTreasureInList(scene.far));
    // Being opened does not take a box off the list; near1 is still listed because it is still in
    // reach.
    EXPECT_TRUE(scene.hero->CheckTreasureInList(scene.near1));
}

// The map's answer is scripted through world.map->verdict. A refusal keeps the box shut and gives
// at most one tip, and the one-second pause begins whatever the answer.
TEST(UnitHeroTreasure, TheMapsVerdictGivesTheLocalPlayerItsTip)
{
    struct Case {
        const char* name;
        MapObject::PickCheckResult verdict;
        bool local;
        std::int32_t energy;
        std::vector<std::string> tips;
        bool opened;
    };
    using R = MapObject::PickCheckResult;
    const Case cases[] = {
        {"OK", R::OK, true, 0, {}, true},
        {"NO_Energy", R::NO_Energy, true, 0, {"ShowImageTips bt_tips_1"}, false},
        {"NO_Card", R::NO_Card, true, 0, {"ShowImageTips bt_tips_3"}, false},
        {"NO_Unit", R::NO_Unit, true, 0, {"ShowImageTips bt_tips_2"}, false},
        {"another player's hero shows none", R::NO_Card, false, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindsWorld world;
        TreasureScene scene(world);
        // Only near1 is left to try, so a refusal is met once and the list of tips has at most one
        // entry.
        scene.far->killSelf();
        scene.near2->killSelf();
        world.team1().m_bLocal = c.local;
        world.map->verdict = c.verdict;
        GameData::g_fixGameLogicTime = Fix64::One;
        scene.hero->OnLogic(GameData::g_fixFrameLen);
        std::vector<std::string> tips;
        // rfind with position 0 can match only at the start of the text, so this keeps the calls
        // that begin with ShowImageTips and ignores the view's other calls.
        for (const std::string& call : scene.view.calls)
            if (call.rfind("ShowImageTips", 0) == 0)
                tips.push_back(call);
        EXPECT_EQ(tips, c.tips);
        EXPECT_EQ(scene.near1->m_bKilled, c.opened);
        EXPECT_EQ(scene.hero->m_fixNextOpenTreasure, Fix64::Two) << "tried: the pause starts";
        // The scene is declared after the world and so is destroyed first, taking its view along;
        // the hero must let go of the pointer before that.
        scene.hero->m_viewController = nullptr;
    }
}

TEST(UnitHeroTreasure, APriceThePlayerCannotPayOpensNothingAndTipsTheLocalPlayer)
{
    KindsWorld world;
    TreasureScene scene(world);
    Row box;
    box.id = 4001; // priced 3
    box.type = CardType::Treasure;
    // The three free boxes are removed so that every call recorded by the view comes from the
    // priced one.
    scene.far->killSelf();
    scene.near1->killSelf();
    scene.near2->killSelf();
    UnitTreasure& dear = world.make<UnitTreasure>(&world.treasure(), At(0, 0), box);
    // 2 is less than the price of 3, so the try is refused and nothing is deducted.
    world.team1().Energy(2);
    GameData::g_fixGameLogicTime = Fix64::One;
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_FALSE(dear.m_bKilled);
    EXPECT_EQ(world.team1().Energy(), 2);
    EXPECT_EQ(scene.view.calls, std::vector<std::string>{"ShowImageTips bt_tips_1"});
    // With 5 the box opens and 5 - 3 = 2 remain. The time moves to 2 because the refused try also
    // started the pause.
    world.team1().Energy(5);
    GameData::g_fixGameLogicTime = Fix64::Two;
    scene.hero->OnLogic(GameData::g_fixFrameLen);
    EXPECT_TRUE(dear.m_bKilled);
    EXPECT_EQ(world.team1().Energy(), 2);
    EXPECT_EQ(scene.view.calls.back(), "ShowDecEnergy -3");
    scene.hero->m_viewController = nullptr;
}

// The ids are tested in the order given, 608 before 640. For each one, a target with that id ends
// the search with 0; otherwise a living enemy of that id, locked on the hero and with its pairing
// on top, gives the id as the answer.
TEST(UnitHero, CheckLockedByUnitAnswersTheFirstCounterUnitLockedOnTheHero)
{
    struct Case {
        const char* name;
        std::int32_t lockedId;
        bool onTop;
        bool killed;
        bool lockedOnHero;
        std::int32_t targetId; // 0: no target
        std::int32_t expected;
    };
    const Case cases[] = {
        {"640 locked, pairing on top", 640, true, false, true, 0, 640},
        {"a target of 608 ends the test at once", 640, true, false, true, 608, 0},
        {"a target of 640: 608 is tested first, then the end", 640, true, false, true, 640, 0},
        {"pairing not on top", 640, false, false, true, 0, 0},
        {"killed", 640, true, true, true, 0, 0},
        {"locked on another unit", 640, true, false, false, 0, 0},
        {"an id not asked for", 612, true, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindsWorld world;
        UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), HeroRow());
        Row row;
        row.id = c.lockedId;
        UnitSoldier& counter = world.make<UnitSoldier>(&world.team2(), At(3, 0), row);
        Row other;
        other.id = c.targetId;
        UnitSoldier& target = world.make<UnitSoldier>(&world.team2(), At(4, 0), other);
        auto pairing = std::make_shared<AIAgainstCard>();
        pairing->m_bFixOnTop = c.onTop;
        counter.m_againstCardDataList.push_back(pairing);
        // One branch is cast to the base class because the two pointer types have no common type
        // that the conditional operator could pick by itself.
        counter.m_lockedAttackUnit = c.lockedOnHero ? static_cast<BattleUnitObject*>(&hero) : &target;
        if (c.killed)
            counter.killSelf();
        const std::int32_t ids[] = {608, 640};
        // Target id 0 is passed as a null target, although the unit itself is in the world in
        // every case.
        EXPECT_EQ(hero.CheckLockedByUnit(ids, c.targetId ? &target : nullptr), c.expected);
    }
}

// Each window is a ring with one slot per frame plus a running sum. RecordHurt steps to the next
// slot, takes its old value off the sum and empties it, so with 3 slots damage counts until the
// third call after it.
TEST(UnitHero, TheHurtWindowsForgetEachSlotOnceTheyComeRoundToIt)
{
    const std::int32_t saved = GameData::g_nAIHeroHurtInFrame;
    // The hero sizes its windows from this global when it is made. The old value is put back right
    // after that, before the fatal check below could leave the test early.
    GameData::g_nAIHeroHurtInFrame = 3;
    KindsWorld world;
    UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), HeroRow());
    GameData::g_nAIHeroHurtInFrame = saved;
    ASSERT_EQ(hero.m_listHurtInFrame2.size(), 3u);
    // Damage of this frame goes to the current slot.
    hero.m_listHurtInFrame2[0] = Fix64(5);
    // Slot and sum are raised together, since the slot's value is what is later subtracted from
    // the sum.
    hero.m_fixCumulativeHurtInLimit2 = Fix64(5);
    hero.m_listHurtInFrame3[0] = Fix64(7);
    hero.m_fixCumulativeHurtInLimit3 = Fix64(7);
    hero.RecordHurt();
    hero.m_listHurtInFrame2[1] = Fix64(2);
    hero.m_fixCumulativeHurtInLimit2 = hero.m_fixCumulativeHurtInLimit2 + Fix64(2);
    hero.RecordHurt();
    EXPECT_EQ(hero.m_fixCumulativeHurtInLimit2, Fix64(7));
    hero.RecordHurt(); // back at slot 0: its 5 and 7 expire
    EXPECT_EQ(hero.m_nHurtIndex2, 0);
    EXPECT_EQ(hero.m_fixCumulativeHurtInLimit2, Fix64(2));
    EXPECT_EQ(hero.m_fixCumulativeHurtInLimit3, Fix64::Zero);
    // Now slot 1 comes round and its 2 expires, leaving the sum at 0.
    hero.RecordHurt();
    EXPECT_EQ(hero.m_fixCumulativeHurtInLimit2, Fix64::Zero);
}

// The delay is exclusive: at 3 s, 12288 raw, the skill stands still, and one raw step later it
// advances.
TEST(UnitHero, AComputerPlayersHeroAdvancesItsSkillOnlyPastTheStartDelayAndWhileItMayMove)
{
    struct Case {
        const char* name;
        Fix64 time;
        bool frozen;
        bool advances;
    };
    const Case cases[] = {
        {"at 3 s", Fix64(3), false, false},
        {"past 3 s", Fix64(3) + Fix64::FromRaw(1), false, true},
        {"past 3 s but unable to move", Fix64(4), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindsWorld world;
        world.team1().m_bAiOpen = true;
        UnitHero& hero = world.make<UnitHero>(
            &world.team1(), At(0, 0),
            HeroRow({SkillRows::Skill(31, json::array({SkillRows::Node({{2, 0.5}})}), {{5, 2.0}})}));
        // The skill is started by hand without a target, so that OnLogic has one to advance.
        hero.doSkill(*hero.m_normalAttack, nullptr, nullptr);
        if (c.frozen)
            hero.setStatus(Status::MoveDisabled, 1);
        GameData::g_fixGameLogicTime = c.time;
        hero.OnLogic(GameData::g_fixFrameLen);
        // The accumulated time leaves zero only if this one OnLogic call advanced the skill.
        EXPECT_EQ(hero.m_normalAttack->fixAccumilatedTime() > Fix64::Zero, c.advances);
    }
}

} // namespace
} // namespace KindsTest
