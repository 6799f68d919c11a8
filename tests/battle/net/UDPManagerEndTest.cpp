// The end-of-battle exchange as the battle network manager runs it: the calls
// of the map and the lockstep loop, the receive handler's GAME_RESULT and
// GAME_END, and one online end against a loopback battle server.

#include "BattleTestSupport.h"

#include "packet/BattleDatagram.h"
#include "packet/PacketCodec.h"
#include "services/config/GameConfig.h"
#include "services/testing/RecordingInterpreterDomain.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>

namespace BattleTest {
namespace {

using namespace std::chrono_literals;
using PlayerScore = UDPManager::PlayerScorePacket;

constexpr std::int32_t kLocalId = 1001;
// Larger than 65535, so it does not fit the 16-bit game id of a client datagram. The server below
// therefore compares through datagramGameId.
constexpr std::int32_t kGameId = 70000;
constexpr const char* kUpload = "HotFix_Common.BattleResultUpload";

PlayerScore score(std::int32_t playerId, std::int32_t win, std::int32_t race)
{
    PlayerScore entry;
    entry.set_playerid(playerId);
    entry.set_win(win);
    entry.set_race(race);
    return entry;
}

// The inner message travels as serialized bytes, and the opcode is what tells the receiver which
// type to parse them as.
Packet::NetPacket envelope(Packet::OpCode op, const google::protobuf::MessageLite& message)
{
    Packet::NetPacket p;
    p.set_opcode(op);
    p.set_opdata(message.SerializeAsString());
    return p;
}

// Polls for a state that changes when a datagram is handled. It returns false after ten seconds
// instead of hanging, so callers wrap it in ASSERT_TRUE. The predicate runs at least once, before
// the deadline is looked at.
template <class Pred>
bool waitUntil(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The arguments of each "Save" call as whole numbers.
std::vector<std::vector<std::int64_t>> saveCalls(const RecordingInterpreterDomain& domain)
{
    std::vector<std::vector<std::int64_t>> out;
    for (const auto& call : domain.callsOf(kUpload, "Save")) {
        std::vector<std::int64_t> args;
        // An argument that is not a whole number is entered as -1, which keeps the later arguments
        // at their positions.
        for (const ScriptValue& v : call.args)
            args.push_back(v.asInt() ? *v.asInt() : -1);
        out.push_back(args);
    }
    return out;
}

// The manager works with global state: the shared interpreter domain, the local player, the
// matched game and the server host. SetUp and TearDown bring these back to a known state, so tests
// do not depend on their order.
class UDPManagerEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs first, so that it cannot undo the globals assigned below.
        ResetGlobals();
        // Fixed clocks: the player's result line carries the time.
        net.SetClocks({[] { return std::int64_t{1'700'000'000'000}; }, [] { return 50.0; }});
        domain->defineType(kUpload);
        domain->defineMethod(kUpload, "Save", 5);
        InterpreterDomain::setShared(domain);
        GameData::g_troopManager->LocalPlayer = &player;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        GameData::g_troopManager->LocalPlayer = nullptr;
        InterpreterDomain::setShared(nullptr);
        UDPManager::g_gameMatchedPacket = nullptr;
        GameConfig::TcpClient = m_savedHost;
    }

    // Hands the envelope to the receive handler on the test's own thread, without a socket, so the
    // effect can be checked as soon as this returns.
    void Receive(Packet::OpCode op, const google::protobuf::MessageLite& m)
    {
        net.OnUDPClientReceiveData(envelope(op, m));
    }

    // Read while the fixture is constructed, before a test body can point the host at the loopback
    // server. TearDown writes it back.
    const std::string m_savedHost = GameConfig::TcpClient;
    std::shared_ptr<RecordingInterpreterDomain> domain = std::make_shared<RecordingInterpreterDomain>();
    // Declared before the player, whose initializer takes this manager's address.
    UDPManager net;
    PlayerLocal player{kLocalId, 0, &net};
    // The local player wins with race 2 against player 2002 with race 5. The saves are therefore
    // {2002, 1, 2, 5} followed by the room type of the battle.
    std::vector<PlayerScore> list{score(kLocalId, 1, 2), score(2002, 0, 5)};
};

TEST_F(UDPManagerEndTest, LocalBattleEndsAndSavesOnTheNextStep)
{
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_ADVENTURE);
    // An init packet and no matched game make this a local battle, so GameToEnd below reaches step
    // 2 without a server.
    net.Init(kLocalId, &start, nullptr);
    GameData::g_uGameLogicFrame = 600;

