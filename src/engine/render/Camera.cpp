/*
 * Converts points between world, camera, viewport and pixel space, builds the matching matrices,
 * and tests boxes against the view volume. World points pass through toCamera, are scaled by the
 * projection to -1..1, then to 0..1 viewport fractions and finally to pixels through pixelRect;
 * screenToWorldPoint runs the same path backwards. The aspect ratio is recomputed from the current
 * target or screen on each use, so a resize needs no notification.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

void Camera::awake() { m_id = gameObject().runtime().rendering().add(*this); }

void Camera::onDestroy() { gameObject().runtime().rendering().remove(*this); }

void Camera::setClipPlanes(float nearPlane, float farPlane)
{
    // Negated comparisons refuse NaN as well as planes out of order.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane))
        throw std::invalid_argument("Camera::setClipPlanes: " + std::to_string(nearPlane) + ", " +
                                    std::to_string(farPlane));
    m_near = nearPlane;
    m_far = farPlane;
}

Rect Camera::pixelRect() const
{
    float w = 0.0f;
    float h = 0.0f;
    if (m_target) {
        w = static_cast<float>(m_target->width);
        h = static_cast<float>(m_target->height);
    } else {
        const Screen& screen = gameObject().runtime().screen();
        w = static_cast<float>(screen.width());
        h = static_cast<float>(screen.height());
    }
    // A viewport of x 0.5 and width 0.5, full height, on a 1920 by 1080 target gives x 960, width
    // 960, height 1080.
    return {m_viewport.x * w, m_viewport.y * h, m_viewport.width * w, m_viewport.height * h};
}

float Camera::aspect() const
{
    const Rect r = pixelRect();
    // An empty rectangle, such as a zero-sized screen, yields 1 so that callers dividing by the
    // aspect stay finite.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::tanHalfFov() const
{
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    // Half the view's height at distance 1; multiplied by z it gives the half height there.
    return std::tan(m_fieldOfView * 0.5f * kDegToRad);
}

Vector3 Camera::toCamera(const Vector3& world) const
{
    // Translation is undone before rotation, the reverse of fromCamera. Scale plays no part in
    // either.
    return transform().rotation().inverse() * (world - transform().position());
}

Vector3 Camera::fromCamera(const Vector3& local) const
{
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const
{
    const Vector3 c = toCamera(world);
    const float a = aspect();
    float nx = 0.0f;
    float ny = 0.0f;
    if (m_orthographic) {
        nx = c.x / (m_orthographicSize * a);
        ny = c.y / m_orthographicSize;
    } else {
        // Behind the eye the division mirrors the point, as the GPU's would.
        const float t = tanHalfFov();
        // A point exactly level with the eye gets a tiny depth instead of a division by zero; the
        // returned z is still the true 0.
        const float z = c.z != 0.0f ? c.z : 1e-6f;
        nx = c.x / (z * t * a);
        ny = c.y / (z * t);
    }
    // Maps -1..1 to 0..1. With a 90 degree field of view and aspect 1, camera point (5, 0, 10) has
    // nx 0.5 and lands at x 0.75.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const
{
    const Vector3 v = worldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const
{
    const Rect r = pixelRect();
    // Inverts the pixel and viewport mapping; a rectangle without width or height falls back to
    // the view's centre line.
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const float a = aspect();
    if (m_orthographic)
        return fromCamera({nx * m_orthographicSize * a, ny * m_orthographicSize, screen.z});
    const float t = tanHalfFov();
    // The perspective offset grows with depth, so screen.z of 0 returns the camera's position
    // whatever the pixel.
    return fromCamera({nx * t * a * screen.z, ny * t * screen.z, screen.z});
}

Ray Camera::screenPointToRay(float x, float y) const
{
    const Vector3 nearPoint = screenToWorldPoint({x, y, m_near});
    // Orthographic rays are all parallel to the forward axis; only their origins differ.
    if (m_orthographic)
        return {nearPoint, transform().rotation() * Vector3{0.0f, 0.0f, 1.0f}};
    // The eye and the near-plane point fix the direction, but the ray starts at the latter, so
    // distances along it count from the near plane.
    const Vector3 d = nearPoint - transform().position();
    const float len = d.magnitude();
    return {nearPoint, len > 0.0f ? d / len : transform().rotation() * Vector3{0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    // The right-hand matrix acts first: move the camera to the origin, then undo its rotation, the
    // same order as toCamera.
    return Matrix4x4::trs(Vector3::zero(), transform().rotation().inverse(), Vector3::one()) *
        Matrix4x4::trs(-transform().position(), Quaternion::identity(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const
{
    Matrix4x4 p;
    const float a = aspect();
    const float n = m_near;
    const float f = m_far;
    if (m_orthographic) {
        p.at(0, 0) = 1.0f / (m_orthographicSize * a);
        p.at(1, 1) = 1.0f / m_orthographicSize;
        // Depth maps linearly: with near 1 and far 3 this is 1 and the offset -2, so z 1 gives -1
        // and z 3 gives 1.
        p.at(2, 2) = 2.0f / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    const float t = tanHalfFov();
    p.at(0, 0) = 1.0f / (t * a);
    p.at(1, 1) = 1.0f / t;
    // These two terms work with the later division by w. For near 1 and far 3 they are 2 and -3: z
    // 1 gives (2 - 3) / 1 = -1 and z 3 gives (6 - 3) / 3 = 1.
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2.0f * f * n / (f - n);
    // Copies camera z into w, which makes the GPU's division shrink distant points.
    p.at(3, 2) = 1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

bool Camera::overlaps(const Bounds& world) const
{
    // The box's corners in camera space, then their box against the view volume.
    const auto corners = world.corners();
    Vector3 lo = toCamera(corners[0]);
    Vector3 hi = lo;
    for (const Vector3& p : corners) {
        const Vector3 c = toCamera(p);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Boxes that only touch a plane count as overlapping, here and in the side tests.
    if (hi.z < m_near || lo.z > m_far)
        return false;
    const float a = aspect();
    if (m_orthographic) {
        const float hx = m_orthographicSize * a;
        const float hy = m_orthographicSize;
        return !(lo.x > hx || hi.x < -hx || lo.y > hy || hi.y < -hy);
    }
    // Each side plane x = +-k z: outside when the whole box lies beyond it.
    const float ky = tanHalfFov();
    const float kx = ky * a;
    // Pairs the nearest x or y with the farthest z, where the view is widest, so no visible box is
    // rejected, though some just outside pass. With kx 1 and z from 5 to 10, a box starting at x
    // 12 is rejected and one starting at x 8 is kept.
    return !(lo.x - kx * hi.z > 0.0f || -hi.x - kx * hi.z > 0.0f || lo.y - ky * hi.z > 0.0f ||
             -hi.y - ky * hi.z > 0.0f);
}

void Camera::deserialize(const nlohmann::json& fields)
{
    m_orthographic = fields.value("orthographic", m_orthographic);
    m_orthographicSize = fields.value("orthographicSize", m_orthographicSize);
    m_fieldOfView = fields.value("fieldOfView", m_fieldOfView);
    const float nearPlane = fields.value("nearClipPlane", m_near);
    const float farPlane = fields.value("farClipPlane", m_far);
    // The planes are taken as a pair or not at all. A template giving just one is checked against
    // the current other, and a bad pair keeps both old values without throwing.
    if (nearPlane > 0.0f && farPlane > nearPlane) {
        m_near = nearPlane;
        m_far = farPlane;
    }
    m_depth = fields.value("depth", m_depth);
    m_cullingMask = fields.value("cullingMask", m_cullingMask);
    // Anything but an array of four leaves the viewport unchanged.
    if (const auto it = fields.find("viewport"); it != fields.end() && it->is_array() && it->size() == 4)
        m_viewport = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

} // namespace Engine
