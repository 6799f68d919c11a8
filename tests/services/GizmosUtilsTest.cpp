/*
 * Checks the shapes drawn by GizmosUtils by reading back the single lines they consist of. SetUp
 * installs a recorder as the sink of the engine's gizmos, so each draw call adds its lines there
 * in drawing order. The object's transform places the shape, and the gizmo matrix must be the same
 * after a call as before it.
 */
#include "ServicesTestSupport.h"

#include "engine/Gizmos.h"
#include "services/util/GizmosUtils.h"

#include <cmath>

namespace {

class GizmosUtilsTest : public ServicesTest::EngineFixture {
protected:
    std::shared_ptr<Engine::GizmoRecorder> recorder = std::make_shared<Engine::GizmoRecorder>();
    Engine::GameObject* object = nullptr;
    void SetUp() override
    {
        runtime().gizmos().setSink(recorder);
        object = runtime().createObject("Gizmo");
    }
    static void expectPoint(const Engine::Vector3& p, float x, float y, float z)
    {
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, y, 1e-5f);
        EXPECT_NEAR(p.z, z, 1e-5f);
    }
};

TEST_F(GizmosUtilsTest, ArcOfNinetyDegreesInHalfRadianSteps)
{
    // 90 degrees are about 1.571 radians, so the angles drawn are 0, 0.5, 1.0 and 1.5. One line
    // leaves the centre, three follow the arc and one returns to its last point, which is at 1.5
    // and not at the full 90 degrees.
    GizmosUtils::DrawArc(&object->transform(), 2.0f, 90.0f, 0.5f, {1, 0, 0, 1});
    const auto& lines = recorder->lines();
    ASSERT_EQ(lines.size(), 5u);
    expectPoint(lines[0].from, 0, 0, 0);
    expectPoint(lines[0].to, 2, 0, 0); // angle 0
    const float angles[] = {0.5f, 1.0f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectPoint(lines[static_cast<std::size_t>(i) + 1].to, 2 * std::cos(angles[i]), 0, 2 * std::sin(angles[i]));
    }
    expectPoint(lines[4].from, 0, 0, 0);
    expectPoint(lines[4].to, 2 * std::cos(1.5f), 0, 2 * std::sin(1.5f));
    EXPECT_EQ(lines[4].color, (Engine::Color{1, 0, 0, 1}));
}

TEST_F(GizmosUtilsTest, StepOfZeroOrLessDrawsNothing)
{
    // NaN compares false with everything, so a test written as step <= 0 would let it through.
    const float steps[] = {0.0f, -0.1f, std::nanf("")};
    for (float step : steps) {
        SCOPED_TRACE(step);
        GizmosUtils::DrawCircle(&object->transform(), 1.0f, step, {});
        GizmosUtils::DrawCircle(&object->transform(), {1, 2, 3}, 1.0f, step, {});
        GizmosUtils::DrawArc(&object->transform(), 1.0f, 90.0f, step, {});
        EXPECT_TRUE(recorder->lines().empty());
    }
}

TEST_F(GizmosUtilsTest, CircleClosesAndFollowsTheTransform)
{
    object->transform().setLocalPosition({10, 0, 0});
    GizmosUtils::DrawCircle(&object->transform(), 1.0f, 2.0f, {}); // angles 0, 2, 4, 6
    const auto& lines = recorder->lines();
    // The next angle, 8, lies past the full circle of about 6.28. The fifth line closes the circle
    // between the points at angles 0 and 6, and the object's position adds 10 to each x.
    ASSERT_EQ(lines.size(), 5u);
    expectPoint(lines[0].from, 11, 0, 0);
    expectPoint(lines[4].from, 11, 0, 0);
    expectPoint(lines[4].to, 10 + std::cos(6.0f), 0, std::sin(6.0f));
}

TEST_F(GizmosUtilsTest, OffsetCircleDrawsAtLeastOneStep)
{
    // A step of 100 passes the full circle at once, so only angle 0 is drawn, plus the closing
    // line from the same point. The offset raises both to y = 5.
    GizmosUtils::DrawCircle(&object->transform(), {0, 5, 0}, 1.0f, 100.0f, {});
    const auto& lines = recorder->lines();
    ASSERT_EQ(lines.size(), 2u);
    expectPoint(lines[0].from, 1, 5, 0);
    expectPoint(lines[1].from, 1, 5, 0);
}

TEST_F(GizmosUtilsTest, RectUsesWidthAndHeightOnTheUprightPlane)
{
    // Of {5, 5, 2, 3} only the last two numbers count: x runs from -2 to 2 and y from 0 to 3,
    // whatever the first two are.
    GizmosUtils::DrawRect(&object->transform(), {5, 5, 2, 3}, {});
    const auto& lines = recorder->lines();
    ASSERT_EQ(lines.size(), 4u);
    expectPoint(lines[0].from, -2, 0, 0);
    expectPoint(lines[1].from, 2, 0, 0);
    expectPoint(lines[2].from, 2, 3, 0);
    expectPoint(lines[3].from, -2, 3, 0);
    expectPoint(lines[3].to, -2, 0, 0);
}

TEST_F(GizmosUtilsTest, DrawingMatrixIsRestored)
{
    // Not the identity, so that code which merely resets the matrix after drawing would fail the
    // comparison.
    Engine::Matrix4x4 before =
        Engine::Matrix4x4::trs({1, 2, 3}, Engine::Quaternion::identity(), Engine::Vector3::one());
    runtime().gizmos().setMatrix(before);
    object->transform().setLocalPosition({7, 7, 7});
    GizmosUtils::DrawCircle(&object->transform(), 1.0f, 1.0f, {});
    EXPECT_EQ(runtime().gizmos().matrix(), before);
    GizmosUtils::DrawRect(&object->transform(), {}, {});
    GizmosUtils::DrawArc(&object->transform(), 1.0f, 30.0f, 0.1f, {});
    EXPECT_EQ(runtime().gizmos().matrix(), before);
}

} // namespace
