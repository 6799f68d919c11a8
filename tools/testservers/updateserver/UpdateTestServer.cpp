/*
 * Serves in-memory files over TLS, with faults that a test can switch on per path. start() loads
 * the certificate, binds a port and launches the accept thread, which gives each connection its
 * own thread running serve(). A connection carries one request: serve() reads it, records it and
 * copies its route under m_mutex, then answers without the lock. The test's setters and getters
 * share those maps through the same mutex. Blocking steps wake at short intervals to look at
 * m_stopping, which lets stop() join the threads.
 */
#include "UpdateTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace TestServers {

namespace {

struct BioDeleter {
    void operator()(BIO* b) const noexcept { BIO_free(b); }
};

// Gives up quietly on an error, since a client that hangs up early is an expected case here.
void writeAll(SSL* ssl, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

// `length` is what the client is told, not necessarily what is sent; the Truncated and Stall
// faults depend on that difference.
std::string header(int status, const char* reason, std::size_t length)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(length) +
        "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
}

// Waits until `fd` is readable or `stopping` is raised; false on stop or timeout.
bool waitReadable(int fd, const std::atomic<bool>& stopping, int timeoutMs)
{
    // Time is counted in whole 50 ms polls, so a timeout of 120 ends after about 150 ms and a
    // timeout of 0 still waits one poll. A negative timeout waits until `stopping` is raised.
    int waited = 0;
    while (!stopping.load()) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r > 0)
            return true;
        if (r < 0)
            return false;
        waited += 50;
        if (timeoutMs >= 0 && waited >= timeoutMs)
            return false;
    }
    return false;
}

} // namespace

UpdateTestServer::UpdateTestServer(const TestCertificates& certificates) : m_certificates(certificates) {}

UpdateTestServer::~UpdateTestServer() { stop(); }

std::string UpdateTestServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

void UpdateTestServer::start()
{
    // A client that hangs up mid-body must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (m_ctx == nullptr)
        throw std::runtime_error("update test server: SSL_CTX_new");
    // The BIO reads the member string in place without copying it.
    std::unique_ptr<BIO, BioDeleter> certBio(
        BIO_new_mem_buf(m_certificates.certPem.data(), static_cast<int>(m_certificates.certPem.size())));
    std::unique_ptr<BIO, BioDeleter> keyBio(
        BIO_new_mem_buf(m_certificates.keyPem.data(), static_cast<int>(m_certificates.keyPem.size())));
    X509* cert = PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr);
    const bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(m_ctx, cert) == 1 &&
        SSL_CTX_use_PrivateKey(m_ctx, key) == 1;
    // The context holds its own references, so ours are released whether or not loading worked.
    // Both calls accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok)
        throw std::runtime_error("update test server: certificate");

    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        throw std::runtime_error("update test server: socket");
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 16) != 0)
        throw std::runtime_error("update test server: bind");
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The socket is already listening, so a client may connect as soon as start() returns; the
    // backlog holds it until the accept thread gets there.
    m_port = ntohs(addr.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

void UpdateTestServer::stop()
{
    // The exchange lets one caller do the shutdown; later calls, the destructor's included, return
    // here.
    if (m_stopping.exchange(true))
        return;
    m_stopSignal.notify_all();
    // The accept thread goes first, so no connection can be added after the list is taken below.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        // Take the list under the lock but join outside it: serve() locks m_mutex too, and joining
        // while holding it could deadlock.
        connections.swap(m_connections);
    }
    for (std::thread& t : connections)
        t.join();
    // The socket and the TLS context are released last, when no thread uses them any more.
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_ctx != nullptr)
        SSL_CTX_free(m_ctx);
    m_listenFd = -1;
    m_ctx = nullptr;
}

void UpdateTestServer::setFile(const std::string& path, std::string body)
{
    std::lock_guard lock(m_mutex);
    // Creates the route if needed and leaves a fault set earlier in place, so setFile() and
    // setFault() can come in either order.
    Route& route = m_routes[path];
    route.body = std::move(body);
    route.exists = true;
}

void UpdateTestServer::setFault(const std::string& path, Fault fault, int times, int status)
{
    std::lock_guard lock(m_mutex);
    Route& route = m_routes[path];
    route.fault = fault;
    // A count of 0 means no fault, a positive count is used up by requests in serve(), and a
    // negative one is never counted down.
    route.faultTimes = times;
    route.status = status;
}

int UpdateTestServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_counts.find(path);
    // Looks up with find, so asking about an unknown path adds no entry.
    return it == m_counts.end() ? 0 : it->second;
}

std::vector<std::string> UpdateTestServer::requestLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

UpdateTestServer::Request UpdateTestServer::lastRequest(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_lastRequests.find(path);
    return it == m_lastRequests.end() ? Request{} : it->second;
}

