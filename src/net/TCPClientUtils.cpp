// The lobby client (TCPClientUtils.h has its contract and threads).
//
// Sections: local helpers | the socket of one attempt | diagnostic text |
// set-up and start | sending and stopping | connecting | receiving |
// hexadecimal text

#include "net/TCPClientUtils.h"

#include "NetPacket.pb.h"
#include "lockstep/Hex.h"
#include "packet/LobbyFrameAssembler.h"
#include "services/config/GameConfig.h"
#include "services/util/EngineTools.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

// ---- Local helpers ----------------------------------------------------------

namespace {

// The client whose receive thread is the current thread, if any: lets SocketQuit
// tell whether it runs on that thread without reading the thread object, which
// another thread may be joining.
thread_local const TCPClientUtils* t_receivingClient = nullptr;

std::string errnoText(int error) { return std::system_category().message(error); }

// Milliseconds left until `deadline`, rounded up so that a wait never ends early.
int msUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

bool setBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Drops whole UTF-8 characters from the front until `text` fits `bound`.
void trimFront(std::string& text, std::size_t bound)
{
    if (text.size() <= bound)
        return;
    std::size_t drop = text.size() - bound;
    while (drop < text.size() && (static_cast<unsigned char>(text[drop]) & 0xC0) == 0x80)
        ++drop;
    text.erase(0, drop);
}

} // namespace

// ---- The socket of one attempt ----------------------------------------------

// One connection attempt's socket. Shared so that a sender on another thread
// keeps the descriptor open while it writes: a descriptor is never closed under
// a running call and then reused by an unrelated socket.
struct TCPClientUtils::Socket {
    int fd = -1;
    std::atomic<bool> connected{false};
    std::mutex writeLock; // keeps frames of two senders from interleaving

    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// ---- Diagnostic text --------------------------------------------------------

TCPClientUtils::DiagnosticText TCPClientUtils::ErrorMessage;

std::string TCPClientUtils::DiagnosticText::get() const
{
    std::lock_guard lock(m_lock);
    return m_text;
}

void TCPClientUtils::DiagnosticText::set(std::string text)
{
    trimFront(text, kBound);
    std::lock_guard lock(m_lock);
    m_text = std::move(text);
}

void TCPClientUtils::DiagnosticText::append(std::string_view text)
{
    std::lock_guard lock(m_lock);
    std::string next;
    next.reserve(m_text.size() + text.size());
    next.append(m_text).append(text);
    trimFront(next, kBound);
    m_text = std::move(next);
}

// ---- Set-up and start -------------------------------------------------------

TCPClientUtils::TCPClientUtils() : TCPClientUtils(Settings{}) {}

TCPClientUtils::TCPClientUtils(Settings settings) : m_settings(std::move(settings)), recvData(kRecvBufferSize)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    } else {
        // Without the pipe a stop still lands: every wait is bounded and tests m_bEnd.
        EngineTools::LogError("TCPClientUtils: no wake pipe: " + errnoText(errno));
    }
}

