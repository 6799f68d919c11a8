/*
 * Builds one flat quad per decal, with decalMatrix() as the single source of placement for both
 * the drawn item and its bounds.
 */
#include "engine/effects/DecalProjector.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {

Matrix4x4 DecalProjector::decalMatrix() const
{
    // The quad's x-y plane turned onto x-z (a quarter turn about x), then about y.
    const Vector3 at = transform().position() + Vector3{0.0f, heightOffset, 0.0f};
    return Matrix4x4::trs(at, Quaternion::euler(90.0f, rotation, 0.0f), {size.x, size.y, 1.0f});
}

Bounds DecalProjector::worldBounds() const
{
    // Covers the same -0.5 to 0.5 square that emit() draws; change both together or the bounds no
    // longer fit the decal.
    const Bounds unit{{}, {0.5f, 0.5f, 0.0f}};
    return unit.transformed(decalMatrix());
}

void DecalProjector::emit(std::vector<DrawItem>& out) const
{
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    item.texture = texture ? texture : Texture::White();
    item.model = decalMatrix();
    item.quad = {-0.5f, -0.5f, 1.0f, 1.0f};
    item.color = color;
    // Scales the item's copy, so repeated calls do not fade the component's own colour.
    item.color.a *= intensity;
    out.push_back(std::move(item));
}

} // namespace Engine
