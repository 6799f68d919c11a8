/*
 * Runs one battle's UDP socket on a state object shared by its owner and one io thread. Open
 * resolves the server, binds, arms the first receive and starts the thread; each completed receive
 * then filters by sender, calls the stored callback and arms the next. Sends fill a pooled buffer
 * on the caller's thread and pass through Enqueue, and each completion recycles its buffer and
 * starts the next waiting one. The connected flag ends both chains, and one mutex covers the pool,
 * the queue and the in-flight state.
 */
#include "net/UDPClientUtils.h"

#include "NetPacket.pb.h"
#include "lockstep/Hex.h"
#include "packet/BattleDatagram.h"
#include "packet/PacketCodec.h"
#include "services/util/EngineTools.h"

#include <asio/dispatch.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using asio::ip::udp;

struct UDPClientUtils::Impl {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;

    OnUDPInitedDelegate m_OnInited;
    OnUDPReceiveDataDelegate m_OnReceiveData;
    OnUDPReceiveBytesDelegate m_OnReceiveBytes;
    asio::ip::address_v4 ip;
    udp::socket m_udpClient{io};
    udp::endpoint m_serverIPEndPoint;
    std::atomic<bool> m_isConnected{false};
    // Low half of gameId for the raw-bytes send, which writes the header itself; the NetPacket
    // send passes the full gameId on.
    std::uint16_t gameIdPrefix = 0;
    std::int32_t gameId = 0;

    // lockobj guards the two queues, sending, sending_buff and the owned buffers.
    mutable std::mutex lockobj;
    bool sending = false;
    std::deque<Buff*> m_cacheBuff;
    std::deque<Buff*> sendMsgInfoQueue;
    Buff* sending_buff = nullptr;
    // Every buffer ever made. They live as long as this object, so a send that
    // is still in the kernel when Disconnect empties the queues reads valid memory.
    std::vector<std::unique_ptr<Buff>> ownedBuffers;

    // Receive state, touched only on the socket's thread.
    std::unique_ptr<std::uint8_t[]> receiveBuffer{new std::uint8_t[kReceiveBytes]};
    udp::endpoint sender;
    Packet::NetPacket received; // reused for every datagram

    // Written once by Open on the main thread, read there afterwards.
    std::optional<asio::ip::address_v4> resolvedAddress;
    std::uint16_t localPort = 0;

    std::atomic<bool> sendFailing{false};
    std::thread thread;
    // Stored by the thread as it starts. The default id equals no running thread, so a Disconnect
    // before that takes the joining path.
    std::atomic<std::thread::id> threadId{};

    // The buffer and sender are members because asio fills them after this call returns, so a
    // second receive must not be armed until the first completes.
    void StartReceive()
    {
        m_udpClient.async_receive_from(asio::buffer(receiveBuffer.get(), kReceiveBytes), sender,
                                       [this](const std::error_code& ec, std::size_t n) { ReceiveCallback(ec, n); });
    }

    void ReceiveCallback(const std::error_code& ec, std::size_t length)
    {
        // Tested before the error, so the abort caused by closing the socket ends the chain
        // without a log line.
        if (!m_isConnected.load())
            return; // closed: receiving ends here
        if (ec) {
            if (ec != asio::error::operation_aborted)
                EngineTools::LogWarning("UDPClientUtils: receive failed: " + ec.message());
        } else if (sender != m_serverIPEndPoint) {
            // The comparison covers address and port, so a datagram from another port of the
            // server's host is dropped too.
            EngineTools::Log("UDPClientUtils: datagram from a sender other than the battle server dropped");
        } else if (m_OnReceiveData || m_OnReceiveBytes) {
            try {
                const std::span<const std::uint8_t> bytes(receiveBuffer.get(), length);
                // Each InitSocket overload sets one of the two callbacks. Later datagrams
                // overwrite the buffer and the parsed packet, so a callback must copy what it
                // keeps.
                if (m_OnReceiveBytes)
                    m_OnReceiveBytes(bytes);
                else if (Packet::parseEnvelope(bytes, received))
                    m_OnReceiveData(received);
            } catch (const std::exception& e) {
                // The receive handler is the top of this thread's work: log, keep receiving.
                EngineTools::LogError(std::string("UDPClientUtils: receive handler failed: ") + e.what());
            }
        }
        // Read again because the callback may have called Disconnect. Arming only after the
        // handler returns keeps the bytes it reads from being overwritten.
        if (m_isConnected.load())
            StartReceive();
    }

