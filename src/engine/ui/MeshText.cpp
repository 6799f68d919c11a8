/*
 * Draws text whose characters can each be shifted, and hands out the shifted quads. Both
 * characterVertices and emitGraphic work on the glyphs the Text base lays out and read the same
 * offset list by position, so a character's index means the same in both. Offsets are applied to
 * copies, so the base's cached layout stays unshifted.
 */
#include "engine/ui/MeshText.h"

#include "engine/render/DrawList.h"

#include <cmath>

namespace Engine {

int MeshText::measure(std::string_view text, Font* font, int size, float spacing)
{
    int characters = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0u) != 0x80u) // first byte of a UTF-8 sequence
            ++characters;
    const int plain = Text::measure(text, font, size);
    if (characters < 2)
        return plain;
    // The gaps number one less than the characters: size 20, spacing 10 and 5 characters add 10 *
    // 20 / 100 * 4 = 8 pixels.
    const float extra = spacing * static_cast<float>(size) / 100.0f * static_cast<float>(characters - 1);
    const int width = plain + static_cast<int>(std::lround(extra));
    // A strongly negative spacing could outweigh the glyphs, so the width stops at zero.
    return width > 0 ? width : 0;
}

std::vector<MeshText::CharacterQuad> MeshText::characterVertices() const
{
    const std::vector<GlyphQuad>& glyphs = laidOutGlyphs();
    std::vector<CharacterQuad> out;
    out.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Rect& r = glyphs[i].rect;
        const Vector2 o = characterOffset(i);
        const float left = r.x + o.x, right = r.x + r.width + o.x;
        const float bottom = r.y + o.y, top = r.y + r.height + o.y;
        out.push_back({glyphs[i].character, {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}}});
    }
    return out;
}

void MeshText::setCharacterOffset(std::size_t index, Vector2 offset)
{
    if (index >= m_offsets.size())
        m_offsets.resize(index + 1);
    m_offsets[index] = offset;
}

Vector2 MeshText::characterOffset(std::size_t index) const noexcept
{
    return index < m_offsets.size() ? m_offsets[index] : Vector2{};
}

void MeshText::emitGraphic(std::vector<DrawItem>& out, float alpha) const
{
    const std::size_t first = out.size();
    Text::emitGraphic(out, alpha);
    if (m_offsets.empty())
        return;
    // The index runs on across the items, because the base emits one item per colour run while
    // offsets count over the whole text.
    std::size_t index = 0;
    for (std::size_t i = first; i < out.size(); ++i)
        for (GlyphQuad& glyph : out[i].glyphs) {
            const Vector2 o = characterOffset(index++);
            glyph.rect.x += o.x;
            glyph.rect.y += o.y;
        }
}

} // namespace Engine
