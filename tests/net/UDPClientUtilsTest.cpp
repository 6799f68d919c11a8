/*
 * Exercises UDPClientUtils over real loopback sockets, with no mocked network. Peer plays the
 * server or a stranger and polls a non-blocking socket, while the client works on its own thread.
 * State filled by callbacks on that thread is therefore guarded by a mutex and read through
 * waitFor. A typical test builds a Target with targetFor, calls InitSocket, and only then uses
 * clientEndpoint, because the local port is read from the opened client. The later tests cover the
 * paths after a disconnect, a failed send and a refused InitSocket.
 */
#include "net/UDPClientUtils.h"
#include "NetPacket.pb.h"
#include "engine/Log.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using asio::ip::udp;
using Bytes = std::vector<std::uint8_t>;

// Waits for `done` for at most ten seconds; the bound keeps a broken build from
// hanging, and is far above what a loaded machine needs.
template <class F>
bool waitFor(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The condition is tested before the clock, so it runs at least once and a result that is
        // already there costs no sleep.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A loopback peer standing in for the battle server.
class Peer {
public:
    // Port 0 lets the system pick a free port, so peers never collide. Non-blocking mode makes
    // receive_from return at once with an error when nothing is there, which waitFor needs in
    // order to keep its deadline.
    Peer() : m_socket(m_io, udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) { m_socket.non_blocking(true); }
    [[nodiscard]] int port() const { return m_socket.local_endpoint().port(); }

    // Next datagram within the bound, with its sender.
    std::optional<Bytes> receive(udp::endpoint* from = nullptr)
    {
        std::optional<Bytes> got;
        waitFor([&] {
            // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut
            // short and the sizes tests compare are the real ones.
            Bytes buf(70000);
            udp::endpoint sender;
            std::error_code ec;
            const std::size_t n = m_socket.receive_from(asio::buffer(buf), sender, 0, ec);
            // Having nothing to read is also reported as an error, so each error simply means
            // another try until the deadline.
            if (ec)
                return false;
            buf.resize(n);
            got = std::move(buf);
            m_last = sender;
            return true;
        });
        if (from)
            *from = m_last;
        return got;
    }
    // Nothing arrives within a short quiet time.
    bool quiet()
    {
        // Proving absence needs a fixed wait. A datagram that does arrive is only noticed here,
        // not read, so a later receive() would still return it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::error_code ec;
        return m_socket.available(ec) == 0;
    }
    void sendTo(const udp::endpoint& to, const Bytes& bytes) { m_socket.send_to(asio::buffer(bytes), to); }
    [[nodiscard]] udp::endpoint last() const { return m_last; }

private:
    // Declared before the socket, which is built from it and must be destroyed first.
    asio::io_context m_io;
    udp::socket m_socket;
    udp::endpoint m_last;
};

UDPClientUtils::Target targetFor(const Peer& peer, std::int32_t gameId = 7)
{
    UDPClientUtils::Target t;
    t.host = "127.0.0.1";
    t.port = peer.port();
    t.gameId = gameId;
    t.ip = "10.0.0.1";
    return t;
}

// Collects what the client hands on, from the socket's thread.
struct Inbox {
    std::mutex mutex;
    std::vector<Bytes> got;
    UDPClientUtils::OnUDPReceiveBytesDelegate sink()
    {
        // The span only views the bytes, so they are copied, and under the lock because the test
        // thread reads `got` too.
        return [this](std::span<const std::uint8_t> b) {
            std::lock_guard lock(mutex);
            got.emplace_back(b.begin(), b.end());
        };
    }
    std::size_t size()
    {
        // Takes the mutex itself, so it must not be called by a thread that already holds it.
        std::lock_guard lock(mutex);
        return got.size();
    }
};

udp::endpoint clientEndpoint(const UDPClientUtils& c)
{
    return udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), c.LocalPort());
}

TEST(UDPClientUtilsTest, PrefixesLowSixteenBitsOfGameIdLowByteFirst)
{
    struct Case {
        const char* name;
        std::int32_t gameId;
        std::uint8_t lo, hi;
    };
    // Worked through: 0x12345 keeps 0x2345 and goes out as 45 23; 70000 is 0x11170, keeps 0x1170
    // and goes out as 70 11; -1 has all bits set, giving FF FF.
    const Case cases[] = {{"0x12345", 0x12345, 0x45, 0x23},
                          {"70000", 70000, 0x70, 0x11},
                          {"zero", 0, 0, 0},
                          {"negative", -1, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer;
        UDPClientUtils client;
        bool inited = false;
        client.InitSocket(
            targetFor(peer, c.gameId), [&] { inited = true; }, UDPClientUtils::OnUDPReceiveBytesDelegate{});
        // A plain bool read straight after the call: the callback has to have run before
        // InitSocket returns.
        EXPECT_TRUE(inited);
        EXPECT_TRUE(client.IsConnected());
        client.SocketSendBytes(Bytes{0xAA, 0xBB});
        const auto got = peer.receive();
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, (Bytes{c.lo, c.hi, 0xAA, 0xBB}));
    }
}