TCPClientUtils::~TCPClientUtils()
{
    SocketQuit();
    if (connectThread.joinable()) {
        if (t_receivingClient == this)
            connectThread.detach();
        else
            connectThread.join();
    }
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void TCPClientUtils::InitSocket(OnTCPInitedDelegate onTCPInitedDelegate,
                                OnTCPReceiveDataDelegate onTCPReceiveDataDelegate)
{
    if (connectThread.joinable() || m_bEnd.load()) {
        EngineTools::LogError("TCPClientUtils InitSocket: this client was already started; make a new one");
        return;
    }
    m_host = m_settings.host.empty() ? GameConfig::TcpClient : m_settings.host;
    m_port = m_settings.port == 0 ? GameConfig::TcpPort : m_settings.port;
    EngineTools::Log("TCPClientUtils InitSocket: " + m_host + ": " + std::to_string(m_port));

    m_OnInited = std::move(onTCPInitedDelegate);
    m_OnReceiveData = std::move(onTCPReceiveDataDelegate);

    m_bHaveEndPoint = false;
    if (m_port <= 0 || m_port > 65535) {
        EngineTools::LogError("TCPClientUtils InitSocket: lobby port " + std::to_string(m_port) + " is out of range");
    } else {
        in_addr parsed{};
        if (::inet_pton(AF_INET, m_host.c_str(), &parsed) == 1) {
            ip = parsed.s_addr;
            m_bHaveEndPoint = true;
        } else {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int rc = m_host.empty() ? EAI_NONAME : ::getaddrinfo(m_host.c_str(), nullptr, &hints, &found);
            if (rc == 0 && found != nullptr) {
                ip = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
                m_bHaveEndPoint = true;
            } else {
                EngineTools::LogError("TCPClientUtils InitSocket: cannot resolve lobby host \"" + m_host +
                                      "\": " + ::gai_strerror(rc));
            }
            if (found != nullptr)
                ::freeaddrinfo(found);
        }
    }
    // Without an end point every attempt fails, so the client ends after its third
    // failure and reports onInited(false), as for an unreachable server.
    ipEnd = EndPoint{ip, static_cast<std::uint16_t>(m_bHaveEndPoint ? m_port : 0)};

    m_nErrorCount = 0;
    ErrorMessage.clear();
    connectThread = std::thread([this] { SocketReceive(); });
}

// ---- Sending and stopping ---------------------------------------------------

std::shared_ptr<TCPClientUtils::Socket> TCPClientUtils::currentSocket() const
{
    std::lock_guard lock(m_socketLock);
    return clientSocket;
}

bool TCPClientUtils::SocketSend(const Packet::NetPacket& netPacket)
{
    const std::shared_ptr<Socket> sock = currentSocket();
    if (!sock || !sock->connected.load())
        return false;
    const std::optional<std::string> frame = Packet::encodeLobbyFrame(netPacket);
    if (!frame)
        return false; // beyond the frame cap; logged by the encoder

    std::lock_guard lock(sock->writeLock);
    std::size_t sent = 0;
    while (sent < frame->size()) {
        // MSG_NOSIGNAL: a peer that closed must give EPIPE here, not kill the process.
        const ssize_t n = ::send(sock->fd, frame->data() + sent, frame->size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            EngineTools::Log("SocketSend: " + errnoText(errno));
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void TCPClientUtils::SocketQuit()
{
    m_bEnd = true;
    if (m_wakeWrite >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &c, 1); // full pipe: already woken
    }
    std::shared_ptr<Socket> sock;
    {
        std::lock_guard lock(m_socketLock);
        sock = std::move(clientSocket);
    }
    // Shutting down wakes a read or a send blocked on this socket at once; the
    // descriptor closes when its last user lets go.
    if (sock && sock->connected.load())
        ::shutdown(sock->fd, SHUT_RDWR);
    if (t_receivingClient != this && connectThread.joinable()) {
        connectThread.join();
        // The thread is gone: the callbacks can be dropped without racing a call.
        m_OnInited = nullptr;
        m_OnReceiveData = nullptr;
    }
    sock.reset();
    m_bConnected = false;
    m_bConnecting = false;
}

bool TCPClientUtils::waitForQuit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_bEnd.load()) {
        const int ms = msUntil(deadline);
        if (ms == 0)
            return false;
        if (m_wakeRead < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms < 10 ? ms : 10));
            continue;
        }
        pollfd wake{m_wakeRead, POLLIN, 0};
        const int n = ::poll(&wake, 1, ms);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms < 10 ? ms : 10));
    }
    return true;
}

// ---- Connecting -------------------------------------------------------------

std::string TCPClientUtils::ConnectSocket(const EndPoint& ipep, Socket& sock)
{
    if (ipep.port == 0)
        return "no address for the lobby host";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ipep.port);
    address.sin_addr.s_addr = ipep.address;
    if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return setBlocking(sock.fd) ? std::string() : errnoText(errno);
    if (errno != EINPROGRESS && errno != EINTR)
        return errnoText(errno);

    const auto deadline = std::chrono::steady_clock::now() + m_settings.connectLimit;
    for (;;) {
        const int ms = msUntil(deadline);
        if (ms == 0)
            return errnoText(ETIMEDOUT);
        pollfd fds[2] = {{sock.fd, POLLOUT, 0}, {m_wakeRead, POLLIN, 0}};
        const int n = ::poll(fds, m_wakeRead >= 0 ? 2 : 1, ms);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoText(errno);
        }
        if (n == 0)
            continue; // the deadline test above ends the wait
        if (m_wakeRead >= 0 && (fds[1].revents & POLLIN) != 0)
            return "stopped";
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(sock.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return errnoText(errno);
        if (error != 0)
            return errnoText(error);
        return setBlocking(sock.fd) ? std::string() : errnoText(errno);
    }
}

