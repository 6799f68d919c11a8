#pragma once
// The layout rectangle of a UI object, relative to its parent's rectangle
// (or, at a canvas root, the canvas's size): anchors as fractions of the
// parent, the pivot as a fraction of itself, the offset of the pivot from the
// anchors and the size beyond the anchors' span. layout() writes the
// object's local position from these; the canvas runs it top-down every
// frame before events and drawing. Template fields: "anchorMin", "anchorMax",
// "pivot", "anchoredPosition", "sizeDelta" ([x, y] each).

#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <array>

namespace Engine {

class Camera;
class Canvas;

class RectTransform : public Component {
public:
    [[nodiscard]] Vector2 anchorMin() const noexcept { return m_anchorMin; }
    [[nodiscard]] Vector2 anchorMax() const noexcept { return m_anchorMax; }
    [[nodiscard]] Vector2 pivot() const noexcept { return m_pivot; }
    [[nodiscard]] Vector2 anchoredPosition() const noexcept { return m_anchoredPosition; }
    [[nodiscard]] Vector2 sizeDelta() const noexcept { return m_sizeDelta; }
    void setAnchors(Vector2 anchorMin, Vector2 anchorMax) noexcept
    {
        m_anchorMin = anchorMin;
        m_anchorMax = anchorMax;
    }
    void setPivot(Vector2 pivot) noexcept { m_pivot = pivot; }
    void setAnchoredPosition(Vector2 position) noexcept { m_anchoredPosition = position; }
    void setSizeDelta(Vector2 size) noexcept { m_sizeDelta = size; }
    // Fixed size centred on the parent: anchors and pivot at the centre.
    void setCentered(Vector2 position, Vector2 size) noexcept;

    // The rectangle in its own local space: the pivot is the origin.
    [[nodiscard]] Rect rect() const;
    // The rectangle it is laid out in: the parent's, or a root canvas's size.
    [[nodiscard]] Rect parentRect() const;
    // Writes the local x and y of the transform from the layout (z kept).
    void layout();
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> worldCorners() const;
    // The screen point as a point of the rectangle's local space: directly for
    // an overlay (camera null), else where the camera's ray meets its plane.
    // False when the ray misses the plane or the transform is singular.
    [[nodiscard]] bool screenPointToLocal(Vector2 screen, const Camera* camera, Vector2& local) const;
    [[nodiscard]] bool containsScreenPoint(Vector2 screen, const Camera* camera) const;
    // The canvas it belongs to: the nearest on itself or an ancestor.
    [[nodiscard]] Canvas* canvas() const;

    void deserialize(const nlohmann::json& fields) override;

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

} // namespace Engine
