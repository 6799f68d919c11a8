#pragma once
// Address pieces of the hot update. Parts of an address that come from the
// server's files (versions, listed paths) are percent-encoded before they
// are joined, so a name with a space, '?', '#' or '%' still names its file.

#include <string>
#include <string_view>

namespace ServicesDetail {

// `segment` with every byte but letters, digits and "-._~" percent-encoded
// ("/" included: the result is one path segment).
[[nodiscard]] std::string encodeUrlSegment(std::string_view segment);

// Each "/"-separated segment of `path` encoded, the separators kept.
[[nodiscard]] std::string encodeUrlPath(std::string_view path);

// True when `url` starts with "https://" (the scheme in any case) and names a host.
[[nodiscard]] bool isHttpsUrl(std::string_view url) noexcept;

} // namespace ServicesDetail
