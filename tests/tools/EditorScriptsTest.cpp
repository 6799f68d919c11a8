// The geometry of the test and editor scripts: the rounded-rectangle runner
// and the crossing of two circles (float and fixed point, as drawn), and the
// avoid-point test's draws from the battle's random stream.

#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/SRandom.h"
#include "tools/scripts/PointOnRoundedRectangle.h"
#include "tools/scripts/TestCrossOfCircles.h"
#include "tools/scripts/TestGetAvoidPointFromMultiAttacker.h"
#include "tools/scripts/TestUnitIsLocal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using HotFix_Common::PointOnRoundedRectangle;

// Walks the perimeter from the top edge's left end: top edge, arc, right edge, arc, bottom edge,
// arc, left edge, arc. The start of a segment is the sum of the lengths before it, so the bottom
// edge begins at 8 + q + 3 + q = 11 + 2q. The points are (x, z) pairs around the rectangle's
// centre.
TEST(PointOnRoundedRectangle, RunsClockwiseFromTheTopEdge)
{
    // length 10, width 5, radius 1: a = 8, b = 3, q = pi / 2, P = 2 pi + 22.
    const double q = 3.141592653589793 / 2.0;
    // The four quarter arcs of radius 1 make one full circle, 2 pi, and the straight parts add 2 *
    // 8 + 2 * 3 = 22.
    const double p = 6.283185307179586 + 22.0;
    struct Case {
        const char* name;
        double distance;
        double x, z;
    };
    // Distances at a joint, just before it and a full lap away catch a wrong segment choice or a
    // jump where two segments meet. At distance p the result has to wrap to the start point.
    const Case cases[] = {
        {"the start", 0.0, -4.0, 2.5},
        {"the top edge's end", 8.0, 4.0, 2.5},
        {"just before it", 8.0 - 1e-9, 4.0, 2.5},
        {"half the top-right arc", 8.0 + q / 2.0, 4.0 + std::sin(0.5 * q), 1.5 + std::cos(0.5 * q)},
        {"the right edge's start", 8.0 + q, 5.0, 1.5},
        {"the bottom edge's start", 11.0 + 2.0 * q, 4.0, -2.5},
        {"the left edge's start", 19.0 + 3.0 * q, -5.0, -1.5},
        {"the top-left arc's end", p - 1e-9, -4.0, 2.5},
        {"once round", p, -4.0, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // speed 2: the distance at time distance / 2.
        const auto [x, z] = PointOnRoundedRectangle::GetCurrentPosition(10, 5, 1, 2, c.distance / 2.0);
        EXPECT_NEAR(x, c.x, 1e-6);
        EXPECT_NEAR(z, c.z, 1e-6);
    }
    // Radius 0: the sharp corners.
    const auto corner = PointOnRoundedRectangle::GetCurrentPosition(10, 5, 0, 1, 12.5);
    // The distance 12.5 is spent as 10 along the top edge to the corner (5, 2.5) and 2.5 down the
    // right edge, which ends at that edge's middle, (5, 0).
    EXPECT_NEAR(corner.first, 5.0, 1e-9);
    EXPECT_NEAR(corner.second, 0.0, 1e-9);
}

TEST(TestCrossOfCircles, TwoCirclesCrossAboveThenBelow)
{
    // Equal radii put the crossing chord halfway between the centres, at x = 1. Its half length is
    // sqrt(2 * 2 - 1 * 1) = sqrt(3) = 1.7320508. The order of the two results matters: +z comes
    // first.
    const auto both = HotFix_Common::TestCrossOfCircles::CrossPointOf2Circles({0, 0, 0}, 2, {2, 0, 0}, 2);
    ASSERT_TRUE(both);
    EXPECT_NEAR((*both)[0].x, 1.0F, 1e-5);
    EXPECT_NEAR((*both)[0].z, 1.7320508F, 1e-5);
    EXPECT_NEAR((*both)[1].x, 1.0F, 1e-5);
    EXPECT_NEAR((*both)[1].z, -1.7320508F, 1e-5);
    // The distance 5 exceeds the radius sum 2, so the circles cannot touch.
    EXPECT_FALSE(HotFix_Common::TestCrossOfCircles::CrossPointOf2Circles({0, 0, 0}, 1, {5, 0, 0}, 1)) << "apart";
    // The distance 1 is below the radius difference 5 - 1 = 4, so the small circle lies wholly
    // within the large one.
    EXPECT_FALSE(HotFix_Common::TestCrossOfCircles::CrossPointOf2Circles({0, 0, 0}, 5, {1, 0, 0}, 1)) << "inside";
    EXPECT_FALSE(HotFix_Common::TestCrossOfCircles::CrossPointOf2Circles({0, 0, 0}, 2, {0, 0, 0}, 2))
        << "coincident: no angle to take";
}

TEST(TestCrossOfCircles, DrawsTheCrossingOrBothSpheres)
{
    Engine::SteppedRuntime engine;
    Engine::Gizmos& gizmos = engine.runtime.gizmos();
    auto lines = std::make_shared<Engine::GizmoRecorder>();
    gizmos.setSink(lines);
    auto* script = engine.runtime.createObject("circles")->addComponent<HotFix_Common::TestCrossOfCircles>();
    Engine::GameObject* a = engine.runtime.createObject("c1");
    Engine::GameObject* b = engine.runtime.createObject("c2");
    script->c1 = &a->transform();
    script->c2 = &b->transform();
    script->r1 = 2.0F;
    script->r2 = 2.0F;
    // Distance 2 with radii 2 and 2 gives a crossing. The later move to x = 10 exceeds the radius
    // sum 4 and gives none.
    b->transform().setPosition({2, 0, 0});
    script->OnDrawGizmos(gizmos);
    // The count has to be taken before clear(), as the recorder is used again for the second
    // drawing.
    const std::size_t crossing = lines->lines().size();
    lines->clear();
    b->transform().setPosition({10, 0, 0});
    script->OnDrawGizmos(gizmos);
    const std::size_t apart = lines->lines().size();
    // The four circles alike; then a line and two spheres, or two spheres.
    EXPECT_EQ(crossing - apart, 1u);
    // Detaches the recorder from the runtime's gizmos before both go out of scope.
    gizmos.setSink(nullptr);
}

// The battle's random stream is a global: each test puts it back.
class TestGetAvoidPointFromMultiAttacker : public ::testing::Test {
protected:
    // Runs after the test body even when an ASSERT has left it early, so the seed of 7 does not
    // reach later tests.
    void TearDown() override { LockStep::SRandom::randSeed = m_saved; }

private:
    // Read while the fixture is constructed, hence before the body reseeds the stream. A fresh
    // fixture per test gives a fresh reading.
    std::uint64_t m_saved = LockStep::SRandom::randSeed;
};

// The expected point is built from two draws made by hand. Reseeding with the same value then lets
// the script draw the same two numbers, so both the count and the order of its draws are checked.
TEST_F(TestGetAvoidPointFromMultiAttacker, DrawsUThenWFromTheBattleStream)
{
    Engine::SteppedRuntime engine;
    auto* script =
        engine.runtime.createObject("avoid")->addComponent<HotFix_Common::TestGetAvoidPointFromMultiAttacker>();
    Engine::GameObject* centre = engine.runtime.createObject("centre");
    centre->transform().setPosition({1, 0, 2});
    script->center = &centre->transform();
    LockStep::SRandom::seed(7);
    // Two separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in either order.
    const LockStep::Fix64 u = LockStep::SRandom::Range(LockStep::Fix64(1), LockStep::Fix64(2));
    const LockStep::Fix64 w = LockStep::SRandom::Range(LockStep::Fix64(1), LockStep::Fix64(2));
    LockStep::SRandom::seed(7);
    const LockStep::FixVector3 point = script->GetAvoidPointFromMultiAttacker(0);
    // From the centre (1, 0, 2), u moves the point by -3u on x and w by +3w on z. Drawing w first
    // would exchange the two offsets.
    EXPECT_EQ(point,
              (LockStep::FixVector3{LockStep::Fix64(1) - LockStep::Fix64(3) * u, LockStep::Fix64::Zero,
                                    LockStep::Fix64(2) + LockStep::Fix64(3) * w}));
    HotFix_Common::TestUnitIsLocal local;
    EXPECT_TRUE(local.IsLocal());
}

} // namespace
