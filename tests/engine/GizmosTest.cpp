// The engine's gizmos: wire shapes as lines and shapes in world space, and
// the frame's drawers, run only while a sink is set, before the render.

#include "engine/Gizmos.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Engine::GizmoRecorder;
using Engine::GizmoShape;
using Engine::Vector3;

// The recorder is the sink: it keeps the lines that reach it and, beside them, one shape per draw
// call. The counts below add up over the whole test until clear() empties both lists.
TEST(GizmosTest, ShapesComeAsTheirLinesInWorldSpace)
{
    Engine::Gizmos gizmos;
    auto recorder = std::make_shared<GizmoRecorder>();
    gizmos.drawWireCube({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(recorder->lines().empty()) << "no sink: nothing drawn";
    gizmos.setSink(recorder);
    gizmos.setColor({1, 0, 0, 1});
    gizmos.setMatrix(Engine::Matrix4x4::trs({10, 0, 0}, Engine::Quaternion{}, {1, 1, 1}));
    // Moved by 10 along x, the cube spans x from 9 to 11 and its centre lands at (10, 1, 0), so
    // the recorded points are checked after the matrix was applied.
    gizmos.drawWireCube({0, 1, 0}, {2, 2, 2});
    ASSERT_EQ(recorder->lines().size(), 12u);
    for (const GizmoRecorder::Line& line : recorder->lines()) {
        EXPECT_NEAR((line.to - line.from).magnitude(), 2.0F, 1e-5F) << "an edge of 2";
        EXPECT_GE(line.from.x, 9.0F - 1e-5F);
        EXPECT_LE(line.from.x, 11.0F + 1e-5F);
        EXPECT_EQ(line.color, (Engine::Color{1, 0, 0, 1}));
    }
    // The matrix is still in force, so the sphere is centred on x = 10. Its 48 lines follow the
    // cube's 12, which is why the loop below starts at index 12.
    gizmos.drawWireSphere({0, 0, 0}, 0.5F);
    EXPECT_EQ(recorder->lines().size(), 12u + 48u) << "three circles of 16";
    for (std::size_t i = 12; i < recorder->lines().size(); ++i)
        EXPECT_NEAR((recorder->lines()[i].from - Vector3{10, 0, 0}).magnitude(), 0.5F, 1e-5F);
    ASSERT_EQ(recorder->shapes().size(), 2u);
    EXPECT_EQ(recorder->count(GizmoShape::Cube), 1u);
    EXPECT_EQ(recorder->count(GizmoShape::Sphere), 1u);
    EXPECT_EQ(recorder->shapes()[0].centre, (Vector3{10, 1, 0}));
    // A sphere's size holds the radius as passed in, 0.5, not the diameter.
    EXPECT_EQ(recorder->shapes()[1].size.x, 0.5F);
    recorder->clear();
    EXPECT_TRUE(recorder->lines().empty());
    EXPECT_TRUE(recorder->shapes().empty());
}

TEST(GizmosTest, DrawersRunEachFrameOnlyWithASink)
{
    Engine::SteppedRuntime engine;
    Engine::Gizmos& gizmos = engine.runtime.gizmos();
    std::vector<int> ran;
    const int first = gizmos.addDrawer([&](Engine::Gizmos& g) {
        ran.push_back(1);
        g.setColor({0, 1, 0, 1});
        g.setMatrix(Engine::Matrix4x4::trs({5, 0, 0}, Engine::Quaternion{}, {1, 1, 1}));
        g.drawLine({0, 0, 0}, {1, 0, 0});
    });
    int second = 0;
    second = gizmos.addDrawer([&](Engine::Gizmos& g) {
        // This drawer sets neither colour nor matrix, so its line would start at x = 5 and be
        // green if the first drawer's state leaked into it.
        ran.push_back(2);
        g.drawLine({0, 0, 0}, {0, 1, 0});
    });
    engine.step(0.02);
    EXPECT_TRUE(ran.empty()) << "headless, no sink: the drawers do not run";

    auto recorder = std::make_shared<GizmoRecorder>();
    gizmos.setSink(recorder);
    engine.step(0.02);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    ASSERT_EQ(recorder->lines().size(), 2u);
    EXPECT_EQ(recorder->lines()[0].from, (Vector3{5, 0, 0}));
    EXPECT_EQ(recorder->lines()[1].from, (Vector3{0, 0, 0})) << "each drawer starts with the identity matrix";
    EXPECT_EQ(recorder->lines()[1].color, (Engine::Color{1, 1, 1, 1})) << "and white";

    // A drawer that removes another before it runs: that one is skipped.
    gizmos.removeDrawer(first);
    gizmos.addDrawer([&](Engine::Gizmos&) { ran.push_back(3); });
    // The remover is registered last, so in the first pass drawer 2 has already run when it is
    // removed, giving {2, 3}. The second pass runs 3 alone and removes the same id again, which
    // leaves the count at two: drawer 3 and the remover.
    const int remover = gizmos.addDrawer([&](Engine::Gizmos& g) { g.removeDrawer(second); });
    (void)remover;
    ran.clear();
    gizmos.drawFrame();
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));
    ran.clear();
    gizmos.drawFrame();
    EXPECT_EQ(ran, (std::vector<int>{3}));
    EXPECT_EQ(gizmos.drawerCount(), 2u);
    // The drawers hold references to locals that are destroyed before the engine; with no sink
    // they are not run again.
    gizmos.setSink(nullptr);
}

} // namespace
