// The battle connection end to end: clients with their own UDPManager and
// socket against the loopback battle relay. The clients are driven by hand,
// one send tick at a time, as the lockstep loop drives them; the relay makes a
// frame record every few milliseconds so that hundreds of frames pass quickly.

#include "battle/net/UDPManager.h"

#include "BattleTestSupport.h"

#include "BattleRelay.h"

#include "services/GameConfig.h"

#include <chrono>
#include <thread>

namespace BattleTest {
namespace {

constexpr std::int32_t kGameId = 70077;

// A monotonic clock the test moves by hand (read on the socket thread too).
struct ManualSeconds {
    std::atomic<double> now{100.0};
};

// One client: its manager, its local player with a hero, the frame records it took.
struct Client {
    Client(std::int32_t id, ManualSeconds& seconds, std::shared_ptr<FixedReachability> reach)
        : playerId(id), player(id, 0), reachability(std::move(reach))
    {
        net.SetClocks({[] {
                           return std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                               .count();
                       },
                       [&seconds] { return seconds.now.load(); }});
        net.SetReachability(reachability);
        GiveHero(player);
        player.OnInit(&net);
        net.Init(id, nullptr, nullptr);
    }

    // One send tick: a record with a course that changes every tick, the
    // packet, then every frame record received (handled at once).
    void Tick()
    {
        ++ticks;
        player.SetJoystick(static_cast<float>(ticks % 7) / 7.0F, playerId % 2 ? 0.5F : -0.5F);
        net.AddCommand();
        net.SendCommand();
        while (auto frame = net.PopFirstPacket()) {
            net.HandledFrame(frame->frame());
            frames.push_back(std::move(*frame));
        }
    }

    void Prepared()
    {
        Packet::GameEnterPacket ready;
        ready.set_gameid(kGameId);
        ready.set_playerid(playerId);
        net.SendData(ready, Packet::GAME_PREPARED);
    }

    std::int32_t playerId;
    UDPManager net;
    PlayerLocal player;
    std::shared_ptr<FixedReachability> reachability;
    std::vector<Packet::SingleFramePacket> frames;
    int ticks = 0;
};

class UDPManagerRelayTest : public ::testing::Test {
protected:
    void StartRelay(BattleRelay::RelayConfig config)
    {
        ResetGlobals();
        GameData::g_uGameLogicFrame = GameData::g_uGameStartFrame + 1; // records are made from frame 46
        config.gameId = kGameId;
        relay = std::make_unique<BattleRelay::Relay>(config);
        relay->Start();
        GameConfig::TcpClient = "127.0.0.1";
        auto matched = std::make_shared<Packet::GameMatchedPacket>();
        matched->set_gameid(kGameId);
        matched->set_ip("10.1.2.3"); // logged only: the configured host is used
        matched->set_port(relay->Port());
        UDPManager::g_gameMatchedPacket = matched;
    }
    void TearDown() override
    {
        clients.clear();
        if (relay)
            relay->Stop();
        UDPManager::g_gameMatchedPacket = nullptr;
    }

    Client& AddClient(std::int32_t id)
    {
        clients.push_back(std::make_unique<Client>(id, seconds, lan));
        return *clients.back();
    }

    // Ticks every client about once a millisecond until each holds `frames`
    // frame records, within a bound.
    bool RunUntil(std::size_t frames)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            bool done = true;
            for (auto& c : clients) {
                c->Tick();
                done = done && c->frames.size() >= frames;
            }
            if (done)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Every frame record numbered 1, 2, 3, ... and every operation of each
    // player present once, in its packet-id order, with nothing skipped.
    static void ExpectInOrderAndComplete(const Client& c, std::size_t count)
    {
        ASSERT_GE(c.frames.size(), count);
        std::map<std::int32_t, std::int32_t> lastPacket;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            ASSERT_EQ(c.frames[i].frame(), static_cast<int>(i) + 1);
            for (const Packet::GameOpToClient& op : c.frames[i].ops()) {
                ASSERT_EQ(op.packetid(), lastPacket[op.playerid()] + 1) << "player " << op.playerid() << " frame " << i + 1;
                lastPacket[op.playerid()] = op.packetid();
            }
        }
    }

    ManualSeconds seconds;
    std::shared_ptr<FixedReachability> lan = std::make_shared<FixedReachability>(NetworkReachability::ReachableViaLocalAreaNetwork);
    std::unique_ptr<BattleRelay::Relay> relay;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(UDPManagerRelayTest, TwoClientsReceiveIdenticalFrameRecords)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    config.expectedPlayers = 2;
    StartRelay(config);
    Client& a = AddClient(1001);
    Client& b = AddClient(1002);
    ASSERT_TRUE(a.net.IsSocketConnected());
    a.Prepared();
    b.Prepared();
    ASSERT_TRUE(RunUntil(300));
    ExpectInOrderAndComplete(a, 300);
    ExpectInOrderAndComplete(b, 300);
    for (int f = 0; f < 300; ++f) {
        SCOPED_TRACE(f + 1);
        ASSERT_EQ(a.frames[f].SerializeAsString(), b.frames[f].SerializeAsString());
    }
    // Both players' operations went through, and the server answered the handshake.
    EXPECT_GT(relay->AckOf(1001), 100);
    EXPECT_GT(relay->AckOf(1002), 100);
    EXPECT_EQ(relay->ReceivedCount(1001, Packet::GAME_PREPARED), 1);
    EXPECT_GT(a.net.DelaySamples().size(), 0u);
}

TEST_F(UDPManagerRelayTest, WithLossReorderAndDuplicationEveryFrameArrivesInOrder)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    config.expectedPlayers = 2;
    config.dropRate = 0.2;
    config.reorderRate = 0.2;
    config.duplicateRate = 0.2;
    config.seed = 20240404;
    StartRelay(config);
    Client& a = AddClient(1001);
    Client& b = AddClient(1002);
    ASSERT_TRUE(RunUntil(300));
    ExpectInOrderAndComplete(a, 300);
    ExpectInOrderAndComplete(b, 300);
    const std::size_t common = std::min(a.frames.size(), b.frames.size());
    for (std::size_t f = 0; f < common; ++f)
        ASSERT_EQ(a.frames[f].SerializeAsString(), b.frames[f].SerializeAsString()) << "frame " << f + 1;
}

