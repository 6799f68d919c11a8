#pragma once
// Colour with 8-bit channels (red, green, blue, alpha from 0 to 255).

#include "engine/Color.h"

#include <cstdint>

namespace Engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    [[nodiscard]] constexpr Color toColor() const noexcept { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    [[nodiscard]] constexpr bool operator==(const Color32&) const noexcept = default;
};

} // namespace Engine
