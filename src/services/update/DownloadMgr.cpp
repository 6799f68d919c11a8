/*
 * Fetches https addresses with libcurl on a worker and hands each result to the main-thread queue.
 * Download checks the address, fixes the deadline and copies the settings; perform does the
 * transfer and fills the shared WebRequest; the queued task then runs the callback. Progress and
 * cancellation pass between the threads during the transfer through atomics and the worker's
 * cancelled state. A cancelled job ends without a callback.
 */
#include "services/update/DownloadMgr.h"

#include "services/config/DownloadConfig.h"
#include "services/detail/UrlText.h"
#include "services/util/EngineTools.h"
#include "services/util/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// What the two libcurl callbacks share. It owns nothing: the pointers lead into the request and
// the worker, which must outlive curl_easy_perform. The counters are atomic because progress may
// be read while the transfer writes them.
struct TransferState {
    std::string* body;
    std::int64_t maxBody;
    const ServicesDetail::BackgroundWorker* worker;
    std::atomic<std::int64_t>* received;
    std::atomic<std::int64_t>* total;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TransferState*>(user);
    const size_t n = size * count;
    // Counts bytes actually received, so the limit holds even when the server announces no length.
    // With a limit of 10 and 8 stored, a chunk of 2 is taken and a chunk of 3 ends the transfer.
    if (static_cast<std::int64_t>(state->body->size() + n) > state->maxBody) {
        state->tooLarge = true;
        return 0; // aborts the transfer with a write error
    }
    state->body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* state = static_cast<TransferState*>(user);
    state->total->store(static_cast<std::int64_t>(dltotal), std::memory_order_relaxed);
    state->received->store(static_cast<std::int64_t>(dlnow), std::memory_order_relaxed);
    // A non-zero result makes libcurl abort. It calls this while no data flows too, so a stalled
    // transfer can also be cancelled.
    return state->worker->cancelled() ? 1 : 0;
}

void initCurlOnce()
{
    // Global setup must be complete before a handle is made; call_once makes concurrent first
    // users wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};

} // namespace

// Jobs use `this` and m_worker, so the worker is stopped before the members go.
DownloadMgr::~DownloadMgr() { m_worker.stop(); }

void DownloadMgr::Download(const std::string& url, Callback callback, double delay)
{
    Download(url, std::move(callback), delay, 0.0);
}

void DownloadMgr::Download(const std::string& url, Callback callback, double delay, double timeLimitSeconds)
{
    EngineTools::Log("url: " + url);
    MainThreadQueue::bindToCurrentRuntime();
    if (!ServicesDetail::isHttpsUrl(url)) {
        // Checked here, not only by libcurl, which would guess "http" for an
        // address without a scheme.
        EngineTools::LogError("download refused: " + url + ": only https addresses are fetched");
        // The refusal takes the same queue as other results. webRequest is not replaced, so
        // progress still refers to the previous accepted download.
        MainThreadQueue::post([callback = std::move(callback)] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    auto request = std::make_shared<WebRequest>(url);
    webRequest = request;
    // The settings are copied here: the main thread may change them later.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Counted from this call, so waiting in the queue and `delay` use up the limit: with 10
    // seconds and a delay of 3, at most 7 remain for the transfer. Zero or less means no deadline.
    if (timeLimitSeconds > 0)
        deadline = std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(timeLimitSeconds));
    // The job shares ownership of the request, so a later Download may replace webRequest without
    // harm to it. The lambda is mutable so that the callback can be moved on into the queued task.
    m_worker.post([this, request, callback = std::move(callback), delay, deadline,
                   settings = DownloadConfig::settings]() mutable {
        perform(*request, delay, deadline, settings);
        if (m_worker.cancelled())
            return;
        // Stored after perform has written the body, error and status; the release order makes
        // those writes visible to a thread that reads the flag with acquire.
        request->m_done.store(true, std::memory_order_release);
        MainThreadQueue::post([request, callback = std::move(callback)] {
            if (callback)
                callback(request->succeeded() ? request : nullptr);
        });
    });
}

void DownloadMgr::perform(WebRequest& request, double delay,
                          std::optional<std::chrono::steady_clock::time_point> deadline,
                          const DownloadSettings& settings)
{
    if (!m_worker.sleepFor(delay)) {
        request.m_error = "cancelled";
        return;
    }
    // At least one second, because libcurl takes a timeout of 0 as no limit.
    long timeoutMs = std::max(settings.totalTimeoutSeconds, 1L) * 1000;
    if (deadline) {
        const double leftMs =
            std::chrono::duration<double, std::milli>(*deadline - std::chrono::steady_clock::now()).count();
        // Less than a millisecond would be cut to 0 below and so lift the limit; it counts as
        // expired instead. Otherwise the smaller value wins: 30000 ms in the settings and 7200.6
        // ms left give 7200.
        if (leftMs < 1.0) {
            request.m_error = "time limit reached before the request started";
            EngineTools::LogWarning("download failed: " + request.url() + ": " + request.m_error);
            return;
        }
        timeoutMs = std::min(timeoutMs, static_cast<long>(leftMs));
    }
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        request.m_error = "curl_easy_init failed";
        return;
    }
    TransferState state{&request.m_body, settings.maxBodyBytes, &m_worker, &request.m_received, &request.m_total};
    // Zeroed so that an empty string later means libcurl left no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // HTTPS only, redirects included.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty path leaves libcurl's default certificate store in use.
    if (!settings.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    // Slower than the limit for the whole window: stalled or trickling.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, std::max(settings.lowSpeedBytesPerSecond, 1L));
    // Zero for either the speed or the window would switch the stall check off, hence the floor of
    // 1 for both.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(settings.stallTimeoutSeconds, 1L));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // Progress calls are off by default; without this line onProgress would never run, and neither
    // progress nor cancellation would work during the transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &request.m_responseCode);
    // The size case comes first, since libcurl itself would report only a write error. A completed
    // transfer still fails unless its status is 200 to 299: a 404 gives "HTTP status 404".
    if (rc != CURLE_OK) {
        request.m_error = state.tooLarge ? std::string("response larger than the allowed size")
            : errorBuffer[0] != '\0'     ? std::string(errorBuffer)
                                         : std::string(curl_easy_strerror(rc));
    } else if (request.m_responseCode < 200 || request.m_responseCode >= 300) {
        request.m_error = "HTTP status " + std::to_string(request.m_responseCode);
    }
    if (!request.m_error.empty()) {
        // Drops a partial body or the server's error page, so a failed request carries no content.
        request.m_body.clear();
        EngineTools::LogWarning("download failed: " + request.url() + ": " + request.m_error);
    }
}

float DownloadMgr::getDownProgress() const noexcept
{
    // Follows only the latest accepted download, even while earlier ones are still running.
    if (!webRequest)
        return 0.0f;
    return webRequest->downloadProgress();
}

void DownloadMgr::cancelAll() { m_worker.cancelAll(); }
