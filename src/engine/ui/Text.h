#pragma once
// A UI text label: the text (UTF-8), its font size and font, drawn in its
// rectangle by the canvas. Colour tags ("<color=#RRGGBB>", "#RRGGBBAA" or a
// few names, closed by "</color>", nested) split it into runs of their own
// colour. With a font (its own, else the runtime's default) each run's item
// carries its laid-out glyphs; the headless backend keeps them in the draw
// list. Template fields: "text" (text), "fontSize", "alignment" (0 upper
// left .. 8 lower right, row by row) (whole numbers), "wrap" (bool),
// "lineSpacing" (number), and the graphic's "color" and "raycastTarget".

#include "engine/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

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

private:
    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    float m_lineSpacing = 1.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
};

} // namespace Engine
