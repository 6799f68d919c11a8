#pragma once
// HTTPS downloads of the hot update over libcurl, one request at a time on a
// background thread; completions arrive on the main thread (MainThreadQueue)
// in a later frame. Only https addresses are fetched (a redirect too), so no
// code or data of the update ever comes over plain HTTP; certificates and
// host names are always checked; the trusted authorities come from
// DownloadConfig::settings.caFile.
// One component per run (SingletonAutoComponent); destroying it aborts the
// request in flight and drops the queued ones.

#include "services/config/DownloadConfig.h"
#include "services/detail/BackgroundWorker.h"
#include "services/update/WebRequest.h"
#include "services/util/SingletonAutoComponent.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DownloadMgr final : public SingletonAutoComponent<DownloadMgr> {
public:
    // Receives the finished request, or none after an HTTP error status, a
    // network failure, a stall, a refused address or the time limit. A
    // cancelled request calls nothing.
    using Callback = std::function<void(std::shared_ptr<WebRequest>)>;

    DownloadMgr() = default;
    ~DownloadMgr() override;

    // Main thread. GET `url` after waiting `delay` seconds (none for 0 or
    // less); `callback` (optional) runs on the main thread with the result.
    // An address that is not https is refused (logged, naming it): nothing
    // is fetched and `callback` gets none.
    void Download(const std::string& url, Callback callback, double delay);
    // The same, ended once `timeLimitSeconds` have passed since this call
    // (the delay included); 0 or less: only the settings' own timeouts.
    void Download(const std::string& url, Callback callback, double delay, double timeLimitSeconds);

    // Main thread. 0 without a request, 1 when the newest request is done,
    // else its progress.
    [[nodiscard]] float getDownProgress() const noexcept;

    // Drops queued requests and aborts the running one; their callbacks are
    // not called (their requesters are going away). Returns when no request runs.
    void cancelAll();

    // The most recent request started.
    std::shared_ptr<WebRequest> webRequest;

protected:
    void onDestroy() override { m_worker.stop(); }

private:
    void perform(WebRequest& request, double delay, std::optional<std::chrono::steady_clock::time_point> deadline,
                 const DownloadSettings& settings);

    ServicesDetail::BackgroundWorker m_worker; // last: stopped before the rest goes
};
