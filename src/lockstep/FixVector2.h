#pragma once
// sim-float: conversions of configuration values and for views
// FixVector2: a two-dimensional Fix64 value: the map's size and centre, polar
// coordinates (distance, angle in degrees) and the ground projection (x, z) of
// a FixVector3. Value type; every operation composes the Fix64 operations
// component by component, each product truncated on its own.

#include "lockstep/Fix64.h"

#include <concepts>
#include <cstdint>
#include <string>

namespace LockStep {

// Any engine vector with public float members x and y.
template <class V>
concept FloatVector2Like = requires(V v)
{
    requires std::same_as<decltype(v.x), float>;
    requires std::same_as<decltype(v.y), float>;
};

class FixVector2 {
public:
    static const FixVector2 Zero; // (0, 0)

    constexpr FixVector2() noexcept = default;
    constexpr FixVector2(Fix64 inX, Fix64 inY) noexcept : x(inX), y(inY) {}
    constexpr FixVector2(Fix64 inX, std::int32_t inY) noexcept : x(inX), y(Fix64(inY)) {}
    constexpr FixVector2(std::int32_t inX, std::int32_t inY) noexcept : x(Fix64(inX)), y(Fix64(inY)) {}

    // Index 0 is x, any other index y.
    [[nodiscard]] constexpr Fix64& operator[](std::int32_t index) noexcept { return index == 0 ? x : y; }
    [[nodiscard]] constexpr Fix64 operator[](std::int32_t index) const noexcept { return index == 0 ? x : y; }

    // Each component raw in single precision times 2^-12, for views.
    template <FloatVector2Like V>
    [[nodiscard]] V ToVector2() const noexcept
    {
        V v{};
        v.x = static_cast<float>(x);
        v.y = static_cast<float>(y);
        return v;
    }

    friend constexpr FixVector2 operator+(FixVector2 a, FixVector2 b) noexcept { return {a.x + b.x, a.y + b.y}; }
    friend constexpr FixVector2 operator-(FixVector2 a, FixVector2 b) noexcept { return {a.x - b.x, a.y - b.y}; }
    // The integer (converted) taken from both components.
    friend constexpr FixVector2 operator-(FixVector2 a, std::int32_t b) noexcept { return {a.x - b, a.y - b}; }
    friend constexpr FixVector2 operator*(FixVector2 a, Fix64 d) noexcept { return {a.x * d, a.y * d}; }
    friend constexpr FixVector2 operator*(Fix64 d, FixVector2 a) noexcept { return {a.x * d, a.y * d}; }
    // d = 0 gives the zero vector.
    friend constexpr FixVector2 operator/(FixVector2 a, Fix64 d) noexcept { return {a.x / d, a.y / d}; }
    friend constexpr bool operator==(const FixVector2&, const FixVector2&) noexcept = default;

    constexpr FixVector2& operator+=(FixVector2 b) noexcept { return *this = *this + b; }
    constexpr FixVector2& operator-=(FixVector2 b) noexcept { return *this = *this - b; }
    constexpr FixVector2& operator*=(Fix64 d) noexcept { return *this = *this * d; }
    constexpr FixVector2& operator/=(Fix64 d) noexcept { return *this = *this / d; }

    [[nodiscard]] static constexpr Fix64 Dot(FixVector2 a, FixVector2 b) noexcept { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static constexpr Fix64 SqrMagnitude(FixVector2 a) noexcept { return Dot(a, a); }
    [[nodiscard]] constexpr Fix64 sqrMagnitude() const noexcept { return Dot(*this, *this); }
    // Fix64::Sqrt of the squared magnitude; fails only as Sqrt does.
    [[nodiscard]] static constexpr Fix64 Magnitude(FixVector2 a) { return Fix64::Sqrt(SqrMagnitude(a)); }
    [[nodiscard]] constexpr Fix64 magnitude() const { return Magnitude(*this); }
    [[nodiscard]] static constexpr Fix64 Distance(FixVector2 a, FixVector2 b) { return Magnitude(a - b); }
    // Component-wise product.
    [[nodiscard]] static constexpr FixVector2 Scale(FixVector2 a, FixVector2 b) noexcept
    {
        return {a.x * b.x, a.y * b.y};
    }
    // No limit is applied: a is returned unchanged, and every client relies on that.
    [[nodiscard]] static constexpr FixVector2 ClampMagnitude(FixVector2 a, Fix64 /*b*/) noexcept { return a; }

    // Scales to length 1 by the reciprocal 1 / |v| (not by dividing each
    // component: the last bits differ). Left unchanged when the truncated
    // squares sum to zero (components of raw magnitude 63 or less).
    constexpr void Normalize()
    {
        const Fix64 s2 = sqrMagnitude();
        if (s2 == Fix64::Zero) {
            return;
        }
        const Fix64 r = Fix64(1) / Fix64::Sqrt(s2);
        x = x * r;
        y = y * r;
    }
    [[nodiscard]] constexpr FixVector2 GetNormalized() const
    {
        FixVector2 v = *this;
        v.Normalize();
        return v;
    }

    [[nodiscard]] constexpr bool Equals(FixVector2 other) const noexcept { return *this == other; }
    // Sum of the components' hash codes, wrapping in 32 bits.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const noexcept
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x.GetHashCode()) +
                                         static_cast<std::uint32_t>(y.GetHashCode()));
    }
    // "x:{0} y:{1}" with each component's Fix64 text.
    [[nodiscard]] std::string ToString() const;

    Fix64 x;
    Fix64 y;
};

inline constexpr FixVector2 FixVector2::Zero{};

} // namespace LockStep