    net.GameToEnd(&list, 25);
    EXPECT_EQ(net.EndStep(), 2);
    EXPECT_TRUE(net.ShowResult());
    EXPECT_EQ(net.Score(), 25);
    const auto result = net.GameResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->gameid(), 0);
    EXPECT_EQ(result->playerid(), kLocalId);
    EXPECT_EQ(result->frame(), 600);
    EXPECT_EQ(result->score(), 25);
    EXPECT_FALSE(result->playerdata().empty());
    // Comparing with a second GetData call works only because the clocks stand still.
    EXPECT_EQ(result->playerdata(), player.GetData());
    EXPECT_EQ(net.GetPlayerScore(2002)->race(), 5);

    net.EndGame();
    EXPECT_EQ(saveCalls(*domain), (std::vector<std::vector<std::int64_t>>{{2002, 1, 2, 5, Packet::ROOM_ADVENTURE}}));
    EXPECT_EQ(net.EndStep(), 3);
    // The step is already 3, so the call count stays at one.
    net.EndGame();
    EXPECT_EQ(domain->callCount(kUpload, "Save"), 1);

    // The next battle starts from step 0 without a result.
    net.Init(kLocalId, &start, nullptr);
    EXPECT_EQ(net.EndStep(), 0);
    EXPECT_FALSE(net.GameResult());
    EXPECT_FALSE(net.ShowResult());
    EXPECT_EQ(net.Score(), 0);
}

TEST_F(UDPManagerEndTest, ReceiveHandlerTakesEndAndResult)
{
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_SINGLE);
    net.Init(kLocalId, &start, nullptr);
    net.GameToEnd(&list, 3);
    // The overload with an argument is the setter. It can raise the step but not lower it, so 2
    // stays.
    net.EndStep(0); // a lower step changes nothing
    ASSERT_EQ(net.EndStep(), 2);

    // A new Init puts the step back to 0, which lets GAME_END be seen raising it to 1.
    net.Init(kLocalId, &start, nullptr);
    // Cleared so that the checks below show which packet sets it: the undecodable one must not,
    // the valid result must.
    GameData::g_bBattleEnd.store(false);
    Receive(Packet::GAME_END, Packet::GameEndToClientPacket());
    EXPECT_EQ(net.EndStep(), 1);

    // A result that does not decode is dropped: nothing changes.
    Packet::NetPacket broken;
    broken.set_opcode(Packet::GAME_RESULT);
    broken.set_opdata("\xff\xff\xff");
    net.OnUDPClientReceiveData(broken);
    EXPECT_EQ(net.EndStep(), 1);
    EXPECT_FALSE(GameData::g_bBattleEnd.load());

    // The game id is left unset and so is 0, which is what a local battle accepts.
    Packet::GameResultPacket final;
    *final.add_scores() = score(kLocalId, 0, 4);
    Receive(Packet::GAME_RESULT, final);
    EXPECT_EQ(net.EndStep(), 2);
    EXPECT_TRUE(GameData::g_bBattleEnd.load());
    EXPECT_TRUE(net.ShowResult());
    EXPECT_EQ(net.GameResult()->scores(0).race(), 4);
}

TEST_F(UDPManagerEndTest, ReplayKeepsItsRecordedResult)
{
    // The init packet brings a recorded result with one entry, while the list passed to GameToEnd
    // has two. A size of 1 at the end shows that the recording was kept.
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_SINGLE);
    *start.add_gameresult()->add_scores() = score(kLocalId, 1, 9);
    // Player id 0 makes this a replay, so neither GameToEnd nor EndGame moves the step or saves.
    net.Init(0, &start, nullptr);
    net.GameToEnd(&list, 8);
    net.EndGame();
    ASSERT_TRUE(net.GameResult());
    EXPECT_EQ(net.GameResult()->scores_size(), 1);
    EXPECT_EQ(net.EndStep(), 0);
    EXPECT_EQ(domain->callCount(kUpload, "Save"), 0);
}

