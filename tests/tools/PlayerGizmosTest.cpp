// The computer player's gizmos: its orders' text and drawing, the trace
// player chosen by selection, and the protocol mirror without a battle.

#include "tools/gizmos/PlayerGizmos.h"
#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/net/UDPManager.h"
#include "engine/Gizmos.h"
#include "tools/gizmos/BattleDebugMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HotFix_Common::AIOperator;
using LockStep::Fix64;
using LockStep::FixVector3;

// Selection moves the trace: the player the test began with is restored.
class PlayerGizmosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before a test can select a player; TearDown puts this value back.
        traced = HotFix_Common::Player::s_nDebugPlayer;
        gizmos.setSink(lines);
    }
    // The trace id is a static of Player, so without this the 6 left by the selection test would
    // reach later tests in the same process.
    void TearDown() override { HotFix_Common::Player::s_nDebugPlayer = traced; }

    std::int32_t traced = 0;
    Engine::Gizmos gizmos;
    std::shared_ptr<Engine::GizmoRecorder> lines = std::make_shared<Engine::GizmoRecorder>();
};

TEST_F(PlayerGizmosTest, MoveIdleMoveDrawsTwoCubesAndOneLine)
{
    // The text is the number of orders followed by one bracketed entry per order. DrawOrders
    // returns it while drawing, and DrawGizmos has to give the same text without a Gizmos
    // argument.
    HotFix_Common::PlayerAI ai(7, 0, Packet::PlayerPacket());
    const FixVector3 first{Fix64(1), Fix64::Zero, Fix64(2)};
    const FixVector3 second{Fix64(-3), Fix64::Zero, Fix64(4)};
    EXPECT_EQ(ai.DrawGizmos(), "0[]");
    ai.m_listOperator.push_back(std::make_shared<AIOperator::Move>(first));
    // Idle has no point of its own. Placed between two moves, it shows that an undrawn order
    // neither breaks the joining line nor changes where that line starts.
    ai.m_listOperator.push_back(std::make_shared<AIOperator::Idle>());
    ai.m_listOperator.push_back(std::make_shared<AIOperator::Move>(second));
    const std::string text = HotFix_Common::PlayerGizmos::DrawOrders(ai, gizmos, {1, 0, 0, 1});
    EXPECT_EQ(text, "3[{Move:x:1 y:0 z:2}{Idle:x:1 y:0 z:2}{Move:x:-3 y:0 z:4}]")
        << "the Idle entry shows the last drawn point";
    EXPECT_EQ(text, ai.DrawGizmos());
    // Two cubes of 12 edges and the line between them, one unit up.
    ASSERT_EQ(lines->lines().size(), 25u);
    // The first cube takes segments 0 to 11, so the joining line is number 12 and is emitted
    // before the second cube, which takes 13 to 24.
    const Engine::GizmoRecorder::Line& joint = lines->lines()[12];
    EXPECT_EQ(joint.from, (Engine::Vector3{1, 1, 2}));
    EXPECT_EQ(joint.to, (Engine::Vector3{-3, 1, 4}));
    EXPECT_EQ(joint.color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(gizmos.color(), (Engine::Color{1, 1, 1, 1})) << "the colour before is restored";

    // An order before any drawn point shows the infinity marker's text.
    HotFix_Common::PlayerAI idle(8, 0, Packet::PlayerPacket());
    idle.m_listOperator.push_back(std::make_shared<AIOperator::Idle>());
    // The last drawn point starts out as FixVector3::Infinity, so its text appears until some
    // order has been drawn.
    EXPECT_EQ(idle.DrawGizmos(), "1[{Idle:" + FixVector3::Infinity.ToString() + "}]");
    // An attack order without its unit is listed, not drawn.
    idle.m_listOperator.push_back(std::make_shared<AIOperator::AttackUnit>(nullptr));
    // Drops the 25 segments of the first player, so that an empty recorder proves the second one
    // draws nothing.
    lines->clear();
    (void)HotFix_Common::PlayerGizmos::DrawOrders(idle, gizmos, {1, 1, 1, 1});
    EXPECT_TRUE(lines->lines().empty());
}

TEST_F(PlayerGizmosTest, SelectingAPlayerMovesTheTraceToIt)
{
    // The ids 5 and 6 are what the trace is expected to hold after each selection.
    HotFix_Common::Player human(5, 0);
    HotFix_Common::PlayerAI ai(6, 0, Packet::PlayerPacket());
    ai.m_bAiOpen = true;
    HotFix_Common::PlayerGizmos gizmo;
    gizmo.OnDrawGizmosSelected(gizmos);
    EXPECT_EQ(HotFix_Common::PlayerGizmos::DebugPlayer(), traced) << "bound to no player: nothing changes";
    gizmo.player = &human;
    gizmo.OnDrawGizmosSelected(gizmos);
    EXPECT_EQ(HotFix_Common::PlayerGizmos::DebugPlayer(), 5);
    EXPECT_TRUE(human.TracesAI());
    gizmo.player = &ai;
    // A marker value: it survives only if the selection leaves the order text alone when the
    // player has no hero.
    gizmo.AIOperator = "kept";
    gizmo.OnDrawGizmosSelected(gizmos);
    EXPECT_EQ(HotFix_Common::PlayerGizmos::DebugPlayer(), 6);
    // One static id holds the traced player, so selecting the second player ends the trace of the
    // first.
    EXPECT_FALSE(human.TracesAI());
    EXPECT_TRUE(ai.TracesAI());
    EXPECT_EQ(gizmo.AIOperator, "kept") << "without a hero only the trace player changes";
    EXPECT_TRUE(lines->lines().empty());
}

TEST(BattleDebugMessage, MirrorsTheProtocolState)
{
    HotFix_Common::BattleDebugMessage mirror;
    // A marker for a result from an earlier refresh. Refreshing with no manager resets the frame
    // to -1 but must not wipe this text.
    mirror.UdpGameResult = "earlier";
    mirror.Refresh(nullptr);
    EXPECT_EQ(mirror.UdpCurrentFrame, -1) << "no start packet";
    EXPECT_EQ(mirror.GameLogicFrame, HotFix_Common::GameData::g_uGameLogicFrame);
    EXPECT_EQ(mirror.UdpGameResult, "earlier") << "kept while there is no result";
    HotFix_Common::UDPManager net;
    Packet::GameInitPacket start;
    start.set_currentframe(42);
    // The manager takes the frame from the start packet, so the next refresh has 42 to copy.
    net.Init(100001, &start, nullptr);
    mirror.Refresh(&net);
    EXPECT_EQ(mirror.UdpCurrentFrame, 42);
    EXPECT_NE(mirror.Text().find("UdpCurrentFrame: 42\n"), std::string::npos) << mirror.Text();
}

} // namespace
