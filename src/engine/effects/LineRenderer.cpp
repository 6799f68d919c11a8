/*
 * Turns lines and trails into lists of ribbon points, each with a position, width, colour and
 * fraction t, which appendRibbon() adds to the draw list and ribbonBounds() measures. A line
 * derives t from distance along its points, a trail from the age of its points. Only lateUpdate()
 * adds or expires trail points; drawing and bounds rebuild the ribbon from them on each call.
 */
#include "engine/effects/LineRenderer.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/Ribbon.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <stdexcept>
#include <string>

namespace Engine {

namespace {

DrawItem baseItem(const RenderComponent& r, const std::shared_ptr<const Texture>& texture,
                  std::shared_ptr<const Material> material)
{
    DrawItem item;
    item.objectName = r.gameObject().name();
    item.material = std::move(material);
    item.texture = texture ? texture : Texture::White();
    return item;
}

} // namespace

void LineRenderer::setPosition(std::size_t index, const Vector3& position)
{
    if (index >= m_positions.size())
        throw std::out_of_range("LineRenderer::setPosition: " + std::to_string(index) + " of " +
                                std::to_string(m_positions.size()));
    m_positions[index] = position;
}

namespace {

std::vector<RibbonPoint> lineRibbon(const LineRenderer& line)
{
    // A copy, so the transform and the closing point below leave the stored positions alone.
    std::vector<Vector3> world = line.positions();
    if (!line.useWorldSpace) {
        const Matrix4x4 m = line.transform().localToWorldMatrix();
        for (Vector3& p : world)
            p = m.multiplyPoint(p);
    }
    // With two points, closing would only run back over the same segment. A triangle becomes four
    // points.
    if (line.loop && world.size() > 2)
        world.push_back(world.front());
    std::vector<RibbonPoint> points;
    if (world.size() < 2)
        return points;
    float total = 0.0f;
    std::vector<float> along(world.size(), 0.0f);
    for (std::size_t i = 1; i < world.size(); ++i) {
        total += (world[i] - world[i - 1]).magnitude();
        along[i] = total;
    }
    for (std::size_t i = 0; i < world.size(); ++i) {
        // Distance, not index, sets t: points at x 0, 1 and 4 get 0, 0.25 and 1, so widths from 2
        // to 0 give 1.5 at the middle one. If all points coincide, the index is used to avoid
        // dividing by zero.
        const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(world.size() - 1);
        const float width = (line.startWidth + (line.endWidth - line.startWidth) * t) * line.widthMultiplier;
        points.push_back({world[i], width, line.colorGradient.evaluate(t), t});
    }
    return points;
}

} // namespace

void LineRenderer::emit(std::vector<DrawItem>& out) const
{
    appendRibbon(out, baseItem(*this, texture, effectiveMaterial()), lineRibbon(*this), normal);
}

Bounds LineRenderer::worldBounds() const { return ribbonBounds(lineRibbon(*this)); }

void TrailRenderer::lateUpdate()
{
    const double now = gameObject().runtime().time().time;
    // Expiry comes before the emitting check, so a trail that no longer emits still shrinks away.
    // Once the last point expires, an emitting object leaves a new one even if it has not moved.
    std::erase_if(m_points, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting)
        return;
    const Vector3 here = transform().position();
    if (m_points.empty() || (here - m_points.back().position).magnitude() >= minVertexDistance)
        m_points.push_back({here, now});
}

std::vector<RibbonPoint> TrailRenderer::ribbon() const
{
    std::vector<RibbonPoint> points;
    if (m_points.empty())
        return points;
    const double now = gameObject().runtime().time().time;
    const Vector3 head = transform().position();
    auto pointAt = [&](const Vector3& p, float age) {
        // At a time of 5, a point aged 2 gets t 0.4, and widths from 1 to 0 give 0.6. A time of
        // zero puts everything at the tail instead of dividing by it.
        const float t = time > 0.0f ? std::min(age / time, 1.0f) : 1.0f;
        const float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
        return RibbonPoint{p, width, colorGradient.evaluate(t), t};
    };
    // Joins the ribbon to the object between recorded points; skipped when the object is still on
    // the newest one, which would add a segment of no length.
    if (emitting && (head - m_points.back().position).magnitude() > 0.0f)
        points.push_back(pointAt(head, 0.0f));
    // Stored oldest first, so walking backwards keeps t rising from the object to the tail.
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
        points.push_back(pointAt(it->position, static_cast<float>(now - it->born)));
    return points;
}

std::size_t TrailRenderer::positionCount() const noexcept
{
    std::size_t n = m_points.size();
    // Must match the head test in ribbon(), or the count differs from the points drawn.
    if (emitting && !m_points.empty() && (transform().position() - m_points.back().position).magnitude() > 0.0f)
        ++n;
    return n;
}

void TrailRenderer::emit(std::vector<DrawItem>& out) const
{
    appendRibbon(out, baseItem(*this, texture, effectiveMaterial()), ribbon(), normal);
}

Bounds TrailRenderer::worldBounds() const
{
    const std::vector<RibbonPoint> points = ribbon();
    // An empty trail still reports a place: a box of no size at the object.
    return points.empty() ? Bounds{transform().position(), {}} : ribbonBounds(points);
}

} // namespace Engine
