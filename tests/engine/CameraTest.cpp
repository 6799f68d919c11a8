/*
 * Checks how a camera maps between world and screen, what its view volume takes in, and how the
 * runtime lists cameras. The fixture sets a screen of 800 by 400 and one camera at the origin,
 * looking along +z until a test moves or turns it. Projection tests go from world to screen and
 * back, so the two directions have to agree with each other as well as with the hand-worked
 * pixels. Screen points carry the depth in front of the camera as their z.
 */
#include "engine/render/Camera.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CameraFixture : ::testing::Test {
    Engine::SteppedRuntime engine;
    Engine::Camera* camera = nullptr;
    void SetUp() override
    {
        // Aspect 2, with the centre of the screen at (400, 200).
        engine.runtime.screen().setSize(800, 400);
        camera = engine.runtime.createObject("camera")->addComponent<Engine::Camera>();
    }
};

void expectNear(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraFixture, OrthographicProjectionAndItsInverse)
{
    camera->setOrthographic(true);
    camera->setOrthographicSize(2.0f); // 4 units high, 8 wide at aspect 2
    camera->transform().setPosition({1.0f, 0.0f, -10.0f});
    expectNear(camera->worldToScreenPoint({1.0f, 0.0f, 0.0f}), {400.0f, 200.0f, 10.0f});
    // Four units right and two up from the camera is the top right corner of the view. The depth
    // is 0 - (-10) = 10.
    expectNear(camera->worldToScreenPoint({5.0f, 2.0f, 0.0f}), {800.0f, 400.0f, 10.0f});
    // Four units left is the left edge; one unit down in a view reaching two each way is a quarter
    // of the height, pixel 100.
    expectNear(camera->worldToScreenPoint({-3.0f, -1.0f, 5.0f}), {0.0f, 100.0f, 15.0f});
    expectNear(camera->screenToWorldPoint({600.0f, 300.0f, 10.0f}), {3.0f, 1.0f, 0.0f});
    const Engine::Ray ray = camera->screenPointToRay(600.0f, 300.0f);
    expectNear(ray.direction, {0.0f, 0.0f, 1.0f});
    // The ray starts on the near plane, so the distance to travel along it is the depth less the
    // near distance.
    expectNear(ray.getPoint(10.0f - camera->nearClipPlane()), {3.0f, 1.0f, 0.0f});

    // A viewport of the right half: the same point lands in that half.
    camera->setViewport({0.5f, 0.0f, 0.5f, 1.0f});
    // Half of 800 pixels by 400 is square. The centre of that half lies at 400 + 200 = 600.
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    expectNear(camera->worldToScreenPoint({1.0f, 0.0f, 0.0f}), {600.0f, 200.0f, 10.0f});
}

TEST_F(CameraFixture, PerspectiveRaysAndProjectionsAgreeUnderRotation)
{
    camera->setFieldOfView(90.0f);
    camera->transform().setPosition({0.0f, 10.0f, 0.0f});
    camera->transform().setRotation(Engine::Quaternion::euler(90.0f, 0.0f, 0.0f)); // looking down
    const Engine::Vector3 ground{2.0f, 0.0f, 1.0f};
    const Engine::Vector3 screen = camera->worldToScreenPoint(ground);
    // Looking straight down from a height of 10, the depth of a ground point is that height,
    // wherever it lies on the ground.
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    const Engine::Ray ray = camera->screenPointToRay(screen.x, screen.y);
    ASSERT_LT(ray.direction.y, 0.0f);
    // The distance at which the ray meets y = 0. The assertion before it rules out a division by
    // zero and a point behind the origin.
    const float t = -ray.origin.y / ray.direction.y;
    expectNear(ray.getPoint(t), ground);
    expectNear(camera->screenToWorldPoint(screen), ground);
    // Centre of the screen: straight ahead.
    expectNear(camera->screenPointToRay(400.0f, 200.0f).direction, {0.0f, -1.0f, 0.0f});

    // The projection matrix maps the point to the same normalised position.
    const Engine::Matrix4x4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    float v[4] = {};
    // The point is multiplied with w = 1, so the fourth column is added as it stands. Dividing by
    // v[3] then gives -1 to 1, and adding 1 and scaling by half the screen gives pixels.
    for (int row = 0; row < 4; ++row)
        v[row] = clip.at(row, 0) * ground.x + clip.at(row, 1) * ground.y + clip.at(row, 2) * ground.z + clip.at(row, 3);
    EXPECT_NEAR((v[0] / v[3] + 1.0f) * 400.0f, screen.x, 1e-2f);
    EXPECT_NEAR((v[1] / v[3] + 1.0f) * 200.0f, screen.y, 1e-2f);
}

