// The battle scene's flow: the loading road with its progress values, the
// offline progress notifications, the online GAME_INIT and GAME_PREPARED
// pacing on a stepped clock, the GAME_START latch, the per-frame drive of
// the battle through its session, and the loads that cannot succeed (a room
// type without a map, a map without positions), which end in the network
// error instead of a battle left loading.

#include "SceneFixtures.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/net/NetErrorViewRequest.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "mvc/Facade.h"
#include "scene/flow/BattleScene.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/world/SceneFogWar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;

// A load screen of the hot-fix side: records the progress it is sent.
class RecordingLoadMediator final : public Mvc::Mediator {
public:
    explicit RecordingLoadMediator(std::string name) : Mvc::Mediator(std::move(name)) {}
    std::vector<std::string> listNotificationInterests() const override
    {
        // The interest is built from the mediator's own name, so two recorders under different
        // names listen to different notifications: "BattleLoadMediator" hears only
        // "BattleLoadMediator.GAME_INIT_PROGRESS".
        return {getMediatorName() + ".GAME_INIT_PROGRESS"};
    }
    void handleNotification(const Mvc::Notification& n) override
    {
        // A body of another type is passed over. Only the first player's entry is read, so a
        // packet that reaches this point must hold at least one player.
        if (const auto* body = n.bodyAs<Packet::PlayerInitProgressPacket>())
            progress.push_back(body->players(0).progress());
    }
    // Values stay in the order of arrival, repeats included, because the tests read both the rises
    // and the pacing from this list.
    std::vector<std::int32_t> progress;
};

class BattleFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ModelScenario::LoadScenarioTables()); }
    void TearDown() override
    {
        // The facade is shared by the whole process, so a recorder left registered would still
        // take the progress of the next test. Every name in the list is removed, whether or not
        // this test registered it.
        Mvc::Facade& facade = Mvc::Facade::getInstance();
        for (const std::string& name : BattleMediator::kLoadMediators)
            facade.removeMediator(name);
        // The scene goes first: its setup was given a plain pointer to the session, which is reset
        // only after the scene is gone.
        scene.reset();
        session.Reset();
        // The flag is static and the failing-load tests turn it on. Left on, it would carry over
        // into whichever test runs next.
        NetErrorViewRequest::bIsOn.store(false);
    }
    // The scene over `map` on the memory level of `columns` grid columns.
    BattleScene& Make(std::shared_ptr<MapObject> map, Packet::GameInitPacket start, bool online = false,
                      int columns = 5)
    {
        BattleSetup setup;
        setup.session = &session;
        setup.start = std::make_shared<const Packet::GameInitPacket>(std::move(start));
        // 2001 is the id under which the fog test later looks up the local player, so the two
        // numbers have to change together.
        setup.content = ModelScenario::ScenarioContent(std::move(map), 2001);
        setup.content.level = BattleSession::Level::Bundle;
        auto level = SceneTest::MemoryLevel(engine.runtime, columns);
        // The hook has to be set before Make is called. It changes the level while nobody else
        // holds it; with no hook set, the plain memory level is used.
        if (adjustLevel)
            adjustLevel(*level);
        setup.level = level;
        setup.screens = screens;
        setup.online = online;
        // Each call is counted and answered with true. The first test compares this count with the
        // rendered frames to show that the battle is driven through its session.
        setup.beforeStep = [this] {
            ++steps;
            return true;
        };
        scene = std::make_unique<BattleScene>(engine.runtime, std::move(setup));
        return *scene;
    }
    // Declared first and so destroyed last: the scene is built on this runtime and must not
    // outlive it.
    Engine::SteppedRuntime engine;
    BattleSession session;
    std::shared_ptr<SceneTest::RecordingScreens> screens = std::make_shared<SceneTest::RecordingScreens>();
    std::unique_ptr<BattleScene> scene;
    int steps = 0;
    // Changes the memory level before the scene loads it.
    std::function<void(MemoryLevelSource&)> adjustLevel;
    // Frames until the battle plays (at most 300).
    void PlayUp(BattleScene& s)
    {
        s.Start();
        // The cap ends a load that hangs after 300 x 0.02 = 6 simulated seconds. Nothing is
        // asserted here, so the caller has to check that Playing was reached.
        for (int frames = 0; s.Mediator().State() != BattleInitState::Playing && frames < 300; ++frames)
            engine.step(0.02);
    }
};

