// The battle connection end to end: clients with their own UDPManager and
// socket against the loopback battle server. The clients are driven by hand,
// one send tick at a time, as the lockstep loop drives them; the server makes a
// frame record every few milliseconds so that hundreds of frames pass quickly.
// Every wait is for an event, within a generous bound; nothing here depends on
// how fast the machine is.

#include "BattleRelay.h"
#include "BattleTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/net/UDPManager.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/config/GameConfig.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/util/Loom.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace BattleTest {
namespace {

using PlayerScore = UDPManager::PlayerScorePacket;

constexpr std::int32_t kGameId = 70077;
constexpr const char* kUpload = "HotFix_Common.BattleResultUpload";

// Polls `done` about once a millisecond (running `step` before each look)
// until it holds, for at most a minute.
template <class Done, class Step>
bool WaitFor(Done done, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        step();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
template <class Done>
bool WaitFor(Done done)
{
    return WaitFor(done, [] {});
}

// A monotonic clock the test moves by hand (read on the socket thread too), so
// that a slow machine never looks like a silent server. While the server is
// silent the socket's thread reads the time it fell silent at: a datagram that
// was already on its way then, taken late by a busy socket thread, arrived
// before the test moved the clock on and must not end the silence.
struct ManualSeconds {
    std::atomic<double> now{100.0};
    std::atomic<bool> silent{false};
    std::atomic<double> silentSince{0.0};

    [[nodiscard]] double arrival() const { return silent.load() ? silentSince.load() : now.load(); }
};

PlayerScore Score(std::int32_t playerId, std::int32_t win, std::int32_t race)
{
    PlayerScore entry;
    entry.set_playerid(playerId);
    entry.set_win(win);
    entry.set_race(race);
    return entry;
}

// The wall clock of a client: the system clock, read 5 ms late on the socket's
// thread. A loopback round trip takes well under a millisecond, so without the
// offset most delay samples would come out 0, which counts as no sample.
UDPManager::Clocks ClientClocks(ManualSeconds& seconds)
{
    const std::thread::id main = std::this_thread::get_id();
    return {[main] {
                const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
                return std::this_thread::get_id() == main ? ms : ms + 5;
            },
            [&seconds, main] { return std::this_thread::get_id() == main ? seconds.now.load() : seconds.arrival(); }};
}

// One client: its manager, its local player with a hero, the frame records it took.
struct Client {
    Client(std::int32_t id, ManualSeconds& seconds, std::shared_ptr<FixedReachability> reach)
        : playerId(id), player(id, 0), reachability(std::move(reach))
    {
        net.SetClocks(ClientClocks(seconds));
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

    void Send(Packet::OpCode op)
    {
        Packet::GameEnterPacket enter;
        enter.set_gameid(kGameId);
        enter.set_playerid(playerId);
        net.SendData(enter, op);
    }
    void Progress(std::int32_t progress)
    {
        Packet::PlayerInitPacket report;
        report.set_gameid(kGameId);
        report.set_playerid(playerId);
        report.set_progress(progress);
        net.SendData(report, Packet::GAME_INIT);
    }
    void Prepared() { Send(Packet::GAME_PREPARED); }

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
        if (config.start.gametype() == Packet::TYPE_UNKNOWN)
            config.start.set_gametype(Packet::ROOM_SINGLE);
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
        GameData::g_troopManager->LocalPlayer = nullptr;
        GameData::g_troopManager->Clear();
        clients.clear();
        if (relay)
            relay->Stop();
        UDPManager::g_gameMatchedPacket = nullptr;
        GameConfig::TcpClient = m_savedHost;
        NetErrorViewRequest::bIsOn.store(false);
        InterpreterDomain::setShared(nullptr);
    }

    Client& AddClient(std::int32_t id)
    {
        clients.push_back(std::make_unique<Client>(id, seconds, lan));
        return *clients.back();
    }

    // The start-up as the lobby side and the battle scene run it: a hello until
    // the start data is there, the loading reports, then readiness once a
    // "second" until the server has started the battle.
    bool StartBattle()
    {
        for (auto& c : clients)
            if (!WaitFor([&] { return c->net.gameInitPacket() != nullptr; }, [&] { c->Send(Packet::GAME_ENTER); }))
                return false;
        for (auto& c : clients)
            c->Progress(100);
        return WaitFor([&] { return relay->Started(); },
                       [&] {
                           for (auto& c : clients)
                               c->Prepared();
                       });
    }

    // The relay stops or starts sending, and the datagrams' arrival clock with it.
    void SetSilent(bool silent)
    {
        if (silent) {
            seconds.silentSince.store(seconds.now.load());
            seconds.silent.store(true);
            relay->SetSilent(true);
        } else {
            relay->SetSilent(false);
            seconds.silent.store(false);
        }
    }

    // Ticks every client until each holds `frames` frame records.
    bool RunUntil(std::size_t frames)
    {
        return WaitFor(
            [&] {
                for (auto& c : clients)
                    if (c->frames.size() < frames)
                        return false;
                return true;
            },
            [&] {
                for (auto& c : clients)
                    c->Tick();
            });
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
                ASSERT_EQ(op.packetid(), lastPacket[op.playerid()] + 1)
                    << "player " << op.playerid() << " frame " << i + 1;
                lastPacket[op.playerid()] = op.packetid();
            }
        }
    }

