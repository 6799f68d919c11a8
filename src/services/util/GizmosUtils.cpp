#include "services/util/GizmosUtils.h"

#include "engine/Gizmos.h"
#include "engine/Runtime.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegToRad = 0.0174532924f;
// Bounds a loop whose step is so small that the angle stops growing.
constexpr int kMaxSegments = 1 << 16;

// Sets the drawing matrix and colour for one operation, restores the matrix after.
class Drawing {
public:
    Drawing(const Engine::Transform& transform, const Engine::Color& color)
        : m_gizmos(Engine::Runtime::current()->gizmos()), m_previous(m_gizmos.matrix())
    {
        m_gizmos.setMatrix(transform.localToWorldMatrix());
        m_gizmos.setColor(color);
    }
    ~Drawing() { m_gizmos.setMatrix(m_previous); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    void line(const Engine::Vector3& a, const Engine::Vector3& b) { m_gizmos.drawLine(a, b); }

private:
    Engine::Gizmos& m_gizmos;
    Engine::Matrix4x4 m_previous;
};

bool canDraw(const Engine::Transform* transform, float theta)
{
    return transform && Engine::Runtime::current() && theta > 0.0f && std::isfinite(theta);
}

Engine::Vector3 rim(float radius, float a) { return {radius * std::cos(a), 0.0f, radius * std::sin(a)}; }

} // namespace

void GizmosUtils::DrawCircle(const Engine::Transform* transform, float radius, float theta, const Engine::Color& color)
{
    if (!canDraw(transform, theta))
        return;
    Drawing drawing(*transform, color);
    const Engine::Vector3 first{radius, 0.0f, 0.0f};
    Engine::Vector3 previous = first;
    int segments = 0;
    for (float a = 0.0f; a < kTwoPi && segments < kMaxSegments; a += theta, ++segments) {
        const Engine::Vector3 point = rim(radius, a);
        drawing.line(previous, point);
        previous = point;
    }
    drawing.line(first, previous);
}

void GizmosUtils::DrawCircle(const Engine::Transform* transform, const Engine::Vector3& offset, float radius,
                             float theta, const Engine::Color& color)
{
    if (!canDraw(transform, theta))
        return;
    Drawing drawing(*transform, color);
    const Engine::Vector3 first = offset + Engine::Vector3{radius, 0.0f, 0.0f};
    Engine::Vector3 previous = first;
    float a = 0.0f;
    int segments = 0;
    do {
        const Engine::Vector3 point = offset + rim(radius, a);
        drawing.line(previous, point);
        previous = point;
        a += theta;
        ++segments;
    } while (a < kTwoPi && segments < kMaxSegments);
    drawing.line(first, previous);
}

void GizmosUtils::DrawArc(const Engine::Transform* transform, float radius, float angle, float theta,
                          const Engine::Color& color)
{
    if (!canDraw(transform, theta))
        return;
    Drawing drawing(*transform, color);
    const float end = angle * kDegToRad;
    const Engine::Vector3 origin;
    Engine::Vector3 previous = origin;
    int segments = 0;
    for (float a = 0.0f; a < end && segments < kMaxSegments; a += theta, ++segments) {
        const Engine::Vector3 point = rim(radius, a);
        drawing.line(previous, point);
        previous = point;
    }
    drawing.line(origin, previous);
}

void GizmosUtils::DrawRect(const Engine::Transform* bottomCenter, const Engine::Rect& rect, const Engine::Color& color)
{
    if (!bottomCenter || !Engine::Runtime::current())
        return;
    Drawing drawing(*bottomCenter, color);
    const float w = rect.width;
    const float h = rect.height;
    const Engine::Vector3 a{-w, 0.0f, 0.0f}, b{w, 0.0f, 0.0f}, c{w, h, 0.0f}, d{-w, h, 0.0f};
    drawing.line(a, b);
    drawing.line(b, c);
    drawing.line(c, d);
    drawing.line(d, a);
}