TEST_F(BattleFlowTest, AnOfflineBattleLoadsWithItsProgressValuesAndPlaysThroughItsSession)
{
    auto load = std::make_shared<RecordingLoadMediator>("BattleLoadMediator");
    // Registered before the loading starts, otherwise the leading 0 checked below could be missed.
    Mvc::Facade::getInstance().registerMediator(load);
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart());
    BattleMediator& flow = s.Mediator();
    EXPECT_EQ(flow.State(), BattleInitState::WaittingForLoadder);
    engine.step(0.02);
    EXPECT_EQ(flow.State(), BattleInitState::WaittingForLoadder) << "nothing before the load screen is done";
    s.Start();
    EXPECT_EQ(flow.State(), BattleInitState::LoadResource);
    int frames = 0;
    // The second condition keeps a stuck load from looping forever; the assertion after the loop
    // then reports the state it stopped in.
    while (flow.State() == BattleInitState::LoadResource && frames < 200) {
        engine.step(0.02);
        ++frames;
    }
    ASSERT_EQ(flow.State(), BattleInitState::BattleLogicInit);
    // 0 until the markers, 70, 90 with the navigation object, then a rise
    // per grid column to 100, which is repeated while the 0.2 s pass.
    const std::vector<std::int32_t>& p = load->progress;
    // Stops the test here if the list is too short for the fixed indexes that follow.
    ASSERT_GE(p.size(), 5U);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 70);
    EXPECT_EQ(p[2], 90);
    std::size_t i = 3;
    std::vector<std::int32_t> rises;
    // Equal neighbours are allowed, as a frame may pass without a finished column, but only true
    // rises are collected. With five columns each adds 10 / 5 = 2, giving 92, 94, 96 and 98; the
    // fifth reaches 100 and ends the loop, leaving i at the first 100.
    for (; i < p.size() && p[i] < 100; ++i) {
        EXPECT_GE(p[i], p[i - 1]);
        if (p[i] > p[i - 1])
            rises.push_back(p[i]);
    }
    EXPECT_EQ(rises, (std::vector<std::int32_t>{92, 94, 96, 98})) << "90 + 10 x the share of the five columns";
    // Everything from the first 100 onwards belongs to the wait. At 0.02 s a frame, 0.2 s is ten
    // frames, and one more is accepted because the summed frame times may fall just short of the
    // limit.
    const std::size_t hundreds = p.size() - i;
    EXPECT_GE(hundreds, 10U) << "100 every frame of the 0.2 s wait";
    EXPECT_LE(hundreds, 11U);
    for (; i < p.size(); ++i)
        EXPECT_EQ(p[i], 100);
    EXPECT_EQ(flow.InitMessages(), 0) << "offline nothing goes to a battle server";

    // The battle starts through the session, then enters when every view is
    // ready: EnterBattle in that frame, Playing in the next.
    engine.step(0.02);
    EXPECT_EQ(flow.State(), BattleInitState::InitPlayerView);
    ASSERT_NE(flow.Logic(), nullptr);
    EXPECT_EQ(GameData::g_troopManager->getAllPlayer().size(), 2U);
    engine.step(0.02);
    EXPECT_EQ(flow.State(), BattleInitState::EnterBattle);
    engine.step(0.02);
    EXPECT_EQ(flow.State(), BattleInitState::Playing);
    // The frame that switches to Playing does not yet step the session, so the count starts from
    // zero for the three frames below.
    EXPECT_EQ(steps, 0);
    const std::int32_t frame = GameData::g_uGameLogicFrame;
    engine.steps(3, 0.02);
    EXPECT_EQ(steps, 3) << "one session step per rendered frame";
    EXPECT_GT(GameData::g_uGameLogicFrame, frame);
    EXPECT_EQ(flow.PreparedMessages(), 0);
}

