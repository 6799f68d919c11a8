/*
 * Draws a three-point path through a recording sink and checks the line segments that come out.
 * The helpers build points from raw fixed-point values, in which 4096 is one unit, so the path
 * runs (0, 0, 0), (1, 0, 0), (2, 0, 1). The drawing is raised by 2 on y, and the checks rely on
 * the order in which spheres and joining lines are emitted.
 */
#include "tools/PathGizmos.h"
#include "battle/model/nav/AStarPath.h"
#include "engine/Gizmos.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HotFix_Common::AStarPath;
using HotFix_Common::PathGizmos;
using LockStep::Fix64;
using LockStep::FixVector3;

Fix64 raw(std::int64_t r) { return Fix64::FromRaw(r); }
FixVector3 rawVec(std::int64_t x, std::int64_t y, std::int64_t z) { return FixVector3(raw(x), raw(y), raw(z)); }

TEST(PathGizmos, DrawsTheLookPointsForTheEditor)
{
    const AStarPath path({rawVec(0, 0, 0), rawVec(4096, 0, 0), rawVec(8192, 0, 4096)}, rawVec(0, 0, 0), raw(4096));
    Engine::Gizmos gizmos;
    auto lines = std::make_shared<Engine::GizmoRecorder>();
    gizmos.setSink(lines);
    gizmos.setColor({0.5f, 0.5f, 0.5f, 1});
    PathGizmos::DrawWithGizmos(path, gizmos);
    // Three spheres of 3 x 16 segments, two joining lines.
    const auto& l = lines->lines();
    // Segments 0 to 47 are the first sphere, 48 to 95 the second, 96 the line joining them, 97 to
    // 144 the third sphere and 145 the last line.
    ASSERT_EQ(l.size(), 3u * 48u + 2u);
    EXPECT_EQ(l[0].color, (Engine::Color{0, 0, 1, 1}));
    const Engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    EXPECT_EQ(l[48].color, yellow);
    EXPECT_EQ(l[96].color, yellow) << "the line to the second point";
    EXPECT_EQ(l[96].from, (Engine::Vector3{0, 2, 0}));
    EXPECT_EQ(l[96].to, (Engine::Vector3{1, 2, 0}));
    EXPECT_EQ(l.back().color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(l.back().to, (Engine::Vector3{2, 2, 1}));
    // The start of each segment of the first sphere has to lie 0.3 from the raised first point.
    for (int i = 0; i < 48; ++i) {
        const Engine::Vector3 d = l[static_cast<std::size_t>(i)].from - Engine::Vector3{0, 2, 0};
        EXPECT_NEAR(d.magnitude(), 0.3f, 1e-5f);
    }
    EXPECT_EQ(gizmos.color(), (Engine::Color{0.5f, 0.5f, 0.5f, 1})) << "the colour in force is restored";
}

} // namespace