TEST_F(UDPManagerEndTest, OnlyAResultOfTheBattlesOwnGameIsTaken)
{
    // A row without a matched game is a local battle or a replay, depending on the player id.
    struct Case {
        const char* name;
        std::int32_t playerId; // 0: a replay
        std::optional<std::int32_t> matchedGame;
        std::int32_t resultGame;
        bool taken;
    };
    // The result's game id must equal the matched one, or be 0 in a local battle; a replay takes
    // neither. With a match on 70000, for example, a result for 69999 is dropped.
    const Case cases[] = {
        {"local battle, result without a game", kLocalId, std::nullopt, 0, true},
        {"local battle, result of the last online game", kLocalId, std::nullopt, kGameId, false},
        {"replay, result without a game", 0, std::nullopt, 0, false},
        {"replay, result of the last online game", 0, std::nullopt, kGameId, false},
        {"online battle, its own result", kLocalId, kGameId, kGameId, true},
        {"online battle, result of an earlier game", kLocalId, kGameId, kGameId - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Static, so the match of the previous row would otherwise carry over into this one.
        UDPManager::g_gameMatchedPacket = nullptr;
        if (c.matchedGame) {
            auto matched = std::make_shared<Packet::GameMatchedPacket>();
            matched->set_gameid(*c.matchedGame); // no ip: no socket is opened
            UDPManager::g_gameMatchedPacket = matched;
        }
        Packet::GameInitPacket start;
        // The online rows pass no init packet, as in the loopback test, where it is handed over
        // after Init.
        net.Init(c.playerId, c.matchedGame ? nullptr : &start, nullptr);
        // A row whose result is taken leaves this set, which would spoil the check in the next
        // row.
        GameData::g_bBattleEnd.store(false);
        Engine::LogCapture log;
        Packet::GameResultPacket result;
        result.set_gameid(c.resultGame);
        *result.add_scores() = score(kLocalId, 1, 3);
        Receive(Packet::GAME_RESULT, result);
        EXPECT_EQ(GameData::g_bBattleEnd.load(), c.taken);
        EXPECT_EQ(net.ShowResult(), c.taken);
        EXPECT_EQ(net.EndStep(), c.taken ? BattleEndExchange::kStepFinal : BattleEndExchange::kStepNotAgreed);
        EXPECT_EQ(net.GameResult() != nullptr, c.taken);
        // A dropped result leaves exactly one warning naming its game id; a taken one leaves none.
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "GAME_RESULT of game " + std::to_string(c.resultGame)),
                  c.taken ? 0 : 1);
    }
}

// A battle server on 127.0.0.1 that the test drives by hand.
class LoopbackBattleServer {
public:
    // The port in the address stays 0, so the system picks a free one and parallel runs do not
    // collide. getsockname reads back which port it was.
    LoopbackBattleServer()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("LoopbackBattleServer: no socket");
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackBattleServer() { ::close(m_fd); }

    [[nodiscard]] int port() const { return m_port; }
    // The port of the client that sent the last envelope taken (network order).
    [[nodiscard]] in_port_t clientPort() const { return m_client.sin_port; }

    // The next envelope under `op` (others are skipped), within a bound.
    std::optional<Packet::NetPacket> next(Packet::OpCode op)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::uint8_t buffer[2048];
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits at most 50 ms at a time, so the loop returns to its deadline check instead of
            // blocking in recvfrom when nothing arrives.
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            // recvfrom overwrites the length, so it is set again for each datagram. The sender's
            // address goes into m_client even when the envelope is then skipped.
            socklen_t length = sizeof m_client;
            const ssize_t n =
                ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&m_client), &length);
            // The datagram carries just 16 bits of the game id, so both sides of the comparison
            // are the shortened form. Datagrams of another game are skipped like those with
            // another opcode.
            std::uint16_t gameIdLow = 0;
            Packet::NetPacket packet;
            if (n > 0 && Packet::parseClientDatagram({buffer, static_cast<std::size_t>(n)}, gameIdLow, packet) &&
                gameIdLow == Packet::datagramGameId(kGameId) && packet.opcode() == op)
                return packet;
        }
        return std::nullopt;
    }

    // Replies to the last sender seen by next(), so at least one datagram must have been received
    // before. The bytes are the bare envelope, without the game id that client datagrams carry.
    void send(Packet::OpCode op, const google::protobuf::MessageLite& message)
    {
        const std::string bytes = envelope(op, message).SerializeAsString();
        ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&m_client), sizeof m_client);
    }

private:
    int m_fd = -1;
    int m_port = 0;
    sockaddr_in m_client{};
};

