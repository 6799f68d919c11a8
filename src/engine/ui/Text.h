#pragma once
// A UI text label: the text (UTF-8), its font size and font, drawn in its
// rectangle by the canvas. Colour tags ("<color=#RRGGBB>", "#RRGGBBAA" or a
// few names, closed by "</color>", nested) split it into runs of their own
// colour. With a font (its own, else the runtime's default) each run's item
// carries its laid-out glyphs; the headless backend keeps them in the draw
// list. Glyphs are rasterised at the size the text is drawn at on screen
// (its font size times the pixels one of its units covers: the canvas's
// scale, or the camera's for camera and world canvases), and placed back at
// the font size, so that a scaled canvas gets sharp text. The layout is kept
// and made again only when the text, its settings, its rectangle, its
// colour, its font or its drawn size change. Template fields: "text" (text), "fontSize", "alignment" (0 upper
// left .. 8 lower right, row by row) (whole numbers), "wrap" (bool),
// "lineSpacing" (number), and the graphic's "color" and "raycastTarget".

#include "engine/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;

class Text : public Graphic {
public:
    using Run = TextRun;

    [[nodiscard]] const std::string& text() const noexcept { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    [[nodiscard]] int fontSize() const noexcept { return m_fontSize; }
    void setFontSize(int size) noexcept { m_fontSize = size; }
    [[nodiscard]] const std::shared_ptr<Font>& font() const noexcept { return m_font; }
    void setFont(std::shared_ptr<Font> font) { m_font = std::move(font); }
    [[nodiscard]] TextAnchor alignment() const noexcept { return m_alignment; }
    void setAlignment(TextAnchor alignment) noexcept { m_alignment = alignment; }
    [[nodiscard]] bool wrap() const noexcept { return m_wrap; }
    void setWrap(bool wrap) noexcept { m_wrap = wrap; }
    [[nodiscard]] float lineSpacing() const noexcept { return m_lineSpacing; }
    void setLineSpacing(float spacing) noexcept { m_lineSpacing = spacing; }
    // Its own font, else the runtime's default; null when neither exists.
    [[nodiscard]] Font* effectiveFont() const;

    // The runs of `text` in `base` colour but where colour tags say otherwise.
    // A tag that is not a colour tag, or a closing tag without an opening, is kept as text.
    [[nodiscard]] static std::vector<Run> parseColorTags(std::string_view text, Color base);
    // Width in pixels of `text` (no tags) at `size` with `font`; characters the
    // font lacks count nothing. Without a font, half the size per character.
    [[nodiscard]] static int measure(std::string_view text, Font* font, int size);

    void emitGraphic(std::vector<DrawItem>& out, float alpha) const override;
    void deserialize(const nlohmann::json& fields) override;

    // The pixel size glyphs are rasterised at for `model` (the text's local
    // to world or, on overlays, to screen): the font size times the pixels
    // one unit covers, rounded, within 1 .. kMaxRasterSize.
    [[nodiscard]] int rasterSize(const Matrix4x4& model) const;
    static constexpr int kMaxRasterSize = 256;
    // Layouts made so far (each change of what is drawn makes one).
    [[nodiscard]] std::uint64_t layoutCount() const noexcept { return m_layout.count; }

protected:
    // The glyphs laid out in its rectangle at the font size (at the size it
    // was last drawn at when it has been), one per visible character in text
    // order; empty without a RectTransform or a font.
    [[nodiscard]] const std::vector<GlyphQuad>& laidOutGlyphs() const;

private:
    // The last layout and what it was made from.
    struct Layout {
        std::string text;
        const Font* font = nullptr;
        Rect rect;
        Color color;
        int fontSize = 0;
        int rasterSize = 0;
        float lineSpacing = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        bool valid = false;
        std::vector<Run> runs;
        std::vector<GlyphQuad> glyphs; // at the font size, in the rectangle's space
        std::vector<float> runX;       // where each run's item starts
        std::uint64_t count = 0;
    };
    void layOut(const Rect& rect, Font* font, int raster) const;

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    float m_lineSpacing = 1.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    mutable Layout m_layout; // drawing is const; the layout is a cache of it
};

} // namespace Engine
