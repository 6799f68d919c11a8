/*
 * Turns anchors, pivot, offset and size into a rectangle and a local position, and maps screen
 * points back into that rectangle. Sizes are not stored: rect() asks parentRect(), which asks the
 * parent's rect(), and so on up to a root canvas or an object without a RectTransform. layout()
 * then writes the position into the transform. The corner and hit-test methods read the
 * transform's matrix, so they reflect a changed anchor or offset only after layout() has run here
 * and on the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace Engine {

namespace {

// Gives the fallback when the key is missing or is not an array of two; an element that is not a
// number makes the JSON library throw.
Vector2 readVector2(const nlohmann::json& fields, const char* key, Vector2 fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() != 2)
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The point p with m * p = world, for an affine m; none when m is singular (a zero scale).
std::optional<Vector3> inverseAffine(const Matrix4x4& m, const Vector3& world)
{
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant shrinks with the cube of a uniform scale, so a scale below about 0.0001
    // already counts as singular.
    if (std::fabs(det) < 1e-12f)
        return std::nullopt;
    const Vector3 v{world.x - m.at(0, 3), world.y - m.at(1, 3), world.z - m.at(2, 3)};
    const float inv = 1.0f / det;
    // The translation is already taken off in v, so this is the inverse of the 3x3 part (its
    // adjugate over the determinant) times v.
    return Vector3{((e * i - f * h) * v.x + (c * h - b * i) * v.y + (b * f - c * e) * v.z) * inv,
                   ((f * g - d * i) * v.x + (a * i - c * g) * v.y + (c * d - a * f) * v.z) * inv,
                   ((d * h - e * g) * v.x + (b * g - a * h) * v.y + (a * e - b * d) * v.z) * inv};
}

} // namespace

void RectTransform::setCentered(Vector2 position, Vector2 size) noexcept
{
    m_anchorMin = m_anchorMax = m_pivot = {0.5f, 0.5f};
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

Rect RectTransform::parentRect() const
{
    if (const Canvas* own = gameObject().getComponent<Canvas>(); own && own->isRootCanvas()) {
        const Vector2 size = own->canvasSize();
        // The root rectangle is centred on its origin: an 800 by 600 canvas runs from -400 to 400
        // and from -300 to 300.
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const GameObject* parent = gameObject().parent();
    if (parent)
        if (const RectTransform* p = parent->getComponent<RectTransform>())
            return p->rect();
    // With no rectangle above, the anchors span nothing, so the size comes out as sizeDelta alone.
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

Rect RectTransform::rect() const
{
    if (const Canvas* own = gameObject().getComponent<Canvas>(); own && own->isRootCanvas())
        return parentRect();
    const Rect p = parentRect();
    const float spanX = (m_anchorMax.x - m_anchorMin.x) * p.width;
    const float spanY = (m_anchorMax.y - m_anchorMin.y) * p.height;
    // sizeDelta is added to the span, so it may be negative: anchors 0 to 1 in a parent 400 wide
    // with sizeDelta.x -20 give a width of 380, and a centre pivot puts the left edge at -190.
    const float w = spanX + m_sizeDelta.x;
    const float h = spanY + m_sizeDelta.y;
    return {-m_pivot.x * w, -m_pivot.y * h, w, h};
}

void RectTransform::layout()
{
    if (const Canvas* own = gameObject().getComponent<Canvas>(); own && own->isRootCanvas())
        return; // the canvas places itself
    const Rect p = parentRect();
    const float anchorX = p.x + m_anchorMin.x * p.width;
    const float anchorY = p.y + m_anchorMin.y * p.height;
    const float spanX = (m_anchorMax.x - m_anchorMin.x) * p.width;
    const float spanY = (m_anchorMax.y - m_anchorMin.y) * p.height;
    // The pivot sits at its fraction of the anchors' span, moved by anchoredPosition;
    // with a stretched span the size beyond it is shared by the pivot.
    const float x = anchorX + spanX * m_pivot.x + m_anchoredPosition.x;
    // Along x, for a parent from -200 to 200, anchors 0.25 to 0.75, pivot 0.5 and offset 10: the
    // anchor is at -100, the span is 200, and the pivot lands at -100 + 100 + 10 = 10.
    const float y = anchorY + spanY * m_pivot.y + m_anchoredPosition.y;
    Vector3 local = transform().localPosition();
    local.x = x;
    local.y = y;
    transform().setLocalPosition(local);
}

std::array<Vector3, 4> RectTransform::worldCorners() const
{
    const Rect r = rect();
    const Matrix4x4 m = transform().localToWorldMatrix();
    return {m.multiplyPoint({r.x, r.y, 0.0f}), m.multiplyPoint({r.x, r.y + r.height, 0.0f}),
            m.multiplyPoint({r.x + r.width, r.y + r.height, 0.0f}), m.multiplyPoint({r.x + r.width, r.y, 0.0f})};
}

bool RectTransform::screenPointToLocal(Vector2 screen, const Camera* camera, Vector2& local) const
{
    const Matrix4x4 m = transform().localToWorldMatrix();
    Vector3 world{screen.x, screen.y, 0.0f};
    if (camera) {
        // The ray through the point, met with the rectangle's plane.
        const Ray ray = camera->screenPointToRay(screen.x, screen.y);
        const Vector3 origin = m.multiplyPoint(Vector3::zero());
        const Vector3 normal = m.multiplyVector({0.0f, 0.0f, 1.0f});
        const float facing = dot(ray.direction, normal);
        // A ray nearly parallel to the plane has no usable meeting point, and dividing by this
        // value would blow up.
        if (std::fabs(facing) < 1e-8f)
            return false;
        const float t = dot(origin - ray.origin, normal) / facing;
        // The plane is met behind the start of the ray.
        if (t < 0.0f)
            return false;
        world = ray.getPoint(t);
    }
    const std::optional<Vector3> p = inverseAffine(m, world);
    if (!p)
        return false;
    // The local z is dropped, since the rectangle lies in its own z = 0 plane.
    local = {p->x, p->y};
    return true;
}

bool RectTransform::containsScreenPoint(Vector2 screen, const Camera* camera) const
{
    Vector2 p;
    if (!screenPointToLocal(screen, camera, p))
        return false;
    const Rect r = rect();
    // All four edges count as inside, so a point on the border shared by two neighbours hits both.
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Canvas* RectTransform::canvas() const
{
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>())
            return c;
    return nullptr;
}

void RectTransform::deserialize(const nlohmann::json& fields)
{
    // Each key that is absent leaves its current value, so a template may give only some of them.
    m_anchorMin = readVector2(fields, "anchorMin", m_anchorMin);
    m_anchorMax = readVector2(fields, "anchorMax", m_anchorMax);
    m_pivot = readVector2(fields, "pivot", m_pivot);
    m_anchoredPosition = readVector2(fields, "anchoredPosition", m_anchoredPosition);
    m_sizeDelta = readVector2(fields, "sizeDelta", m_sizeDelta);
}

} // namespace Engine
