#pragma once
// sim-float: conversions of configuration values and for views
// FixVector3: the point and direction of the battle simulation (unit, bullet
// and target positions, offsets). The ground plane is x and z; y is height.
// Value type; every operation composes the Fix64 operations component by
// component in the order written, each product truncated on its own, so every
// client gets the same bits. Never fails except where Fix64::Sqrt or
// Fix64::Acos does (a squared magnitude that wrapped: components beyond about
// 741455 in value).

#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace LockStep {

// Any engine vector with public float members x, y and z.
template <class V>
concept FloatVector3Like = requires(V v)
{
    requires std::same_as<decltype(v.x), float>;
    requires std::same_as<decltype(v.y), float>;
    requires std::same_as<decltype(v.z), float>;
};

class FixVector3 {
public:
    // Static values; reading one gives a copy.
    static const FixVector3 Zero;     // (0, 0, 0)
    static const FixVector3 One;      // (1, 1, 1)
    static const FixVector3 up;       // (0, 1, 0)
    static const FixVector3 down;     // (0, -1, 0)
    static const FixVector3 left;     // (-1, 0, 0)
    static const FixVector3 right;    // (1, 0, 0)
    static const FixVector3 forward;  // (0, 0, 1)
    static const FixVector3 back;     // (0, 0, -1)
    static const FixVector3 Infinity; // all Fix64::NegativeInfinity: "no position"

    constexpr FixVector3() noexcept = default;
    constexpr FixVector3(Fix64 inX, Fix64 inY, Fix64 inZ) noexcept : x(inX), y(inY), z(inZ) {}
    // Whole numbers, each x 4096.
    constexpr FixVector3(std::int32_t inX, std::int32_t inY, std::int32_t inZ) noexcept
        : x(Fix64(inX)), y(Fix64(inY)), z(Fix64(inZ))
    {}
    // Configuration values, each by the truncating float rule of Fix64.
    constexpr FixVector3(float inX, float inY, float inZ) noexcept : x(Fix64(inX)), y(Fix64(inY)), z(Fix64(inZ)) {}
    // Not provided: three doubles would otherwise silently pick the integer form.
    FixVector3(double, double, double) = delete;
    // An engine vector, each component by the float rule.
    template <FloatVector3Like V>
    explicit constexpr FixVector3(const V& v) noexcept : x(Fix64(v.x)), y(Fix64(v.y)), z(Fix64(v.z))
    {}

    // The ground projection (x, z); y is dropped.
    constexpr operator FixVector2() const noexcept { return {x, z}; }
    // Each component raw in single precision times 2^-12, for views.
    template <FloatVector3Like V>
    [[nodiscard]] V ToVector3() const noexcept
    {
        V v{};
        v.x = static_cast<float>(x);
        v.y = static_cast<float>(y);
        v.z = static_cast<float>(z);
        return v;
    }

    // Index 0 is x, 1 is y, any other index z.
    [[nodiscard]] constexpr Fix64& operator[](std::int32_t index) noexcept
    {
        return index == 0 ? x : (index == 1 ? y : z);
    }
    [[nodiscard]] constexpr Fix64 operator[](std::int32_t index) const noexcept
    {
        return index == 0 ? x : (index == 1 ? y : z);
    }

