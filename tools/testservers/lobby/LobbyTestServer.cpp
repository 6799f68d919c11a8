/*
 * Plays the server end of a length-prefixed TCP protocol over loopback, using blocking sockets and
 * no threads of its own. The constructor binds a port chosen by the kernel, and accept() then
 * wraps a connection's descriptor in a LobbyPeer that owns it. Waits for incoming data or
 * connections poll against one absolute deadline, so partial reads and interrupted calls don't
 * extend the limit. Setup failures throw, while later failures come back as false, an empty
 * optional or a null pointer.
 */
#include "lobby/LobbyTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace TestServers {

namespace {

// Rounds up, so 0.4 ms left becomes 1 and poll still sleeps. A passed deadline gives 0, since a
// negative timeout would make poll wait forever.
int msUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads errno, so call it directly after the failed system call.
[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("LobbyTestServer: ") + what + ": " + std::strerror(errno));
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

bool LobbyPeer::send(std::span<const std::uint8_t> bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// With 10 bytes and sizes {4, 4} it sends 4, calls between(0), sends 4, calls between(1), then
// sends the last 2. With {4, 20} the second piece is cut to 6 and no call follows it, because
// nothing is left to send.
bool LobbyPeer::sendChunks(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& sizes,
                           const std::function<void(std::size_t)>& between)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizes.size() && at < bytes.size(); ++i) {
        const std::size_t n = sizes[i] < bytes.size() - at ? sizes[i] : bytes.size() - at;
        if (!send(bytes.subspan(at, n)))
            return false;
        at += n;
        if (at < bytes.size() && between)
            between(i);
    }
    return at == bytes.size() || send(bytes.subspan(at));
}

// `out` must have room for `n` bytes. End of stream before `n` bytes counts as failure, and bytes
// already taken are not put back. Asking for 0 bytes succeeds at once, which is how a frame with
// an empty envelope passes.
bool LobbyPeer::readExact(std::uint8_t* out, std::size_t n, std::chrono::steady_clock::time_point deadline)
{
    std::size_t got = 0;
    while (got < n) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, msUntil(deadline));
        if (ready <= 0) {
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        const ssize_t r = ::recv(m_fd, out + got, n - got, 0);
        if (r <= 0) {
            if (r < 0 && errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

std::optional<Bytes> LobbyPeer::readFrame(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Bytes frame(4);
    if (!readExact(frame.data(), 4, deadline))
        return std::nullopt;
    const std::uint32_t length = std::uint32_t(frame[0]) | std::uint32_t(frame[1]) << 8 |
        std::uint32_t(frame[2]) << 16 | std::uint32_t(frame[3]) << 24;
    // The length counts its own 4 bytes: 0a 00 00 00 means 10, so 6 more follow. Checking before
    // the resize bounds the allocation at 16 MiB and keeps `length - 4` from wrapping around.
    if (length < 4 || length > (1u << 24))
        return std::nullopt;
    frame.resize(length);
    if (!readExact(frame.data() + 4, length - 4, deadline))
        return std::nullopt;
    return frame;
}

// Discards whatever the client still sends while waiting, so read expected frames first. A receive
// error such as a connection reset also counts as closed.
bool LobbyPeer::waitClosedByClient(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint8_t scratch[256];
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, msUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t r = ::recv(m_fd, scratch, sizeof scratch, 0);
        if (r == 0 || (r < 0 && errno != EINTR))
            return true;
    }
}

void LobbyPeer::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second close(), such as the destructor's, do nothing instead of closing a
        // descriptor number that may have been reused.
        m_fd = -1;
    }
}

void LobbyPeer::reset()
{
    if (m_fd < 0)
        return;
    // A zero linger time makes close send RST.
    const linger abort{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close();
}

LobbyTestServer::LobbyTestServer(Mode mode)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        fail("socket");
    sockaddr_in address = loopback(0);
    if (::bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        fail("bind");
    // Binding to port 0 let the kernel choose; this reads the choice back. Refuse mode stops after
    // this step.
    socklen_t length = sizeof address;
    if (::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("getsockname");
    m_port = ntohs(address.sin_port);

    if (mode == Mode::Listen) {
        listen();
    } else if (mode == Mode::NeverAccept) {
        // Backlog 0 holds one completed connection; once the blocker fills it the
        // kernel drops further handshakes, so a client's connect hangs until it gives up.
        if (::listen(m_listen, 0) != 0)
            fail("listen");
        m_blocker = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in to = loopback(m_port);
        if (m_blocker < 0 || ::connect(m_blocker, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            fail("connect blocker");
    }
}

LobbyTestServer::~LobbyTestServer()
{
    if (m_blocker >= 0)
        ::close(m_blocker);
    stopListening();
}

void LobbyTestServer::listen()
{
    if (::listen(m_listen, 16) != 0)
        fail("listen");
}

void LobbyTestServer::stopListening()
{
    if (m_listen >= 0) {
        ::close(m_listen);
        // The port number stays readable, but accept() now returns null and listen() throws.
        m_listen = -1;
    }
}

std::unique_ptr<LobbyPeer> LobbyTestServer::accept(std::chrono::milliseconds limit)
{
    if (m_listen < 0)
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pollfd p{m_listen, POLLIN, 0};
        const int ready = ::poll(&p, 1, msUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return nullptr;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return std::make_unique<LobbyPeer>(fd);
        // A client that gave up before being accepted is skipped, and the wait goes on with the
        // time left.
        if (errno != EINTR && errno != ECONNABORTED)
            return nullptr;
    }
}

// The value is not checked, so a test can send bad lengths: 10 gives 0a 00 00 00 and -1 gives ff
// ff ff ff.
Bytes LobbyTestServer::header(std::int32_t length)
{
    const auto raw = static_cast<std::uint32_t>(length);
    return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw >> 16),
            static_cast<std::uint8_t>(raw >> 24)};
}

Bytes LobbyTestServer::frame(std::span<const std::uint8_t> envelope)
{
    Bytes bytes = header(static_cast<std::int32_t>(envelope.size() + 4));
    bytes.insert(bytes.end(), envelope.begin(), envelope.end());
    return bytes;
}

} // namespace TestServers
