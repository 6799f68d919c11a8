#pragma once
// Float rotation of the engine's scene space (x, y, z, w; identity is (0, 0, 0, 1)).

#include "engine/Vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() noexcept = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue) noexcept
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {}

    [[nodiscard]] static constexpr Quaternion identity() noexcept { return {}; }
    // Rotation of `degrees` about `axis` (normalised here).
    [[nodiscard]] static Quaternion angleAxis(float degrees, const Vector3& axis) noexcept;
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    [[nodiscard]] static Quaternion euler(float xDegrees, float yDegrees, float zDegrees) noexcept;
    // The rotation that turns +z onto `forward` and +y as near `up` as it can
    // go. A zero forward gives the identity; an up along forward is replaced
    // by +z, or by +x when forward is along z.
    [[nodiscard]] static Quaternion lookRotation(const Vector3& forward,
                                                 const Vector3& up = {0.0f, 1.0f, 0.0f}) noexcept;

    [[nodiscard]] constexpr Quaternion operator*(const Quaternion& o) const noexcept
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    [[nodiscard]] Vector3 operator*(const Vector3& v) const noexcept;
    [[nodiscard]] constexpr Quaternion inverse() const noexcept { return {-x, -y, -z, w}; }
    [[nodiscard]] constexpr bool operator==(const Quaternion&) const noexcept = default;
};

} // namespace Engine
