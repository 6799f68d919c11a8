#include "net/TCPClientUtils.h"
#include "NetPacket.pb.h"
#include "engine/Log.h"
#include "lobby/LobbyTestServer.h"
#include "services/config/GameConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TestServers::Bytes;
using TestServers::LobbyPeer;
using TestServers::LobbyTestServer;

constexpr auto kLimit = 10s; // upper bound of every wait; tests pass far below it
const std::string kRetryLine = "\n连接超时,重试...";

template <class Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds limit = kLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

bool isHex(const std::string& line) { return line.find_first_not_of("0123456789abcdef") == std::string::npos; }

// Bytes the client has read since InitSocket: the sum of its hexadecimal lines.
std::size_t bytesRead()
{
    std::size_t n = 0;
    for (const std::string& line : lines(TCPClientUtils::ErrorMessage.get()))
        if (isHex(line))
            n += line.size() / 2;
    return n;
}

int countOf(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

Bytes envelope(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

// A lobby envelope carrying `body` as its message bytes.
Packet::NetPacket roomPacket(const Bytes& body)
{
    Packet::NetPacket packet;
    packet.set_opcode(Packet::ROOM);
    packet.set_opdata(std::string(body.begin(), body.end()));
    return packet;
}

Bytes encoded(const Packet::NetPacket& packet)
{
    const std::string bytes = packet.SerializeAsString();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// What the callbacks saw, filled on the receive thread.
struct Recorder {
    struct Frame {
        Bytes envelope;
        std::size_t bytesReadWhenHanded;
    };
    mutable std::mutex lock;
    std::vector<bool> inited;
    std::vector<Frame> frames;

    TCPClientUtils::OnTCPInitedDelegate onInited()
    {
        return [this](bool ok) {
            std::lock_guard guard(lock);
            inited.push_back(ok);
        };
    }
    TCPClientUtils::OnTCPReceiveDataDelegate onReceive()
    {
        return [this](std::span<const std::uint8_t> stream) {
            const std::size_t read = bytesRead();
            std::lock_guard guard(lock);
            frames.push_back({Bytes(stream.begin(), stream.end()), read});
        };
    }
    std::size_t initedCount() const
    {
        std::lock_guard guard(lock);
        return inited.size();
    }
    std::size_t frameCount() const
    {
        std::lock_guard guard(lock);
        return frames.size();
    }
};

TCPClientUtils::Settings loopbackSettings(int port, std::chrono::milliseconds pause = 50ms,
                                          std::chrono::milliseconds connectLimit = 1000ms)
{
    TCPClientUtils::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.reconnectPause = pause;
    settings.connectLimit = connectLimit;
    return settings;
}

TEST(TCPClientUtilsTest, HexHelpers)
{
    const Bytes bytes{0x00, 0x0f, 0xa0, 0xff, 0x5c};
    EXPECT_EQ(TCPClientUtils::bytestohexstring(bytes, 5), "000fa0ff5c");
    EXPECT_EQ(TCPClientUtils::bytestohexstring(bytes, 2), "000f");
    EXPECT_EQ(TCPClientUtils::bytestohexstring(bytes, 0), "");
    EXPECT_THROW((void)TCPClientUtils::bytestohexstring(bytes, 6), std::invalid_argument);

    struct Digit {
        char c;
        int value;
    };
    for (const Digit d : {Digit{'0', 0},
                          {'9', 9},
                          {'A', 10},
                          {'F', 15},
                          {'a', 10},
                          {'f', 15},
                          {'g', 0},
                          {'G', 0},
                          {' ', 0},
                          {'/', 0},
                          {':', 0},
                          {'@', 0},
                          {'`', 0}}) {
        SCOPED_TRACE(std::string(1, d.c));
        EXPECT_EQ(TCPClientUtils::hexCharToInt(d.c), d.value);
    }

    struct Case {
        const char* name;
        const char* text;
        Bytes bytes;
    };
    for (const Case& c : {Case{"lower", "000fa0ff", {0x00, 0x0f, 0xa0, 0xff}},
                          {"upper", "A0FF", {0xa0, 0xff}},
                          {"odd digit ignored", "abc", {0xab}},
                          {"non-digit counts as 0", "x1zz", {0x01, 0x00}},
                          {"empty", "", {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TCPClientUtils::hexstringToBytes(c.text), c.bytes);
    }
}

TEST(TCPClientUtilsTest, ErrorMessageDropsOldestWholeCharacters)
{
    TCPClientUtils::DiagnosticText text;
    const std::string bound = std::string(TCPClientUtils::DiagnosticText::kBound, 'a');
    text.set(bound);
    EXPECT_EQ(text.get(), bound);

    // "连" is three bytes: a bound of whole characters never starts inside one.
    std::string wide;
    while (wide.size() < TCPClientUtils::DiagnosticText::kBound + 100)
        wide += "连";
    text.append(wide);
    text.append("z");
    const std::string kept = text.get();
    EXPECT_LE(kept.size(), TCPClientUtils::DiagnosticText::kBound);
    EXPECT_GE(kept.size(), TCPClientUtils::DiagnosticText::kBound - 3);
    EXPECT_EQ(kept.back(), 'z');
    EXPECT_EQ(kept.substr(0, 3), "连");
    EXPECT_EQ((kept.size() - 1) % 3, 0u);

    text.set(std::string(TCPClientUtils::DiagnosticText::kBound + 10, 'b') + "end");
    EXPECT_EQ(text.get().size(), TCPClientUtils::DiagnosticText::kBound);
    EXPECT_EQ(text.get().substr(text.get().size() - 3), "end");
}

// Frames sent in chosen pieces, each piece read before the next is sent: every
// frame must be handed on in order, by the read that completes it.
TEST(TCPClientUtilsTest, FramesAcrossReads)
{
    const Bytes six = envelope(6, 1);
    const Bytes a = envelope(20, 2);
    const Bytes b = envelope(9, 3);
    const Bytes big = envelope(2996, 4);
    const Bytes ten = LobbyTestServer::frame(six);
    struct Case {
        std::string name;
        std::vector<Bytes> pieces;
        std::vector<Bytes> expected;
        std::vector<std::size_t> handedAfter; // bytes read when each frame is handed on
    };
    std::vector<Case> cases = {
        {"10-byte frame as 8 then 2",
         {Bytes(ten.begin(), ten.begin() + 8), Bytes(ten.begin() + 8, ten.end())},
         {six},
         {10}},
        {"two frames in one read", {concat({LobbyTestServer::frame(a), LobbyTestServer::frame(b)})}, {a, b}, {37, 37}},
        {"length field 4 is an empty envelope", {LobbyTestServer::header(4)}, {Bytes{}}, {4}},
        {"3000-byte frame over several reads", {LobbyTestServer::frame(big)}, {big}, {3000}},
    };
    for (std::size_t k = 1; k <= 3; ++k) {
        const Bytes second = LobbyTestServer::frame(b);
        cases.push_back({"read ends with " + std::to_string(k) + " length bytes",
                         {concat({LobbyTestServer::frame(a), Bytes(second.begin(), second.begin() + k)}),
                          Bytes(second.begin() + k, second.end())},
                         {a, b},
                         {24 + k, 37}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyTestServer server;
        Recorder recorder;
        TCPClientUtils client(loopbackSettings(server.port()));
        client.InitSocket(recorder.onInited(), recorder.onReceive());
        const auto peer = server.accept(kLimit);
        ASSERT_TRUE(peer);
        std::size_t sent = 0;
        for (const Bytes& piece : c.pieces) {
            ASSERT_TRUE(peer->send(piece));
            sent += piece.size();
            ASSERT_TRUE(waitUntil([&] { return bytesRead() == sent; }));
        }
        ASSERT_TRUE(waitUntil([&] { return recorder.frameCount() == c.expected.size(); }));
        client.SocketQuit();
        ASSERT_EQ(recorder.frames.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(recorder.frames[i].envelope, c.expected[i]) << "frame " << i;
            EXPECT_EQ(recorder.frames[i].bytesReadWhenHanded, c.handedAfter[i]) << "frame " << i;
        }
        EXPECT_EQ(recorder.inited, std::vector<bool>{true});
        if (c.name.starts_with("3000")) {
            int reads = 0;
            for (const std::string& line : lines(TCPClientUtils::ErrorMessage.get()))
                reads += !line.empty() && isHex(line);
            EXPECT_GE(reads, 3);
        }
    }
}

// An impossible length drops the connection without handing anything on; the
// client reconnects after its pause. The largest accepted length still passes.
TEST(TCPClientUtilsTest, FrameLengthOutsideLimitsLosesTheConnection)
{
    constexpr std::int32_t kMax = 1024 * 1024;
    struct Case {
        const char* name;
        std::int32_t length;
        bool accepted;
    };
    for (const Case& c : {Case{"below 4", 3, false},
                          {"zero", 0, false},
                          {"negative", -8, false},
                          {"above the maximum", kMax + 1, false},
                          {"the maximum", kMax, true}}) {
        SCOPED_TRACE(c.name);
        LobbyTestServer server;
        Recorder recorder;
        TCPClientUtils client(loopbackSettings(server.port()));
        client.InitSocket(recorder.onInited(), recorder.onReceive());
        const auto peer = server.accept(kLimit);
        ASSERT_TRUE(peer);
        Bytes bytes = LobbyTestServer::header(c.length);
        if (c.accepted)
            bytes.resize(static_cast<std::size_t>(c.length), 0x5a);
        else
            bytes.resize(bytes.size() + 16, 0x5a);
        ASSERT_TRUE(peer->send(bytes));
        if (c.accepted) {
            ASSERT_TRUE(waitUntil([&] { return recorder.frameCount() == 1; }));
            EXPECT_EQ(recorder.frames[0].envelope.size(), static_cast<std::size_t>(kMax - 4));
            EXPECT_TRUE(client.Connecting());
        } else {
            EXPECT_TRUE(peer->waitClosedByClient(kLimit));
            const auto again = server.accept(kLimit);
            ASSERT_TRUE(again);
            ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 2; }));
            // The new connection starts with a clean frame state.
            const Bytes hello = envelope(3, 9);
            ASSERT_TRUE(again->send(LobbyTestServer::frame(hello)));
            ASSERT_TRUE(waitUntil([&] { return recorder.frameCount() == 1; }));
            EXPECT_EQ(recorder.frames[0].envelope, hello);
            EXPECT_EQ(recorder.inited, (std::vector<bool>{true, true}));
        }
        client.SocketQuit();
    }
}

std::string expectedGiveUp(int port)
{
    return kRetryLine + kRetryLine + kRetryLine + "\n[3]@连接超时127.0.0.1:" + std::to_string(port);
}

TEST(TCPClientUtilsTest, ThreeRefusedAttemptsEndTheClient)
{
    LobbyTestServer server(LobbyTestServer::Mode::Refuse);
    Recorder recorder;
    TCPClientUtils client(loopbackSettings(server.port(), 20ms));
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !client.Connecting(); }));
    // The thread has ended: several pauses later nothing more was tried.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(TCPClientUtils::ErrorMessage.get(), expectedGiveUp(server.port()));
    EXPECT_EQ(recorder.inited, std::vector<bool>{false});
    EXPECT_FALSE(client.Connecting());
}

// Connects that never complete time out after the limit; the timed-out sockets
// are closed, so once the server makes room none of them connects late.
TEST(TCPClientUtilsTest, TimedOutAttemptsAreAbandoned)
{
    LobbyTestServer server(LobbyTestServer::Mode::NeverAccept);
    Recorder recorder;
    TCPClientUtils client(loopbackSettings(server.port(), 20ms, 100ms));
    const auto start = std::chrono::steady_clock::now();
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms); // three whole limits
    EXPECT_EQ(TCPClientUtils::ErrorMessage.get(), expectedGiveUp(server.port()));
    EXPECT_EQ(recorder.inited, std::vector<bool>{false});

    const auto blocker = server.accept(kLimit);
    ASSERT_TRUE(blocker); // the connection that kept the queue full
    // A client socket still connecting would get through on its next handshake
    // retry, one second after its first.
    EXPECT_FALSE(server.accept(1500ms));
}

