// The mini map: the drawing order from depth, the map point of a click, the
// camera frame (measured once a map size exists, without moving the main
// camera for good, then standing over the screen centre's ground point) and
// the attack notice's three logic seconds.

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "lockstep/Fix64.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapAttackNoticeView.h"
#include "scene/world/MiniMapClickAndDrag.h"
#include "scene/world/MiniMapRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

TEST(ZOrderUtils, NearerTheCameraDrawsOnTop)
{
    struct Case {
        float z;
        std::int32_t order;
    };
    // -2.345 x -100 is 234.5, truncated; 17.7 x -100 is -1770.0001, truncated to -1770.
    const Case cases[] = {{0.0F, 1770}, {1.5F, 1620}, {-2.345F, 2004}, {17.7F, 0}, {-0.009F, 1770}, {0.019F, 1769}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(HotFix_Common::ZOrderUtils::GetOrder(c.z), c.order);
    }
}

// The mini map code works through static GameData fields, which outlive a test. SetUp saves and
// clears them, TearDown restores them, and between the two every test sees the same camera over
// the same ground.
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_size = GameData::g_v2MapSize;
        m_centre = GameData::g_v2MapCenter;
        m_time = GameData::g_fixGameLogicTime;
        // A zero size means no map yet, the state in which MiniMapRect has to wait.
        GameData::g_v2MapSize = {};
        GameData::g_v2MapCenter = {};
        GameData::g_v3CameraMoveTo = {};
        // 16:9, with the screen centre at pixel (640, 360), the point the tests pass to Ground.
        engine.runtime.screen().setSize(1280, 720);
        // The battle's rig and camera, over a ground on layer 9.
        rig = engine.runtime.createObject("rig");
        Engine::GameObject* eye = engine.runtime.createObject("Main Camera", &rig->transform());
        // At a pitch of 50 degrees a camera 10 up meets the ground 10 / tan 50 = 8.391 ahead.
        // Standing 8.4 back, it looks almost exactly at the rig's own position.
        eye->transform().setLocalPosition({0, 10, -8.4F});
        eye->transform().setLocalRotation(Engine::Quaternion::euler(50, 0, 0));
        camera = eye->addComponent<Engine::Camera>();
        camera->setMain(true);
        camera->setOrthographic(true);
        // Half the view's height: 8 units high and, at 16:9, 128 / 9 or about 14.2 wide.
        camera->setOrthographicSize(4);
        Engine::GameObject* ground = engine.runtime.createObject("Ground");
        ground->setLayer(9);
        // The box is 0.1 thick, so a centre at -0.05 puts its top face at y = 0, the same plane
        // that Ground intersects.
        ground->transform().setPosition({0, -0.05F, 0});
        ground->addComponent<Engine::BoxCollider>()->size = {60, 0.1F, 60};
    }
    void TearDown() override
    {
        GameData::g_v2MapSize = m_size;
        GameData::g_v2MapCenter = m_centre;
        GameData::g_fixGameLogicTime = m_time;
        GameData::g_v3CameraMoveTo = {};
        // Center is static as well and is written by the camera step, so it is cleared for the
        // next test.
        HotFix_Common::MiniMapRect::Center = {};
    }
    // The ground point under the main camera's screen pixel (x, y).
    [[nodiscard]] Engine::Vector3 Ground(float x, float y) const
    {
        const Engine::Ray ray = camera->screenPointToRay(x, y);
        // Solves origin.y + t * direction.y = 0. From a height of 10 with direction.y = -sin 50 =
        // -0.766, t is about 13.05. It uses no collider, so it checks the physics raycast
        // independently; the ray must not run level.
        const float t = -ray.origin.y / ray.direction.y;
        return ray.getPoint(t);
    }

    Engine::SteppedRuntime engine;
    Engine::GameObject* rig = nullptr;
    Engine::Camera* camera = nullptr;

private:
    LockStep::FixVector2 m_size;
    LockStep::FixVector2 m_centre;
    Fix64 m_time;
};

