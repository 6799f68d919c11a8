/*
 * Decodes one code point at a time and moves the position only on success. firstNonUtf8Byte relies
 * on this: after a failure the position still marks the start of the bad sequence.
 */
#include "services/detail/Utf8Text.h"

#include <cstdint>

namespace ServicesDetail {

std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at) noexcept
{
    if (at >= text.size())
        return std::nullopt;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
        ++at;
        return c;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The smallest code that needs this length. For E2 82 AC the length is 3, code starts at 2,
    // and the loop makes it 0x82, then 0x20AC, which is above 0x800.
    std::uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2, code = c & 0x1Fu, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, code = c & 0x0Fu, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, code = c & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (length > text.size() - at)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (b & 0x3Fu);
    }
    // C0 80 would decode to 0, below its least of 0x80, and is refused as overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    at += length;
    return static_cast<char32_t>(code);
}

std::optional<std::size_t> firstNonUtf8Byte(std::string_view text) noexcept
{
    for (std::size_t at = 0; at < text.size();)
        if (!decodeUtf8(text, at))
            return at;
    return std::nullopt;
}

} // namespace ServicesDetail
