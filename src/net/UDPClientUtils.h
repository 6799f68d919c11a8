#pragma once
// The datagram socket of one battle. Sends envelopes to the battle server, each
// prefixed with the battle's game id, one datagram in flight at a time from a
// pool of reusable 1024-byte buffers, and hands every datagram that the server
// sends to a callback on the socket's own thread. UDPManager owns it and makes a
// new one for every battle and every reconnection; an object is never reopened.
//
// Threads: InitSocket, SocketSend and Disconnect run on the main thread; send and
// receive completions run on the socket's thread, which InitSocket starts and
// Disconnect ends.

#include <asio/ip/address_v4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace Packet {
class NetPacket;
}

class UDPClientUtils {
public:
    // Largest client datagram, game-id prefix included.
    static constexpr std::size_t kMaxSendBytes = 1024;
    // Receive buffer: any datagram up to the largest UDP payload fits.
    static constexpr std::size_t kReceiveBytes = 65536;

    using OnUDPInitedDelegate = std::function<void()>;
    // The parsed envelope of one datagram from the server; runs on the socket's thread.
    using OnUDPReceiveDataDelegate = std::function<void(const Packet::NetPacket&)>;
    // The raw bytes of one datagram from the server; runs on the socket's thread.
    using OnUDPReceiveBytesDelegate = std::function<void(std::span<const std::uint8_t>)>;

    // Where the socket sends. The net layer knows nothing of battles, so the
    // battle network manager hands in what it read from the matched game.
    struct Target {
        std::string host;                            // battle server host: an address or a name
        std::optional<asio::ip::address_v4> address; // when set, used instead of resolving `host`
        int port = 0;                                // the matched game's UDP port, 1..65535
        std::int32_t gameId = 0;                     // the matched game's id; its low 16 bits prefix each datagram
        std::string ip;                              // the matched game's ip: written to the log only
        bool replayMode = false;                     // the battle is a replay: no socket may be opened
    };

    // One send buffer; `bytes` always holds kMaxSendBytes.
    struct Buff {
        std::uint8_t bytes[kMaxSendBytes];
        int length = 0;
    };

    UDPClientUtils();
    ~UDPClientUtils();
    UDPClientUtils(const UDPClientUtils&) = delete;
    UDPClientUtils& operator=(const UDPClientUtils&) = delete;

    // Opens the socket and starts receiving; calls onInited at once on this thread.
    // Throws std::runtime_error in replay mode ("录像播放，不初始化UDP链接") and when
    // the host does not resolve or the socket cannot be opened; std::invalid_argument
    // for a port outside 1..65535.
    // A datagram that is no valid envelope is dropped (the packet log says so).
    void InitSocket(const Target& target, OnUDPInitedDelegate onInited, OnUDPReceiveDataDelegate onReceive);
    // The same with a raw-bytes receiver: no envelope parsing.
    void InitSocket(const Target& target, OnUDPInitedDelegate onInited, OnUDPReceiveBytesDelegate onReceive);

    [[nodiscard]] bool IsConnected() const noexcept;
    // The server address the socket sends to; none before InitSocket.
    [[nodiscard]] std::optional<asio::ip::address_v4> ServerAddress() const;
    // The local port the socket is bound to; 0 before InitSocket.
    [[nodiscard]] std::uint16_t LocalPort() const;

    // Frames and sends one envelope; nothing while not connected. A datagram
    // over kMaxSendBytes is dropped with a warning.
    void SocketSend(const Packet::NetPacket& netPacket);
    // The same for an envelope already serialized.
    void SocketSendBytes(std::span<const std::uint8_t> envelope);

    // Completion of a send; normally called on the socket's thread. After
    // Disconnect it does nothing.
    void SendCallback(const std::error_code& result);

    // Closes the socket, empties the pool and the waiting queue and drops the
    // receive callback; a completion that arrives afterwards does nothing.
    void Disconnect();

    // Lowercase hexadecimal of the first `bytelength` bytes, no separators.
    [[nodiscard]] static std::string bytestohexstring(std::span<const std::uint8_t> bytes, std::size_t bytelength);

    // Diagnostics, read under the lock.
    [[nodiscard]] std::size_t FreeBufferCount() const;
    [[nodiscard]] std::size_t WaitingCount() const;
    [[nodiscard]] bool IsSending() const;

private:
    struct Impl;
    void Open(const Target& target, OnUDPInitedDelegate onInited);
    // Under lockobj: a free buffer, or a new one when the pool is empty.
    Buff* TakeBuffer();
    // Queues `buff` behind the datagram in flight, or sends it at once.
    void Enqueue(Buff* buff);

    // Shared with the socket's thread, which keeps it alive while it runs, so a
    // completion never outlives what it touches.
    std::shared_ptr<Impl> m_impl;
};