    const std::string m_savedHost = GameConfig::TcpClient;
    ManualSeconds seconds;
    std::shared_ptr<FixedReachability> lan =
        std::make_shared<FixedReachability>(NetworkReachability::ReachableViaLocalAreaNetwork);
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

TEST_F(UDPManagerRelayTest, TheServerSendsTheStartDataAndStartsOnlyOnceEveryPlayerIsReady)
{
    Engine::SteppedRuntime engine;
    Loom::Initialize();
    ScopedMediator listener("Listener", {"UDP_ENTER_GAME", "GAME_START", "BattleLoadMediator.GAME_INIT_PROGRESS"});
    ScopedMediator load("BattleLoadMediator", {});
    const auto heard = [&](const std::string& name) {
        return static_cast<int>(std::count(listener->heard.begin(), listener->heard.end(), name));
    };
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    config.expectedPlayers = 2;
    config.start.set_gametype(Packet::ROOM_3V3);
    config.start.set_randomseed(77);
    config.start.set_map(4);
    StartRelay(config);
    Client& a = AddClient(1001);
    Client& b = AddClient(1002);

    // The start data answers the hello.
    ASSERT_TRUE(WaitFor([&] { return a.net.gameInitPacket() != nullptr; }, [&] { a.Send(Packet::GAME_ENTER); }));
    EXPECT_EQ(a.net.gameInitPacket()->randomseed(), 77);
    EXPECT_EQ(a.net.gameInitPacket()->currentframe(), 0);
    EXPECT_EQ(a.net.MapInfo()->MapSkin, 4);
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_3V3);
    ASSERT_TRUE(WaitFor([&] { return heard("UDP_ENTER_GAME") >= 1; }, [&] { engine.step(); }));

    // A loading report reaches every player as the progress of all of them.
    a.Progress(40);
    ASSERT_TRUE(WaitFor([&] { return heard("BattleLoadMediator.GAME_INIT_PROGRESS") >= 1; }, [&] { engine.step(); }));
    using Body = std::shared_ptr<const Packet::PlayerInitProgressPacket>;
    const Body* body = std::any_cast<Body>(&listener->bodies.back());
    ASSERT_NE(body, nullptr);
    ASSERT_EQ((*body)->players_size(), 1);
    EXPECT_EQ((*body)->players(0).playerid(), 1001);
    EXPECT_EQ((*body)->players(0).progress(), 40);

    // One of two ready: no start, no frame record.
    a.Prepared();
    ASSERT_TRUE(WaitFor([&] { return relay->ReceivedCount(1001, Packet::GAME_PREPARED) == 1; }));
    EXPECT_FALSE(relay->Started());
    EXPECT_EQ(relay->FrameCount(), 0);
    EXPECT_EQ(relay->SentCount(1001, Packet::GAME), 0);

