// The battle's gizmos drawn every frame, the bench's hit-point marker and
// the hidden AI log holder.

#include "tools/gizmos/BattleGizmos.h"
#include "NetPacket.pb.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/PlayerAI.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "tools/gizmos/AIDebugLog.h"
#include "tools/panels/DebugUnitView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HotFix_Common::AIOperator;
using HotFix_Common::BattleGizmos;
using HotFix_Common::Player;
using HotFix_Common::PlayerAI;
using HotFix_Common::Troop;
using LockStep::Fix64;
using LockStep::FixVector3;

// Draws the battle's gizmos into a recorder and reads back the shapes and lines, with no screen
// needed. The tests fill a local troop manager through AddTeam and hand it to the draw call by
// pointer, while the selected player is a static shared by the whole process. SetUp saves that
// static and TearDown writes it back, so a test may change it freely. The test of the installed
// drawer attaches the same recorder to a stepped runtime's gizmos instead, since that drawer runs
// from the frame loop.
class BattleGizmosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        traced = Player::s_nDebugPlayer;
        gizmos.setSink(recorder);
    }
    void TearDown() override { Player::s_nDebugPlayer = traced; }

    // A team of one computer player with one move order at (x, 0, 0).
    PlayerAI& AddTeam(std::int32_t troopId, std::int32_t playerId, std::int32_t x)
    {
        // The manager takes over the troop; the raw pointer is used here only to put the player
        // into it.
        Troop* troop = troops.addTroop(std::make_unique<Troop>(troopId));
        auto ai = std::make_unique<PlayerAI>(playerId, 0, Packet::PlayerPacket());
        ai->m_bAiOpen = true;
        ai->m_listOperator.push_back(
            std::make_shared<AIOperator::Move>(FixVector3{Fix64(x), Fix64::Zero, Fix64::Zero}));
        // The cast holds because the player moved in is the PlayerAI made above. The reference is
        // valid for as long as `troops` keeps the team.
        return static_cast<PlayerAI&>(*troop->addPlayer(std::move(ai)));
    }

    std::int32_t traced = 0;
    HotFix_Common::TroopManager troops;
    Engine::Gizmos gizmos;
    std::shared_ptr<Engine::GizmoRecorder> recorder = std::make_shared<Engine::GizmoRecorder>();
};

TEST_F(BattleGizmosTest, EveryTeamsOrdersInItsColourTheTreasureTeamSkipped)
{
    BattleGizmos::Draw(nullptr, gizmos);
    EXPECT_TRUE(recorder->lines().empty()) << "no teams, nothing drawn";
    // Added first and given an order at x = 9, so that its cube would take index 0 and shift the
    // checks below if the team were drawn.
    AddTeam(HotFix_Common::TroopManager::TreasureTroopId, 30, 9);
    AddTeam(1, 10, 1);
    PlayerAI& red = AddTeam(2, 20, -1);
    red.m_listOperator.push_back(std::make_shared<AIOperator::Move>(FixVector3{Fix64(-4), Fix64::Zero, Fix64::Zero}));
    // No player here has the id 99 (they are 30, 10 and 20), so a draw that left one of them
    // selected would show in the check after it.
    Player::s_nDebugPlayer = 99;
    BattleGizmos::Draw(&troops, gizmos);
    EXPECT_EQ(Player::s_nDebugPlayer, 99) << "drawing every player selects none";
    // One cube for team 1's order, two and the line between them for team 2's.
    ASSERT_EQ(recorder->count(Engine::GizmoShape::Cube), 3u);
    const auto& cubes = recorder->shapes();
    // The order lies at (1, 0, 0) and its cube's centre at y = 1: the cube is drawn one unit above
    // the order's position.
    EXPECT_EQ(cubes[0].centre, (Engine::Vector3{1, 1, 0}));
    EXPECT_EQ(cubes[0].color, BattleGizmos::kBlue);
    EXPECT_EQ(cubes[1].centre, (Engine::Vector3{-1, 1, 0}));
    EXPECT_EQ(cubes[1].color, BattleGizmos::kRed);
    EXPECT_EQ(cubes[2].centre, (Engine::Vector3{-4, 1, 0}));
    // A cube is recorded as its 12 edges: 3 * 12 = 36, and the line between team 2's two orders
    // makes 37.
    EXPECT_EQ(recorder->lines().size(), 3u * 12u + 1u);
    for (const Engine::GizmoRecorder::Line& line : recorder->lines())
        EXPECT_NE(line.from.x, 9.0F) << "the treasure team is not drawn";
}

