/*
 * Checks the address, builds the header list, then performs one blocking libcurl transfer.
 * PostState links the two callbacks to that call: onReply collects the reply within the size
 * bound, and onProgress asks whether to abort. Transfer failures and non-2xx statuses both end as
 * text in error, with the body emptied.
 */
#include "services/detail/HttpsPost.h"

#include "services/detail/UrlText.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace ServicesDetail {

namespace {

struct PostState {
    std::string* body;
    long maxBytes;
    const std::function<bool()>* cancelled;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer; tooLarge records why,
// so the caller gets a clearer message than a plain write error.
size_t onReply(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<PostState*>(user);
    const size_t n = size * count;
    if (static_cast<long>(state->body->size() + n) > state->maxBytes) {
        state->tooLarge = true;
        return 0;
    }
    state->body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* state = static_cast<PostState*>(user);
    // A nonzero return aborts the transfer. An empty function counts as not cancelled.
    return (*state->cancelled && (*state->cancelled)()) ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};

struct HeaderListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

} // namespace

HttpsPostResult httpsPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body,
                          const HttpsPostSettings& settings, const std::function<bool()>& cancelled)
{
    HttpsPostResult result;
    if (!isHttpsUrl(url)) {
        result.error = "only https addresses are used";
        return result;
    }
    static std::once_flag once;
    // Global initialisation runs once, however many worker threads post at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    curl_slist* raw = nullptr;
    std::vector<std::string> all = headers;
    // No "Expect: 100-continue" wait before the body: the body is small.
    all.emplace_back("Expect:");
    for (const std::string& header : all) {
        curl_slist* grown = curl_slist_append(raw, header.c_str());
        // A failed append leaves the old list in place, so it has to be freed here; the unique_ptr
        // takes over only after the loop.
        if (grown == nullptr) {
            curl_slist_free_all(raw);
            result.error = "curl_slist_append failed";
            return result;
        }
        raw = grown;
    }
    std::unique_ptr<curl_slist, HeaderListDeleter> list(raw);
    PostState state{&result.body, settings.maxReplyBytes, &cancelled};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for timeouts, which do not mix with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed: a 302 reply ends as "HTTP status 302".
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    // Stops early when the server announces a larger size; onReply counts the bytes that really
    // arrive.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE, settings.maxReplyBytes);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer, so body must stay unchanged until the transfer ends. The
    // explicit size below lets it contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onReply);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // Without this libcurl would not call onProgress, and cancelled would never be polled.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (rc != CURLE_OK) {
        // The size bound comes first, then libcurl's detailed text, then the general text for the
        // code.
        result.error = state.tooLarge ? std::string("reply larger than the allowed size")
            : errorBuffer[0] != '\0'  ? std::string(errorBuffer)
                                      : std::string(curl_easy_strerror(rc));
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP status " + std::to_string(result.status);
    }
    // A caller never sees a partial reply or the body of an error page.
    if (!result.error.empty())
        result.body.clear();
    return result;
}

} // namespace ServicesDetail
