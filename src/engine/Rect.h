#pragma once
// Axis-aligned rectangle: position of its minimum corner, width and height.

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] constexpr bool operator==(const Rect&) const noexcept = default;
};

} // namespace Engine