void TCPClientUtils::SocketConnet()
{
    if (m_bConnecting.load())
        return;

    std::shared_ptr<Socket> previous;
    {
        std::lock_guard lock(m_socketLock);
        previous = std::move(clientSocket);
    }
    previous.reset();

    auto sock = std::make_shared<Socket>();
    sock->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    std::string error;
    if (sock->fd < 0) {
        error = errnoText(errno);
    } else {
        std::lock_guard lock(m_socketLock);
        if (m_bEnd.load())
            return;
        clientSocket = sock;
    }
    m_bConnecting = true;
    if (error.empty())
        error = ConnectSocket(ipEnd, *sock);
    if (m_bEnd.load())
        return;

    if (error.empty()) {
        m_assembler.reset();
        sock->connected = true;
        if (m_OnInited)
            m_OnInited(true);
        m_bConnected = true;
        return;
    }

    // A failed or timed-out attempt gives up its socket, so the connect cannot
    // complete later behind the client's back.
    {
        std::lock_guard lock(m_socketLock);
        if (clientSocket == sock)
            clientSocket.reset();
    }
    sock.reset();
    m_bConnecting = false;
    EngineTools::Log("连接超时");
    ErrorMessage.append("\n连接超时,重试...");
    ++m_nErrorCount;
    if (m_nErrorCount >= kMaxErrorCount) {
        ErrorMessage.append("\n[" + std::to_string(m_nErrorCount) + "]@连接超时" + m_host + ":" +
                            std::to_string(m_port));
        if (m_OnInited)
            m_OnInited(false);
        SocketQuit();
    }
}

void TCPClientUtils::loseConnection()
{
    std::shared_ptr<Socket> sock;
    {
        std::lock_guard lock(m_socketLock);
        sock = std::move(clientSocket);
    }
    if (sock)
        ::shutdown(sock->fd, SHUT_RDWR); // a sender blocked on it fails at once
    m_bConnected = false;
    m_bConnecting = false;
    m_assembler.reset();
}

// ---- Receiving --------------------------------------------------------------

bool TCPClientUtils::receiveOnce(Socket& sock)
{
    pollfd fds[2] = {{sock.fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    const int n = ::poll(fds, m_wakeRead >= 0 ? 2 : 1, m_wakeRead >= 0 ? -1 : 100);
    if (n < 0) {
        if (errno == EINTR)
            return true;
        EngineTools::Log("SocketReceive: " + errnoText(errno));
        return false;
    }
    if (n == 0 || m_bEnd.load())
        return !m_bEnd.load();

    const ssize_t got = ::recv(sock.fd, recvData.data(), kRecvBufferSize, 0);
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        // A read error is a lost connection like a close: the caller reconnects
        // after the pause rather than leaving the client "connecting" on a dead socket.
        if (!m_bEnd.load())
            EngineTools::Log("SocketReceive: " + errnoText(errno));
        return false;
    }
    recvLen = static_cast<std::size_t>(got);
    ErrorMessage.append("\n" + bytestohexstring(recvData, recvLen));
    if (got == 0)
        return false;

    if (m_OnReceiveData) {
        m_assembler.append(std::span<const std::uint8_t>(recvData.data(), recvLen));
        for (;;) {
            const auto result = m_assembler.next(m_envelope);
            if (result == Packet::LobbyFrameAssembler::Result::Broken) {
                // An impossible length (logged by the assembler): nothing after it
                // can be framed, so the connection counts as lost.
                recvLen = 0;
                return false;
            }
            if (result != Packet::LobbyFrameAssembler::Result::Frame || m_bEnd.load())
                break;
            m_OnReceiveData(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_envelope.data()),
                                                          m_envelope.size()));
            if (m_bEnd.load())
                break;
        }
    }
    recvLen = 0;
    return true;
}

void TCPClientUtils::SocketReceive()
{
    t_receivingClient = this;
    try {
        recvData.assign(kRecvBufferSize, 0);
        SocketConnet();
        while (!m_bEnd.load()) {
            if (!m_bConnected.load()) {
                if (waitForQuit(m_settings.reconnectPause))
                    break;
                SocketConnet();
                continue;
            }
            const std::shared_ptr<Socket> sock = currentSocket();
            if (!sock || !receiveOnce(*sock)) {
                if (m_bEnd.load())
                    break;
                loseConnection();
            }
        }
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("TCPClientUtils receive thread stopped: ") + e.what());
    } catch (...) {
        EngineTools::LogError("TCPClientUtils receive thread stopped by an unknown exception");
    }
    m_bConnected = false;
    m_bConnecting = false;
}

// ---- Hexadecimal text -------------------------------------------------------

std::string TCPClientUtils::bytestohexstring(std::span<const std::uint8_t> bytes, std::size_t bytelength)
{
    if (bytelength > bytes.size())
        throw std::invalid_argument("bytestohexstring: length " + std::to_string(bytelength) + " beyond " +
                                    std::to_string(bytes.size()) + " bytes");
    return LockStep::ToHex(bytes.first(bytelength));
}

int TCPClientUtils::hexCharToInt(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

std::vector<std::uint8_t> TCPClientUtils::hexstringToBytes(std::string_view s)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(s.size() / 2);
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(hexCharToInt(s[i]) << 4 | hexCharToInt(s[i + 1])));
    return bytes;
}