void UpdateTestServer::acceptLoop()
{
    while (!m_stopping.load()) {
        if (!waitReadable(m_listenFd, m_stopping, -1))
            continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(m_mutex);
        // Finished threads stay in the list until stop() joins them. The new thread may start
        // while the lock is held; it simply waits when it needs the mutex.
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

// Owns `fd` and handles one request from handshake to close.
void UpdateTestServer::serve(int fd)
{
    SSL* ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, fd);
    // Used on every way out. SSL_free does not close a descriptor given through SSL_set_fd, so
    // that is done separately.
    auto finish = [&] {
        SSL_shutdown(ssl);
        SSL_free(ssl);
        ::close(fd);
    };
    // The handshake and request read block; a short receive timeout keeps a
    // client that never speaks from holding the server at stop().
    timeval tv{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int handshake = -1;
    // Each try can block for the 200 ms receive timeout, so a silent client is dropped after about
    // 10 seconds, or sooner when the server stops.
    for (int i = 0; i < 50 && !m_stopping.load(); ++i) {
        handshake = SSL_accept(ssl);
        if (handshake == 1)
            break;
        int err = SSL_get_error(ssl, handshake);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE)
            break;
    }
    if (handshake != 1) {
        ERR_clear_error();
        finish();
        return;
    }
    std::string request;
    char buffer[4096];
    // Headers can arrive in several reads. The size is tested before reading, so the request can
    // pass 16384 by up to one buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && !m_stopping.load()) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            int err = SSL_get_error(ssl, n);
            // The receive timeout shows up as WANT_READ; going round again rechecks m_stopping.
            if (err == SSL_ERROR_WANT_READ)
                continue;
            finish();
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string path;
    std::string method;
    if (request.rfind("GET ", 0) == 0)
        method = "GET";
    else if (request.rfind("POST ", 0) == 0)
        method = "POST";
    // "GET /a?x=1 HTTP/1.1" gives "/a": the path starts after the method and its space, and the
    // query is cut so that routes and counts ignore it. Other methods leave the path empty, which
    // is answered with 400 below.
    if (!method.empty()) {
        const std::size_t start = method.size() + 1;
        std::size_t end = request.find(' ', start);
        path = request.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (std::size_t q = path.find('?'); q != std::string::npos)
            path.resize(q);
    }
    const std::size_t headerEnd = request.find("\r\n\r\n");
    Request received{method, request.substr(0, headerEnd), {}};
    // The last read may have brought the start of the body along; the 4 skips the blank line's
    // CRLF CRLF.
    if (headerEnd != std::string::npos)
        received.body = request.substr(headerEnd + 4);
    if (method == "POST") {
        // The body follows the headers: as many bytes as Content-Length says, up to 1 MiB.
        std::size_t length = 0;
        std::string lower = received.headers;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Header names are case-insensitive, hence the lowered copy. The leading CRLF keeps a name
        // like "x-content-length" from matching, and 17 is the length of the search text, so the
        // number is parsed right after the colon.
        if (std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::min<std::size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10), 1 << 20);
        while (received.body.size() < length && !m_stopping.load()) {
            int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) {
                if (SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ)
                    continue;
                break;
            }
            received.body.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Recording happens before the reply, so a client that has its answer is already counted. The
    // route is a copy: a later setFile() or setFault() does not affect this reply.
    Route route;
    {
        std::lock_guard lock(m_mutex);
        ++m_counts[path];
        m_log.push_back(path);
        m_lastRequests[path] = received;
        auto it = m_routes.find(path);
        if (it != m_routes.end()) {
            route = it->second;
            // Counts down the stored route, not the copy. With `times` 1 the copy still says 1 and
            // this request gets the fault; the stored count reaches 0 and the next request is
            // normal.
            if (it->second.faultTimes > 0 && --it->second.faultTimes == 0)
                it->second.fault = Fault::None;
        }
    }
    if (route.faultTimes == 0)
        route.fault = Fault::None;

    if (path.empty()) {
        writeAll(ssl, header(400, "Bad Request", 0));
    } else if (route.fault == Fault::Status) {
        writeAll(ssl, header(route.status, "Error", 0));
    } else if (!route.exists) {
        writeAll(ssl, header(404, "Not Found", 0));
    } else if (route.fault == Fault::WrongBody) {
        std::string body = route.body;
        // An empty body has no byte to alter, so one is supplied, and the reply is then one byte
        // long.
        if (body.empty())
            body = "x";
        for (char& c : body)
            c = static_cast<char>(c ^ 0x5a);
        // XOR with a non-zero value changes every byte: 0x41 becomes 0x1b.
        writeAll(ssl, header(200, "OK", body.size()) + body);
    } else if (route.fault == Fault::Truncated) {
        // A 10-byte body is announced as 11 and cut after 5. The extra byte makes even an empty
        // body arrive short.
        writeAll(ssl, header(200, "OK", route.body.size() + 1) + route.body.substr(0, route.body.size() / 2));
    } else if (route.fault == Fault::Stall) {
        // Announcing one byte more than the body keeps the client waiting even when the file is
        // empty.
        writeAll(ssl, header(200, "OK", route.body.size() + 1));
        // Silence until the client hangs up or the server stops.
        while (!m_stopping.load()) {
            if (waitReadable(fd, m_stopping, 100)) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                // WANT_READ means the client is still there without data to deliver; other
                // failures mean the connection has ended.
                if (n <= 0 && SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ)
                    break;
            }
        }
    } else if (route.fault == Fault::Trickle) {
        writeAll(ssl, header(200, "OK", route.body.size()));
        // One byte per pause until the body is out, the client hangs up or
        // the server stops; the pause also watches for the hang-up.
        for (std::size_t i = 0; i < route.body.size() && !m_stopping.load(); ++i) {
            // Data from the client ends the pause early, and the next byte is sent at once.
            if (waitReadable(fd, m_stopping, m_trickleIntervalMs.load())) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0 && SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ)
                    break;
            }
            if (SSL_write(ssl, route.body.data() + i, 1) != 1)
                break;
        }
    } else {
        writeAll(ssl, header(200, "OK", route.body.size()) + route.body);
    }
    finish();
}

} // namespace TestServers
