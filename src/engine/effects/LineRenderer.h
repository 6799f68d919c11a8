#pragma once
// Lines drawn as flat ribbons. LineRenderer draws through the points it is
// given (world space, or the object's space without useWorldSpace), width
// and colour interpolated from start to end along the points. TrailRenderer
// leaves a ribbon behind its moving object: a point whenever the object has
// moved `minVertexDistance` since the last one, each fading out after `time`
// seconds of game time, newest first (start width and colour at the object).
// Both lie in the plane whose normal is `normal` (default: facing a camera
// that looks along +z). Main thread only.

#include "engine/Vector3.h"
#include "engine/effects/Curves.h"
#include "engine/render/RenderComponent.h"

#include <memory>
#include <vector>

namespace Engine {

class Texture;
struct RibbonPoint;

class LineRenderer : public RenderComponent {
public:
    bool useWorldSpace = true;
    bool loop = false; // joins the last point to the first
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient; // over the line, 0 at the first point
    Vector3 normal{0.0f, 0.0f, -1.0f};
    std::shared_ptr<const Texture> texture; // stretched once along the line; none: white

    void setPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    // Throws std::out_of_range past positionCount().
    void setPosition(std::size_t index, const Vector3& position);
    void setPositionCount(std::size_t count) { m_positions.resize(count); }
    [[nodiscard]] std::size_t positionCount() const noexcept { return m_positions.size(); }
    [[nodiscard]] const std::vector<Vector3>& positions() const noexcept { return m_positions; }
    void setColors(Color start, Color end) { colorGradient = Gradient::between(start, end); }

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;

private:
    std::vector<Vector3> m_positions;
};

class TrailRenderer : public RenderComponent {
public:
    float time = 5.0f; // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient; // from the object (0) to the tail (1)
    Vector3 normal{0.0f, 0.0f, -1.0f};
    bool emitting = true;
    std::shared_ptr<const Texture> texture;

    // Drops every point; the trail starts again from where the object is.
    void clear() { m_points.clear(); }
    // Points now, the object's own position included.
    [[nodiscard]] std::size_t positionCount() const noexcept;

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;

protected:
    void onEnable() override { clear(); }
    void lateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    [[nodiscard]] std::vector<RibbonPoint> ribbon() const;

    std::vector<Point> m_points; // oldest first
};

} // namespace Engine