    ASSERT_TRUE(WaitFor([&] { return b.net.gameInitPacket() != nullptr; }, [&] { b.Send(Packet::GAME_ENTER); }));
    b.Prepared();
    ASSERT_TRUE(WaitFor([&] { return heard("GAME_START") == 2; }, [&] { engine.step(); }));
    EXPECT_TRUE(relay->Started());
    ASSERT_TRUE(RunUntil(30));
    ExpectInOrderAndComplete(a, 30);
    ExpectInOrderAndComplete(b, 30);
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
    ASSERT_TRUE(StartBattle());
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
    ASSERT_TRUE(StartBattle());
    ASSERT_TRUE(RunUntil(50));
    a.net.OnUDPUpdate();
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());

    SetSilent(true);
    a.Tick();
    const std::size_t before = a.frames.size();
    const std::int32_t cachedBefore = a.net.CachedFrame();
    seconds.now.store(seconds.now.load() + 4.0); // four seconds without a datagram
    a.net.OnUDPUpdate();
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    EXPECT_DOUBLE_EQ(a.net.ReconnectTime(), seconds.now.load());
    ASSERT_TRUE(a.net.IsSocketConnected());
    // The reconnected socket announced itself from its new port.
    ASSERT_TRUE(WaitFor([&] { return relay->ReceivedCount(1001, Packet::GAME_RECONNECTED) == 1; }));
    EXPECT_EQ(relay->EndpointChanges(1001), 1);
    // Queued records and frames stay (a record still on the way may only add to them).
    EXPECT_GE(a.net.CachedFrame(), cachedBefore);
    const std::int32_t cachedAfter = a.net.CachedFrame(); // the old socket is closed, the server silent

    // Still silent: the next attempt comes 3 s after the last one.
    const double firstAttempt = a.net.ReconnectTime();
    seconds.now.store(seconds.now.load() + 1.5);
    a.net.OnUDPUpdate();
    EXPECT_DOUBLE_EQ(a.net.ReconnectTime(), firstAttempt);
    seconds.now.store(seconds.now.load() + 1.5);
    a.net.OnUDPUpdate();
    EXPECT_DOUBLE_EQ(a.net.ReconnectTime(), seconds.now.load());
    ASSERT_TRUE(WaitFor([&] { return relay->ReceivedCount(1001, Packet::GAME_RECONNECTED) == 2; }));
    EXPECT_EQ(relay->EndpointChanges(1001), 2);
    EXPECT_EQ(a.net.CachedFrame(), cachedAfter);

    SetSilent(false);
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
    // The teams hold a player registered with `net`: they go before it, on every way out.
    struct ClearTeams {
        ~ClearTeams() { GameData::g_troopManager->Clear(); }
    } clearTeams;
    net.SetClocks(ClientClocks(seconds));
    net.SetReachability(lan);
    net.Init(1001, nullptr, nullptr);
    // The start handshake, as the battle scene runs it before the battle starts:
    // ready, and the first datagram back is the start.
    ASSERT_TRUE(WaitFor([&] { return net.LastUDPReceiveStamp() != 0; },
                        [&] {
                            if (relay->ReceivedCount(1001, Packet::GAME_PREPARED) == 0) {
                                Packet::GameEnterPacket ready;
                                ready.set_gameid(kGameId);
                                ready.set_playerid(1001);
                                net.SendData(ready, Packet::GAME_PREPARED);
                            }
                        }))
        << "no GAME_START";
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
    ASSERT_TRUE(WaitFor([] { return GameData::g_uGameLogicFrame > 300; },
                        [&] { logic.lockStepLogic()->updateLogic(frameLen); }));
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
    EXPECT_EQ((local->m_lastOpt ? local->m_lastOpt->x() : 0), 100);
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
    EXPECT_EQ(relay->EndpointChanges(1001), 0);
    EXPECT_TRUE(GameData::g_bCloseLoading);
}

TEST_F(UDPManagerRelayTest, WithoutReachabilityOnlyTheErrorViewIsRequested)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    StartRelay(config);
    Client& a = AddClient(1001);
    ASSERT_TRUE(StartBattle());
    ASSERT_TRUE(RunUntil(5));
    SetSilent(true);
    lan->Set(NetworkReachability::NotReachable);
    seconds.now.store(seconds.now.load() + 4.0);
    a.net.OnUDPUpdate();
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    EXPECT_DOUBLE_EQ(a.net.ReconnectTime(), seconds.now.load());
    // The next packet still leaves from the same socket: none was reopened.
    const int sent = relay->ReceivedCount(1001, Packet::GAME);
    a.net.SendCommand();
    ASSERT_TRUE(WaitFor([&] { return relay->ReceivedCount(1001, Packet::GAME) > sent; }));
    EXPECT_EQ(relay->ReceivedCount(1001, Packet::GAME_RECONNECTED), 0);
    EXPECT_EQ(relay->EndpointChanges(1001), 0);
}

