#pragma once
// A small HTTPS/1.1 file server on 127.0.0.1 for the hot-update and receipt
// check tests. It answers GET and POST of a path with the body set by the
// test (a POST's own body, up to 1 MiB, is kept for the test to read) and,
// per path and for a number of requests,
// misbehaves: a body with wrong bytes (same length), a body cut off after
// half its length, an error status, headers followed by silence until the
// client gives up, or the body one byte at a time. One thread per
// connection; stop() (or the destructor) ends everything, stalled
// connections included.

#include "TestCertificates.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace TestServers {

class UpdateTestServer {
public:
    enum class Fault { None, WrongBody, Truncated, Status, Stall, Trickle };

    explicit UpdateTestServer(const TestCertificates& certificates);
    ~UpdateTestServer();
    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    // Listens on an ephemeral port of 127.0.0.1. Throws std::runtime_error on failure.
    void start();
    void stop();

    [[nodiscard]] std::uint16_t port() const noexcept { return m_port; }
    // "127.0.0.1:<port>"
    [[nodiscard]] std::string hostAndPort() const;

    // Serves `body` at `path` (starting with "/"). Unknown paths answer 404.
    void setFile(const std::string& path, std::string body);
    // The next `times` requests of `path` (negative: all) get `fault`;
    // `status` is the answer of Fault::Status.
    void setFault(const std::string& path, Fault fault, int times = -1, int status = 500);

    // Pause between the bytes of Fault::Trickle: 50 ms (20 bytes a second)
    // unless set; the wait has a grain of 50 ms.
    // Set before the requests it applies to.
    void setTrickleInterval(int milliseconds) { m_trickleIntervalMs.store(milliseconds); }

    // Requests received for `path` so far.
    [[nodiscard]] int requestCount(const std::string& path) const;
    // Every requested path in arrival order.
    [[nodiscard]] std::vector<std::string> requestLog() const;

    struct Request {
        std::string method;  // "GET" or "POST"; empty when none arrived
        std::string headers; // the header lines as received, CRLF-separated
        std::string body;
    };
    // The last request of `path`.
    [[nodiscard]] Request lastRequest(const std::string& path) const;

private:
    struct Route {
        std::string body;
        bool exists = false;
        Fault fault = Fault::None;
        int faultTimes = 0;
        int status = 500;
    };

    void acceptLoop();
    void serve(int fd);

    TestCertificates m_certificates;
    SSL_CTX* m_ctx = nullptr;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_trickleIntervalMs{50};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_log;
    std::map<std::string, Request> m_lastRequests;
    std::vector<std::thread> m_connections;
};

} // namespace TestServers
