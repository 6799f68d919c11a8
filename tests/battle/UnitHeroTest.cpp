/*
 * Sends joystick operations through whole model steps and checks the course and speed the heroes
 * take from them. MoveOp builds an operation as a peer would send it, and Course computes the
 * direction expected from the values after limiting. Each case makes one step with a move for both
 * players and one with a stop, so the next case starts from standing heroes.
 */
#include "ModelTestSupport.h"

#include "battle/model/unit/UnitHero.h"
#include "engine/Log.h"

#include <limits>

namespace BattleTest {
namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

class UnitHeroTest : public ModelTest {};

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
    // The joystick's y becomes z on the ground plane. Normalizing leaves only the direction, so
    // (100, -100) and (1, -1) describe the same diagonal.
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
    // Each axis is limited by itself: int32 minimum with 5 gives (-100, 5). That minimum has no
    // positive counterpart in int32, so a limit that negated it would overflow.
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
        // The extreme operation comes first, so a failure while applying it would cost player 2002
        // its move.
        const std::vector<Packet::GameOpToClient> ops = {MoveOp(2001, c.x, c.y), MoveOp(2002, -40, 30)};
        EXPECT_NO_THROW(Step(&ops));
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        EXPECT_EQ(peer.m_hero->m_v3CurrentFaceDirection, Course(c.heldX, c.heldY));
        EXPECT_EQ(peer.m_hero->m_fixCurrentMoveSpeed, peer.m_hero->m_fixBaseMoveSpeed);
        // The player after it still got its operation in the same frame.
        EXPECT_EQ(other.m_hero->m_v3CurrentFaceDirection, Course(-40, 30));
        const std::vector<Packet::GameOpToClient> stop = {MoveOp(2001, 0, 0), MoveOp(2002, 0, 0)};
        Step(&stop);
        EXPECT_EQ(other.m_hero->m_v3CurrentFaceDirection, FixVector3::Zero);
    }
}

} // namespace
} // namespace BattleTest
