// The battle camera: one mover per step in its order of precedence (forced,
// drag, nothing after the end, follow, requested), every move clamped to the
// follow rectangle, and the drags of ScreenDrag.

#include "battle/core/GameData.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/RectTransform.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/CameraMove.h"
#include "scene/world/MiniMapRect.h"
#include "scene/world/ScreenDrag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using HotFix_Common::CameraFollow;
using HotFix_Common::GameData;

// The tests put requests into the static fields of GameData, call Step by hand with a chosen time
// step and read where the rig ended up. The runtime's own frame loop is not stepped here, so
// nothing but those calls moves the camera.
class BattleCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig = engine.runtime.createObject("rig");
        Engine::GameObject* eye = engine.runtime.createObject("Main Camera", &rig->transform());
        // The camera and CameraFollow sit on a child of the rig. Moves are applied to the rig, so
        // this local offset stays as it is and the tests compare the rig's position, not the
        // camera's.
        eye->transform().setLocalPosition({0, 10, -8});
        camera = eye->addComponent<Engine::Camera>();
        camera->setMain(true);
        camera->setOrthographic(true);
        follow = eye->addComponent<CameraFollow>();
        follow->Init();
        // The requests are static and outlive a test, so they are cleared before and after it; a
        // leftover forced move would otherwise win over whatever the next test asks for.
        Clear();
    }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        // The zero vector means that no request is pending, which is why the loops below wait for
        // this field to become zero again.
        GameData::g_v3CameraForceMoveTo = {};
        GameData::g_v3CameraMoveDirection = {};
        GameData::g_v3CameraMoveTo = {};
        GameData::g_fCameraMoveDelay = 0;
        GameData::g_bBattleEnd.store(false);
        GameData::g_bReplayMode = false;
    }
    // A follow rectangle of x -5..5 and z -3..3.
    void SmallRect()
    {
        Engine::GameObject* box = engine.runtime.createObject("rect");
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->vertices = {{-5, -1, -3}, {5, 1, 3}};
        auto* r = box->addComponent<Engine::MeshRenderer>();
        r->setMesh(mesh);
        follow->InitMoveBounds(*r);
    }
    Engine::SteppedRuntime engine;
    Engine::GameObject* rig = nullptr;
    Engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(BattleCameraTest, InitSetsSpeedMaskAndSize)
{
    EXPECT_EQ(follow->speed, 10.0F);
    // 512 is 1 << 9, the bit of layer 9, where the drag test puts its ground.
    EXPECT_EQ(follow->mask, 512U);
    EXPECT_EQ(camera->orthographicSize(), 4.0F);
}

TEST_F(BattleCameraTest, ARequestedMoveEndsClampedToTheFollowRectangle)
{
    SmallRect();
    GameData::g_v3CameraMoveTo = {20, 0, 20};
    // At speed 10 a step of 0.05 s covers half of the remaining way, so 200 steps leave no
    // distance that a float comparison could notice.
    for (int i = 0; i < 200; ++i)
        follow->Step(0.05F);
    const Engine::Vector3 p = rig->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5.0F);
    EXPECT_FLOAT_EQ(p.y, 0.0F);
    EXPECT_FLOAT_EQ(p.z, 3.0F);
}

TEST_F(BattleCameraTest, AForcedMoveEndsWithinATenthAndEasesTheSizeTowardTwoAndAHalf)
{
    GameData::g_v3CameraForceMoveTo = {4, 0, 2};
    float lastSize = camera->orthographicSize();
    int steps = 0;
    // Step itself resets the request on arrival. A step of 0.02 s covers a fifth of the way, so
    // the distance of about 4.47 shrinks by 0.8 a step and falls below 0.1 after some 18 steps;
    // the bound of 100 keeps a move that never ends from hanging the test.
    while (GameData::g_v3CameraForceMoveTo != Engine::Vector3{} && steps < 100) {
        follow->Step(0.02F);
        EXPECT_LT(camera->orthographicSize(), lastSize) << "eases toward 2.5 while the forced move lasts";
        lastSize = camera->orthographicSize();
        ++steps;
    }
    ASSERT_LT(steps, 100);
    const Engine::Vector3 p = rig->transform().position();
    EXPECT_LT((p - Engine::Vector3{4, 0, 2}).magnitude(), 0.1F);
    // With the request gone, one more step must leave the size alone: the easing belongs to the
    // forced move and does not run on towards 2.5.
    follow->Step(0.02F);
    EXPECT_EQ(camera->orthographicSize(), lastSize) << "and stops once it has ended";
}

