#pragma once
// Base of what a canvas draws: colour, material, and whether the event
// system's ray casts may hit it. Drawing is in its RectTransform's space.
// A component on the graphic's object or above it that implements
// RaycastFilter may refuse a hit at a screen point (non-rectangular buttons).

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace Engine {

class Camera;
class RectTransform;
struct DrawItem;

class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    // False refuses the hit at `screen` (pixels) seen through `eventCamera` (null: overlay).
    [[nodiscard]] virtual bool isRaycastLocationValid(Vector2 screen, const Camera* eventCamera) const = 0;
};

class Graphic : public Component {
public:
    [[nodiscard]] Color color() const noexcept { return m_color; }
    void setColor(Color color) noexcept { m_color = color; }
    [[nodiscard]] bool raycastTarget() const noexcept { return m_raycastTarget; }
    void setRaycastTarget(bool target) noexcept { m_raycastTarget = target; }
    [[nodiscard]] const std::shared_ptr<const Material>& material() const noexcept { return m_material; }
    void setMaterial(std::shared_ptr<const Material> material) { m_material = std::move(material); }

    // Its RectTransform; null (and nothing drawn or hit) without one.
    [[nodiscard]] RectTransform* rectTransform() const;
    // Inside its rectangle and accepted by every filter on it and above it.
    [[nodiscard]] bool raycast(Vector2 screen, const Camera* eventCamera) const;
    // Appends its items; `alpha` is the canvas groups' product.
    virtual void emitGraphic(std::vector<DrawItem>& out, float alpha) const = 0;

protected:
    // A quad item covering `local` of its rectangle, with its colour times alpha.
    [[nodiscard]] DrawItem quadItem(const Rect& local, float alpha) const;
    [[nodiscard]] std::shared_ptr<const Material> effectiveMaterial() const;
    void readGraphicFields(const nlohmann::json& fields);

private:
    std::shared_ptr<const Material> m_material;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_raycastTarget = true;
};

} // namespace Engine
