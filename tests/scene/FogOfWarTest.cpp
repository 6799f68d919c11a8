// The fog of war: cells lit by the revealers' vision circles at the refresh
// rate (the remainder carried), the column and row of a world position, each
// axis bounded, the grid around the map centre, and the blur by quality.

#include "battle/core/GameData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/Fix64.h"
#include "scene/flow/SceneViews.h"
#include "scene/world/OnGraphicQualityChanged_FogWar.h"
#include "scene/world/SceneFogWar.h"
#include "services/media/DisplayQualitySetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::GameData;
using HotFix_Common::SceneFogWar;
using LockStep::Fix64;

// Gives each test a fresh runtime and fog component, with the battle running and the map centred
// on zero. The end flag and the map centre are globals, so their old values are saved in SetUp()
// and restored in TearDown(). Init() is left to the tests, which need different grid sizes.
class FogOfWarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ended = GameData::g_bBattleEnd.load();
        m_centre = GameData::g_v2MapCenter;
        GameData::g_bBattleEnd.store(false);
        GameData::g_v2MapCenter = {};
        object = engine.runtime.createObject("FogOfWar");
        fog = object->addComponent<SceneFogWar>();
    }
    void TearDown() override
    {
        GameData::g_bBattleEnd.store(m_ended);
        GameData::g_v2MapCenter = m_centre;
    }
    // A unit at world (x, z) seeing `vision` world units, owned here.
    BattleUnitObject& Unit(double x, double z, double vision)
    {
        // The unit has to be owned by a shared pointer, because the fog refuses one that nobody
        // owns. The returned reference is valid as long as the units list keeps its entry.
        auto u = std::make_shared<BattleUnitObject>();
        u->m_fixv3LogicPosition = {Fix64(x), Fix64::Zero, Fix64(z)};
        u->m_fixVisionDistance = Fix64(vision);
        units.push_back(u);
        return *u;
    }
    [[nodiscard]] int Lit() const
    {
        int n = 0;
        for (const std::int32_t cell : fog->Fields())
            n += cell == SceneFogWar::kVisible ? 1 : 0;
        return n;
    }

    Engine::SteppedRuntime engine;
    Engine::GameObject* object = nullptr;
    SceneFogWar* fog = nullptr;
    std::vector<std::shared_ptr<BattleUnitObject>> units;

private:
    bool m_ended = false;
    LockStep::FixVector2 m_centre;
};