    // asio does not copy the bytes, so buff must stay unchanged until the completion; that is why
    // SendCallback returns it to the pool.
    void SendData(Buff* buff, int length)
    {
        m_udpClient.async_send_to(asio::buffer(buff->bytes, static_cast<std::size_t>(length)), m_serverIPEndPoint,
                                  [this](const std::error_code& ec, std::size_t) { SendCallback(ec); });
    }

    void StartSend(Buff* buff)
    {
        // Every socket operation runs on the socket's thread: asio sockets are not
        // safe for concurrent use, and the receive is always outstanding there.
        asio::dispatch(io, [this, buff] { SendData(buff, buff->length); });
    }

    // Passes the socket from one datagram to the next. With A in flight and B waiting, A's
    // completion returns A to the pool, makes B the sending_buff and leaves sending true, so a
    // concurrent Enqueue of C still lines up behind B.
    void SendCallback(const std::error_code& ec)
    {
        if (!m_isConnected.load())
            return; // Disconnect emptied the queues; the buffer stays out of the pool
        // exchange returns the previous value, so a run of failures gives one warning: fail, fail,
        // success, fail logs twice.
        if (ec) {
            // A failed send still frees its buffer and starts the next one below.
            if (!sendFailing.exchange(true))
                EngineTools::LogWarning("UDPClientUtils: send failed: " + ec.message());
        } else {
            sendFailing.store(false);
        }
        Buff* next = nullptr;
        {
            std::lock_guard lock(lockobj);
            // Null when no send is in flight, as in a direct call of the public SendCallback; the
            // test keeps null out of the pool.
            if (sending_buff)
                m_cacheBuff.push_back(sending_buff);
            sending_buff = nullptr;
            if (sendMsgInfoQueue.empty()) {
                sending = false;
            } else {
                next = sendMsgInfoQueue.front();
                sendMsgInfoQueue.pop_front();
                sending_buff = next;
            }
        }
        if (next)
            StartSend(next);
    }
};

namespace {

// Checked before any callback is kept, so a refused call changes nothing.
void CheckCanOpen(const UDPClientUtils::Target& target, bool alreadyOpened)
{
    if (target.replayMode)
        throw std::runtime_error("录像播放，不初始化UDP链接");
    if (target.port < 1 || target.port > 65535)
        throw std::invalid_argument("UDPClientUtils: port " + std::to_string(target.port) + " outside 1..65535");
    // The callers pass whether resolvedAddress is set. That happens after a successful bind and
    // Disconnect does not undo it, so a closed object is refused as well.
    if (alreadyOpened)
        throw std::logic_error("UDPClientUtils: a socket is opened only once");
}

} // namespace

UDPClientUtils::UDPClientUtils() : m_impl(std::make_shared<Impl>()) {}

UDPClientUtils::~UDPClientUtils() { Disconnect(); }

void UDPClientUtils::InitSocket(const Target& target, OnUDPInitedDelegate onInited, OnUDPReceiveDataDelegate onReceive)
{
    CheckCanOpen(target, m_impl->resolvedAddress.has_value());
    m_impl->m_OnReceiveData = std::move(onReceive);
    Open(target, std::move(onInited));
}

void UDPClientUtils::InitSocket(const Target& target, OnUDPInitedDelegate onInited, OnUDPReceiveBytesDelegate onReceive)
{
    CheckCanOpen(target, m_impl->resolvedAddress.has_value());
    m_impl->m_OnReceiveBytes = std::move(onReceive);
    Open(target, std::move(onInited));
}

