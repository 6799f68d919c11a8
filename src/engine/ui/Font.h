#pragma once
// A font as the UI text needs it: glyphs are prepared for a text at a size,
// then each character's advance (for measuring) and glyph (for drawing) is
// read, with the line metrics of the size. A glyph's picture is a rectangle
// of an atlas texture; a rasterising font writes its atlases as dynamic
// textures, which the GPU backend uploads like any other. The windowed
// backend supplies real fonts; FixedAdvanceFont serves headless use and
// tests, and records what it was asked to prepare.

#include "engine/Rect.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Material;

struct Glyph {
    int advance = 0;                        // pixels the pen moves
    Rect box;                               // the picture, in pixels from the pen on the baseline (y up)
    Rect uv;                                // the picture's rectangle of `texture`, 0..1 (v up)
    std::shared_ptr<const Texture> texture; // null: nothing to draw (a space)
};

class Font {
public:
    virtual ~Font() = default;
    // Makes the glyphs of `text` (UTF-8) available at `size` pixels.
    virtual void requestCharacters(std::string_view text, int size) = 0;
    // Horizontal advance in pixels of `character` at `size`; none when the font lacks it.
    [[nodiscard]] virtual std::optional<int> advance(char32_t character, int size) const = 0;
    // The glyph of `character` at `size` once requested; none when the font lacks it.
    [[nodiscard]] virtual std::optional<Glyph> glyph(char32_t character, int size) const = 0;
    // Pixels above the baseline and below it (positive), at `size`.
    [[nodiscard]] virtual int ascent(int size) const = 0;
    [[nodiscard]] virtual int descent(int size) const = 0;
    // Distance between two baselines at `size`.
    [[nodiscard]] virtual int lineHeight(int size) const { return ascent(size) + descent(size); }

    // The font asset's material, shared by every label that draws with this
    // font (scripts may change its shader); none until one is given.
    [[nodiscard]] const std::shared_ptr<Material>& material() const noexcept { return m_material; }
    void setMaterial(std::shared_ptr<Material> material) noexcept { m_material = std::move(material); }

private:
    std::shared_ptr<Material> m_material;
};

// Every character advances size * numerator / denominator pixels, but for
// the ones given their own advance (at size 1, scaled by size). Its glyphs
// fill their advance from the baseline to the ascent (0.8 of the size) with
// the white texture; a space has no picture. It records each request.
class FixedAdvanceFont final : public Font {
public:
    explicit FixedAdvanceFont(int numerator = 1, int denominator = 2) noexcept
        : m_numerator(numerator), m_denominator(denominator > 0 ? denominator : 1)
    {}

    void setAdvance(char32_t character, int advanceAtSizeOne) { m_advances[character] = advanceAtSizeOne; }
    void setMissing(char32_t character) { m_advances[character] = std::nullopt; }

    void requestCharacters(std::string_view text, int size) override { m_requested.emplace_back(text, size); }
    [[nodiscard]] std::optional<int> advance(char32_t character, int size) const override
    {
        const auto it = m_advances.find(character);
        if (it == m_advances.end())
            return size * m_numerator / m_denominator;
        if (!it->second)
            return std::nullopt;
        return *it->second * size;
    }
    [[nodiscard]] std::optional<Glyph> glyph(char32_t character, int size) const override
    {
        const std::optional<int> a = advance(character, size);
        if (!a)
            return std::nullopt;
        Glyph g;
        g.advance = *a;
        if (character != U' ') {
            g.box = {0.0f, 0.0f, static_cast<float>(*a), static_cast<float>(ascent(size))};
            g.uv = {0.0f, 0.0f, 1.0f, 1.0f};
            g.texture = Texture::White();
        }
        return g;
    }
    [[nodiscard]] int ascent(int size) const override { return size * 4 / 5; }
    [[nodiscard]] int descent(int size) const override { return size - ascent(size); }

    [[nodiscard]] int requests() const noexcept { return static_cast<int>(m_requested.size()); }
    // Every (text, size) it was asked to prepare, in order.
    [[nodiscard]] const std::vector<std::pair<std::string, int>>& requested() const noexcept { return m_requested; }

private:
    std::map<char32_t, std::optional<int>> m_advances;
    std::vector<std::pair<std::string, int>> m_requested;
    int m_numerator;
    int m_denominator;
};

} // namespace Engine