TEST_F(FogOfWarTest, ARevealerAtTheOriginWithOneUnitOfVisionLightsFortyFiveCells)
{
    fog->Init(200, 200);
    fog->AddRevealer(Unit(0, 0, 1));
    fog->RebuildField();
    // A cell is a quarter of a world unit, so a vision of 1 reaches 4 cells. The 45 cells are
    // those with dx² + dy² under 16: 7 in the middle column, 7 in each column at distance 1 and 2,
    // and 5 in each at distance 3.
    EXPECT_EQ(Lit(), 45);
    struct Case {
        int dx, dy;
        bool lit;
    };
    // The cases sit on both sides of the circle's edge: (3, 2) gives 13 and is lit, (4, 0) gives
    // exactly 16 and is not, (-3, -3) gives 18 and is not.
    const Case cases[] = {
        {0, 0, true},    {-4, 0, false}, {0, -4, false}, {3, 0, true}, {4, 0, false}, {-3, -2, true},
        {-3, -3, false}, {-2, -3, true}, {3, 2, true},   {0, 3, true}, {0, 4, false}, {2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        EXPECT_EQ(fog->Cell(100 + c.dx, 100 + c.dy), c.lit ? SceneFogWar::kVisible : SceneFogWar::kNeverSeen);
    }
    // Texel i is cell i: visible clear, never seen opaque.
    const Engine::Texture& texture = *fog->Texture();
    EXPECT_EQ(texture.getPixel(100, 100), SceneFogWar::color3);
    EXPECT_EQ(texture.getPixel(96, 100), SceneFogWar::color2);
}

TEST_F(FogOfWarTest, AWorldPositionGoesToTheNearestCellHalvesToTheEvenOne)
{
    fog->Init(200, 200);
    struct Case {
        float x;
        int column;
    };
    // The column is the position times 4, rounded, plus half the width of 200. For 0.375 that is
    // 1.5, which goes to 2 and column 102; 0.625 gives 2.5, which also goes to 2. These values are
    // exact in binary, so the halves are true halves.
    const Case cases[] = {{0.0F, 100},   {0.125F, 100}, {0.375F, 102}, {0.625F, 102},
                          {0.875F, 104}, {-0.625F, 98}, {-0.375F, 98}, {-25.0F, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fog->GetUnitX(c.x), c.column);
        EXPECT_EQ(fog->GetUnitY(c.x), c.column);
    }
}

TEST_F(FogOfWarTest, ABadOrSecondInitDoesNothing)
{
    // A refused size leaves the fog uninitialised, so the valid call after it still works.
    fog->Init(0, 200);
    EXPECT_FALSE(fog->Inited());
    EXPECT_EQ(fog->FogPlane(), nullptr);
    fog->Init(40, 20);
    ASSERT_TRUE(fog->Inited());
    EXPECT_EQ(fog->Texture()->getPixel(20, 10), SceneFogWar::color2) << "the map starts under the fog";
    Engine::GameObject* plane = fog->FogPlane();
    fog->Init(200, 200);
    EXPECT_EQ(fog->levelDimensionX, 40);
    // 40 x 20 = 800 cells: the second size is ignored and the field is not reallocated.
    EXPECT_EQ(fog->Fields().size(), 800U);
    EXPECT_EQ(fog->FogPlane(), plane) << "one plane";
    EXPECT_EQ(plane->name(), "[RUNTIME] Fog_Plane");
    EXPECT_EQ(plane->layer(), 3);
}

TEST_F(FogOfWarTest, APositionOffTheGridIsHiddenAndNeverWrapsIntoTheNextRow)
{
    fog->Init(200, 200);
    // Lights column 0 of row 101 (and around it).
    fog->AddRevealer(Unit(-25.0, 0.25, 0.5));
    fog->RebuildField();
    ASSERT_EQ(fog->Cell(0, 101), SceneFogWar::kVisible);
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{-25.0F, 0, 0.25F}), 1);
    // Column 200 of row 100 would be index 0 + 101 x 200 read as one number.
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{25.0F, 0, 0.0F}), 0);
    // Column -2 of row 101 would have index 101 x 200 - 2, which is column 198 of row 100, so a
    // bound on the index alone would let it through.
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{-25.5F, 0, 0.25F}), 0) << "column -2";
    // z = 90 gives row 460, far beyond the 200 rows, and must be answered without reading the
    // field.
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{0, 0, 90.0F}), 0);
    // Once the battle has ended everything counts as visible, off the map too.
    GameData::g_bBattleEnd.store(true);
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{25.0F, 0, 0.0F}), 1);
    EXPECT_EQ(fog->GetFogValue(Engine::Vector3{900.0F, 0, -900.0F}), 1);
}

TEST_F(FogOfWarTest, TheGridLiesAroundTheMapCentre)
{
    GameData::g_v2MapCenter = {Fix64(3), Fix64(-2)};
    fog->Init(96, 64);
    // The map centre falls on the middle cell, 96 / 2 = 48 and 64 / 2 = 32. At x = -9, twelve
    // units to the left, the column is 48 - 12 x 4 = 0.
    EXPECT_EQ(fog->GetUnitX(3.0F), 48);
    EXPECT_EQ(fog->GetUnitY(-2.0F), 32);
    EXPECT_EQ(fog->GetUnitX(-9.0F), 0);
    const Engine::Vector3 at = fog->FogPlane()->transform().position();
    // The second part of the map centre becomes the world z, and the plane lies at height 2. Its
    // scale is the grid size in world units: 96 / 4 = 24 and 64 / 4 = 16.
    EXPECT_EQ(at, (Engine::Vector3{3.0F, 2.0F, -2.0F}));
    EXPECT_EQ(fog->FogPlane()->transform().localScale(), (Engine::Vector3{24.0F, 1.0F, 16.0F}));
    fog->AddRevealer(Unit(3, -2, 1));
    fog->RebuildField();
    EXPECT_EQ(fog->Cell(48, 32), SceneFogWar::kVisible);
    EXPECT_EQ(Lit(), 45);
}

