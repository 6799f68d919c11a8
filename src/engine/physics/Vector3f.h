#pragma once
// A float vector of the collision layer: ray origins and directions, hit
// points and surface normals. The engine's physics works in float; callers
// that need fixed point convert at their boundary.

#include <cmath>

namespace Engine {

struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr Vector3f operator+(Vector3f a, Vector3f b) noexcept { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3f operator-(Vector3f a, Vector3f b) noexcept { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3f operator-(Vector3f a) noexcept { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3f operator*(Vector3f a, float s) noexcept { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3f operator*(float s, Vector3f a) noexcept { return a * s; }
    friend constexpr bool operator==(Vector3f a, Vector3f b) noexcept = default;

    [[nodiscard]] static constexpr float Dot(Vector3f a, Vector3f b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
    [[nodiscard]] static constexpr Vector3f Cross(Vector3f a, Vector3f b) noexcept
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] float magnitude() const noexcept { return std::sqrt(Dot(*this, *this)); }
    // Unit length copy; the zero vector when the length is 1e-5 or less.
    [[nodiscard]] Vector3f normalized() const noexcept
    {
        const float m = magnitude();
        return m > 1e-5f ? Vector3f{x / m, y / m, z / m} : Vector3f{};
    }

    static constexpr Vector3f up() noexcept { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3f down() noexcept { return {0.0f, -1.0f, 0.0f}; }
};

} // namespace Engine
