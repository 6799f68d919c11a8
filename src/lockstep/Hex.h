#pragma once
// The project's one hex encoder: bytes as lower-case hex digits, two a byte,
// in order (digests, wire dumps, the pack step's digest header).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace LockStep {

[[nodiscard]] inline std::string ToHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

} // namespace LockStep
