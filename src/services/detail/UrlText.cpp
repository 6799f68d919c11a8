/*
 * Percent-encodes address parts with libcurl and checks that an address is https with a host.
 * encodeUrlPath splits at slashes and passes each piece to encodeUrlSegment, so only the
 * separators stay bare.
 */
#include "services/detail/UrlText.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace ServicesDetail {

std::string encodeUrlSegment(std::string_view segment)
{
    // libcurl takes length 0 to mean "measure up to the terminating zero", which a string_view
    // need not have.
    if (segment.empty())
        return {};
    // libcurl's encoder leaves exactly the unreserved characters as they are.
    std::unique_ptr<char, decltype(&curl_free)> encoded(
        curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size())), &curl_free);
    return encoded ? std::string(encoded.get()) : std::string();
}

std::string encodeUrlPath(std::string_view path)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // "a b/c?d" becomes "a%20b/c%3Fd"; empty segments stay empty, so doubled or trailing
        // slashes survive.
        out += encodeUrlSegment(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return out;
        out += '/';
        start = slash + 1;
    }
}

bool isHttpsUrl(std::string_view url) noexcept
{
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size())
        return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    const char host = url[kScheme.size()];
    return host != '/' && host != '?' && host != '#';
}

} // namespace ServicesDetail