TEST(UDPClientUtilsTest, SendsOneAtATimeInOrderAndReturnsEveryBuffer)
{
    Peer peer;
    UDPClientUtils client;
    // Holding the socket's thread inside a receive callback keeps the first
    // send from starting, so the next two must wait in the queue.
    std::mutex gate;
    std::condition_variable cv;
    // Both flags are read and written only with `gate` held.
    bool entered = false, release = false;
    client.InitSocket(targetFor(peer), nullptr, [&](std::span<const std::uint8_t>) {
        std::unique_lock lock(gate);
        entered = true;
        cv.notify_all();
        // Waiting gives up `gate`, which lets the test thread see `entered` and later set
        // `release` while this callback is still blocked.
        cv.wait(lock, [&] { return release; });
    });
    peer.sendTo(clientEndpoint(client), Bytes{1});
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(2), [&] { return entered; }));
    }
    client.SocketSendBytes(Bytes{1});
    client.SocketSendBytes(Bytes{2});
    client.SocketSendBytes(Bytes{3});
    // One send counts as started and two wait, so all three buffers are out and none is free.
    // These checks are not fatal: returning here would skip setting `release` and leave the
    // socket's thread blocked in the callback.
    EXPECT_TRUE(client.IsSending());
    EXPECT_EQ(client.WaitingCount(), 2u);
    EXPECT_EQ(client.FreeBufferCount(), 0u);
    {
        std::lock_guard lock(gate);
        release = true;
    }
    cv.notify_all();
    for (std::uint8_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(int(i));
        const auto got = peer.receive();
        ASSERT_TRUE(got);
        // The prefix sits in front, so the last byte is the payload and shows the order of
        // sending.
        EXPECT_EQ(got->back(), i);
    }
    // The peer can hold the datagram before the client has handled the completion, so the state is
    // polled rather than checked at once.
    ASSERT_TRUE(waitFor([&] { return !client.IsSending(); }));
    EXPECT_EQ(client.WaitingCount(), 0u);
    EXPECT_EQ(client.FreeBufferCount(), 3u);
}

TEST(UDPClientUtilsTest, DropsOversizedDatagramWithWarningAndSendsTheNext)
{
    Engine::LogCapture log;
    Peer peer;
    UDPClientUtils client;
    client.InitSocket(targetFor(peer), nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{});
    client.SocketSendBytes(Bytes(1023, 0x11)); // 1025 bytes with the prefix
    client.SocketSendBytes(Bytes(1022, 0x22)); // exactly 1024
    client.SocketSendBytes(Bytes{0x33});
    // The first datagram to arrive is already the second one sent, which shows that the oversized
    // one neither went out nor blocked the queue.
    const auto full = peer.receive();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), 1024u);
    EXPECT_EQ(full->back(), 0x22);
    const auto small = peer.receive();
    ASSERT_TRUE(small);
    EXPECT_EQ(*small, (Bytes{0x07, 0x00, 0x33}));
    EXPECT_TRUE(peer.quiet());
    // The warning gives the size with the prefix, 1023 + 2, and appears once.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "1025 bytes"), 1);
}

TEST(UDPClientUtilsTest, DeliversOnlyDatagramsFromTheServerEndPoint)
{
    Peer server, stranger;
    UDPClientUtils client;
    Inbox inbox;
    client.InitSocket(targetFor(server), nullptr, inbox.sink());
    const udp::endpoint to = clientEndpoint(client);
    // If this were handed on among the first two, sorting by size would put {9, 9} in got[0] and
    // the comparison with {1, 2, 3} would fail.
    stranger.sendTo(to, Bytes{9, 9});
    server.sendTo(to, Bytes{1, 2, 3});
    server.sendTo(to, Bytes(3000, 5)); // larger than any send buffer: the receive buffer takes it
    ASSERT_TRUE(waitFor([&] { return inbox.size() == 2; }));
    EXPECT_TRUE(stranger.quiet());
    // From here `got` is read directly; calling inbox.size() under this lock would lock the same
    // mutex twice.
    std::lock_guard lock(inbox.mutex);
    // UDP keeps no order: the two are told apart by size.
    std::vector<Bytes> got = inbox.got;
    std::sort(got.begin(), got.end(), [](const Bytes& a, const Bytes& b) { return a.size() < b.size(); });
    EXPECT_EQ(got[0], (Bytes{1, 2, 3}));
    EXPECT_EQ(got[1], Bytes(3000, 5));
}

