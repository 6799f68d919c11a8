/*
 * Turns an image's settings into textured quads for the canvas to draw. The sprite's pixel
 * rectangle first becomes UV fractions; a sliced image then yields up to nine quads, and the other
 * types yield one, which a fill shortens together with its UVs. Every quad starts from quadItem,
 * which supplies the colour, material and transform, and gets its texture and UVs here. Nothing is
 * emitted without a RectTransform.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

namespace {

// The sprite's rectangle as fractions of its texture.
Rect spriteUv(const Sprite& sprite, const Texture& texture)
{
    // A sprite at x 32, 64 wide, in a texture 128 wide gives x 0.25 and width 0.5.
    const float w = static_cast<float>(texture.width());
    const float h = static_cast<float>(texture.height());
    return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

} // namespace

void Image::emitGraphic(std::vector<DrawItem>& out, float alpha) const
{
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    const Rect r = rt->rect();
    // A sprite that lacks its texture shows the placeholder, so the gap is visible; no sprite at
    // all gives plain white, which the graphic's colour tints.
    const std::shared_ptr<const Texture> texture =
        m_sprite ? (m_sprite->texture ? m_sprite->texture : Texture::Placeholder()) : Texture::White();
    const Rect uv = m_sprite ? spriteUv(*m_sprite, *texture) : Rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Slicing needs a sprite's border, so a sliced image without a sprite falls through to the
    // single quad below.
    if (m_type == Type::Sliced && m_sprite) {
        // Border pixels keep their size at 100 pixels per unit; the centre stretches.
        const float unit = m_sprite->pixelsPerUnit > 0.0f ? 100.0f / m_sprite->pixelsPerUnit : 1.0f;
        const auto& b = m_sprite->border; // left, bottom, right, top
        // The four x positions bound three columns. With r.x 0, width 100, borders of 20 and 50
        // pixels per unit, unit is 2 and the positions are 0, 40, 60, 100. Each border is held to
        // half the rectangle, so at width 30 they become 0, 15, 15, 30 and the sides meet without
        // crossing.
        const float xs[4] = {r.x, r.x + std::min(b[0] * unit, r.width * 0.5f),
                             r.x + r.width - std::min(b[2] * unit, r.width * 0.5f), r.x + r.width};
        const float ys[4] = {r.y, r.y + std::min(b[1] * unit, r.height * 0.5f),
                             r.y + r.height - std::min(b[3] * unit, r.height * 0.5f), r.y + r.height};
        const float tw = static_cast<float>(texture->width());
        const float th = static_cast<float>(texture->height());
        // The UV cuts are not held to half as the positions are, so a narrow rectangle squeezes
        // the whole border picture instead of cropping it.
        const float us[4] = {uv.x, uv.x + b[0] / tw, uv.x + uv.width - b[2] / tw, uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + b[1] / th, uv.y + uv.height - b[3] / th, uv.y + uv.height};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
                // Sides without a border, or a centre squeezed to nothing, leave empty cells that
                // need no item.
                if (cell.width <= 0.0f || cell.height <= 0.0f)
                    continue;
                DrawItem item = quadItem(cell, alpha);
                item.texture = texture;
                item.uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
                out.push_back(std::move(item));
            }
        return;
    }

    Rect quad = r;
    Rect part = uv;
    if (m_type == Type::Filled) {
        if (m_fillAmount <= 0.0f)
            return;
        if (m_fillMethod == FillMethod::Horizontal) {
            // Quad and UVs shrink by the same fraction, so the picture is cut off rather than
            // squashed. At fill 0.25 a 200 wide rectangle draws 50; with origin 1 both start
            // points move to the far end, here x + 150.
            quad.width = r.width * m_fillAmount;
            part.width = uv.width * m_fillAmount;
            if (m_fillOrigin == 1) {
                quad.x = r.x + r.width - quad.width;
                part.x = uv.x + uv.width - part.width;
            }
        } else {
            quad.height = r.height * m_fillAmount;
            part.height = uv.height * m_fillAmount;
            if (m_fillOrigin == 1) {
                quad.y = r.y + r.height - quad.height;
                part.y = uv.y + uv.height - part.height;
            }
        }
    }
    DrawItem item = quadItem(quad, alpha);
    item.texture = texture;
    item.uv = part;
    out.push_back(std::move(item));
}

void Image::deserialize(const nlohmann::json& fields)
{
    readGraphicFields(fields);
    const int type = fields.value("type", static_cast<int>(m_type));
    // 2 is not a Type value, so it and other unknown numbers keep the current type.
    if (type == 0 || type == 1 || type == 3)
        m_type = static_cast<Type>(type);
    setFillAmount(fields.value("fillAmount", m_fillAmount));
    m_fillMethod = fields.value("fillMethod", 0) == 1 ? FillMethod::Vertical : FillMethod::Horizontal;
    m_fillOrigin = fields.value("fillOrigin", m_fillOrigin);
}

void RawImage::emitGraphic(std::vector<DrawItem>& out, float alpha) const
{
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    DrawItem item = quadItem(rt->rect(), alpha);
    if (m_target) {
        item.texture = Texture::White();
        item.renderTexture = m_target;
    } else {
        item.texture = m_texture ? m_texture : Texture::Placeholder();
    }
    item.uv = m_uv;
    out.push_back(std::move(item));
}

} // namespace Engine