// A lost connection is retried after the pause with Connecting false in between;
// failures are counted since InitSocket, so one failure before the connection
// and two after it end the client.
TEST(TCPClientUtilsTest, LostConnectionReconnectsAndFailuresAddUp)
{
    LobbyTestServer server(LobbyTestServer::Mode::Refuse);
    Recorder recorder;
    constexpr auto kPause = 500ms;
    TCPClientUtils client(loopbackSettings(server.port(), kPause));
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    ASSERT_TRUE(waitUntil([&] { return countOf(TCPClientUtils::ErrorMessage.get(), kRetryLine) == 1; }));
    server.listen();
    auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    EXPECT_TRUE(client.Connecting());

    server.stopListening();
    const auto lostAt = std::chrono::steady_clock::now();
    peer->close();
    ASSERT_TRUE(waitUntil([&] { return !client.Connecting(); }));
    ASSERT_TRUE(waitUntil([&] { return countOf(TCPClientUtils::ErrorMessage.get(), kRetryLine) == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - lostAt, kPause);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 2; }));

    const std::string text = TCPClientUtils::ErrorMessage.get();
    EXPECT_EQ(countOf(text, kRetryLine), 3);
    EXPECT_TRUE(text.ends_with(kRetryLine + "\n[3]@连接超时127.0.0.1:" + std::to_string(server.port()))) << text;
    EXPECT_EQ(recorder.inited, (std::vector<bool>{true, false}));
    EXPECT_FALSE(client.Connecting());
}

