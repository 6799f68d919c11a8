#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"

namespace Engine {

Bounds MeshRenderer::worldBounds() const
{
    const Bounds local = m_mesh ? m_mesh->bounds() : Bounds{};
    return local.transformed(transform().localToWorldMatrix());
}

void MeshRenderer::emit(std::vector<DrawItem>& out) const
{
    if (!m_mesh)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Mesh;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    const PropertyBlock& block = propertyBlock();
    item.texture = block.getTexture("_MainTex");
    if (!item.texture)
        item.texture = item.material->mainTexture();
    if (!item.texture)
        item.texture = Texture::White();
    item.color = block.has("_Color") ? block.getColor("_Color") : item.material->color();
    item.mesh = m_mesh.get();
    item.model = transform().localToWorldMatrix();
    out.push_back(std::move(item));
}

} // namespace Engine