TEST_F(CameraFixture, RenderTargetSizeReplacesTheScreen)
{
    camera->setOrthographic(true);
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 100;
    target->height = 100;
    camera->setTargetTexture(target);
    EXPECT_EQ(camera->pixelRect(), (Engine::Rect{0, 0, 100, 100}));
    // Straight ahead is now the middle of the 100 by 100 target and no longer that of the screen.
    expectNear(camera->worldToScreenPoint({0.0f, 0.0f, 1.0f}), {50.0f, 50.0f, 1.0f});
}

TEST_F(CameraFixture, OverlapsTheViewVolumeOnly)
{
    struct Case {
        const char* name;
        bool orthographic;
        Engine::Bounds box;
        bool inside;
    };
    // The second vector of a box is its half size. The right edge of the view is at x = 10: a box
    // at 10.5 reaches down to 10.1 with 0.4 and stays out, but to 9.9 with 0.6 and counts as
    // inside.
    const Case cases[] = {
        {"ortho centre", true, {{0, 0, 5}, {0.1f, 0.1f, 0.1f}}, true},
        {"ortho right of view", true, {{10.5f, 0, 5}, {0.4f, 0.1f, 0.1f}}, false},
        {"ortho straddles edge", true, {{10.5f, 0, 5}, {0.6f, 0.1f, 0.1f}}, true},
        {"ortho behind", true, {{0, 0, -5}, {1, 1, 1}}, false},
        {"ortho beyond far", true, {{0, 0, 2000}, {1, 1, 1}}, false},
        {"persp ahead", false, {{0, 0, 5}, {0.1f, 0.1f, 0.1f}}, true},
        {"persp outside side plane", false, {{20, 0, 5}, {1, 1, 1}}, false},
        {"persp above", false, {{0, 8, 5}, {1, 1, 1}}, false},
        {"persp behind", false, {{0, 0, -5}, {1, 1, 1}}, false},
    };
    camera->setOrthographicSize(5.0f); // ortho: 20 x 10 units
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->setOrthographic(c.orthographic);
        EXPECT_EQ(camera->overlaps(c.box), c.inside);
    }
}

TEST_F(CameraFixture, MainCameraAndDepthOrder)
{
    Engine::Camera* second = engine.runtime.createObject("second")->addComponent<Engine::Camera>();
    second->setDepth(-1.0f);
    // Two cameras exist, but none is main until one is marked.
    EXPECT_EQ(engine.runtime.rendering().mainCamera(), nullptr);
    second->setMain(true);
    EXPECT_EQ(engine.runtime.rendering().mainCamera(), second);
    const auto cameras = engine.runtime.rendering().activeCameras();
    ASSERT_EQ(cameras.size(), 2u);
    // The lower depth comes first, although this camera was created later.
    EXPECT_EQ(cameras[0], second);
    second->setEnabled(false);
    EXPECT_EQ(engine.runtime.rendering().activeCameras().size(), 1u);
    // A disabled camera does not count as main, even though it is still marked.
    EXPECT_EQ(engine.runtime.rendering().mainCamera(), nullptr);
    second->gameObject().destroy();
    // The step lets the destroy take effect before the list is read.
    engine.step();
    EXPECT_EQ(engine.runtime.rendering().cameras().size(), 1u);
    // A far plane nearer than the near plane is refused.
    EXPECT_THROW(camera->setClipPlanes(1.0f, 0.5f), std::invalid_argument);
}

} // namespace