TEST_F(MiniMapTest, AClickRequestsTheMapPointUnderIt)
{
    // A 400 x 370 mini map with its pivot at the top-left corner.
    const Engine::Rect topLeft{0, -370, 400, 370};
    struct Case {
        const char* name;
        Engine::Vector2 size, centre, local;
        Engine::Vector3 expected;
    };
    const Case cases[] = {
        {"centre", {24, 16}, {}, {200, -185}, {0, 0, 0}},
        {"centre of another map size", {40, 30}, {}, {200, -185}, {0, 0, 0}},
        {"top-left corner", {24, 16}, {}, {0, 0}, {-12, 0, 8}},
        {"bottom-right corner", {24, 16}, {}, {400, -370}, {12, 0, -8}},
        {"centre of a map off the origin", {24, 16}, {3, -2}, {200, -185}, {3, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_v2MapSize = {Fix64(c.size.x), Fix64(c.size.y)};
        GameData::g_v2MapCenter = {Fix64(c.centre.x), Fix64(c.centre.y)};
        // The point's fraction across the rect, less one half, is scaled by the map size and added
        // to the map centre. The top-left corner is fraction 0 across and 1 up: -0.5 x 24 = -12
        // and 0.5 x 16 = 8. Rect y becomes world z.
        const Engine::Vector3 p = HotFix_Common::MiniMapClickAndDrag::MapPoint(c.local, topLeft);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4);
        EXPECT_EQ(p.y, 0.0F);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4);
    }
    // Any pivot: the same image with its pivot at the centre.
    GameData::g_v2MapSize = {Fix64(24), Fix64(16)};
    GameData::g_v2MapCenter = {};
    // The fraction is taken from the rect's own corner: (-200 + 200) / 400 = 0 and (185 + 185) /
    // 370 = 1, the same corner as above and the same map point.
    const Engine::Vector3 q = HotFix_Common::MiniMapClickAndDrag::MapPoint({-200, 185}, {-200, -185, 400, 370});
    EXPECT_NEAR(q.x, -12, 1e-4);
    EXPECT_NEAR(q.z, 8, 1e-4);
}

TEST_F(MiniMapTest, AClickOrDragOnTheImageMovesTheCameraAndInAReplayStopsTheFollow)
{
    auto* follow = camera->gameObject().addComponent<HotFix_Common::CameraFollow>();
    HotFix_Common::Player followed(2001, 0);
    follow->SetPlayer(&followed);
    // A 400 x 370 image in the lower-left corner of the screen, pivot top-left.
    Engine::GameObject* image = engine.runtime.createObject("miniMap");
    auto* rt = image->addComponent<Engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 1});
    rt->setSizeDelta({400, 370});
    // The pivot is on the top edge, so a y of 370 equals the image's height. The image covers
    // pixels 0 to 400 by 0 to 370, and a pointer position reads directly as a place on it.
    rt->setAnchoredPosition({0, 370});
    rt->layout();
    auto* click = image->addComponent<HotFix_Common::MiniMapClickAndDrag>();
    engine.step();
    GameData::g_v2MapSize = {Fix64(24), Fix64(16)};
    // Set to something other than zero so that the click's clearing of it can be seen.
    GameData::g_v3CameraMoveDirection = {1, 0, 0};
    Engine::PointerEventData data;
    // 300 / 400 and 277.5 / 370 are both 0.75, a quarter past the middle: 0.25 x 24 = 6 and 0.25 x
    // 16 = 4.
    data.position = {300, 277.5F}; // three quarters across, a quarter down
    click->OnPointerClick(data);
    EXPECT_NEAR(GameData::g_v3CameraMoveTo.x, 6.0F, 1e-4);
    EXPECT_NEAR(GameData::g_v3CameraMoveTo.z, 4.0F, 1e-4);
    EXPECT_EQ(GameData::g_v3CameraMoveDirection, Engine::Vector3{});
    // Both fractions are now 0.25, which mirrors the target to -6 and -4 and shows that a drag
    // maps points as a click does.
    data.position = {100, 92.5F};
    click->OnDrag(data);
    EXPECT_NEAR(GameData::g_v3CameraMoveTo.x, -6.0F, 1e-4);
    EXPECT_NEAR(GameData::g_v3CameraMoveTo.z, -4.0F, 1e-4);
    EXPECT_EQ(follow->GetPlayer(), &followed) << "a live battle keeps the followed player";
    // In a replay the camera stops following whoever it followed.
    const bool replay = GameData::g_bReplayMode;
    // The fixture does not save this flag, so the test restores it. The check before that is an
    // EXPECT because a failed ASSERT would return early and leave replay mode on.
    GameData::g_bReplayMode = true;
    click->OnPointerClick(data);
    EXPECT_EQ(follow->GetPlayer(), nullptr);
    GameData::g_bReplayMode = replay;
}