// A read error (the server resets the connection) loses the connection like a
// close: the client reconnects after its pause, counts no failed attempt, and
// the new connection reads frames from a clean state.
TEST(TCPClientUtilsTest, ReadErrorReconnectsAfterThePause)
{
    LobbyTestServer server;
    Recorder recorder;
    constexpr auto kPause = 300ms;
    TCPClientUtils client(loopbackSettings(server.port(), kPause));
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    const Bytes first = envelope(5, 1);
    // Half of a second frame is left unread when the connection breaks.
    const Bytes second = LobbyTestServer::frame(envelope(9, 2));
    ASSERT_TRUE(peer->send(concat({LobbyTestServer::frame(first), Bytes(second.begin(), second.begin() + 6)})));
    ASSERT_TRUE(waitUntil([&] { return bytesRead() == 9 + 6; }));
    const std::string readSoFar = TCPClientUtils::ErrorMessage.get();

    const auto resetAt = std::chrono::steady_clock::now();
    peer->reset();
    auto again = server.accept(kLimit);
    ASSERT_TRUE(again) << "no reconnect after the read error";
    EXPECT_GE(std::chrono::steady_clock::now() - resetAt, kPause);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 2; }));
    EXPECT_EQ(recorder.inited, (std::vector<bool>{true, true}));
    // The failed read recorded nothing (a close would have added an empty
    // read), and no attempt failed.
    EXPECT_EQ(TCPClientUtils::ErrorMessage.get(), readSoFar);

    const Bytes third = envelope(4, 3);
    ASSERT_TRUE(again->send(LobbyTestServer::frame(third)));
    ASSERT_TRUE(waitUntil([&] { return recorder.frameCount() == 2; }));
    client.SocketQuit();
    ASSERT_EQ(recorder.frames.size(), 2u);
    EXPECT_EQ(recorder.frames[0].envelope, first);
    EXPECT_EQ(recorder.frames[1].envelope, third) << "the broken frame's bytes were dropped";
}

