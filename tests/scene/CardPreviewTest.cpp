// The card information screen's preview battle: its battle string read whole
// before anything changes, the preview's set-up and states, waves replaced
// while it plays, refused while another battle holds the battle globals,
// and a preview of a fixed clock that plays to a pinned state.

#include "ModelScenario.h"
#include "SceneFixtures.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapCardView.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/flow/SceneViews.h"
#include "scene/preview/CardInfoBattleView.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using HotFix_Common::GameData;
using HotFix_View::CardInfoBattleView;
using LockStep::Fix64;

// The nesting is side, wave, unit, and a unit reads as id, x, y, delay. Here side 1 has two waves,
// the first with units 101 and 102 and the second empty, and side 2 has one wave with one unit. A
// fifth entry in a unit and a third entry beside the two sides are accepted and dropped, so extra
// data at those two places is not an error.
TEST(CardPreviewString, IsReadWholeAsSidesOfWavesOfUnits)
{
    const HotFix_View::CardPreviewWaves w =
        HotFix_View::ParseBattleString(R"([[[[101, 1, -2, 3, "ignored"], [102, 0, 0, 0]], []],
                                           [[["103", "4", "-5", "6"]]], "a third side is ignored"])");
    ASSERT_EQ(w.side1.size(), 2u);
    // ASSERT rather than EXPECT, because the lines below index into the wave and would read past
    // its end if the count were wrong.
    ASSERT_EQ(w.side1[0].List.size(), 2u);
    EXPECT_TRUE(w.side1[1].List.empty());
    const HotFix_Common::MapRespawnUnit& first = w.side1[0].List[0];
    EXPECT_EQ(first.UnitId, 101);
    EXPECT_EQ(first.Level, 3);
    EXPECT_EQ(first.placeX, Fix64(1));
    EXPECT_EQ(first.placeY, Fix64(-2));
    EXPECT_EQ(first.placeDelay, Fix64(3));
    ASSERT_EQ(w.side2.size(), 1u);
    const HotFix_Common::MapRespawnUnit& digits = w.side2[0].List[0];
    EXPECT_EQ(digits.UnitId, 103) << "digits in strings read as the numbers";
    EXPECT_EQ(digits.placeX, Fix64(4));
    EXPECT_EQ(digits.placeY, Fix64(-5));
    EXPECT_EQ(digits.placeDelay, Fix64(6));
    EXPECT_TRUE(HotFix_View::ParseBattleString("[[],[]]").side1.empty());

    // In order: no text, an object instead of an array, one side where two are needed, a side that
    // is a number, a wave that is a number, a unit with three entries instead of four, a fraction,
    // a boolean, a string that is not digits, an id one above the largest 32-bit signed value
    // (2147483647), and a missing closing bracket.
    for (const char* bad :
         {"", "{}", "[[]]", "[1, []]", "[[1], []]", "[[[[101, 1, 2]]], []]", "[[[[101, 1.5, 2, 0]]], []]",
          "[[[[101, true, 2, 0]]], []]", "[[[[\"ten\", 1, 2, 0]]], []]", "[[[[2147483648, 1, 2, 0]]], []]", "[[],[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)HotFix_View::ParseBattleString(bad), std::invalid_argument);
    }
}

