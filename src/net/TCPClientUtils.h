#pragma once
// The lobby connection: one TCP stream to the lobby server on which NetPacket
// envelopes travel in length-prefixed frames (4-byte little-endian length that
// counts itself, then the envelope). The hot-fix assembly creates it on the main
// thread, starts it, sends through it and gets every received envelope through a
// callback. A receive thread of its own connects (a time limit per attempt, at
// most three failed attempts since InitSocket), reconnects after a loss, reads,
// reassembles frames and calls both callbacks; nothing else runs there.
//
// Do not destroy the client from one of its own callbacks: the destructor stops
// and joins the receive thread.

#include "packet/LobbyFrameAssembler.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TCPClientUtils {
public:
    // Outcome of one connection attempt; called on the receive thread.
    using OnTCPInitedDelegate = std::function<void(bool successed)>;
    // One received frame's envelope bytes (possibly empty); valid only during the
    // call; called on the receive thread.
    using OnTCPReceiveDataDelegate = std::function<void(std::span<const std::uint8_t> stream)>;

    struct Settings {
        // Lobby end point. An empty host takes GameConfig::TcpClient and a port of 0
        // takes GameConfig::TcpPort, both read when InitSocket runs.
        std::string host;
        int port = 0;
        // How long one connection attempt may take before it counts as failed.
        std::chrono::milliseconds connectLimit{1000};
        // Wait after a failed attempt or a lost connection before the next attempt.
        std::chrono::milliseconds reconnectPause{1000};
    };

    // Thread-safe diagnostic text with a bound: appending beyond it drops the
    // oldest bytes, never splitting a UTF-8 character. Every change replaces the
    // text whole under its lock.
    class DiagnosticText {
    public:
        static constexpr std::size_t kBound = 16 * 1024; // bytes

        [[nodiscard]] std::string get() const;
        void set(std::string text);
        void append(std::string_view text);
        void clear() { set({}); }

    private:
        mutable std::mutex m_lock;
        std::string m_text;
    };

    static constexpr std::size_t kRecvBufferSize = 1024;
    static constexpr int kMaxErrorCount = 3;

    // Connection failures and the hexadecimal text of every read, for the hot-fix
    // assembly to show; emptied by InitSocket.
    static DiagnosticText ErrorMessage;

    TCPClientUtils();
    explicit TCPClientUtils(Settings settings);
    ~TCPClientUtils();
    TCPClientUtils(const TCPClientUtils&) = delete;
    TCPClientUtils& operator=(const TCPClientUtils&) = delete;

    // Stores the callbacks, resolves the end point (blocking the caller), resets
    // the failure count and ErrorMessage, and starts the receive thread. A client
    // starts once; a second call is logged and ignored.
    void InitSocket(OnTCPInitedDelegate onTCPInitedDelegate, OnTCPReceiveDataDelegate onTCPReceiveDataDelegate);

    // Writes one whole frame on the calling thread. False when there is no
    // connected socket or the write failed; never raises SIGPIPE.
    bool SocketSend(const Packet::NetPacket& netPacket);

    // Stops the client: no callback runs once this returns (called from a callback,
    // none runs after that callback). Wakes a blocked read, connect or pause; joins
    // the receive thread unless called on it.
    void SocketQuit();

    // A connection attempt is under way or a connection stands.
    [[nodiscard]] bool Connecting() const noexcept { return m_bConnecting.load(); }

    // The first `bytelength` bytes as lowercase hexadecimal, two digits per byte.
    [[nodiscard]] static std::string bytestohexstring(std::span<const std::uint8_t> bytes, std::size_t bytelength);
    // Value of one hexadecimal digit; 0 for any other character.
    [[nodiscard]] static int hexCharToInt(char c) noexcept;
    // One byte per pair of digits, high half first; a non-digit counts as 0 and a
    // last single digit is ignored.
    [[nodiscard]] static std::vector<std::uint8_t> hexstringToBytes(std::string_view s);

private:
    struct Socket;
    struct EndPoint {
        std::uint32_t address = 0; // IPv4, network byte order
        std::uint16_t port = 0;    // host byte order
    };

    void SocketConnet();
    [[nodiscard]] std::string ConnectSocket(const EndPoint& ipep, Socket& sock);
    void SocketReceive();
    // Reads once into recvData and hands on the completed frames; false when the
    // connection is gone (closed, failed, or a protocol error).
    bool receiveOnce(Socket& sock);
    void loseConnection();
    // Sleeps up to `limit`; returns early (true) once SocketQuit has been called.
    bool waitForQuit(std::chrono::milliseconds limit);
    [[nodiscard]] std::shared_ptr<Socket> currentSocket() const;

    Settings m_settings;

    std::shared_ptr<Socket> clientSocket; // guarded by m_socketLock
    mutable std::mutex m_socketLock;      // held only to read or swap the pointer
    std::string m_host;                   // as configured, for the texts
    int m_port = 0;
    bool m_bHaveEndPoint = false;
    std::uint32_t ip = 0; // network byte order
    EndPoint ipEnd;

    std::vector<std::uint8_t> recvData;
    std::size_t recvLen = 0;

    std::thread connectThread;
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bConnecting{false};
    std::atomic<bool> m_bEnd{false};
    int m_nErrorCount = 0; // receive thread only

    OnTCPInitedDelegate m_OnInited;
    OnTCPReceiveDataDelegate m_OnReceiveData;

    // Frames in progress across reads, and the storage each envelope is taken into.
    Packet::LobbyFrameAssembler m_assembler;
    std::string m_envelope;

    // Self-pipe written once by SocketQuit; every wait of the receive thread polls
    // it, so a stop never waits for a timeout.
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
