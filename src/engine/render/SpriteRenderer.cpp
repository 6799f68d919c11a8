/*
 * Turns a sprite into one textured quad. worldBounds and emit both start from localRect and the
 * local-to-world matrix, so bounds and drawn quad agree. Flipping changes only the texture
 * coordinates, so neither moves.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"

#include <nlohmann/json.hpp>

namespace Engine {

Rect SpriteRenderer::localRect() const noexcept
{
    if (!m_sprite)
        return {};
    const float w = m_sprite->worldWidth();
    const float h = m_sprite->worldHeight();
    // Puts the pivot on the local origin: 200 by 100 pixels at 100 per unit with pivot (0.5, 0)
    // gives x -1, y 0, width 2, height 1.
    return {-m_sprite->pivotX * w, -m_sprite->pivotY * h, w, h};
}

Bounds SpriteRenderer::worldBounds() const
{
    const Rect r = localRect();
    const Bounds local{{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}, {r.width * 0.5f, r.height * 0.5f, 0.0f}};
    return local.transformed(transform().localToWorldMatrix());
}

void SpriteRenderer::emit(std::vector<DrawItem>& out) const
{
    if (!m_sprite)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    item.texture = m_sprite->texture ? m_sprite->texture : Texture::Placeholder();
    item.model = transform().localToWorldMatrix();
    item.quad = localRect();
    const float tw = static_cast<float>(item.texture->width());
    const float th = static_cast<float>(item.texture->height());
    Rect uv{m_sprite->rect.x / tw, m_sprite->rect.y / th, m_sprite->rect.width / tw, m_sprite->rect.height / th};
    if (m_flipX) {
        // Starts at the far edge and runs backwards: x 0.25, width 0.5 becomes x 0.75, width -0.5.
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (m_flipY) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    item.uv = uv;
    item.color = m_color;
    out.push_back(std::move(item));
}

void SpriteRenderer::deserialize(const nlohmann::json& fields)
{
    // A colour that is not an array of four is skipped, but a non-numeric element in it makes get
    // throw.
    if (const auto it = fields.find("color"); it != fields.end() && it->is_array() && it->size() == 4)
        m_color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    setSortingOrder(fields.value("sortingOrder", sortingOrder()));
    m_flipX = fields.value("flipX", m_flipX);
    m_flipY = fields.value("flipY", m_flipY);
}

} // namespace Engine
