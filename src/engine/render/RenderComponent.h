#pragma once
// Base of the components that draw in the world (sprite and mesh renderers):
// material, per-renderer property block, sorting layer and order, world
// bounds, and visibility per camera. The draw-list builder records which
// cameras saw it this frame; when the first camera starts seeing it every
// component of its object gets onBecameVisible, when the last stops,
// onBecameInvisible. Registered with the runtime's RenderRegistry while it exists.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
struct DrawItem;

class RenderComponent : public Component {
public:
    // Told when one camera starts (true) or stops (false) seeing this renderer.
    using CameraVisibilityListener = std::function<void(const Camera&, bool visible)>;

    [[nodiscard]] const std::shared_ptr<const Material>& material() const noexcept { return m_material; }
    void setMaterial(std::shared_ptr<const Material> material) { m_material = std::move(material); }
    // This renderer's own copy of the material it draws with, made at the
    // first call (and again after setMaterial gave it another one), so that
    // changing it reaches this renderer only.
    [[nodiscard]] Material& instanceMaterial();
    [[nodiscard]] bool hasInstanceMaterial() const noexcept { return m_instance && m_material == m_instance; }
    // Overrides of the material's properties for this renderer only.
    [[nodiscard]] PropertyBlock& propertyBlock() noexcept { return m_block; }
    [[nodiscard]] const PropertyBlock& propertyBlock() const noexcept { return m_block; }

    [[nodiscard]] int sortingLayer() const noexcept { return m_sortingLayer; } // position in RenderRegistry's layers
    void setSortingLayer(int position) noexcept { m_sortingLayer = position; }
    // By name of RenderRegistry's sorting layers; an unknown name is logged and keeps the layer.
    void setSortingLayerName(const std::string& name);
    [[nodiscard]] int sortingOrder() const noexcept { return m_sortingOrder; }
    void setSortingOrder(int order) noexcept { m_sortingOrder = order; }

    // The render pipeline's rendering layers of this renderer (bit i: layer
    // i; the default layer alone by default). No pass filters on them: the
    // developer tools read them.
    [[nodiscard]] std::uint32_t renderingLayerMask() const noexcept { return m_renderingLayerMask; }
    void setRenderingLayerMask(std::uint32_t mask) noexcept { m_renderingLayerMask = mask; }

    [[nodiscard]] virtual Bounds worldBounds() const = 0;
    // Appends what this renderer draws (the builder fills camera and sort keys).
    virtual void emit(std::vector<DrawItem>& out) const = 0;
    // What it draws for `camera`: the same for every camera unless it faces them.
    virtual void emitFor(const Camera& camera, std::vector<DrawItem>& out) const
    {
        (void)camera;
        emit(out);
    }

    // Seen by any camera in the last built draw list.
    [[nodiscard]] bool isVisible() const noexcept { return !m_visibleFrom.empty(); }
    [[nodiscard]] bool isVisibleFrom(const Camera& camera) const noexcept;
    void setCameraVisibilityListener(CameraVisibilityListener listener) { m_listener = std::move(listener); }
    [[nodiscard]] std::uint64_t id() const noexcept { return m_id; }

    // The builder's update: the cameras (by id, ascending) that see it this frame.
    void updateVisibility(const std::vector<const Camera*>& seenBy);

protected:
    void awake() override;
    void onDestroy() override;
    // The material to draw with: its own, or the shared default of the kind.
    [[nodiscard]] std::shared_ptr<const Material> effectiveMaterial() const;

private:
    std::shared_ptr<const Material> m_material;
    std::shared_ptr<Material> m_instance; // the copy instanceMaterial made
    PropertyBlock m_block;
    CameraVisibilityListener m_listener;
    std::vector<std::uint64_t> m_visibleFrom; // camera ids, ascending
    std::uint64_t m_id = 0;
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
    std::uint32_t m_renderingLayerMask = 1;
};

} // namespace Engine