TEST_F(UDPManagerRelayTest, TheEndOfTheBattleIsAgreedDespiteLossReorderAndDuplication)
{
    struct Case {
        const char* name;
        double faults; // each of loss, reordering and duplication
    };
    const Case cases[] = {{"clean", 0.0}, {"lossy", 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->LocalPlayer = nullptr;
        clients.clear();
        relay.reset();
        BattleRelay::RelayConfig config;
        config.framePeriodMs = 3;
        config.dropRate = c.faults;
        config.reorderRate = c.faults;
        config.duplicateRate = c.faults;
        config.seed = 7;
        StartRelay(config);
        auto domain = std::make_shared<RecordingInterpreterDomain>();
        domain->defineType(kUpload);
        domain->defineMethod(kUpload, "Save", 5);
        InterpreterDomain::setShared(domain);
        Client& a = AddClient(1001);
        GameData::g_troopManager->LocalPlayer = &a.player;
        ASSERT_TRUE(StartBattle());
        ASSERT_TRUE(RunUntil(20));

        // The map ends the battle; the loop then steps the exchange once per frame length.
        GameData::g_bBattleEnd.store(true);
        const std::vector<PlayerScore> list{Score(1001, 1, 2), Score(2002, 0, 5)};
        a.net.GameToEnd(&list, 12);
        ASSERT_TRUE(WaitFor([&] { return a.net.EndStep() == BattleEndExchange::kStepDone; }, [&] { a.net.EndGame(); }));
        for (int i = 0; i < 3; ++i)
            a.net.EndGame(); // done: nothing more happens

        // The server took the end and our result, and answered with its final one.
        EXPECT_TRUE(relay->EndTaken());
        const auto ours = relay->ResultOf(1001);
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->gameid(), kGameId);
        EXPECT_EQ(ours->score(), 12);
        EXPECT_EQ(ours->scores_size(), 2);
        const auto final = relay->FinalResult();
        ASSERT_TRUE(final);
        ASSERT_TRUE(a.net.GameResult());
        EXPECT_EQ(a.net.GameResult()->SerializeAsString(), final->SerializeAsString());
        EXPECT_EQ(a.net.GameResult()->scores(0).newladder(), 9);
        EXPECT_EQ(a.net.GameResult()->scores(1).changestars(), -1);
        EXPECT_TRUE(a.net.ShowResult());
        EXPECT_TRUE(GameData::g_bBattleEnd.load());
        // The outcome was handed over once, with the start data's room type.
        const auto calls = domain->callsOf(kUpload, "Save");
        ASSERT_EQ(calls.size(), 1u);
        std::vector<std::int64_t> args;
        for (const ScriptValue& v : calls[0].args)
            args.push_back(v.asInt() ? *v.asInt() : -1);
        EXPECT_EQ(args, (std::vector<std::int64_t>{2002, 1, 2, 5, Packet::ROOM_SINGLE}));
        EXPECT_FALSE(UDPManager::g_gameMatchedPacket);
        // The confirmation is sent once; without loss it arrives.
        if (c.faults == 0.0) {
            EXPECT_TRUE(WaitFor([&] { return relay->ReceivedCount(1001, Packet::GAME_END) == 1; }));
        }
        EXPECT_LE(relay->ReceivedCount(1001, Packet::GAME_END), 1);
    }
}

TEST_F(UDPManagerRelayTest, ALeavingPlayerIsAnsweredAndItsOperationsStop)
{
    BattleRelay::RelayConfig config;
    config.framePeriodMs = 3;
    config.expectedPlayers = 2;
    StartRelay(config);
    Client& a = AddClient(1001);
    Client& b = AddClient(1002);
    ASSERT_TRUE(StartBattle());
    ASSERT_TRUE(RunUntil(20));
    const std::vector<PlayerScore> list{Score(1001, 0, 2), Score(1002, 1, 5)};
    a.net.GameToExit(&list);
    ASSERT_TRUE(WaitFor([&] { return a.net.EndStep() == BattleEndExchange::kStepServerTook; }));
    EXPECT_FALSE(relay->EndTaken()); // the others play on
    const int left = relay->FrameCount();
    ASSERT_TRUE(WaitFor([&] { return relay->FrameCount() > left + 20; },
                        [&] {
                            a.Tick();
                            b.Tick();
                        }));
    bool othersGoOn = false;
    for (int f = left + 1; f <= left + 20; ++f) {
        SCOPED_TRACE(f);
        for (const BattleRelay::RelayedOp& op : relay->FrameOps(f)) {
            EXPECT_NE(op.playerId, 1001);
            othersGoOn = othersGoOn || op.playerId == 1002;
        }
    }
    EXPECT_TRUE(othersGoOn);
}

} // namespace
} // namespace BattleTest
