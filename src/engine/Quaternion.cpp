/*
 * Makes rotations from an axis and angle, from three angles or from a viewing direction, and
 * applies them to vectors. A zero axis or forward vector gives the identity.
 */
#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
} // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) noexcept
{
    const float length = axis.magnitude();
    if (length == 0.0f)
        return identity();
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length lets the axis have any non-zero size: 90 degrees about (0, 0, 2)
    // gives z = 0.7071 / 2 * 2 = 0.7071 and w = 0.7071.
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) noexcept
{
    const Quaternion qx = angleAxis(xDegrees, {1.0f, 0.0f, 0.0f});
    const Quaternion qy = angleAxis(yDegrees, {0.0f, 1.0f, 0.0f});
    const Quaternion qz = angleAxis(zDegrees, {0.0f, 0.0f, 1.0f});
    // With the usual quaternion product the z turn acts first, then x, then y; another order gives
    // another rotation.
    return qy * qx * qz;
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) noexcept
{
    const float length = forward.magnitude();
    // Written as a negation so that NaN also ends up here.
    if (!(length > 1e-12f))
        return identity();
    const Vector3 f = forward * (1.0f / length);
    Vector3 r = cross(up, f);
    // When `up` is zero or parallel to f, the cross product gives no direction. The z axis then
    // stands in, or the x axis if f lies close to z.
    if (!(r.magnitude() > 1e-6f * std::max(up.magnitude(), 1.0f))) {
        r = cross(std::fabs(f.z) < 0.9f ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{1.0f, 0.0f, 0.0f}, f);
    }
    r = r * (1.0f / r.magnitude());
    const Vector3 u = cross(f, r);
    // The rotation matrix has columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches keep the divisor away from zero by using the trace or the largest diagonal
    // entry. A half turn about y has diagonal -1, 1, -1 and trace -1, so the m11 branch runs: s =
    // 4 and y = 1.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Takes out the rounding error left by the steps above.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vector3 Quaternion::operator*(const Vector3& v) const noexcept
{
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    // This short form holds only for unit quaternions.
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

} // namespace Engine
