#pragma once
// sim-float: conversions of configuration values and for views
// FixQuaternion: the rotation of the simulation, four Fix64 components. The
// simulation turns directions about the up axis only, with rotations from
// QuaternionUtils::AngleAxisByUp and the product rotation x vector; the rest
// of the toolkit is here for completeness. Value type; each product of two
// components truncates on its own before it is added to anything.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <concepts>
#include <cstdint>

namespace LockStep {

// Any engine quaternion with public float members x, y, z and w.
template <class Q>
concept FloatQuaternionLike = requires(Q q)
{
    requires std::same_as<decltype(q.x), float>;
    requires std::same_as<decltype(q.y), float>;
    requires std::same_as<decltype(q.z), float>;
    requires std::same_as<decltype(q.w), float>;
};

class FixQuaternion {
public:
    constexpr FixQuaternion() noexcept = default;
    constexpr FixQuaternion(Fix64 inX, Fix64 inY, Fix64 inZ, Fix64 inW) noexcept : x(inX), y(inY), z(inZ), w(inW) {}
    // Each component by the truncating float rule of Fix64.
    constexpr FixQuaternion(float inX, float inY, float inZ, float inW) noexcept
        : x(Fix64(inX)), y(Fix64(inY)), z(Fix64(inZ)), w(Fix64(inW))
    {}
    template <FloatQuaternionLike Q>
    explicit constexpr FixQuaternion(const Q& q) noexcept : x(Fix64(q.x)), y(Fix64(q.y)), z(Fix64(q.z)), w(Fix64(q.w))
    {}

    // (0, 0, 0, 1)
    [[nodiscard]] static constexpr FixQuaternion identity() noexcept
    {
        return {Fix64::Zero, Fix64::Zero, Fix64::Zero, Fix64::One};
    }

    // Each component raw in single precision times 2^-12, for views.
    template <FloatQuaternionLike Q>
    [[nodiscard]] Q ToQuaternion() const noexcept
    {
        Q q{};
        q.x = static_cast<float>(x);
        q.y = static_cast<float>(y);
        q.z = static_cast<float>(z);
        q.w = static_cast<float>(w);
        return q;
    }

    constexpr void Set(Fix64 inX, Fix64 inY, Fix64 inZ, Fix64 inW) noexcept
    {
        x = inX;
        y = inY;
        z = inZ;
        w = inW;
    }
    constexpr void Set(FixQuaternion q) noexcept { *this = q; }

    // The Hamilton product, in these term orders.
    friend constexpr FixQuaternion operator*(FixQuaternion lhs, FixQuaternion rhs) noexcept
    {
        const Fix64 lx = lhs.x, ly = lhs.y, lz = lhs.z, lw = lhs.w;
        const Fix64 rx = rhs.x, ry = rhs.y, rz = rhs.z, rw = rhs.w;
        return {rw * lx + lw * rx + rz * ly - lz * ry, //
                rw * ly + lw * ry + rx * lz - rz * lx, //
                lx * ry + rw * lz + lw * rz - rx * ly, //
                lw * rw - ly * ry - rz * lz - rx * lx};
    }

    // Rotates point. Fixed integer steps: the doubled components, nine
    // products each truncated, the bracketed sums first, then three truncated
    // products per row. AngleAxisByUp(90) turns (0, 0, 1) into (raw 4095, 0, raw 1).
    friend constexpr FixVector3 operator*(FixQuaternion rotation, FixVector3 point) noexcept
    {
        const Fix64 x2 = rotation.x * 2;
        const Fix64 y2 = rotation.y * 2;
        const Fix64 z2 = rotation.z * 2;
        const Fix64 xx = rotation.x * x2;
        const Fix64 yy = rotation.y * y2;
        const Fix64 zz = rotation.z * z2;
        const Fix64 xy = rotation.x * y2;
        const Fix64 xz = rotation.x * z2;
        const Fix64 yz = rotation.y * z2;
        const Fix64 wx = rotation.w * x2;
        const Fix64 wy = rotation.w * y2;
        const Fix64 wz = rotation.w * z2;
        const Fix64 one(1);
        return {(one - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                (xy + wz) * point.x + (one - (xx + zz)) * point.y + (yz - wx) * point.z,
                (xz - wy) * point.x + (yz + wx) * point.y + (one - (xx + yy)) * point.z};
    }

    // Each component / s; s = 0 gives zeros.
    friend constexpr FixQuaternion operator/(FixQuaternion q, Fix64 s) noexcept
    {
        return {q.x / s, q.y / s, q.z / s, q.w / s};
    }
    friend constexpr bool operator==(const FixQuaternion&, const FixQuaternion&) noexcept = default;

    [[nodiscard]] static constexpr Fix64 Dot(FixQuaternion q1, FixQuaternion q2) noexcept
    {
        return q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    }
    [[nodiscard]] static constexpr Fix64 SqrMagnitude(FixQuaternion q) noexcept { return Dot(q, q); }
    [[nodiscard]] static constexpr Fix64 Magnitude(FixQuaternion q) { return Fix64::Sqrt(Dot(q, q)); }
    // q / Magnitude(q): the zero quaternion stays zero.
    [[nodiscard]] static constexpr FixQuaternion Normalize(FixQuaternion q) { return q / Magnitude(q); }

    // Component-wise interpolation along the shorter way, then normalized.
    [[nodiscard]] static constexpr FixQuaternion Lerp(FixQuaternion q1, FixQuaternion q2, Fix64 t)
    {
        FixQuaternion r;
        // Compared with the float 0, which converts to raw 0.
        if (Dot(q1, q2) < Fix64::Zero) {
            r = {q1.x + t * (-q2.x - q1.x), q1.y + t * (-q2.y - q1.y), q1.z + t * (-q2.z - q1.z),
                 q1.w + t * (-q2.w - q1.w)};
        } else {
            r = {q1.x + (q2.x - q1.x) * t, q1.y + (q2.y - q1.y) * t, q1.z + (q2.z - q1.z) * t,
                 q1.w + (q2.w - q1.w) * t};
        }
        return r / Magnitude(r);
    }

    // Spherical interpolation with Fix64::Acos and the table sine; falls back
    // to Lerp when the rotations are close (dot at least 0.95).
    [[nodiscard]] static constexpr FixQuaternion Slerp(FixQuaternion q1, FixQuaternion q2, Fix64 t)
    {
        Fix64 d = Dot(q1, q2);
        if (d < Fix64::Zero) {
            d = -d;
            q2 = {-q2.x, -q2.y, -q2.z, -q2.w};
        }
        // The float 0.95 converted by the float rule.
        if (d < Fix64::FromRaw(3891)) {
            const Fix64 theta = Fix64::Acos(d);
            const Fix64 k = Fix64(1) / Fix64::Sin(theta);
            const Fix64 a = Fix64::Sin(theta * (Fix64(1) - t));
            const Fix64 b = Fix64::Sin(t * theta);
            return {k * (a * q1.x + q2.x * b), k * (a * q1.y + q2.y * b), k * (a * q1.z + q2.z * b),
                    k * (a * q1.w + q2.w * b)};
        }
        return Lerp(q1, q2, t);
    }

    Fix64 x; // vector part
    Fix64 y; // vector part, the up axis
    Fix64 z; // vector part
    Fix64 w; // scalar part
};

} // namespace LockStep