TEST_F(MiniMapTest, TheFrameWaitsForAMapSizeMeasuresOnceAndPutsTheCameraBack)
{
    Engine::GameObject* quad = engine.runtime.createObject("MiniMapRect");
    auto* frame = quad->addComponent<HotFix_Common::MiniMapRect>();
    frame->measureOffset = {0, 10, -8.4F};
    // Moves the camera away from the map centre, so that both measuring in the wrong place and
    // failing to return would show.
    rig->transform().setPosition({2, 0, 1});
    const Engine::Vector3 kept = camera->transform().position();
    engine.steps(3);
    EXPECT_EQ(frame->m_fRectWidth, 0.0F) << "no map size yet";
    EXPECT_EQ(quad->transform().localScale(), Engine::Vector3::one());

    GameData::g_v2MapSize = {Fix64(24), Fix64(16)};
    engine.step();
    EXPECT_EQ(camera->transform().position(), kept) << "the main camera is back where it was";
    // The visible ground of an orthographic camera of size 4 at 16:9 looking
    // down at 50 degrees: 64/9 either side, 4 / sin 50 deep either side.
    const double depth = 8.0 / std::sin(50.0 * std::numbers::pi / 180.0);
    // The ground's visible width of 128 / 9 over 12 is about 1.185; the depth of about 10.443 over
    // 12 is about 0.870.
    EXPECT_NEAR(frame->m_fRectWidth, 128.0 / 9.0 / 12.0, 1e-3);
    EXPECT_NEAR(frame->m_fRectHeight, depth / 12.0, 1e-3);
    // Taken from the rig's place at x = 2 this edge would be near -5.11 instead of -7.11.
    EXPECT_NEAR(frame->pt1.x, -64.0 / 9.0, 1e-3) << "measured over the map centre";
    EXPECT_NEAR(quad->transform().localScale().x, frame->m_fRectWidth, 1e-6);
    // Then it stands over the ground point under the screen centre.
    const Engine::Vector3 centre = Ground(640, 360);
    const Engine::Vector3 at = quad->transform().position();
    EXPECT_NEAR(at.x, centre.x, 1e-3);
    EXPECT_NEAR(at.z, centre.z, 1e-3);
    EXPECT_EQ(at.y, 80.0F);
    const float width = frame->m_fRectWidth;
    // Taking the map size away again must neither reset the measured frame nor start a new
    // measurement.
    GameData::g_v2MapSize = {};
    engine.step();
    EXPECT_EQ(frame->m_fRectWidth, width) << "measured once";
}

TEST_F(MiniMapTest, TheCameraStepStoresTheGroundPointUnderTheScreenCentre)
{
    auto* follow = camera->gameObject().addComponent<HotFix_Common::CameraFollow>();
    Engine::GameObject* box = engine.runtime.createObject("rect");
    auto mesh = std::make_shared<Engine::Mesh>();
    // Two opposite corners are enough: the mesh serves only for its bounds, which leave 10 units
    // of room on either side of the origin.
    mesh->vertices = {{-10, -1, -10}, {10, 1, 10}};
    auto* bounds = box->addComponent<Engine::MeshRenderer>();
    bounds->setMesh(mesh);
    follow->InitMoveBounds(*bounds);
    // 512 is 1 << 9, the ground's layer; a mask without that bit would let the ray pass through
    // the ground.
    follow->mask = 512;
    follow->MoveToPosition(3, 0, 2);
    const Engine::Vector3 centre = Ground(640, 360);
    // The camera has no yaw, so x must be the requested 3. The depth depends on the pitch and is
    // compared with where the ray really lands.
    EXPECT_NEAR(HotFix_Common::MiniMapRect::Center.x, 3.0F, 1e-3);
    EXPECT_NEAR(HotFix_Common::MiniMapRect::Center.x, centre.x, 1e-3);
    EXPECT_NEAR(HotFix_Common::MiniMapRect::Center.z, centre.z, 1e-3);
}

TEST_F(MiniMapTest, TheAttackNoticeLastsThreeLogicSecondsFromTheLastCall)
{
    using Notice = HotFix_Common::MiniMapAttackNoticeView;
    Notice::ShowNotice(nullptr); // no notice in the scene yet: nothing
    Engine::GameObject* notice = engine.runtime.createObject("MiniMapAttackNotice");
    notice->addComponent<Engine::ParticleSystem>();
    notice->addComponent<Notice>();
    engine.step();
    EXPECT_FALSE(notice->activeSelf()) << "hidden when it first runs";
    struct Case {
        double now;
        // A negative value means that ShowNotice is not called in this row.
        double call;
        bool shown;
    };
    // Shown at 10 and again at 12: it hides once the logic time passes 15.
    const Case cases[] = {{10, 10, true},   {11, -1, true}, {12, 12, true},
                          {13.5, -1, true}, {15, -1, true}, {15.001, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // The countdown runs on this logic time, which the test sets by hand; the engine step only
        // gives the notice a frame in which to look at it. At 13.5 the first call's end, 10 + 3,
        // has passed, so staying shown proves that the call at 12 started the three seconds anew.
        GameData::g_fixGameLogicTime = Fix64(c.now);
        if (c.call >= 0)
            Notice::ShowNotice(nullptr);
        engine.step();
        EXPECT_EQ(notice->activeSelf(), c.shown);
    }
    // The static reference must be empty once the object is gone, or a later ShowNotice would
    // reach for a destroyed notice.
    notice->destroy();
    engine.step();
    EXPECT_FALSE(Notice::m_sSceneObject);
}

} // namespace
