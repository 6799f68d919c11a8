/*
 * Plain value type with component-wise arithmetic, plus free functions for the products of two
 * vectors. Nearly everything is constexpr and nothing checks for zero, overflow or NaN, so callers
 * guard their own divisions.
 */
#pragma once
// Float vector of the engine's scene space (positions, scales, directions).
// Views and transforms only; the simulation uses the fixed-point vectors.

#include <cmath>

namespace Engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Declaring the three-value constructor suppresses the implicit default one, so it is asked
    // for here; it leaves the zeros of the member initialisers.
    constexpr Vector3() noexcept = default;
    constexpr Vector3(float xValue, float yValue, float zValue) noexcept : x(xValue), y(yValue), z(zValue) {}

    [[nodiscard]] static constexpr Vector3 zero() noexcept { return {0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 one() noexcept { return {1.0f, 1.0f, 1.0f}; }

    [[nodiscard]] constexpr Vector3 operator+(const Vector3& o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
    [[nodiscard]] constexpr Vector3 operator-(const Vector3& o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
    [[nodiscard]] constexpr Vector3 operator-() const noexcept { return {-x, -y, -z}; }
    [[nodiscard]] constexpr Vector3 operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
    // Dividing by 0 follows float rules: infinities, or NaN for a 0 component.
    [[nodiscard]] constexpr Vector3 operator/(float s) const noexcept { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) noexcept
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) noexcept
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Exact comparison without tolerance: values that differ by rounding are unequal, and a NaN
    // component makes a vector unequal to itself.
    [[nodiscard]] constexpr bool operator==(const Vector3&) const noexcept = default;

    [[nodiscard]] float magnitude() const noexcept { return std::sqrt(x * x + y * y + z * z); }
};

// Multiplies axis by axis: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
[[nodiscard]] constexpr Vector3 scale(const Vector3& a, const Vector3& b) noexcept
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
[[nodiscard]] constexpr float dot(const Vector3& a, const Vector3& b) noexcept
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, as swapping the arguments flips the sign: +x with +y gives +z.
[[nodiscard]] constexpr Vector3 cross(const Vector3& a, const Vector3& b) noexcept
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace Engine