TEST_F(BattleGizmosTest, TheDrawerRunsWhileItsOwnerLives)
{
    Engine::SteppedRuntime engine;
    engine.runtime.gizmos().setSink(recorder);
    // The value 0 has no meaning; the pointer serves only as the token whose lifetime the drawer
    // follows.
    auto owner = std::make_shared<int>(0);
    const int id = BattleGizmos::Install(engine.runtime.gizmos(), owner);
    EXPECT_EQ(engine.runtime.gizmos().drawerCount(), 1u);
    // Drops the test's only reference, while the drawer itself is still registered when the frame
    // below runs.
    owner.reset();
    engine.step(0.02); // an owner gone: the drawer draws nothing and does not fail
    EXPECT_TRUE(recorder->lines().empty());
    engine.runtime.gizmos().removeDrawer(id);
    engine.runtime.gizmos().setSink(nullptr);
}

TEST_F(BattleGizmosTest, TheHitPointIsMarkedWhileItHasNoChild)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* view = engine.runtime.createObject("view");
    // The hit point's world position is (2, 0, 3) + (0, 1.5, 0) = (2, 1.5, 3); the marker's local
    // offset of -0.1 in z then gives the 2.9 expected below.
    view->transform().setPosition({2, 0, 3});
    Engine::GameObject* hit = engine.runtime.createObject("HitPoint", &view->transform());
    hit->transform().setLocalPosition({0, 1.5F, 0});
    HotFix_Common::DebugUnitView::MarkHitPoint(nullptr, gizmos);
    EXPECT_TRUE(recorder->shapes().empty());
    HotFix_Common::DebugUnitView::MarkHitPoint(&hit->transform(), gizmos);
    ASSERT_EQ(recorder->count(Engine::GizmoShape::Sphere), 1u);
    EXPECT_EQ(recorder->shapes()[0].centre, (Engine::Vector3{2, 1.5F, 2.9F})) << "at local (0, 0, -0.1)";
    // The recorder holds a radius: half of the scale 0.2 is 0.1.
    EXPECT_FLOAT_EQ(recorder->shapes()[0].size.x, 0.1F) << "a sphere of scale 0.2";
    // The matrix is state of the gizmos object, so one left behind would shift whatever is drawn
    // next through it.
    EXPECT_EQ(gizmos.matrix(), Engine::Matrix4x4{}) << "the matrix before is restored";
    // Forgets the first marker, or the check after the child is added would still find it.
    recorder->clear();
    (void)engine.runtime.createObject("effect", &hit->transform());
    HotFix_Common::DebugUnitView::MarkHitPoint(&hit->transform(), gizmos);
    EXPECT_TRUE(recorder->shapes().empty()) << "a hit point with a child is not marked";
    // Bound to no unit, the panel draws nothing.
    HotFix_Common::DebugUnitView panel;
    panel.DrawMarker(gizmos);
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(BattleGizmosTest, TheAILogHolderHidesItselfAndTheTraceFollowsTheSelection)
{
    EXPECT_EQ(HotFix_Common::AIDebugLog::White, "ffffff");
    EXPECT_EQ(HotFix_Common::AIDebugLog::Black, "000000");
    EXPECT_EQ(HotFix_Common::AIDebugLog::Red, "ff0000");
    EXPECT_EQ(HotFix_Common::AIDebugLog::Blue, "0000ff");
    // The flag and the builder are statics, so these two lines expect that nothing in the process
    // has written a log before them.
    EXPECT_FALSE(HotFix_Common::AIDebugLog::dirty);
    EXPECT_TRUE(HotFix_Common::AIDebugLog::builder.str().empty());
    Engine::SteppedRuntime engine;
    Engine::GameObject* holder = engine.runtime.createObject("AIDebugLog");
    (void)holder->addComponent<HotFix_Common::AIDebugLog>();
    // Adding the component does not hide the holder; that takes the frame stepped next.
    EXPECT_TRUE(holder->activeSelf());
    engine.step(0.02);
    EXPECT_FALSE(holder->activeSelf()) << "hidden on its first update";

    // The trace is written for the selected player alone.
    PlayerAI& first = AddTeam(1, 11, 0);
    PlayerAI& second = AddTeam(2, 12, 0);
    // The selection is compared by player id, 11 and then 12, so moving it to the second player
    // also ends the first one's trace.
    Player::s_nDebugPlayer = first.m_nPlayerId;
    EXPECT_TRUE(first.TracesAI());
    EXPECT_FALSE(second.TracesAI());
    Player::s_nDebugPlayer = second.m_nPlayerId;
    EXPECT_FALSE(first.TracesAI());
    EXPECT_TRUE(second.TracesAI());
}

} // namespace
