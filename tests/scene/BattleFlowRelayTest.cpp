// The loading handshake of an online battle against the loopback battle
// relay, on a stepped clock: the GAME_INIT reports the relay takes (their
// progress values and the stepped time of the frame that sent each: at most
// one per 0.1 s due time, only when the integer progress rose, always at
// 100, none once it is 101) and the GAME_PREPARED messages (one per second
// until GAME_START, none after it). After every frame that sent a message the
// test waits, with a generous bound, until the relay has taken it, so each
// report the relay holds is tied to the frame that sent it.

#include "BattleRelay.h"
#include "SceneFixtures.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleSession.h"
#include "battle/net/NetErrorViewRequest.h"
#include "battle/net/UDPManager.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/flow/BattleScene.h"
#include "services/config/GameConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace HotFix_Common;

constexpr std::int32_t kGameId = 5150;
constexpr std::int32_t kLocal = 2001;
constexpr std::int32_t kOther = 2002;
// Frames of 37 ms: no frame falls on a due time (every 0.1 s and every 1 s
// from the first message) within the battle's start.
constexpr double kFrame = 0.037;
constexpr std::chrono::milliseconds kBound{30000};

// A message as the relay took it: its progress (GAME_INIT) and the stepped
// time of the frame that sent it.
struct Taken {
    double time = 0;
    std::int32_t progress = 0;
};

// The due slot of a message sent at `time`, counted from the first message
// at `first` in steps of `period`.
long Slot(double time, double first, double period) { return std::lround(std::floor((time - first) / period + 1e-6)); }

class BattleFlowRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ModelScenario::LoadScenarioTables());
        m_savedHost = GameConfig::TcpClient;
        BattleRelay::RelayConfig config;
        config.gameId = kGameId;
        config.expectedPlayers = 2; // the second seat's readiness is the test's to give
        config.start = ModelScenario::TwoSeatStart(Packet::ROOM_SINGLE, kLocal);
        relay = std::make_unique<BattleRelay::Relay>(config);
        relay->Start();
        GameConfig::TcpClient = "127.0.0.1";
        auto matched = std::make_shared<Packet::GameMatchedPacket>();
        matched->set_gameid(kGameId);
        matched->set_ip("127.0.0.1");
        matched->set_port(relay->Port());
        UDPManager::g_gameMatchedPacket = matched;
    }
    void TearDown() override
    {
        scene.reset();
        session.Reset();
        other.reset();
        if (relay)
            relay->Stop();
        UDPManager::g_gameMatchedPacket = nullptr;
        GameConfig::TcpClient = m_savedHost;
        NetErrorViewRequest::bIsOn.store(false);
    }

    // `done` within the bound, running zero-length frames (the clock stands
    // still) so that what the receive thread hands the main thread arrives.
    bool Within(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            engine.step(0.0);
        }
        return done();
    }

    // Joins the battle as the client does: a hello until the relay's start
    // data has come; then the scene over it, online.
    BattleMediator& Join()
    {
        UDPManager& net = session.Net();
        net.Init(kLocal, nullptr, nullptr);
        Packet::GameEnterPacket hello;
        hello.set_gameid(kGameId);
        hello.set_playerid(kLocal);
        net.SendData(hello, Packet::GAME_ENTER);
        EXPECT_TRUE(relay->WaitReceived(kLocal, Packet::GAME_ENTER, 1, kBound));
        EXPECT_TRUE(Within([&net] { return net.gameInitPacket() != nullptr; })) << "no start data from the relay";
        BattleSetup setup;
        setup.session = &session;
        setup.start = net.gameInitPacket() ? net.gameInitPacket() : std::make_shared<const Packet::GameInitPacket>();
        setup.content = ModelScenario::ScenarioContent(std::make_shared<SceneTest::FlowMap>(), kLocal);
        setup.content.level = BattleSession::Level::Bundle;
        setup.content.online = true;
        setup.level = SceneTest::MemoryLevel(engine.runtime, 40);
        setup.screens = std::make_shared<SceneTest::RecordingScreens>();
        setup.online = true;
        scene = std::make_unique<BattleScene>(engine.runtime, std::move(setup));
        return scene->Mediator();
    }

    double Now() const { return engine.runtime.time().realtimeSinceStartup; }

    Engine::SteppedRuntime engine;
    BattleSession session;
    std::unique_ptr<BattleRelay::Relay> relay;
    std::unique_ptr<UDPManager> other;
    std::unique_ptr<BattleScene> scene;
    std::string m_savedHost;
};

