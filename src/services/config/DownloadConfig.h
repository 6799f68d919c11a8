#pragma once
// Settings of the hot update's downloads. Written once at start-up (or by a
// test) on the main thread; every request copies what it needs when it starts.

#include "services/config/PlatformPaths.h"

#include <cstdint>
#include <string>

struct DownloadSettings {
    // PEM file of the certificate authorities to trust; empty uses the system's
    // store. Certificate and host name checks are never switched off.
    std::string caFile;
    long connectTimeoutMs = 10000;
    // An attempt that moves less than lowSpeedBytesPerSecond for
    // stallTimeoutSeconds (whole seconds, at least 1) is abandoned and counts
    // as a failed attempt, so a stalled or trickling server cannot hold a
    // request for its whole total timeout.
    long lowSpeedBytesPerSecond = 300;
    long stallTimeoutSeconds = 10;
    long totalTimeoutSeconds = 600; // one attempt
    // One update check (its fetches, retries and pauses together) ends with
    // failure once it has run this long.
    double checkTimeoutSeconds = 1800.0;
    // Larger responses are refused; the biggest bundle is far below this.
    std::int64_t maxBodyBytes = std::int64_t{512} * 1024 * 1024;

    // Retries of one fetch (update file, version list, one listed file): the
    // n-th retry waits retryDelaySeconds * 2^(n-1), at most retryMaxDelaySeconds;
    // after maxAttempts attempts in all the check ends with failure.
    double retryDelaySeconds = 1.0;
    double retryMaxDelaySeconds = 30.0;
    int maxAttempts = 6;
};

class DownloadConfig {
public:
    // The persistent data folder, no trailing "/". Every local path of the
    // update is downLoadPath + "/" + a relative path.
    static inline std::string downLoadPath = PlatformPaths::defaultPersistentDataPath();
    static inline DownloadSettings settings;
};
