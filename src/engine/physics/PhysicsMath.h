#pragma once
// Small vector helpers of the collision layer.

#include "engine/Vector3.h"

namespace Engine {

inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kDown{0.0f, -1.0f, 0.0f};

// Unit length copy; the zero vector when the length is 1e-5 or less.
[[nodiscard]] inline Vector3 normalizedOrZero(const Vector3& v) noexcept
{
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3{};
}

} // namespace Engine