// Holds one stepped engine, a weak handle to the preview's object and a second session that a test
// can start as a rival battle. The battle globals are shared by the whole process, so whatever a
// test leaves in them has to be given back before the next test starts.
class CardPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ModelScenario::LoadScenarioTables()); }
    void TearDown() override
    {
        // Some tests destroy the preview themselves, so the handle is asked again here instead of
        // trusting a stored pointer.
        if (Engine::GameObject* o = object.get())
            o->destroy();
        // The frame lets the destroyed preview go before the rival session is reset, so the two do
        // not give up the battle globals in a mixed order.
        engine.step(0.02);
        other.Reset();
    }

    // The preview on its own object, its templates from memory: the level
    // with its measuring boxes, a grid of 24 x 16 cells of 1 unit.
    CardInfoBattleView& Make()
    {
        Engine::GameObject* o = engine.runtime.createObject("CardPreview");
        object = o;
        auto* view = o->addComponent<CardInfoBattleView>();
        // The battle's random seed is taken from this clock, so a constant makes a played battle
        // repeatable. The pinned digest further down depends on this value.
        view->NowMs = [] { return std::int64_t{1700000000123}; };
        auto level = std::make_shared<HotFix_Common::MemoryLevelSource>();
        Engine::Runtime* rt = &engine.runtime;
        level->templates["CardInfoBattleView"] = [this, rt](Engine::Transform* parent) {
            // Counted in both templates, so a test can tell how far loading has come: 1 after the
            // map, 2 once the navigation grid has followed.
            ++instantiated;
            // Created under the given parent, which ties the map's life to the preview's object.
            Engine::GameObject* map = rt->createObject("CardInfoBattleView", parent);
            SceneTest::Box(*rt, "CameraView", &map->transform(), {}, {12, 1, 8});
            SceneTest::Box(*rt, "CameraFollowRect", &map->transform(), {}, {5, 1, 3});
            return map;
        };
        level->templates["AStarCardInfo"] = [this, rt](Engine::Transform* parent) {
            ++instantiated;
            Engine::GameObject* grid = rt->createObject("AStarCardInfo", parent);
            auto* terrain = grid->addComponent<HotFix_Common::Terrain>();
            terrain->gridWorldSize = {24.0F, 16.0F};
            // A radius of 0.5 makes a cell 1 unit wide, so the 24 x 16 world has 24 * 16 = 384
            // cells.
            terrain->nodeRadius = 0.5F;
            return grid;
        };
        // 384 bytes, one for each cell of the terrain above. The world size, the node radius and
        // this length belong together and have to change together.
        level->grids["Level/MapNavHelp/mapnavhelp.bytes"] = std::vector<std::uint8_t>(24 * 16, 3);
        // Set before any frame has run, because the component's first frame already starts loading
        // with the default string.
        view->Level = level;
        return *view;
    }

    // Frames of 0.05 s until the preview plays, within a bound.
    bool PlayUntilPlaying(CardInfoBattleView& view)
    {
        // The bound is 200 * 0.05 = 10 seconds of engine time. A preview that gets stuck makes the
        // function return false, so the calling test fails instead of hanging.
        for (int i = 0; i < 200 && view.initState() != BattleInitState::Playing; ++i)
            engine.step(0.05);
        return view.initState() == BattleInitState::Playing;
    }

    // Declared first and therefore destroyed last, after the handle and the other session.
    Engine::SteppedRuntime engine;
    Engine::Handle<Engine::GameObject> object;
    HotFix_Common::BattleSession other;
    int instantiated = 0;
};

// The default string is two sides without waves. The preview must still load completely and reach
// Playing, but its logic frame counter has to stand still.
TEST_F(CardPreviewTest, TheDefaultStringLoadsThePreviewAndRunsNoLogic)
{
    CardInfoBattleView& view = Make();
    EXPECT_EQ(view.initState(), BattleInitState::None);
    engine.step(0.05); // the component's first frame: "[[],[]]"
    EXPECT_EQ(view.initState(), BattleInitState::LoadResource);
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_SINGLE) << "the globals play the adventure room as single";
    ASSERT_TRUE(PlayUntilPlaying(view));
    EXPECT_EQ(instantiated, 2);
    EXPECT_NE(view.battleLogic, nullptr);
    ASSERT_EQ(view.Session().Seats().size(), 2u);
    EXPECT_EQ(GameData::g_troopManager->LocalPlayer, view.Session().Seats()[0]);
    // Both flags are up although the state is Playing: with no waves to fight, the battle counts
    // as ended and its logic is held.
    EXPECT_TRUE(GameData::g_bBattleExit);
    EXPECT_TRUE(GameData::g_bBattleEnd.load());
    const std::int32_t frame = GameData::g_uGameLogicFrame;
    // One second of frames, long enough for a logic step of 0.05 s to show up if the logic were
    // running.
    engine.steps(20, 0.05);
    EXPECT_EQ(GameData::g_uGameLogicFrame, frame) << "no logic without waves";
    // The millisecond clock does not fit the packet's 32-bit seed, so its low 32 bits are kept:
    // 1700000000123 becomes -807049093. The cast repeats that narrowing.
    EXPECT_EQ(view.Session().Net().gameInitPacket()->randomseed(), static_cast<std::int32_t>(1700000000123));
    // The waves' units are drawn: the scene's unit, bullet, buff and skill
    // views are the battle's; the preview has no fog and no local player's hand.
    EXPECT_NE(dynamic_cast<HotFix_Common::SceneUnitViews*>(&HotFix_Common::BattleViews::Units()), nullptr);
    EXPECT_NE(dynamic_cast<HotFix_Common::SceneSkillViews*>(&HotFix_Common::BattleViews::Skills()), nullptr);
    EXPECT_TRUE(HotFix_Common::BattleViews::HasBullets());
    EXPECT_EQ(dynamic_cast<HotFix_Common::SceneLocalPlayerView*>(&HotFix_Common::BattleViews::LocalPlayer()), nullptr);
}

