#pragma once
// One HTTP GET of DownloadMgr. The worker thread fills it; the main thread
// reads progress while it runs and the rest once the completion has arrived.

#include <atomic>
#include <cstdint>
#include <string>

class WebRequest {
public:
    explicit WebRequest(std::string url) : m_url(std::move(url)) {}

    [[nodiscard]] const std::string& url() const noexcept { return m_url; }
    // 0 to 1; 1 once done.
    [[nodiscard]] float downloadProgress() const noexcept;
    [[nodiscard]] std::int64_t downloadedBytes() const noexcept { return m_received.load(std::memory_order_relaxed); }
    [[nodiscard]] bool isDone() const noexcept { return m_done.load(std::memory_order_acquire); }

    // Valid once done.
    [[nodiscard]] long responseCode() const noexcept { return m_responseCode; }
    [[nodiscard]] const std::string& body() const noexcept { return m_body; }
    // The network or HTTP failure; empty when the request succeeded.
    [[nodiscard]] const std::string& error() const noexcept { return m_error; }
    [[nodiscard]] bool succeeded() const noexcept { return isDone() && m_error.empty(); }

private:
    friend class DownloadMgr;

    std::string m_url;
    std::atomic<bool> m_done{false};
    std::atomic<std::int64_t> m_received{0};
    std::atomic<std::int64_t> m_total{0}; // 0 while unknown
    long m_responseCode = 0;
    std::string m_body;
    std::string m_error;
};