// Without a host in the settings the client takes GameConfig's, resolving a
// name; a host that gives no address fails every attempt and ends the client.
TEST(TCPClientUtilsTest, EndPointFromGameConfig)
{
    // Put back however the test ends: a failed ASSERT must not leave the
    // lobby end point changed for the tests after it.
    struct ConfigRestore {
        std::string host = GameConfig::TcpClient;
        int port = GameConfig::TcpPort;
        ~ConfigRestore()
        {
            GameConfig::TcpClient = host;
            GameConfig::TcpPort = port;
        }
    } restore;
    LobbyTestServer server;
    {
        GameConfig::TcpClient = "localhost";
        GameConfig::TcpPort = server.port();
        Recorder recorder;
        TCPClientUtils client;
        client.InitSocket(recorder.onInited(), recorder.onReceive());
        EXPECT_TRUE(server.accept(kLimit));
        ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
        EXPECT_EQ(recorder.inited, std::vector<bool>{true});
    }
    {
        GameConfig::TcpClient = "";
        Engine::LogCapture log;
        Recorder recorder;
        TCPClientUtils::Settings settings;
        settings.reconnectPause = 10ms;
        TCPClientUtils client(settings);
        client.InitSocket(recorder.onInited(), recorder.onReceive());
        ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
        EXPECT_EQ(recorder.inited, std::vector<bool>{false});
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "cannot resolve lobby host"), 1);
        EXPECT_TRUE(TCPClientUtils::ErrorMessage.get().ends_with("\n[3]@连接超时:" + std::to_string(server.port())));
    }
}