// Walks one preview through three strings: one side only, both sides, then a malformed one. The
// logic runs just for the string that gives both sides a wave.
TEST_F(CardPreviewTest, LaterStringsReplaceTheWavesAndOneSidedWavesRunNoLogic)
{
    CardInfoBattleView& view = Make();
    engine.step(0.05);
    ASSERT_TRUE(PlayUntilPlaying(view));

    view.SetBattleString(R"([[[[101, -3, 0, 0]]], []])");
    // A new string does not take effect inside the call. The state leaves Playing at once and the
    // next frame brings it back with the new waves.
    EXPECT_EQ(view.initState(), BattleInitState::WaittingForLoadder);
    engine.step(0.05);
    EXPECT_EQ(view.initState(), BattleInitState::Playing);
    EXPECT_TRUE(GameData::g_bBattleExit) << "one side only";
    const std::int32_t frame = GameData::g_uGameLogicFrame;
    engine.steps(5, 0.05);
    EXPECT_EQ(GameData::g_uGameLogicFrame, frame);

    view.SetBattleString(R"([[[[101, -3, 0, 0]]], [[[102, 3, 0, 0]]]])");
    engine.step(0.05);
    EXPECT_FALSE(GameData::g_bBattleExit);
    engine.steps(40, 0.05);
    // The count starts before the string was replaced, so 41 frames of 0.05 s lie in between.
    // Asking for more than 30 leaves room for frames in which the logic does not advance.
    EXPECT_GT(GameData::g_uGameLogicFrame, frame + 30);
    const auto& seats = view.Session().Seats();
    EXPECT_FALSE(seats[0]->m_listUnits.empty()) << "side 1's wave was placed";
    EXPECT_FALSE(seats[1]->m_listUnits.empty()) << "side 2's wave was placed";

    // A bad string changes nothing.
    const std::int32_t before = GameData::g_uGameLogicFrame;
    // The unit has three entries instead of four. Parsing fails before the running battle is
    // touched, so the state stays Playing and the next engine frame moves the logic on by exactly
    // one.
    EXPECT_THROW(view.SetBattleString("[[[[101, 1, 2]]], []]"), std::invalid_argument);
    EXPECT_EQ(view.initState(), BattleInitState::Playing);
    engine.step(0.05);
    EXPECT_EQ(GameData::g_uGameLogicFrame, before + 1);
}

// Covers two ways a preview can fail to start, told apart by the exception type: invalid_argument
// for a malformed string and logic_error when another session holds the globals. In both cases the
// state stays None, so the view has not half started.
TEST_F(CardPreviewTest, ABadFirstStringOrARunningBattleLeavesTheGlobalsAlone)
{
    CardInfoBattleView& view = Make();
    // Called before the first frame, so the component has not yet loaded its default string and
    // the globals are still free.
    EXPECT_THROW(view.SetBattleString("[[[[101]]], []]"), std::invalid_argument);
    EXPECT_EQ(view.initState(), BattleInitState::None);
    EXPECT_EQ(HotFix_Common::BattleSession::Holder(), nullptr);
    EXPECT_EQ(GameData::g_map, nullptr);

    // Another battle holds the globals: the preview is refused and the
    // battle keeps its map.
    const Packet::GameInitPacket start = ModelScenario::TwoSeatStart();
    ModelScenario::StartOrThrow(other, start, ModelScenario::ScenarioContent(nullptr, 2001), nullptr);
    // The shared pointer keeps this map alive for the whole test, so an equal pointer later really
    // means the same map and not a new one at a reused address.
    const std::shared_ptr<HotFix_Common::IMapObject> map = GameData::g_map;
    const HotFix_Common::UnitViews* views = &HotFix_Common::BattleViews::Units();
    // The default string is well formed, so the refusal can come from the held globals alone.
    EXPECT_THROW(view.SetBattleString(CardInfoBattleView::kDefaultString), std::logic_error);
    EXPECT_EQ(&HotFix_Common::BattleViews::Units(), views) << "the other battle keeps its views";
    EXPECT_EQ(view.initState(), BattleInitState::None);
    EXPECT_EQ(HotFix_Common::BattleSession::Holder(), &other);
    EXPECT_EQ(GameData::g_map, map);
    // Destroying the refused preview does not end the other battle.
    object.get()->destroy();
    engine.step(0.05);
    EXPECT_EQ(GameData::g_map, map);
}

