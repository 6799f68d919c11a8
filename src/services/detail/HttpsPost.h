#pragma once
// One HTTPS POST with libcurl, run on the calling (worker) thread: the
// platform's normal certificate and host checks (a CA file may be named),
// connect and total timeouts, a bound on the reply's size, no cookies kept
// and no redirects. Used by the receipt check of the store purchases.

#include <functional>
#include <string>
#include <vector>

namespace ServicesDetail {

struct HttpsPostSettings {
    std::string caFile; // PEM file of the authorities to trust; empty: the system's store
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long maxReplyBytes = 1024 * 1024;
};

struct HttpsPostResult {
    long status = 0;
    std::string body;
    std::string error; // empty on a 2xx reply read whole
};

// Never throws for network trouble (it ends in `error`); `cancelled`, polled
// during the transfer, ends it early.
[[nodiscard]] HttpsPostResult httpsPost(const std::string& url, const std::vector<std::string>& headers,
                                        const std::string& body, const HttpsPostSettings& settings,
                                        const std::function<bool()>& cancelled = {});

} // namespace ServicesDetail