TEST(TCPClientUtilsTest, SendWritesWholeFrames)
{
    LobbyTestServer server;
    Recorder recorder;
    TCPClientUtils client(loopbackSettings(server.port()));
    EXPECT_FALSE(client.SocketSend(roomPacket(envelope(3, 1)))); // not started
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    const auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));

    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{200000}}) {
        SCOPED_TRACE(size);
        const Packet::NetPacket packet = roomPacket(envelope(size, 7));
        ASSERT_TRUE(client.SocketSend(packet));
        const auto frame = peer->readFrame(kLimit);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, LobbyTestServer::frame(encoded(packet)));
    }
    // Beyond the frame cap every receiver applies: refused, nothing written.
    EXPECT_FALSE(client.SocketSend(roomPacket(Bytes(1024 * 1024, 1))));
    const Packet::NetPacket after = roomPacket(envelope(9, 1));
    ASSERT_TRUE(client.SocketSend(after));
    const auto frame = peer->readFrame(kLimit);
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, LobbyTestServer::frame(encoded(after)));

    client.SocketQuit();
    EXPECT_FALSE(client.SocketSend(roomPacket(envelope(3, 1))));
}

// Writing to a connection the server has closed fails with an error, never with
// SIGPIPE (which would end this test process).
TEST(TCPClientUtilsTest, SendToClosedPeerFailsQuietly)
{
    LobbyTestServer server;
    Recorder recorder;
    TCPClientUtils client(loopbackSettings(server.port(), 10s));
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    peer.reset();
    bool failed = false;
    for (int i = 0; i < 1000 && !failed; ++i) {
        failed = !client.SocketSend(roomPacket(envelope(100, 1)));
        if (!failed)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(failed);
}

// The server accepts and never answers: the client waits in its read, and
// SocketQuit wakes it, closes the connection and ends the thread.
TEST(TCPClientUtilsTest, QuitWakesABlockedRead)
{
    LobbyTestServer server;
    Recorder recorder;
    TCPClientUtils client(loopbackSettings(server.port()));
    client.InitSocket(recorder.onInited(), recorder.onReceive());
    const auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return recorder.initedCount() == 1; }));
    EXPECT_TRUE(client.Connecting());
    client.SocketQuit();
    EXPECT_FALSE(client.Connecting());
    EXPECT_TRUE(peer->waitClosedByClient(kLimit));
    EXPECT_EQ(recorder.inited, std::vector<bool>{true});
}

// A stop never waits out a connect limit or a pause.
TEST(TCPClientUtilsTest, QuitDoesNotWaitForTimeouts)
{
    struct Case {
        const char* name;
        LobbyTestServer::Mode mode;
    };
    for (const Case& c : {Case{"during a connect", LobbyTestServer::Mode::NeverAccept},
                          {"during the pause", LobbyTestServer::Mode::Refuse}}) {
        SCOPED_TRACE(c.name);
        LobbyTestServer server(c.mode);
        Recorder recorder;
        TCPClientUtils client(loopbackSettings(server.port(), 120s, 120s));
        client.InitSocket(recorder.onInited(), recorder.onReceive());
        if (c.mode == LobbyTestServer::Mode::Refuse)
            ASSERT_TRUE(waitUntil([&] { return countOf(TCPClientUtils::ErrorMessage.get(), kRetryLine) == 1; }));
        else
            ASSERT_TRUE(waitUntil([&] { return client.Connecting(); }));
        const auto start = std::chrono::steady_clock::now();
        client.SocketQuit();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
        EXPECT_TRUE(recorder.inited.empty());
    }
}

// SocketQuit called from the receive callback stops at once: no later frame is
// handed on, and the thread is not joined from itself.
TEST(TCPClientUtilsTest, QuitFromTheReceiveCallback)
{
    LobbyTestServer server;
    std::atomic<int> frames{0};
    TCPClientUtils client(loopbackSettings(server.port()));
    client.InitSocket(nullptr, [&](std::span<const std::uint8_t>) {
        ++frames;
        client.SocketQuit();
    });
    const auto peer = server.accept(kLimit);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(peer->send(concat({LobbyTestServer::frame(envelope(4, 1)), LobbyTestServer::frame(envelope(4, 2))})));
    EXPECT_TRUE(peer->waitClosedByClient(kLimit));
    EXPECT_EQ(frames.load(), 1);
    EXPECT_FALSE(client.SocketSend(roomPacket(envelope(1, 1))));
}

} // namespace