TEST_F(BattleFlowTest, TheMapsFogOfWarRevealsTheLocalSideThroughTheViewSet)
{
    adjustLevel = [this](MemoryLevelSource& level) {
        // The old maker is copied out before its slot is overwritten. The new one captures that
        // copy; looking the template up again inside the lambda would make it call itself.
        MemoryLevelSource::Maker made = level.templates["TestLevel"];
        level.templates["TestLevel"] = [this, made](Engine::Transform* parent) {
            Engine::GameObject* object = made(parent);
            // The fog hangs below the level's own object, so it arrives as part of the loaded map
            // and the flow has to find it there.
            engine.runtime.createObject("FogOfWar", &object->transform())->addComponent<SceneFogWar>();
            return object;
        };
    };
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart());
    PlayUp(s);
    ASSERT_EQ(s.Mediator().State(), BattleInitState::Playing);
    SceneFogWar* fog = s.Views().fog.Bound();
    ASSERT_NE(fog, nullptr) << "the flow binds the map's fog into the view set";
    EXPECT_TRUE(fog->Inited()) << "the bootstrap gives it the grid of the map's MiniMapCameraSize";
    EXPECT_EQ(fog->Fields().size(), 200U * 200U);
    const Player* local = GameData::g_troopManager->getPlayer(2001);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(fog->RevealerCount(), local->m_listUnits.size()) << "the local side's units, no other";
    // Without this line an empty side would pass the comparison above as 0 == 0.
    EXPECT_GT(fog->RevealerCount(), 0U);
}

TEST_F(BattleFlowTest, TheProgressGoesToTheFirstRegisteredLoadMediatorOnly)
{
    auto second = std::make_shared<RecordingLoadMediator>("Battle3V3LoadMediator");
    auto later = std::make_shared<RecordingLoadMediator>("Battle2V2LoadMediator");
    // The 2V2 recorder is registered first on purpose and still receives nothing: the order of the
    // names decides who gets the progress, not the order of registration.
    Mvc::Facade::getInstance().registerMediator(later);
    Mvc::Facade::getInstance().registerMediator(second);
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart());
    s.Start();
    engine.steps(5, 0.02);
    EXPECT_FALSE(second->progress.empty());
    EXPECT_TRUE(later->progress.empty()) << "Battle3V3LoadMediator comes before Battle2V2LoadMediator";
}

TEST_F(BattleFlowTest, OnlineGameInitIsPacedAtATenthOfASecondAndSentOnlyWhenItRose)
{
    // Forty columns make each one worth 10 / 40 = 0.25, so the whole-number progress stands still
    // over several columns and the "only when it rose" rule is put to use.
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart(), true, 40);
    BattleMediator& flow = s.Mediator();
    s.Start();
    std::vector<std::int32_t> sent;
    std::int32_t messages = 0;
    int frames = 0;
    // Frames of 0.03 s: at most one message per 0.1 s of due time.
    while (flow.State() == BattleInitState::LoadResource && frames < 400) {
        // 0.1 s is no multiple of 0.03 s: three frames make 0.09 s and four make 0.12 s, so the
        // due time falls between frames.
        engine.step(0.03);
        ++frames;
        // The counter is compared after each frame, so a frame that sent two messages would show
        // as a jump of two and fail.
        if (flow.InitMessages() != messages) {
            EXPECT_EQ(flow.InitMessages(), messages + 1) << "one message per rendered frame at most";
            messages = flow.InitMessages();
            sent.push_back(flow.SentProgress());
        }
    }
    ASSERT_EQ(flow.State(), BattleInitState::BattleLogicInit);
    // At least three entries, so that the pairwise comparison below has something to compare.
    ASSERT_GE(sent.size(), 3U);
    EXPECT_EQ(sent.front(), 0) << "the first frame of loading sends";
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_TRUE(sent[i] > sent[i - 1] || sent[i] == 100) << "a message only when the progress rose, or at 100";
    EXPECT_EQ(sent.back(), 100) << ::testing::PrintToString(sent);
    // 0.03 s frames: every message is at least 3 frames after the one before.
    EXPECT_LE(static_cast<int>(sent.size()), frames / 3 + 1);
}

