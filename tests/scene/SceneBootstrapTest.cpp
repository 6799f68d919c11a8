// The bootstrap of a battle's map: the map's measures from its "CameraView"
// box, the mini-map size and fog grid from its MiniMapCameraSize, the
// camera's bounds from "CameraFollowRect"; a map without "CameraView" is a
// logged error, not a crash.

#include "SceneFixtures.h"

#include "battle/core/GameData.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/flow/BattleLogicMB.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapCameraSize.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::GameData;
using HotFix_View::BattleLogicMB;

// GameData's measures are static and outlive a test, so the fixture saves them before each test
// and puts them back after it. The two camera targets are not saved but reset to zero. A test that
// changes another static of GameData must add it here, or the value leaks into the tests that
// follow.
class SceneBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSize = GameData::g_fMiniMapCameraSize;
        savedMapSize = GameData::g_v2MapSize;
        savedCentre = GameData::g_v2MapCenter;
    }
    void TearDown() override
    {
        GameData::g_fMiniMapCameraSize = savedSize;
        GameData::g_v2MapSize = savedMapSize;
        GameData::g_v2MapCenter = savedCentre;
        GameData::g_v3CameraMoveTo = {};
        GameData::g_v3CameraForceMoveTo = {};
    }
    Engine::SteppedRuntime engine;
    float savedSize = 0;
    LockStep::FixVector2 savedMapSize, savedCentre;
};

// Holds the last grid size asked for together with the number of requests, so a second request
// would show even with the same size.
struct FogCall {
    int calls = 0;
    std::int32_t x = 0, y = 0;
};

// World x and z become the map's x and y, and the height is dropped. Raw fixed-point values count
// 4096 to the unit: the centre (3, -2) gives 12288 and -8192, and the half-extents 10 and 6 double
// to 20 and 12, which give 81920 and 49152.
TEST_F(SceneBootstrapTest, TheCameraViewBoxGivesTheMapCentreAndSizeInFixedPoint)
{
    Engine::GameObject* level = engine.runtime.createObject("map");
    Engine::GameObject* view =
        SceneTest::Box(engine.runtime, "CameraView", &level->transform(), {3, 0.5F, -2}, {10, 1, 6});
    auto* size = view->addComponent<HotFix_Common::MiniMapCameraSize>();
    size->CameraSize = 7.5F;
    size->FogX = 120;
    size->FogY = 80;
    FogCall fog;
    BattleLogicMB mb;
    mb.MapLevel = level;
    mb.FogInit = [&](std::int32_t x, std::int32_t y) { fog = {fog.calls + 1, x, y}; };
    // Non-zero targets, so that the reset to zero by Init can be seen.
    GameData::g_v3CameraMoveTo = {1, 2, 3};
    GameData::g_v3CameraForceMoveTo = {4, 5, 6};
    mb.Init();

    EXPECT_EQ(GameData::g_v2MapCenter.x.RawValue(), 12288);
    EXPECT_EQ(GameData::g_v2MapCenter.y.RawValue(), -8192);
    EXPECT_EQ(GameData::g_v2MapSize.x.RawValue(), 81920);
    EXPECT_EQ(GameData::g_v2MapSize.y.RawValue(), 49152);
    EXPECT_EQ(GameData::g_fMiniMapCameraSize, 7.5F);
    EXPECT_EQ(fog.calls, 1);
    EXPECT_EQ(fog.x, 120);
    EXPECT_EQ(fog.y, 80);
    EXPECT_FALSE(view->activeSelf()) << "the measuring box is hidden once read";
    EXPECT_EQ(GameData::g_v3CameraMoveTo, Engine::Vector3{});
    EXPECT_EQ(GameData::g_v3CameraForceMoveTo, Engine::Vector3{});
}

