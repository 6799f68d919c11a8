#pragma once
// Strict UTF-8 reading for text that leaves the client in a format that
// requires it (JSON and XML files): no overlong forms, no surrogates, nothing
// above U+10FFFF.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ServicesDetail {

// The code point that starts at byte `at` of `text`, moving `at` past it;
// none (and `at` unchanged) when the bytes there are not UTF-8.
[[nodiscard]] std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at) noexcept;

// The first byte of `text` where it is not UTF-8; none when all of it is.
[[nodiscard]] std::optional<std::size_t> firstNonUtf8Byte(std::string_view text) noexcept;

} // namespace ServicesDetail
