#pragma once
// Column-major 4x4 float matrix: the local-to-world transform of scene objects
// and the drawing matrix of gizmos.

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <array>

namespace Engine {

struct Matrix4x4 {
    // m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] static Matrix4x4 identity() noexcept { return {}; }
    // Translation * rotation * scale.
    [[nodiscard]] static Matrix4x4 trs(const Vector3& translation, const Quaternion& rotation,
                                       const Vector3& scale) noexcept;

    [[nodiscard]] float at(int row, int column) const noexcept { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& at(int row, int column) noexcept { return m[static_cast<std::size_t>(column * 4 + row)]; }

    [[nodiscard]] Matrix4x4 operator*(const Matrix4x4& o) const noexcept;
    [[nodiscard]] Vector3 multiplyPoint(const Vector3& p) const noexcept;  // affine: w taken as 1
    [[nodiscard]] Vector3 multiplyVector(const Vector3& v) const noexcept; // no translation
    [[nodiscard]] bool operator==(const Matrix4x4&) const noexcept = default;
};

} // namespace Engine