void UDPClientUtils::Open(const Target& target, OnUDPInitedDelegate onInited)
{
    Impl& s = *m_impl;
    s.m_OnInited = std::move(onInited);
    EngineTools::Log("udp init ip = " + target.ip + ", port = " + std::to_string(target.port));

    if (target.address) {
        s.ip = *target.address;
    } else {
        std::error_code ec;
        // This overload reports a host that is no dotted address through ec instead of throwing,
        // and only then is the resolver asked.
        const asio::ip::address_v4 literal = asio::ip::make_address_v4(target.host, ec);
        if (!ec) {
            s.ip = literal;
        } else {
            // Blocks the caller, as the battle start does anyway.
            udp::resolver resolver(s.io);
            const auto results = resolver.resolve(udp::v4(), target.host, std::to_string(target.port));
            if (results.empty())
                throw std::runtime_error("UDPClientUtils: host " + target.host + " has no IPv4 address");
            s.ip = results.begin()->endpoint().address().to_v4();
        }
    }
    s.m_serverIPEndPoint = udp::endpoint(s.ip, static_cast<std::uint16_t>(target.port));
    s.gameIdPrefix = Packet::datagramGameId(target.gameId);
    s.gameId = target.gameId;

    s.m_udpClient.open(udp::v4());
    s.m_udpClient.bind(udp::endpoint(asio::ip::address_v4::any(), 0));
    s.localPort = s.m_udpClient.local_endpoint().port();
    s.resolvedAddress = s.ip;
    // No completion can run until the thread calls io.run(), and by then m_isConnected is true.
    // Were it still false, the first ReceiveCallback would take the socket for closed and stop
    // receiving.
    s.StartReceive();
    s.work.emplace(asio::make_work_guard(s.io));
    s.m_isConnected.store(true);
    s.thread = std::thread([keep = m_impl] {
        keep->threadId.store(std::this_thread::get_id());
        // An exception leaves io.run() without stopping the io_context, so run can be called again
        // directly; a normal return means no work is left and ends the thread.
        for (;;) {
            try {
                keep->io.run();
                return;
            } catch (const std::exception& e) {
                EngineTools::LogError(std::string("UDPClientUtils: socket thread: ") + e.what());
            } catch (...) {
                EngineTools::LogError("UDPClientUtils: socket thread: unknown error");
            }
        }
    });
    // The thread is already running, so a receive callback may come before or during this call.
    if (s.m_OnInited)
        s.m_OnInited();
}

bool UDPClientUtils::IsConnected() const noexcept { return m_impl->m_isConnected.load(); }

std::optional<asio::ip::address_v4> UDPClientUtils::ServerAddress() const { return m_impl->resolvedAddress; }

std::uint16_t UDPClientUtils::LocalPort() const { return m_impl->localPort; }

// Allocates only when no buffer is free, so the number of buffers settles at the peak of those in
// use together. The unique_ptr keeps a Buff's address fixed when ownedBuffers reallocates.
UDPClientUtils::Buff* UDPClientUtils::TakeBuffer()
{
    Impl& s = *m_impl;
    std::lock_guard lock(s.lockobj);
    if (s.m_cacheBuff.empty()) {
        s.ownedBuffers.push_back(std::make_unique<Buff>());
        return s.ownedBuffers.back().get();
    }
    Buff* buff = s.m_cacheBuff.front();
    s.m_cacheBuff.pop_front();
    return buff;
}

void UDPClientUtils::Enqueue(Buff* buff)
{
    Impl& s = *m_impl;
    {
        std::lock_guard lock(s.lockobj);
        // Test and claim share one lock: otherwise a completion could empty the queue between them
        // and leave buff waiting with nothing to start it.
        if (s.sending) {
            s.sendMsgInfoQueue.push_back(buff);
            return;
        }
        s.sending = true;
        s.sending_buff = buff;
    }
    s.StartSend(buff);
}

