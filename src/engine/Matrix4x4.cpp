/*
 * Builds, combines and applies 4x4 transforms whose translation sits in the fourth column. trs()
 * fills the matrix, operator* chains two so that the right-hand one acts first, and the multiply
 * methods apply it to points or directions.
 */
#include "engine/Matrix4x4.h"

namespace Engine {

// Expects a unit quaternion; another length distorts the rotation block. Each column is a rotated
// axis times its scale. For 90 degrees about z, zz and wz are both 0.5, so column 0 is (0, 1, 0) *
// s.x: the x axis turns to y. The bottom row keeps its default 0, 0, 0, 1.
Matrix4x4 Matrix4x4::trs(const Vector3& t, const Quaternion& q, const Vector3& s) noexcept
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.at(0, 0) = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.at(1, 0) = (2.0f * (xy + wz)) * s.x;
    r.at(2, 0) = (2.0f * (xz - wy)) * s.x;
    r.at(0, 1) = (2.0f * (xy - wz)) * s.y;
    r.at(1, 1) = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.at(2, 1) = (2.0f * (yz + wx)) * s.y;
    r.at(0, 2) = (2.0f * (xz + wy)) * s.z;
    r.at(1, 2) = (2.0f * (yz - wx)) * s.z;
    r.at(2, 2) = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const noexcept
{
    // Column-major: element (row, column) is m[column * 4 + row]. Each sum
    // runs k = 0 .. 3 in order, so results do not depend on the unrolling.
    Matrix4x4 r;
    const float* a = m.data();
    const float* b = o.m.data();
    float* out = r.m.data();
    for (int column = 0; column < 4; ++column) {
        const float b0 = b[column * 4 + 0];
        const float b1 = b[column * 4 + 1];
        const float b2 = b[column * 4 + 2];
        const float b3 = b[column * 4 + 3];
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = a[row] * b0 + a[4 + row] * b1 + a[8 + row] * b2 + a[12 + row] * b3;
    }
    return r;
}

// The bottom row is not read and there is no perspective divide.
Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const noexcept
{
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Scale still applies, so a unit direction can come back with another length.
Vector3 Matrix4x4::multiplyVector(const Vector3& v) const noexcept
{
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

} // namespace Engine