// A forced target outside the follow rectangle: the rig stops at the
// rectangle's edge, so the move ends there instead of holding the camera.
TEST_F(BattleCameraTest, AForcedMoveOutsideTheRectangleEndsAtItsNearestPoint)
{
    SmallRect();
    GameData::g_v3CameraForceMoveTo = {20, 0, 20};
    int steps = 0;
    while (GameData::g_v3CameraForceMoveTo != Engine::Vector3{} && steps < 200) {
        follow->Step(0.02F);
        ++steps;
    }
    EXPECT_LT(steps, 200) << "the forced move ended";
    const Engine::Vector3 p = rig->transform().position();
    EXPECT_NEAR(p.x, 5.0F, 0.1F);
    EXPECT_NEAR(p.z, 3.0F, 0.1F);
}

// Precedence: each row sets the requests and says which one moves the rig
// from (0, 0, 0) in one step of 0.05 s.
struct Precedence {
    const char* what;
    // A zero vector leaves that request unset. Forced moves and drags use x and requested moves
    // use z, so the resulting position tells which mover acted.
    Engine::Vector3 force, drag, moveTo;
    bool ended;
    Engine::Vector3 expected;
};

TEST_F(BattleCameraTest, OneMoverPerStepInTheOrderOfPrecedence)
{
    // In the first row the forced move gives x = 1, where the drag would give x = -1 and the
    // requested move z = 2. A drag of +1 moves the rig by -1, against the pointer, so that the
    // ground seems to follow it.
    const Precedence rows[] = {
        {"forced before drag", {2, 0, 0}, {1, 0, 0}, {0, 0, 4}, false, {1, 0, 0}}, // t = 0.5: half way to 2
        {"drag before the end", {}, {1, 0, 0}, {0, 0, 4}, true, {-1, 0, 0}},
        {"nothing after the end", {}, {}, {0, 0, 4}, true, {0, 0, 0}},
        {"requested", {}, {}, {0, 0, 4}, false, {0, 0, 2}},
    };
    for (const Precedence& row : rows) {
        SCOPED_TRACE(row.what);
        // The rig keeps its position between steps, so it goes back to the origin for the expected
        // values to hold in every row.
        rig->transform().setPosition({});
        GameData::g_v3CameraForceMoveTo = row.force;
        GameData::g_v3CameraMoveDirection = row.drag;
        GameData::g_v3CameraMoveTo = row.moveTo;
        GameData::g_bBattleEnd.store(row.ended);
        follow->Step(0.05F);
        const Engine::Vector3 p = rig->transform().position();
        EXPECT_NEAR(p.x, row.expected.x, 1e-5);
        EXPECT_NEAR(p.z, row.expected.z, 1e-5);
        // This holds for the first row too: the drag loses to the forced move there, yet its
        // offset is dropped and not kept for a later step.
        EXPECT_EQ(GameData::g_v3CameraMoveDirection, Engine::Vector3{}) << "a drag offset moves the camera once";
        Clear();
    }
}

TEST_F(BattleCameraTest, ARequestedMoveWaitsOutItsDelay)
{
    // Speed 2 with steps of 0.25 s again gives half the way per step, 0 to 2 of 4. Quarters are
    // exact in binary, so six steps use up the 1.5 s without a rounding error that could shift the
    // first move by a step.
    follow->speed = 2.0F;
    GameData::g_v3CameraMoveTo = {0, 0, 4};
    GameData::g_fCameraMoveDelay = 1.5F;
    for (int i = 0; i < 6; ++i)
        follow->Step(0.25F);
    EXPECT_EQ(rig->transform().position().z, 0.0F) << "held for 1.5 s";
    follow->Step(0.25F);
    EXPECT_NEAR(rig->transform().position().z, 2.0F, 1e-5) << "then speed x dt of the way per step";
}

TEST_F(BattleCameraTest, ACentreRayThatHitsNothingStoresTheZeroVector)
{
    // The value starts non-zero so that the store can be seen; the scene has no collider for the
    // ray to hit.
    HotFix_Common::MiniMapRect::Center = {9, 9, 9};
    follow->MoveToPosition(1, 0, 1);
    EXPECT_EQ(HotFix_Common::MiniMapRect::Center, Engine::Vector3{});
}

