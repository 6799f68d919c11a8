#pragma once
// A lobby server on 127.0.0.1 for tests, driven step by step from the test's own
// thread: it listens on an ephemeral port, hands out accepted connections as
// LobbyPeer, and each peer sends bytes in the chunks the test chooses, reads the
// client's frames, or closes. Every wait is bounded.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace TestServers {

using Bytes = std::vector<std::uint8_t>;

// One accepted connection.
class LobbyPeer {
public:
    explicit LobbyPeer(int fd) : m_fd(fd) {}
    ~LobbyPeer() { close(); }
    LobbyPeer(const LobbyPeer&) = delete;
    LobbyPeer& operator=(const LobbyPeer&) = delete;

    // Writes all of `bytes` as one write.
    bool send(std::span<const std::uint8_t> bytes);
    // Writes `bytes` in pieces of the given sizes (the rest, if any, as a last
    // piece); between two pieces it calls `between(index of the piece just sent)`,
    // where the test waits until the client has read that piece.
    bool sendChunks(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& sizes,
                    const std::function<void(std::size_t)>& between);
    // Reads one length-prefixed frame and returns it whole (header included).
    [[nodiscard]] std::optional<Bytes> readFrame(std::chrono::milliseconds limit);
    // True once the client has closed or shut down its side.
    [[nodiscard]] bool waitClosedByClient(std::chrono::milliseconds limit);
    void close();
    // Closes with a reset instead of an orderly end: the client's next read
    // fails with an error (connection reset) rather than reading 0 bytes.
    void reset();

private:
    bool readExact(std::uint8_t* out, std::size_t n, std::chrono::steady_clock::time_point deadline);
    int m_fd = -1;
};

class LobbyTestServer {
public:
    enum class Mode {
        Listen,      // accepts connections
        Refuse,      // port bound but not listening: connects are refused until listen()
        NeverAccept, // the accept queue is kept full: connects never complete
    };

    explicit LobbyTestServer(Mode mode = Mode::Listen);
    ~LobbyTestServer();
    LobbyTestServer(const LobbyTestServer&) = delete;
    LobbyTestServer& operator=(const LobbyTestServer&) = delete;

    [[nodiscard]] int port() const noexcept { return m_port; }
    // Starts listening on the same port (after Refuse).
    void listen();
    // Closes the listening socket: further connects are refused.
    void stopListening();
    // The next connection, or none within `limit`.
    [[nodiscard]] std::unique_ptr<LobbyPeer> accept(std::chrono::milliseconds limit);

    // A frame: the 4-byte little-endian length (envelope size + 4) and the envelope.
    [[nodiscard]] static Bytes frame(std::span<const std::uint8_t> envelope);
    // A frame header carrying an arbitrary length field.
    [[nodiscard]] static Bytes header(std::int32_t length);

private:
    int m_listen = -1;
    int m_port = 0;
    int m_blocker = -1; // NeverAccept: the connection that fills the accept queue
};

} // namespace TestServers