TEST_F(UDPManagerRelayTest, AfterFourSecondsOfSilenceTheClientReconnectsAndGoesOn)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    StartRelay(config);
    Client& a = AddClient(1001);
    ASSERT_TRUE(RunUntil(50));
    a.net.OnUDPUpdate();
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());

    relay->SetSilent(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // let what is on the way arrive
    a.Tick();
    const std::size_t before = a.frames.size();
    const std::int32_t cachedBefore = a.net.CachedFrame();
    seconds.now.store(seconds.now.load() + 4.0); // four seconds without a datagram
    a.net.OnUDPUpdate();
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    ASSERT_TRUE(a.net.IsSocketConnected());
    // The reconnected socket announced itself from its new port.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (relay->ReceivedCount(1001, Packet::GAME_RECONNECTED) < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(relay->ReceivedCount(1001, Packet::GAME_RECONNECTED), 1);
    EXPECT_EQ(relay->EndpointChanges(1001), 1);
    EXPECT_EQ(a.net.CachedFrame(), cachedBefore); // queued records and frames stay

    // Still silent: the next attempt comes 3 s after the last one.
    seconds.now.store(seconds.now.load() + 1.5);
    a.net.OnUDPUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(relay->EndpointChanges(1001), 1);
    seconds.now.store(seconds.now.load() + 1.5);
    a.net.OnUDPUpdate();
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (relay->ReceivedCount(1001, Packet::GAME_RECONNECTED) < 2 && std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(relay->EndpointChanges(1001), 2);

    relay->SetSilent(false);
    ASSERT_TRUE(RunUntil(before + 100));
    ExpectInOrderAndComplete(a, before + 100);
    a.net.OnUDPUpdate();
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
}

TEST_F(UDPManagerRelayTest, TheLoopRunsLiveOnTheRelay)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    StartRelay(config);
    UDPManager net;
    net.SetClocks({[] {
                       return std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                           .count();
                   },
                   [this] { return seconds.now.load(); }});
    net.SetReachability(lan);
    net.Init(1001, nullptr, nullptr);
    // The start handshake, as the battle scene runs it before the battle starts.
    Packet::GameEnterPacket ready;
    ready.set_gameid(kGameId);
    ready.set_playerid(1001);
    net.SendData(ready, Packet::GAME_PREPARED);
    const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (net.LastUDPReceiveStamp() == 0 && std::chrono::steady_clock::now() < started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(net.LastUDPReceiveStamp(), 0) << "no GAME_START";
    BattleLogic logic(&net);
    logic.init();
    logic.startBattle();
    Trace trace;
    auto troop = std::make_unique<Troop>(1);
    auto* local = static_cast<RecordingLocalPlayer*>(
        troop->addPlayer(std::make_unique<RecordingLocalPlayer>(trace, 1001, "local")));
    GiveHero(*local);
    local->SetJoystick(1.0F, 0.0F);
    GameData::g_troopManager->addTroop(std::move(troop));
    local->OnInit(&net);

    const float frameLen = logic.lockStepLogic()->FrameLen();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GameData::g_uGameLogicFrame <= 300 && std::chrono::steady_clock::now() < deadline) {
        logic.lockStepLogic()->updateLogic(frameLen);
        seconds.now.store(seconds.now.load() + frameLen);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(GameData::g_uGameLogicFrame, 300);
    EXPECT_EQ(net.HandledFrame(), GameData::g_uGameLogicFrame - 1);
    // Every local operation came back in a frame record, in order.
    std::int32_t lastApplied = 0;
    for (const std::string& call : trace) {
        const std::string prefix = "local.SetLastLogicOpt(";
        if (call.rfind(prefix, 0) != 0 || call == prefix + ")")
            continue;
        const int id = std::stoi(call.substr(prefix.size()));
        ASSERT_EQ(id, lastApplied + 1);
        lastApplied = id;
    }
    EXPECT_GT(lastApplied, 100);
    EXPECT_EQ(local->m_lastOpt.value_or(Packet::GameOpToClient{}).x(), 100);
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
    EXPECT_EQ(relay->EndpointChanges(1001), 0);
    EXPECT_TRUE(GameData::g_bCloseLoading);
    GameData::g_troopManager->Clear();
}

TEST_F(UDPManagerRelayTest, WithoutReachabilityOnlyTheErrorViewIsRequested)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    StartRelay(config);
    Client& a = AddClient(1001);
    ASSERT_TRUE(RunUntil(5));
    relay->SetSilent(true);
    lan->Set(NetworkReachability::NotReachable);
    seconds.now.store(seconds.now.load() + 4.0);
    a.net.OnUDPUpdate();
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    EXPECT_DOUBLE_EQ(a.net.ReconnectTime(), seconds.now.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(relay->ReceivedCount(1001, Packet::GAME_RECONNECTED), 0);
    EXPECT_EQ(relay->EndpointChanges(1001), 0);
}

} // namespace
} // namespace BattleTest
