#pragma once
// Float 2D vector of the user interface: screen points, anchors, sizes.

#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    [[nodiscard]] constexpr Vector2 operator+(const Vector2& o) const noexcept { return {x + o.x, y + o.y}; }
    [[nodiscard]] constexpr Vector2 operator-(const Vector2& o) const noexcept { return {x - o.x, y - o.y}; }
    [[nodiscard]] constexpr Vector2 operator*(float s) const noexcept { return {x * s, y * s}; }
    [[nodiscard]] constexpr bool operator==(const Vector2&) const noexcept = default;
    [[nodiscard]] float magnitude() const noexcept { return std::sqrt(x * x + y * y); }
};

} // namespace Engine