    friend constexpr FixVector3 operator+(FixVector3 a, FixVector3 b) noexcept
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr FixVector3 operator-(FixVector3 a, FixVector3 b) noexcept
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr FixVector3 operator*(FixVector3 a, Fix64 d) noexcept { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr FixVector3 operator*(Fix64 d, FixVector3 a) noexcept { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr FixVector3 operator*(FixVector3 a, std::int32_t d) noexcept { return a * Fix64(d); }
    friend constexpr FixVector3 operator*(std::int32_t d, FixVector3 a) noexcept { return a * Fix64(d); }
    // d = 0 gives the zero vector.
    friend constexpr FixVector3 operator/(FixVector3 a, Fix64 d) noexcept { return {a.x / d, a.y / d, a.z / d}; }
    friend constexpr FixVector3 operator/(FixVector3 a, std::int32_t d) noexcept { return a / Fix64(d); }
    friend constexpr bool operator==(const FixVector3&, const FixVector3&) noexcept = default;

    constexpr FixVector3& operator+=(FixVector3 b) noexcept { return *this = *this + b; }
    constexpr FixVector3& operator-=(FixVector3 b) noexcept { return *this = *this - b; }
    constexpr FixVector3& operator*=(Fix64 d) noexcept { return *this = *this * d; }
    constexpr FixVector3& operator*=(std::int32_t d) noexcept { return *this = *this * d; }
    constexpr FixVector3& operator/=(Fix64 d) noexcept { return *this = *this / d; }
    constexpr FixVector3& operator/=(std::int32_t d) noexcept { return *this = *this / d; }

    // ---- Lengths and directions --------------------------------------------
    [[nodiscard]] static constexpr Fix64 Dot(FixVector3 a, FixVector3 b) noexcept
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    [[nodiscard]] static constexpr Fix64 SqrMagnitude(FixVector3 a) noexcept { return Dot(a, a); }
    [[nodiscard]] constexpr Fix64 sqrMagnitude() const noexcept { return Dot(*this, *this); }
    // Fix64::Sqrt of the squared magnitude (8, 12 or 16 steps by size).
    [[nodiscard]] static constexpr Fix64 Magnitude(FixVector3 a) { return Fix64::Sqrt(SqrMagnitude(a)); }
    [[nodiscard]] constexpr Fix64 magnitude() const { return Magnitude(*this); }
    [[nodiscard]] static constexpr Fix64 Distance(FixVector3 a, FixVector3 b) { return Magnitude(a - b); }
    // True when Distance(a, b) is surely at least `limit` (Fix64::SqrtSurelyAtLeast).
    [[nodiscard]] static constexpr bool SurelyAtLeast(FixVector3 a, FixVector3 b, Fix64 limit) noexcept
    {
        return Fix64::SqrtSurelyAtLeast(SqrMagnitude(a - b), limit);
    }
    // Distance(a, b) <= limit, the root taken only when the squared distance
    // does not tell (Fix64::SqrtSurelyAtMost, SqrtSurelyAtLeast).
    [[nodiscard]] static constexpr bool DistanceAtMost(FixVector3 a, FixVector3 b, Fix64 limit)
    {
        const Fix64 s = SqrMagnitude(a - b);
        if (Fix64::SqrtSurelyAtMost(s, limit))
            return true;
        if (limit < Fix64::MaxValue && Fix64::SqrtSurelyAtLeast(s, Fix64::FromRaw(limit.RawValue() + 1)))
            return false;
        return Fix64::Sqrt(s) <= limit;
    }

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
        z = z * r;
    }
    [[nodiscard]] constexpr FixVector3 GetNormalized() const
    {
        FixVector3 v = *this;
        v.Normalize();
        return v;
    }

    [[nodiscard]] static constexpr FixVector3 Cross(FixVector3 lhs, FixVector3 rhs) noexcept
    {
        return {lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
    }
    [[nodiscard]] static constexpr FixVector3 Min(FixVector3 lhs, FixVector3 rhs) noexcept
    {
        return {Fix64::Min(lhs.x, rhs.x), Fix64::Min(lhs.y, rhs.y), Fix64::Min(lhs.z, rhs.z)};
    }
    [[nodiscard]] static constexpr FixVector3 Max(FixVector3 lhs, FixVector3 rhs) noexcept
    {
        return {Fix64::Max(lhs.x, rhs.x), Fix64::Max(lhs.y, rhs.y), Fix64::Max(lhs.z, rhs.z)};
    }
    // from x (1 - factor) + to x factor; factor is not clamped.
    [[nodiscard]] static constexpr FixVector3 Lerp(FixVector3 from, FixVector3 to, Fix64 factor) noexcept
    {
        return from * (Fix64::One - factor) + to * factor;
    }

    // A step of at most maxDistanceDelta from current toward target; target
    // itself when it is that close.
    [[nodiscard]] static constexpr FixVector3 MoveTowards(FixVector3 current, FixVector3 target, Fix64 maxDistanceDelta)
    {
        const FixVector3 d = target - current;
        const Fix64 m = Magnitude(d);
        if (maxDistanceDelta >= m || m < Fix64::Epsilon) {
            return target;
        }
        return current + (d / m) * maxDistanceDelta;
    }
    // A step of disatance from current away from target. A zero distance
    // gives current + (current - target), the mirror image of target about
    // current, and recorded battles depend on it.
    [[nodiscard]] static constexpr FixVector3 MoveBackwards(FixVector3 current, FixVector3 target, Fix64 disatance)
    {
        const FixVector3 d = current - target;
        const Fix64 m = Magnitude(d);
        if (disatance == Fix64::Zero || m == Fix64::Zero) {
            return current + d;
        }
        return current + (d / m) * disatance;
    }
    // No limit is applied: a is returned unchanged, and every client relies on that.
    [[nodiscard]] static constexpr FixVector3 ClampMagnitude(FixVector3 a, Fix64 /*b*/) noexcept { return a; }

    // ---- Ground-plane geometry (y not read) ----------------------------------
    // Distance from point to the line through linePoint1 and linePoint2; zero
    // when the two line points share their ground position.
    [[nodiscard]] static constexpr Fix64 distancePoint2Line(FixVector3 point, FixVector3 linePoint1,
                                                            FixVector3 linePoint2)
    {
        const FixVector3& P = point;
        const FixVector3& A = linePoint1;
        const FixVector3& B = linePoint2;
        const Fix64 a = B.z - A.z;
        const Fix64 b = A.x - B.x;
        const Fix64 len = Fix64::Sqrt(a * a + b * b);
        if (len == Fix64::Zero) {
            return Fix64::Zero;
        }
        // Exactly these operand forms: each product truncates on its own.
        const Fix64 n = P.x * a + (B.x - A.x) * A.z + (A.z - B.z) * A.x + P.z * b;
        return Fix64::Abs(n) / len;
    }
    // The two intersections of the circles (c1, r1) and (c2, r2), both with
    // y = 0; none when the circles do not meet or share their centre.
    [[nodiscard]] static std::optional<std::array<FixVector3, 2>> CrossPointOf2Circles(FixVector3 c1, Fix64 r1,
                                                                                       FixVector3 c2, Fix64 r2);

    // ---- Tests and text ----------------------------------------------------------
    [[nodiscard]] static constexpr bool IsZero(FixVector3 v) noexcept
    {
        return v.x == Fix64::Zero && v.y == Fix64::Zero && v.z == Fix64::Zero;
    }
    // Any component at Fix64::PositiveInfinity or Fix64::NegativeInfinity.
    [[nodiscard]] static constexpr bool IsInfinity(FixVector3 v) noexcept
    {
        return Fix64::IsInfinity(v.x) || Fix64::IsInfinity(v.y) || Fix64::IsInfinity(v.z);
    }
    [[nodiscard]] constexpr bool Equals(FixVector3 other) const noexcept { return *this == other; }
    // Sum of the components' hash codes, wrapping in 32 bits.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const noexcept
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x.GetHashCode()) +
                                         static_cast<std::uint32_t>(y.GetHashCode()) +
                                         static_cast<std::uint32_t>(z.GetHashCode()));
    }
    // "x:{0} y:{1} z:{2}" with each component's Fix64 text.
    [[nodiscard]] std::string ToString() const;

    Fix64 x;
    Fix64 y;
    Fix64 z;
};

inline constexpr FixVector3 FixVector3::Zero{0, 0, 0};
inline constexpr FixVector3 FixVector3::One{1, 1, 1};
inline constexpr FixVector3 FixVector3::up{0, 1, 0};
inline constexpr FixVector3 FixVector3::down{0, -1, 0};
inline constexpr FixVector3 FixVector3::left{-1, 0, 0};
inline constexpr FixVector3 FixVector3::right{1, 0, 0};
inline constexpr FixVector3 FixVector3::forward{0, 0, 1};
inline constexpr FixVector3 FixVector3::back{0, 0, -1};
inline constexpr FixVector3 FixVector3::Infinity{Fix64::NegativeInfinity, Fix64::NegativeInfinity,
                                                 Fix64::NegativeInfinity};

} // namespace LockStep