TEST_F(BattleFlowTest, OnlineReadinessRepeatsEverySecondUntilGameStart)
{
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart(), true);
    BattleMediator& flow = s.Mediator();
    s.Start();
    // The loop also ends after 300 frames; the assertion behind it tells a timeout from success.
    for (int n = 0; n < 300 && flow.State() != BattleInitState::InitPlayerView; ++n)
        engine.step(0.05);
    ASSERT_EQ(flow.State(), BattleInitState::InitPlayerView);
    engine.steps(60, 0.05); // 3 s
    EXPECT_EQ(flow.State(), BattleInitState::InitPlayerView) << "online waits for GAME_START";
    // Three seconds hold a message at the start and one after each full second. The lower bound
    // allows for the last one falling just beyond the 60th frame.
    EXPECT_GE(flow.PreparedMessages(), 3);
    EXPECT_LE(flow.PreparedMessages(), 4);
    // The notification alone does not change the state; the switch to EnterBattle is read after
    // the next step.
    Mvc::Facade::getInstance().sendNotification(BattleMediator::GAME_START);
    engine.step(0.05);
    EXPECT_EQ(flow.State(), BattleInitState::EnterBattle);
    // The count is taken once GAME_START has been handled, so anything sent later shows as a
    // difference.
    const std::int32_t prepared = flow.PreparedMessages();
    engine.steps(3, 0.05);
    EXPECT_EQ(flow.State(), BattleInitState::Playing);
    EXPECT_EQ(flow.PreparedMessages(), prepared) << "no GAME_PREPARED after GAME_START";
}

TEST_F(BattleFlowTest, AnEarlyGameStartIsKeptAndNeverSkipsTheBattleStart)
{
    BattleScene& s = Make(std::make_shared<SceneTest::FlowMap>(), ModelScenario::TwoSeatStart(), true);
    BattleMediator& flow = s.Mediator();
    s.Start();
    engine.step(0.05);
    ASSERT_EQ(flow.State(), BattleInitState::LoadResource);
    Mvc::Facade::getInstance().sendNotification(BattleMediator::GAME_START);
    EXPECT_TRUE(flow.GameStartLatched());
    EXPECT_EQ(flow.State(), BattleInitState::LoadResource) << "the state is the main thread's step's";
    // Holds a state only when it differs from the one before. A skipped state would be absent from
    // the list, and a step backwards would appear as an extra entry.
    std::vector<BattleInitState> seen;
    for (int n = 0; n < 300 && flow.State() != BattleInitState::Playing; ++n) {
        engine.step(0.05);
        if (seen.empty() || seen.back() != flow.State())
            seen.push_back(flow.State());
    }
    EXPECT_EQ(seen,
              (std::vector<BattleInitState>{BattleInitState::LoadResource, BattleInitState::BattleLogicInit,
                                            BattleInitState::InitPlayerView, BattleInitState::EnterBattle,
                                            BattleInitState::Playing}));
    EXPECT_NE(flow.Logic(), nullptr) << "the battle started before it entered";
    EXPECT_EQ(flow.PreparedMessages(), 0) << "ready with GAME_START already in: it enters at once";
}

TEST_F(BattleFlowTest, ARoomTypeWithoutAMapIsLoggedAndShownAsANetworkError)
{
    // Capturing begins before the scene exists, so that an error logged at any point of its life
    // is counted.
    Engine::LogCapture log;
    // Built by hand, because Make would supply a map and a level. Here only the start packet, the
    // local player and the screens are given, and the room type is the bare number 42.
    BattleSetup setup;
    setup.session = &session;
    setup.start =
        std::make_shared<const Packet::GameInitPacket>(ModelScenario::TwoSeatStart(static_cast<Packet::RoomType>(42)));
    setup.content.localPlayerId = 2001;
    setup.screens = screens;
    scene = std::make_unique<BattleScene>(engine.runtime, std::move(setup));
    BattleMediator& flow = scene->Mediator();
    scene->Start();
    engine.steps(3, 0.05);
    EXPECT_TRUE(flow.LoadFailed());
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load()) << "the network error is shown";
    EXPECT_GT(log.count(Engine::LogLevel::Error, "42"), 0) << "the room type is named";
}

class NoPositionsMap : public SceneTest::FlowMap {
public:
    // The base constructor has already filled the path when this body runs, so clearing it here
    // leaves a map that differs from FlowMap in this one field.
    NoPositionsMap() { m_strPositionPath.clear(); }
};

TEST_F(BattleFlowTest, AMapWithoutPositionsIsLoggedAndShownAsANetworkError)
{
    Engine::LogCapture log;
    // The level is the same one the successful tests load, which leaves the map as the only cause
    // of the failure.
    BattleScene& s = Make(std::make_shared<NoPositionsMap>(), ModelScenario::TwoSeatStart());
    s.Start();
    engine.steps(5, 0.05);
    EXPECT_TRUE(s.Mediator().LoadFailed());
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    EXPECT_GT(log.count(Engine::LogLevel::Error, "positions"), 0);
}

} // namespace