void UDPClientUtils::SocketSend(const Packet::NetPacket& netPacket)
{
    Impl& s = *m_impl;
    if (!s.m_isConnected.load())
        return;
    Buff* buff = TakeBuffer();
    // Written straight into the pooled buffer: steady sending allocates nothing.
    const auto length = Packet::writeBattleDatagram(s.gameId, netPacket, std::span<std::uint8_t>(buff->bytes));
    if (!length) {
        {
            std::lock_guard lock(s.lockobj);
            s.m_cacheBuff.push_back(buff);
        }
        EngineTools::LogWarning("UDPClientUtils: datagram of " +
                                std::to_string(netPacket.ByteSizeLong() + Packet::kBattleDatagramHeaderBytes) +
                                " bytes over " + std::to_string(kMaxSendBytes) + " dropped");
        return;
    }
    buff->length = static_cast<int>(*length);
    Enqueue(buff);
}

void UDPClientUtils::SocketSendBytes(std::span<const std::uint8_t> envelope)
{
    Impl& s = *m_impl;
    if (!s.m_isConnected.load())
        return;
    // The header counts toward the limit: an envelope of 1022 bytes gives 1024 and is sent, one of
    // 1023 gives 1025 and is dropped before a buffer is taken.
    const std::size_t total = envelope.size() + Packet::kBattleDatagramHeaderBytes;
    if (total > kMaxSendBytes) {
        EngineTools::LogWarning("UDPClientUtils: datagram of " + std::to_string(total) + " bytes over " +
                                std::to_string(kMaxSendBytes) + " dropped");
        return;
    }
    Buff* buff = TakeBuffer();
    // Low byte first: game id 70000 has prefix 4464, 0x1170, written as 0x70, 0x11.
    buff->bytes[0] = static_cast<std::uint8_t>(s.gameIdPrefix & 0xFFu);
    buff->bytes[1] = static_cast<std::uint8_t>(s.gameIdPrefix >> 8);
    if (!envelope.empty())
        std::memcpy(buff->bytes + Packet::kBattleDatagramHeaderBytes, envelope.data(), envelope.size());
    buff->length = static_cast<int>(total);
    Enqueue(buff);
}

void UDPClientUtils::SendCallback(const std::error_code& result) { m_impl->SendCallback(result); }

void UDPClientUtils::Disconnect()
{
    Impl& s = *m_impl;
    s.m_isConnected.store(false);
    {
        std::lock_guard lock(s.lockobj);
        s.m_cacheBuff.clear();
        s.sendMsgInfoQueue.clear();
    }
    // Not joinable before InitSocket or after an earlier Disconnect, so a repeated call, such as
    // the destructor's, ends here.
    if (!s.thread.joinable())
        return;
    // Posted so that the close runs on the socket's thread. It aborts the pending receive, and
    // with the work guard gone io.run() then runs out of work and returns.
    asio::post(s.io, [impl = &s] {
        std::error_code ignored;
        impl->m_udpClient.close(ignored);
    });
    s.work.reset();
    if (s.threadId.load() == std::this_thread::get_id()) {
        // Called from a completion on the socket's own thread: it cannot wait for
        // itself. The thread holds the state alive until its last handler ends.
        s.thread.detach();
        return;
    }
    s.thread.join();
    // Cleared after the join because the socket's thread reads the callbacks without a lock. On
    // the detached path they last as long as the state.
    s.m_OnReceiveData = nullptr;
    s.m_OnReceiveBytes = nullptr;
    s.m_OnInited = nullptr;
}

std::string UDPClientUtils::bytestohexstring(std::span<const std::uint8_t> bytes, std::size_t bytelength)
{
    if (bytelength > bytes.size())
        throw std::invalid_argument("bytestohexstring: length " + std::to_string(bytelength) + " over " +
                                    std::to_string(bytes.size()) + " bytes");
    return LockStep::ToHex(bytes.first(bytelength));
}

std::size_t UDPClientUtils::FreeBufferCount() const
{
    std::lock_guard lock(m_impl->lockobj);
    return m_impl->m_cacheBuff.size();
}

// Excludes the datagram in flight: three sends before the first completion give 2.
std::size_t UDPClientUtils::WaitingCount() const
{
    std::lock_guard lock(m_impl->lockobj);
    return m_impl->sendMsgInfoQueue.size();
}

bool UDPClientUtils::IsSending() const
{
    std::lock_guard lock(m_impl->lockobj);
    return m_impl->sending;
}
