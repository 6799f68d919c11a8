#pragma once
// The runtime's index of what draws: cameras, world renderers and canvas
// layers, each in creation order, and the names of the sorting layers. The
// components register themselves when created and leave when destroyed.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class RenderComponent;
struct DrawItem;

// A canvas as the draw-list builder sees it.
class CanvasLayer {
public:
    virtual ~CanvasLayer() = default;
    // Drawn in the overlay pass when null, else in that camera's pass.
    [[nodiscard]] virtual const Camera* layerCamera() const = 0;
    [[nodiscard]] virtual bool layerActive() const = 0;
    // Among canvases of one pass, lower first.
    [[nodiscard]] virtual int layerOrder() const = 0;
    // Lays the canvas out, then appends its items in hierarchy order.
    virtual void emitLayer(std::vector<DrawItem>& out) = 0;
};

class RenderRegistry {
public:
    std::uint64_t add(Camera& camera);
    void remove(Camera& camera) noexcept;
    std::uint64_t add(RenderComponent& renderer);
    void remove(RenderComponent& renderer) noexcept;
    std::uint64_t add(CanvasLayer& canvas);
    void remove(CanvasLayer& canvas) noexcept;

    [[nodiscard]] const std::vector<Camera*>& cameras() const noexcept { return m_cameras; }
    [[nodiscard]] const std::vector<RenderComponent*>& renderers() const noexcept { return m_renderers; }
    [[nodiscard]] const std::vector<CanvasLayer*>& canvases() const noexcept { return m_canvases; }
    // Enabled cameras by depth, then creation.
    [[nodiscard]] std::vector<Camera*> activeCameras() const;
    // The first enabled camera marked main, else null.
    [[nodiscard]] Camera* mainCamera() const noexcept;

    // Sorting layers, drawn in this order; "Default" is always present.
    [[nodiscard]] const std::vector<std::string>& sortingLayers() const noexcept { return m_sortingLayers; }
    void setSortingLayers(std::vector<std::string> names);
    [[nodiscard]] int sortingLayerPosition(std::string_view name) const noexcept; // -1 when unknown

private:
    std::vector<Camera*> m_cameras;
    std::vector<RenderComponent*> m_renderers;
    std::vector<CanvasLayer*> m_canvases;
    std::vector<std::string> m_sortingLayers{"Default"};
    std::uint64_t m_nextId = 1;
};

} // namespace Engine
