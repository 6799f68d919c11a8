#pragma once
// Draws a shared mesh in the world with its material (the map's ground, the
// camera bounds of a battle map). Without a mesh it draws nothing but keeps
// an empty bounds at its position. Template fields: "mesh" (a built-in
// primitive: "Quad", "Plane" or "Cube"; another name is refused), "color"
// ([r, g, b, a], the renderer's own "_Color"), "sortingOrder" (whole number).

#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

#include <memory>
#include <string_view>

namespace Engine {

class MeshRenderer : public RenderComponent {
public:
    [[nodiscard]] const std::shared_ptr<const Mesh>& mesh() const noexcept { return m_mesh; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = std::move(mesh); }
    // The shared mesh of a built-in primitive ("Quad", "Plane", "Cube"); null for another name.
    [[nodiscard]] static std::shared_ptr<const Mesh> Primitive(std::string_view name);

    void deserialize(const nlohmann::json& fields) override;

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;

private:
    std::shared_ptr<const Mesh> m_mesh;
};

} // namespace Engine
