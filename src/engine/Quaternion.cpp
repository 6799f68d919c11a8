#include "engine/Quaternion.h"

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
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) noexcept
{
    const Quaternion qx = angleAxis(xDegrees, {1.0f, 0.0f, 0.0f});
    const Quaternion qy = angleAxis(yDegrees, {0.0f, 1.0f, 0.0f});
    const Quaternion qz = angleAxis(zDegrees, {0.0f, 0.0f, 1.0f});
    return qy * qx * qz;
}

Vector3 Quaternion::operator*(const Vector3& v) const noexcept
{
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

} // namespace Engine
