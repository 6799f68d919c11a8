#pragma once
// Draws a shared mesh in the world with its material (the map's ground, the
// camera bounds of a battle map). Without a mesh it draws nothing but keeps
// an empty bounds at its position.

#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace Engine {

class MeshRenderer : public RenderComponent {
public:
    [[nodiscard]] const std::shared_ptr<const Mesh>& mesh() const noexcept { return m_mesh; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = std::move(mesh); }

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;

private:
    std::shared_ptr<const Mesh> m_mesh;
};

} // namespace Engine
