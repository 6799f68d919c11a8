#pragma once
// Floating colour, channels from 0 to 1 (red, green, blue, alpha).

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    [[nodiscard]] constexpr bool operator==(const Color&) const noexcept = default;
};

} // namespace Engine