TEST(UDPClientUtilsTest, ReceiveHandlerErrorIsLoggedAndReceivingGoesOn)
{
    Engine::LogCapture log;
    Peer server;
    UDPClientUtils client;
    Inbox inbox;
    auto sink = inbox.sink();
    client.InitSocket(targetFor(server), nullptr, [&](std::span<const std::uint8_t> b) {
        // Only the one-byte datagram throws, and it never reaches the inbox. The inbox count of 1
        // therefore stands for the two-byte datagram, received although a handler call failed.
        if (b.size() == 1)
            throw std::runtime_error("bad datagram");
        sink(b);
    });
    server.sendTo(clientEndpoint(client), Bytes{1});
    server.sendTo(clientEndpoint(client), Bytes{1, 2});
    ASSERT_TRUE(waitFor([&] { return inbox.size() == 1; }));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "bad datagram"), 1);
}

Packet::NetPacket envelopeOfSize(std::size_t size)
{
    // opCode takes 2 bytes, the opData tag 1 and its length 2 (for 128..16383).
    Packet::NetPacket p;
    p.set_opcode(Packet::GAME);
    // For 1023 this gives 1018 bytes of data: 2 + 1 + 2 + 1018. The fixed 5 holds for sizes from
    // 133 to 16388; below that the length field shrinks to one byte.
    p.set_opdata(std::string(size - 5, 'x'));
    return p;
}

TEST(UDPClientUtilsTest, EnvelopeOf1023BytesIsNotSentTheNextIs)
{
    Engine::LogCapture log;
    Peer peer;
    UDPClientUtils client;
    client.InitSocket(targetFor(peer, 0x12345), nullptr, UDPClientUtils::OnUDPReceiveDataDelegate{});
    const Packet::NetPacket big = envelopeOfSize(1023);
    ASSERT_EQ(big.ByteSizeLong(), 1023u);
    // The envelope alone is under 1024 bytes; the two prefix bytes take it to 1025, so the limit
    // has to be applied to the whole datagram.
    client.SocketSend(big);
    Packet::NetPacket small;
    small.set_opcode(Packet::GAME_START);
    client.SocketSend(small);
    const auto got = peer.receive();
    ASSERT_TRUE(got);
    // 45 23 is the game id prefix, then 08 is the tag of field 1 as a varint and 06 its value, the
    // opcode.
    EXPECT_EQ(*got, (Bytes{0x45, 0x23, 0x08, 0x06}));
    EXPECT_TRUE(peer.quiet());
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "1025 bytes"), 1);
    // Sent only after the quiet check, which it would otherwise upset. 1022 + 2 lands exactly on
    // the limit.
    client.SocketSend(envelopeOfSize(1022));
    const auto full = peer.receive();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), 1024u);
}

TEST(UDPClientUtilsTest, GarbageDatagramIsDroppedAndTheNextValidOneDelivered)
{
    Peer server;
    UDPClientUtils client;
    std::mutex mutex;
    std::vector<int> ops;
    // A handler taking a NetPacket receives parsed envelopes instead of raw bytes, so parsing
    // happens in the client before this runs.
    client.InitSocket(targetFor(server), nullptr, [&](const Packet::NetPacket& p) {
        std::lock_guard lock(mutex);
        ops.push_back(p.opcode());
    });
    const udp::endpoint to = clientEndpoint(client);
    // Read as a protobuf tag, these bytes make 4194303, whose low three bits are 7. No wire type
    // has that number, so parsing must fail.
    server.sendTo(to, Bytes{0xff, 0xff, 0xff, 0x01});
    Packet::NetPacket start;
    start.set_opcode(Packet::GAME_START);
    const std::string bytes = start.SerializeAsString();
    server.sendTo(to, Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return ops.size() == 1;
    }));
    EXPECT_TRUE(server.quiet());
    std::lock_guard lock(mutex);
    EXPECT_EQ(ops, (std::vector<int>{Packet::GAME_START}));
}