// Loading is spread over frames and the preview can go away between two of them. The test destroys
// it after the map template and before the grid, then checks that loading stops and the globals
// are released.
TEST_F(CardPreviewTest, APreviewDestroyedWhileLoadingLoadsNothingMoreAndFreesTheGlobals)
{
    CardInfoBattleView& view = Make();
    view.SetBattleString(CardInfoBattleView::kDefaultString);
    // The globals are claimed inside the call, before anything has been loaded, so a second battle
    // is shut out during loading too.
    EXPECT_EQ(HotFix_Common::BattleSession::Holder(), &view.Session());
    engine.step(0.05);
    // This has to hold for the test to mean anything: with both templates already loaded, the
    // later count could not show that loading had stopped.
    ASSERT_EQ(instantiated, 1) << "the map template, not yet its grid";
    const Engine::Transform* map = object.get()->transform().find("map");
    ASSERT_NE(map, nullptr);
    // A handle instead of a pointer, since it is asked about the object after that object has been
    // destroyed.
    const Engine::Handle<Engine::GameObject> level(&map->gameObject());
    object.get()->destroy();
    engine.steps(5, 0.05);
    EXPECT_EQ(instantiated, 1) << "no navigation load after the preview went";
    EXPECT_FALSE(level.alive()) << "the map went with the preview";
    EXPECT_EQ(HotFix_Common::BattleSession::Holder(), nullptr);
    EXPECT_EQ(GameData::g_map, nullptr);
}

// Plays a fixed string with a fixed seed and compares a digest of the session with a stored value,
// so a change in the simulation's result shows up even when no other test looks at the part that
// moved.
TEST_F(CardPreviewTest, APreviewOfAFixedClockPlaysToItsPinnedState)
{
    CardInfoBattleView& view = Make();
    engine.step(0.05);
    ASSERT_TRUE(PlayUntilPlaying(view));
    // Side 1 has one wave of two units, the second with a delay of 1. Side 2 has two waves of one
    // unit. The sides start at x = -4 and x = 4.
    view.SetBattleString(R"([[[[101, -4, 1, 0], [103, -4, -1, 1]]], [[[102, 4, 0, 0]], [[104, 4, 2, 0]]]])");
    const std::int32_t frame = GameData::g_uGameLogicFrame;
    // 600 frames of 0.05 s are 30 seconds of battle. The digest belongs to exactly this number of
    // frames, so a different count needs a different value.
    engine.steps(600, 0.05);
    EXPECT_GT(GameData::g_uGameLogicFrame, frame + 500);
    // Passes as long as at least one side still has units; it does not ask for both.
    EXPECT_FALSE(view.Session().Seats()[0]->m_listUnits.empty() && view.Session().Seats()[1]->m_listUnits.empty());
    const std::uint64_t digest = view.Session().Digest();
    // The value depends on the clock, the string, the frame count and the scenario tables. The
    // computed digest is printed in hex on failure so that it can be compared with the literal.
    EXPECT_EQ(digest, 0x9bfa6d9f261f7848ull) << "digest 0x" << std::hex << digest;
}

// The preview map as the pack step ships it: its level, grid template and
// grid data load from the build's bundles, and the preview plays.
TEST_F(CardPreviewTest, TheShippedPreviewMapLoadsAndPlays)
{
    // The root path is shared by the whole process, so it is saved here and put back as soon as
    // loading is over.
    const std::string savedRoot = AssetbundleLoader::ROOT_PATH;
    AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
    // Dropped before and after the load, so that a bundle read under one root path is not reused
    // under the other.
    AssetbundleLoader::RemoveAssetBundle("battle/map");
    CardInfoBattleView& view = Make();
    // Takes away the in-memory templates that Make installed, so the load goes to the bundles.
    view.Level = nullptr;
    engine.step(0.05);
    // The result is kept and asserted after the restore. A failing ASSERT leaves the test function
    // at once and would otherwise skip putting the path back.
    const bool playing = PlayUntilPlaying(view);
    AssetbundleLoader::ROOT_PATH = savedRoot;
    AssetbundleLoader::RemoveAssetBundle("battle/map");
    ASSERT_TRUE(playing);
    // The same 24 x 16 size that the in-memory grid uses.
    EXPECT_EQ(GameData::g_v2MapSize, LockStep::FixVector2(Fix64(24), Fix64(16)));
    view.SetBattleString(R"([[[[101, -3, 0, 0]]], [[[102, 3, 0, 0]]]])");
    engine.steps(60, 0.05);
    EXPECT_FALSE(view.Session().Seats()[0]->m_listUnits.empty());
}

} // namespace