// The size is preset to 9, so keeping it differs from writing a default. The box is still measured
// without the component: half-extent 5 gives a width of 10.
TEST_F(SceneBootstrapTest, WithoutMiniMapCameraSizeTheSizeStaysAndNoFogIsMade)
{
    Engine::GameObject* level = engine.runtime.createObject("map");
    SceneTest::Box(engine.runtime, "CameraView", &level->transform(), {0, 0, 0}, {5, 1, 5});
    GameData::g_fMiniMapCameraSize = 9.0F;
    int fogCalls = 0;
    BattleLogicMB mb;
    mb.MapLevel = level;
    mb.FogInit = [&](std::int32_t, std::int32_t) { ++fogCalls; };
    mb.Init();
    EXPECT_EQ(GameData::g_fMiniMapCameraSize, 9.0F);
    EXPECT_EQ(fogCalls, 0);
    EXPECT_EQ(GameData::g_v2MapSize.x.RawValue(), 10 * 4096) << "the measures are still read";
}

// An unset FogInit must be passed over, while the mini-map size is still taken from the component.
TEST_F(SceneBootstrapTest, WithoutAFogOfWarTheSizeIsReadButNoGridIsMade)
{
    Engine::GameObject* level = engine.runtime.createObject("map");
    Engine::GameObject* view = SceneTest::Box(engine.runtime, "CameraView", &level->transform(), {}, {5, 1, 5});
    view->addComponent<HotFix_Common::MiniMapCameraSize>()->CameraSize = 3.0F;
    BattleLogicMB mb; // no FogInit: the scene has no fog of war
    mb.MapLevel = level;
    mb.Init();
    EXPECT_EQ(GameData::g_fMiniMapCameraSize, 3.0F);
}

TEST_F(SceneBootstrapTest, AMapWithoutCameraViewIsALoggedErrorThatKeepsTheMeasures)
{
    Engine::GameObject* level = engine.runtime.createObject("MapLevel7");
    // Known measures of 30 x 20, so that any write by Init on the error path would show.
    GameData::g_v2MapSize = {LockStep::Fix64(30), LockStep::Fix64(20)};
    // Has to exist before Init runs in order to catch its log line.
    Engine::LogCapture log;
    BattleLogicMB mb;
    mb.MapLevel = level;
    mb.Init();
    EXPECT_EQ(GameData::g_v2MapSize, (LockStep::FixVector2{LockStep::Fix64(30), LockStep::Fix64(20)}));
    bool named = false;
    // One error line that names the box in quotes is enough; other lines may stand before or after
    // it.
    for (const Engine::LogCapture::Line& line : log.lines())
        named =
            named || (line.level == Engine::LogLevel::Error && line.text.find("\"CameraView\"") != std::string::npos);
    EXPECT_TRUE(named);
}

// The rectangle starts at the box's lower corner in x and z and spans twice the half-extents: 1 -
// 5 = -4 and 2 - 3 = -1, then 10 wide and 6 high. Rect's y therefore holds world z.
TEST_F(SceneBootstrapTest, TheFollowRectangleBoundsTheCameraAndIsHidden)
{
    Engine::GameObject* rig = engine.runtime.createObject("rig");
    Engine::GameObject* eye = engine.runtime.createObject("eye", &rig->transform());
    auto* follow = eye->addComponent<HotFix_Common::CameraFollow>();
    Engine::GameObject* level = engine.runtime.createObject("map");
    Engine::GameObject* rect =
        SceneTest::Box(engine.runtime, "CameraFollowRect", &level->transform(), {1, 0, 2}, {5, 1, 3});
    BattleLogicMB mb;
    mb.MapLevel = level;
    mb.Camera = follow;
    mb.Init();
    const Engine::Rect r = follow->MoveRect();
    EXPECT_FLOAT_EQ(r.x, -4.0F);
    EXPECT_FLOAT_EQ(r.y, -1.0F);
    EXPECT_FLOAT_EQ(r.width, 10.0F);
    EXPECT_FLOAT_EQ(r.height, 6.0F);
    EXPECT_FALSE(rect->activeSelf());
}

} // namespace