TEST_F(BattleCameraTest, ADragThatBeginsInTheForbiddenAreaMovesNothing)
{
    engine.runtime.screen().setSize(800, 600);
    Engine::GameObject* panel = engine.runtime.createObject("Panel");
    auto* drag = panel->addComponent<HotFix_Common::ScreenDrag>();
    Engine::GameObject* forbid = engine.runtime.createObject("forbidDrag");
    auto* area = forbid->addComponent<Engine::RectTransform>();
    area->setAnchors({1, 0}, {1, 0});
    area->setPivot({1, 0});
    area->setSizeDelta({200, 150}); // local rect x -200..0, y 0..150: the right edge
    drag->forbidInDrag = area;
    Engine::PointerEventData data;
    // This point is 100 pixels from the right edge and 50 from the bottom, within the 200 by 150
    // area.
    data.position = {700, 50};
    drag->OnBeginDrag(data);
    EXPECT_FALSE(drag->Dragging());
    // The pointer has now left the area, so it is the refused begin, not the position, that makes
    // OnDrag do nothing.
    data.position = {300, 300};
    drag->OnDrag(data);
    EXPECT_EQ(GameData::g_v3CameraMoveDirection, Engine::Vector3{}) << "later events are ignored too";
    // The same component is used again: a refused drag does not block the next one.
    data.position = {100, 50};
    drag->OnBeginDrag(data);
    EXPECT_TRUE(drag->Dragging()) << "outside the area a drag begins";
    drag->OnEndDrag(data);
    EXPECT_FALSE(drag->Dragging());
}

TEST_F(BattleCameraTest, ADragGrabsTheGroundUnderThePointer)
{
    engine.runtime.screen().setSize(800, 600);
    camera->transform().setLocalPosition({0, 10, 0});
    camera->transform().setLocalRotation(Engine::Quaternion::euler(90, 0, 0)); // straight down
    camera->setOrthographicSize(5);
    Engine::GameObject* ground = engine.runtime.createObject("ground");
    // The rays use mask 512, so the ground has to be on layer 9 to be hit.
    ground->setLayer(9);
    ground->addComponent<Engine::BoxCollider>()->size = {100, 0.1F, 100};
    Engine::GameObject* panel = engine.runtime.createObject("Panel");
    auto* drag = panel->addComponent<HotFix_Common::ScreenDrag>();
    // Pointer positions are screen pixels: where the camera's own ray through
    // each pixel meets the ground is what the drag grabs and moves by.
    const auto groundAt = [&](Engine::Vector2 p) {
        const Engine::Ray ray = camera->screenPointToRay(p.x, p.y);
        const auto hit = engine.runtime.physics().Raycast(ray.origin, ray.direction, 1000.0F, 512);
        // If both rays miss, both points are equal and the distance check below stops the test.
        return hit ? hit->point : Engine::Vector3{-99, -99, -99};
    };
    const Engine::Vector2 from{600, 450};
    const Engine::Vector2 to{200, 150};
    const Engine::Vector3 a = groundAt(from);
    const Engine::Vector3 b = groundAt(to);
    // With equal points the expected offset would be zero, and the last checks would pass even if
    // OnDrag had stored nothing.
    ASSERT_GT(std::abs(a.x - b.x), 0.5F) << "the two pixels lie over different ground";
    Engine::PointerEventData data;
    data.position = from;
    drag->OnBeginDrag(data);
    EXPECT_NEAR(drag->BeginPosition().x, a.x, 1e-3F);
    EXPECT_NEAR(drag->BeginPosition().z, a.z, 1e-3F);
    data.position = to;
    drag->OnDrag(data);
    // OnDrag only stores the offset from the grabbed point to the ground now under the pointer; no
    // Step runs here, so the camera has not moved and groundAt stays valid for both pixels.
    EXPECT_NEAR(GameData::g_v3CameraMoveDirection.x, b.x - a.x, 1e-3F);
    EXPECT_NEAR(GameData::g_v3CameraMoveDirection.z, b.z - a.z, 1e-3F);
    drag->OnEndDrag(data);
}

TEST_F(BattleCameraTest, MoveCameraToTakesFractionsOfTheMap)
{
    // Clear does not cover the map's size and centre, so they are saved here and put back at the
    // end. The checks between are EXPECTs, which do not leave the test early.
    const LockStep::FixVector2 size = GameData::g_v2MapSize, centre = GameData::g_v2MapCenter;
    GameData::g_v2MapSize = {LockStep::Fix64(20), LockStep::Fix64(10)};
    GameData::g_v2MapCenter = {LockStep::Fix64(2), LockStep::Fix64(-1)};
    GameData::g_v3CameraMoveDirection = {1, 0, 0};
    // A fraction of 0.5 is the centre of the map: x = 2 + (0.75 - 0.5) * 20 = 7 and z = -1 + (0 -
    // 0.5) * 10 = -6.
    HotFix_Common::CameraMove::MoveCameraTo(0.75F, 0.0F);
    EXPECT_EQ(GameData::g_v3CameraMoveTo, (Engine::Vector3{7, 0, -6}));
    // A pending drag would be taken before the requested move, so MoveCameraTo discards it.
    EXPECT_EQ(GameData::g_v3CameraMoveDirection, Engine::Vector3{});
    GameData::g_v2MapSize = size;
    GameData::g_v2MapCenter = centre;
}

} // namespace