TEST_F(FogOfWarTest, TheFieldRefreshesAtItsRateWithTheRemainderCarried)
{
    fog->Init(200, 200);
    BattleUnitObject& scout = Unit(0, 0, 1);
    fog->AddRevealer(scout);
    engine.step(0.0); // the component's first frame
    // Frames of 5/16 s at 2 refreshes a second: 0.3125, 0.625 (refresh, 0.125
    // left), 0.4375, 0.75 (0.25 left), 0.5625 (0.0625 left), 0.375, 0.6875.
    std::vector<int> refreshed;
    for (int frame = 1; frame <= 7; ++frame) {
        // A refresh is recognised by the texture's version going up, so the test needs no access
        // to the timer. The step of 0.3125 is exact in binary and the remainders add up without
        // rounding error.
        const std::uint64_t before = fog->Texture()->version();
        engine.step(0.3125);
        if (fog->Texture()->version() != before)
            refreshed.push_back(frame);
    }
    EXPECT_EQ(refreshed, (std::vector<int>{2, 4, 5, 7}));
    // The scout walks off: its old cells are seen before at the next refresh.
    scout.m_fixv3LogicPosition = {Fix64(10), Fix64::Zero, Fix64::Zero};
    fog->RebuildField();
    EXPECT_EQ(fog->Cell(100, 100), SceneFogWar::kSeenBefore);
    // Ten world units are 40 cells, so the scout now stands at column 140.
    EXPECT_EQ(fog->Cell(140, 100), SceneFogWar::kVisible);
    EXPECT_EQ(fog->Texture()->getPixel(100, 100), SceneFogWar::color1);
    // After the end the fog stays as it was.
    GameData::g_bBattleEnd.store(true);
    const std::uint64_t ended = fog->Texture()->version();
    // Four frames make 1.25 s, enough for two refreshes while a battle runs, yet the version must
    // not change.
    engine.steps(4, 0.3125);
    EXPECT_EQ(fog->Texture()->version(), ended);
}

TEST_F(FogOfWarTest, RevealersAreListedOnceAndOnlyWhileTheyLive)
{
    fog->Init(200, 200);
    BattleUnitObject& a = Unit(0, 0, 1);
    fog->AddRevealer(a);
    fog->AddRevealer(a);
    EXPECT_EQ(fog->RevealerCount(), 1U);
    fog->RemoveRevealer(a);
    EXPECT_EQ(fog->RevealerCount(), 0U);
    // A unit that is gone without leaving reveals nothing.
    fog->AddRevealer(Unit(5, 5, 1));
    // This frees the units while the fog still lists one of them, which shows that the list does
    // not keep units alive. The reference a is dangling from here on.
    units.clear();
    fog->RebuildField();
    EXPECT_EQ(Lit(), 0);
    // One that no one owns is refused.
    BattleUnitObject loose;
    fog->AddRevealer(loose);
    // The expired unit still counts, so the number being 1 and not 2 proves that the unowned one
    // was refused.
    EXPECT_EQ(fog->RevealerCount(), 1U) << "only the expired one, dropped at the next removal";
}

TEST_F(FogOfWarTest, TheBlurFollowsTheQualityLevel)
{
    object->addComponent<HotFix_Common::OnGraphicQualityChanged_FogWar>();
    engine.runtime.quality().setLevel(1);
    fog->Init(20, 20);
    const Engine::Material& material = *fog->PlaneMaterial();
    // The default of -1 tells a property that was set to 0 from one that was never set.
    EXPECT_EQ(material.properties().getFloat("_BlurOffset", -1.0F), 0.0F);
    EXPECT_EQ(material.mainTexture(), fog->Texture());
    engine.step(0.0); // the listener joins when it first runs
    engine.runtime.quality().setLevel(2);
    // The level is set first and the listeners are called by hand afterwards, so the component
    // reads the new level when it is told.
    DisplayQualitySetting::changeQualityListener.invoke();
    EXPECT_EQ(material.properties().getFloat("_BlurOffset", -1.0F), 1.5F);
    engine.runtime.quality().setLevel(1);
    DisplayQualitySetting::changeQualityListener.invoke();
    EXPECT_EQ(material.properties().getFloat("_BlurOffset", -1.0F), 0.0F);
    // The listener list is static and may hold others, so the test compares with the count before
    // destruction and not with zero.
    const std::size_t listening = DisplayQualitySetting::changeQualityListener.size();
    object->destroy();
    engine.step(0.0);
    EXPECT_EQ(DisplayQualitySetting::changeQualityListener.size(), listening - 1);
}

TEST_F(FogOfWarTest, TheBattleReachesTheBoundFogThroughTheViewSetAndTheEndHidesIt)
{
    HotFix_Common::SceneFogViews views;
    BattleUnitObject& a = Unit(0, 0, 1);
    views.AddRevealer(a); // nothing bound: nothing happens
    // The fog is bound before it is initialised; the view set passes revealers on to whatever is
    // bound at the time of the call.
    views.Bind(fog);
    fog->Init(20, 20);
    views.AddRevealer(a);
    EXPECT_EQ(fog->RevealerCount(), 1U);
    views.FogWarDisabled();
    EXPECT_FALSE(fog->FogPlane()->activeSelf());
    object->destroy();
    engine.step(0.0);
    // The view set must notice that its fog is destroyed and report nothing bound, so that a unit
    // leaving late causes no access to the dead component.
    EXPECT_EQ(views.Bound(), nullptr);
    EXPECT_NO_THROW(views.RemoveRevealer(a));
}

} // namespace