TEST_F(BattleFlowRelayTest, GameInitAndGamePreparedReachTheRelayAtTheirPace)
{
    BattleMediator& flow = Join();
    ASSERT_FALSE(HasFailure());
    scene->Start();
    ASSERT_EQ(flow.State(), BattleInitState::LoadResource);

    // Loading: every GAME_INIT as the relay took it.
    std::vector<Taken> reports;
    int frames = 0;
    while (flow.State() == BattleInitState::LoadResource && frames < 1000) {
        engine.step(kFrame);
        ++frames;
        const int sent = flow.InitMessages();
        ASSERT_LE(sent, static_cast<int>(reports.size()) + 1) << "one message per rendered frame at most";
        if (sent == static_cast<int>(reports.size()))
            continue;
        ASSERT_TRUE(relay->WaitReceived(kLocal, Packet::GAME_INIT, sent, kBound)) << "GAME_INIT " << sent;
        const std::vector<std::int32_t> progress = relay->ProgressReports(kLocal);
        ASSERT_EQ(progress.size(), static_cast<std::size_t>(sent));
        reports.push_back({Now(), progress.back()});
    }
    ASSERT_EQ(flow.State(), BattleInitState::BattleLogicInit) << "loading ended (progress 101)";
    EXPECT_EQ(relay->ReceivedCount(kLocal, Packet::GAME_INIT), static_cast<int>(reports.size()))
        << "the frame that finds 101 sends nothing";
    ASSERT_GE(reports.size(), 5U);

    const double first = reports.front().time;
    EXPECT_EQ(reports.front().progress, 0) << "the first frame of loading sends";
    EXPECT_NEAR(first, Now() - frames * kFrame + kFrame, 1e-6) << "in the first frame of LoadResource";
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        values.push_back(reports[i].progress);
        if (i == 0)
            continue;
        SCOPED_TRACE("GAME_INIT " + std::to_string(i));
        // One message per due time at most: the i-th is not before the i-th due time.
        EXPECT_GT(Slot(reports[i].time, first, 0.1), Slot(reports[i - 1].time, first, 0.1));
        EXPECT_TRUE(reports[i].progress > reports[i - 1].progress || reports[i].progress == 100)
            << "only when the integer progress rose, or at 100";
        EXPECT_LE(reports[i].progress, 100);
    }
    const std::string shown = ::testing::PrintToString(values);
    EXPECT_GT(Slot(reports.back().time, first, 0.1), static_cast<long>(reports.size()) - 1)
        << "some due times passed without a rise, and nothing was sent in them; " << shown;
    // At 100 every due time sends until the 0.2 s have passed.
    std::size_t at100 = 0;
    while (at100 < reports.size() && reports[at100].progress < 100)
        ++at100;
    ASSERT_LT(at100, reports.size()) << shown;
    EXPECT_GE(reports.size() - at100, 2U) << shown;
    for (std::size_t i = at100 + 1; i < reports.size(); ++i)
        EXPECT_EQ(Slot(reports[i].time, first, 0.1), Slot(reports[i - 1].time, first, 0.1) + 1)
            << "a due time at 100 without a message; " << shown;

    // Readiness: GAME_PREPARED every second while GAME_START has not come.
    std::vector<double> prepared;
    const auto step = [&] {
        engine.step(kFrame);
        const int sent = flow.PreparedMessages();
        ASSERT_LE(sent, static_cast<int>(prepared.size()) + 1);
        if (sent == static_cast<int>(prepared.size()))
            return;
        ASSERT_TRUE(relay->WaitReceived(kLocal, Packet::GAME_PREPARED, sent, kBound)) << "GAME_PREPARED " << sent;
        prepared.push_back(Now());
    };
    for (int n = 0; n < 200 && prepared.empty(); ++n)
        ASSERT_NO_FATAL_FAILURE(step());
    ASSERT_EQ(flow.State(), BattleInitState::InitPlayerView);
    ASSERT_EQ(prepared.size(), 1U);
    const double ready = prepared.front();
    while (Now() < ready + 3.5)
        ASSERT_NO_FATAL_FAILURE(step());
    EXPECT_EQ(flow.State(), BattleInitState::InitPlayerView) << "online waits for GAME_START";
    ASSERT_EQ(prepared.size(), 4U) << "at 0, 1, 2 and 3 s";
    for (std::size_t j = 0; j < prepared.size(); ++j) {
        EXPECT_EQ(Slot(prepared[j], ready, 1.0), static_cast<long>(j));
        EXPECT_LT(prepared[j] - (ready + static_cast<double>(j)), kFrame + 1e-6) << "in the first frame it is due";
    }
    EXPECT_FALSE(relay->Started());

    // The other seat gets ready: the relay starts the battle and sends GAME_START.
    other = std::make_unique<UDPManager>();
    other->Init(kOther, nullptr, nullptr);
    Packet::GameEnterPacket enter;
    enter.set_gameid(kGameId);
    enter.set_playerid(kOther);
    other->SendData(enter, Packet::GAME_PREPARED);
    ASSERT_TRUE(relay->WaitReceived(kOther, Packet::GAME_PREPARED, 1, kBound));
    EXPECT_TRUE(relay->Started());
    ASSERT_TRUE(Within([&flow] { return flow.GameStartLatched(); })) << "GAME_START did not reach the scene";
    const int before = flow.PreparedMessages();
    const double started = Now();
    while (Now() < started + 2.5)
        ASSERT_NO_FATAL_FAILURE(step());
    EXPECT_EQ(flow.State(), BattleInitState::Playing);
    EXPECT_EQ(flow.PreparedMessages(), before) << "no GAME_PREPARED after GAME_START";
    EXPECT_EQ(relay->ReceivedCount(kLocal, Packet::GAME_PREPARED), before);
}

} // namespace
