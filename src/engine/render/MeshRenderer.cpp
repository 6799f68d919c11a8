/*
 * Turns a mesh and its object's transform into one draw item and world bounds. Template fields
 * choose a built-in mesh and fill the renderer's own property block, whose values emit prefers to
 * the material's.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/render/DrawList.h"

#include <stdexcept>
#include <string>

namespace Engine {

std::shared_ptr<const Mesh> MeshRenderer::Primitive(std::string_view name)
{
    // Built on the first call, then shared by every renderer that names the primitive.
    static const auto quad = std::make_shared<const Mesh>(Mesh::Quad());
    static const auto plane = std::make_shared<const Mesh>(Mesh::Plane());
    static const auto cube = std::make_shared<const Mesh>(Mesh::Cube());
    if (name == "Quad")
        return quad;
    if (name == "Plane")
        return plane;
    if (name == "Cube")
        return cube;
    return nullptr;
}

void MeshRenderer::deserialize(const nlohmann::json& fields)
{
    if (const auto it = fields.find("mesh"); it != fields.end()) {
        // A value that is not a string becomes null too, so both mistakes throw below, before
        // m_mesh changes.
        std::shared_ptr<const Mesh> mesh = it->is_string() ? Primitive(it->get<std::string>()) : nullptr;
        if (!mesh)
            throw std::invalid_argument("mesh " + it->dump() + " is not \"Quad\", \"Plane\" or \"Cube\"");
        m_mesh = std::move(mesh);
    }
    if (const auto it = fields.find("color"); it != fields.end())
        propertyBlock().setColor("_Color", readColor(*it));
    setSortingOrder(fields.value("sortingOrder", sortingOrder()));
}

Bounds MeshRenderer::worldBounds() const
{
    // Without a mesh, an empty box at the local origin is transformed, which puts it at the
    // object's position.
    const Bounds local = m_mesh ? m_mesh->bounds() : Bounds{};
    return local.transformed(transform().localToWorldMatrix());
}

void MeshRenderer::emit(std::vector<DrawItem>& out) const
{
    if (!m_mesh)
        return;
    // The item borrows the mesh as a raw pointer, so this renderer must keep its mesh for as long
    // as the item is used.
    DrawItem item;
    item.kind = DrawItem::Kind::Mesh;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    const PropertyBlock& block = propertyBlock();
    // The block's texture wins, then the material's, then plain white, so the item's texture is
    // not left null.
    item.texture = block.getTexture("_MainTex");
    if (!item.texture)
        item.texture = item.material->mainTexture();
    if (!item.texture)
        item.texture = Texture::White();
    // The block's or material's "_Color" tints it in the draw list, as every renderer.
    item.mesh = m_mesh.get();
    item.model = transform().localToWorldMatrix();
    out.push_back(std::move(item));
}

} // namespace Engine