TEST(UDPClientUtilsTest, LateCompletionAfterDisconnectTouchesNothing)
{
    Peer peer;
    UDPClientUtils client;
    Inbox inbox;
    client.InitSocket(targetFor(peer), nullptr, inbox.sink());
    // Taken while the socket is open, because the port is needed again after Disconnect.
    const udp::endpoint to = clientEndpoint(client);
    client.SocketSendBytes(Bytes{1});
    ASSERT_TRUE(peer.receive());
    // Makes sure a buffer is in the free list, so that the zero after Disconnect shows the list
    // being emptied.
    ASSERT_TRUE(waitFor([&] { return client.FreeBufferCount() == 1; }));
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.FreeBufferCount(), 0u);

    // Plays a successful completion that arrives after the disconnect. It must not put a buffer
    // back or start a send.
    client.SendCallback(std::error_code{});
    EXPECT_EQ(client.FreeBufferCount(), 0u);
    EXPECT_EQ(client.WaitingCount(), 0u);
    // Sending on a disconnected client neither throws nor takes a buffer, and nothing reaches the
    // peer.
    client.SocketSendBytes(Bytes{2});
    EXPECT_EQ(client.FreeBufferCount(), 0u);
    EXPECT_TRUE(peer.quiet());

    peer.sendTo(to, Bytes{3});
    // Also gives a wrongly delivered datagram 50 ms to reach the inbox before the count is
    // checked.
    EXPECT_TRUE(peer.quiet());
    EXPECT_EQ(inbox.size(), 0u);
    client.Disconnect(); // twice is harmless
}

TEST(UDPClientUtilsTest, FailedSendStillReturnsItsBufferAndStartsTheNext)
{
    Engine::LogCapture log;
    UDPClientUtils client;
    UDPClientUtils::Target t;
    // The limited broadcast address without the broadcast option: every send fails.
    t.address = asio::ip::address_v4::broadcast();
    t.port = 9;
    client.InitSocket(t, nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{});
    for (int i = 0; i < 5; ++i)
        client.SocketSendBytes(Bytes{std::uint8_t(i)});
    ASSERT_TRUE(waitFor([&] { return !client.IsSending(); }));
    EXPECT_EQ(client.WaitingCount(), 0u);
    // The exact number depends on timing: a buffer returned by one failed send can serve a later
    // one, so five sends may need anything from one buffer to five.
    EXPECT_GE(client.FreeBufferCount(), 1u);
    // Five sends fail but one warning is expected, so repeated failures must not fill the log.
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "send failed"), 1);
}

TEST(UDPClientUtilsTest, OpeningFailuresReachTheCaller)
{
    Peer peer;
    {
        SCOPED_TRACE("replay");
        UDPClientUtils client;
        auto t = targetFor(peer);
        t.replayMode = true;
        bool inited = false;
        // Caught by hand because the message text is checked as well as the type.
        try {
            client.InitSocket(
                t, [&] { inited = true; }, UDPClientUtils::OnUDPReceiveBytesDelegate{});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "录像播放，不初始化UDP链接");
        }
        EXPECT_FALSE(inited);
        EXPECT_FALSE(client.IsConnected());
    }
    // Values on both sides of the valid range. Cut to 16 bits, 70000 would become the usable port
    // 4464, so the check has to come before any narrowing.
    for (int port : {0, -1, 65536, 70000}) {
        SCOPED_TRACE(port);
        UDPClientUtils client;
        auto t = targetFor(peer);
        t.port = port;
        EXPECT_THROW(client.InitSocket(t, nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{}), std::invalid_argument);
    }
    {
        SCOPED_TRACE("unresolvable");
        UDPClientUtils client;
        auto t = targetFor(peer);
        // A label over 63 bytes: the resolver refuses the name without sending a query.
        t.host = std::string(64, 'a') + ".invalid";
        // std::system_error derives from std::runtime_error, so a resolver error thrown in that
        // form satisfies this too.
        EXPECT_THROW(client.InitSocket(t, nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{}), std::runtime_error);
        EXPECT_FALSE(client.IsConnected());
    }
    {
        SCOPED_TRACE("opened once");
        UDPClientUtils client;
        client.InitSocket(targetFor(peer), nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{});
        EXPECT_EQ(client.ServerAddress(), asio::ip::make_address_v4("127.0.0.1"));
        EXPECT_THROW(client.InitSocket(targetFor(peer), nullptr, UDPClientUtils::OnUDPReceiveBytesDelegate{}),
                     std::logic_error);
    }
}

TEST(UDPClientUtilsTest, HexTextOfLeadingBytes)
{
    const Bytes b{0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(UDPClientUtils::bytestohexstring(b, 4), "000fa0ff");
    EXPECT_EQ(UDPClientUtils::bytestohexstring(b, 2), "000f");
    EXPECT_EQ(UDPClientUtils::bytestohexstring(b, 0), "");
    // Asking for 5 of 4 bytes must throw rather than give a shorter text.
    EXPECT_THROW((void)UDPClientUtils::bytestohexstring(b, 5), std::invalid_argument);
}

} // namespace