TEST_F(UDPManagerEndTest, OnlineEndAgainstABattleServer)
{
    LoopbackBattleServer server;
    GameConfig::TcpClient = "127.0.0.1";
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    matched->set_gameid(kGameId);
    // An address has to be present for Init to open a socket; the table test above leaves it out
    // to avoid one.
    matched->set_ip("battle");
    matched->set_port(server.port());
    UDPManager::g_gameMatchedPacket = matched;
    net.Init(kLocalId, nullptr, nullptr);
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_3V3);
    // Init was given no init packet, so the room type arrives here. It comes back as the last
    // argument of the save.
    net.gameInitPacket(std::make_shared<const Packet::GameInitPacket>(start));
    ASSERT_TRUE(waitUntil([&] { return net.IsSocketConnected(); }));

    GameData::g_bBattleEnd.store(true); // as the map does before it calls
    net.GameToEnd(&list, 12);
    // Besides checking the notice, this gives the server the client's address, which the sends
    // below depend on.
    const auto toEnd = server.next(Packet::GAME_TO_END);
    ASSERT_TRUE(toEnd);
    Packet::GameEndPacket notice;
    ASSERT_TRUE(Packet::parseOpData(*toEnd, notice));
    EXPECT_EQ(notice.gameid(), kGameId);
    EXPECT_EQ(notice.playerid(), kLocalId);

    server.send(Packet::GAME_END, Packet::GameEndToClientPacket());
    // The datagram is handled at some later moment, so the step has to be waited for. Calling
    // EndGame too early would repeat the notice of step 0 instead of sending the result.
    ASSERT_TRUE(waitUntil([&] { return net.EndStep() == 1; }));
    net.EndGame();
    const auto sentResult = server.next(Packet::GAME_RESULT);
    ASSERT_TRUE(sentResult);
    Packet::GameResultPacket ours;
    ASSERT_TRUE(Packet::parseOpData(*sentResult, ours));
    EXPECT_EQ(ours.gameid(), kGameId);
    EXPECT_EQ(ours.score(), 12);
    EXPECT_EQ(ours.scores_size(), 2);

    // Starting from our own packet keeps the game id, without which the manager would drop the
    // result. The new ladder value 3 marks it as the server's version.
    Packet::GameResultPacket final = ours;
    final.mutable_scores(0)->set_newladder(3);
    server.send(Packet::GAME_RESULT, final);
    ASSERT_TRUE(waitUntil([&] { return net.EndStep() == 2; }));
    EXPECT_TRUE(net.ShowResult());
    EXPECT_EQ(net.GameResult()->scores(0).newladder(), 3);

    net.EndGame();
    EXPECT_EQ(saveCalls(*domain), (std::vector<std::vector<std::int64_t>>{{2002, 1, 2, 5, Packet::ROOM_3V3}}));
    const auto confirm = server.next(Packet::GAME_END);
    ASSERT_TRUE(confirm);
    Packet::GameEndPacket confirmed;
    ASSERT_TRUE(Packet::parseOpData(*confirm, confirmed));
    EXPECT_EQ(confirmed.gameid(), kGameId);
    EXPECT_EQ(net.EndStep(), 3);
    EXPECT_FALSE(UDPManager::g_gameMatchedPacket); // offline until the next match
    net.CloseUdpConnection();
}

TEST_F(UDPManagerEndTest, TheNextBattleClosesTheSocketOfTheLastOne)
{
    LoopbackBattleServer server;
    GameConfig::TcpClient = "127.0.0.1";
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    matched->set_gameid(kGameId);
    matched->set_ip("battle");
    matched->set_port(server.port());
    UDPManager::g_gameMatchedPacket = matched;
    net.Init(kLocalId, nullptr, nullptr);
    ASSERT_TRUE(net.IsSocketConnected());
    net.SendCommand();
    ASSERT_TRUE(server.next(Packet::GAME)); // the server now knows the client's address

    // The battle ended without the exchange; the next one is local.
    UDPManager::g_gameMatchedPacket = nullptr;
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_SINGLE);
    net.Init(kLocalId, &start, nullptr);
    EXPECT_FALSE(net.IsSocketConnected());
    GiveHero(player);
    player.OnInit(&net);
    GameData::g_uGameLogicFrame = GameData::g_uGameStartFrame + 1;
    net.AddCommand();
    // This one cached command is the witness for the late GAME packet: the count must still be 1
    // after that packet's acknowledgement has been sent to the old port.
    ASSERT_EQ(net.CachedSendCommand().size(), 1u);

    // The old socket's port is free again: a probe bound to it takes what the
    // old server still sends there, and nothing reaches the manager.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(probe, 0);
    // A failing ASSERT leaves the test early, and this destructor closes the probe on those paths
    // too.
    struct ProbeCloser {
        int fd;
        ~ProbeCloser() { ::close(fd); }
    } closer{probe};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Already in network byte order as taken from the received address, so it is not converted
    // again.
    address.sin_port = server.clientPort();
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << "the last battle's socket is still open";
    Packet::GamePacket late;
    late.set_ackpacketid(1000);
    Packet::GameResultPacket result;
    result.set_gameid(kGameId);
    *result.add_scores() = score(kLocalId, 1, 3);
    server.send(Packet::GAME, late);
    server.send(Packet::GAME_RESULT, result);
    // One read for each datagram sent. Waiting until both have arrived at the probe matters:
    // checking the manager earlier could pass merely because they were still on their way.
    for (int i = 0; i < 2; ++i) {
        pollfd p{probe, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 10'000), 1) << "datagram " << i << " never reached the old port";
        std::uint8_t buffer[2048];
        ASSERT_GT(::recv(probe, buffer, sizeof buffer, 0), 0);
    }
    EXPECT_EQ(net.CachedSendCommand().size(), 1u);
    EXPECT_FALSE(GameData::g_bBattleEnd.load());
    EXPECT_FALSE(net.GameResult());
}

} // namespace
} // namespace BattleTest
