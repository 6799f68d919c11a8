#pragma once
// Lays out UI text as glyph quads in a rectangle: runs of coloured text,
// lines broken at "\n" and, when wrapping, before the word (or, in a word
// longer than the line, the character) that would pass the right edge; the
// lines placed by a nine-way alignment. Characters the font lacks take no
// room and draw nothing, as in measuring. Quads are in the rectangle's space
// (y up). Main thread only (fonts prepare glyphs on request).

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/render/GlyphQuad.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;

enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextRun {
    std::string text; // UTF-8, no tags
    Color color;
    [[nodiscard]] bool operator==(const TextRun&) const = default;
};

struct TextLayoutSettings {
    int size = 14; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at the rectangle's width
    float lineSpacing = 1.0f; // times the font's line height
};

[[nodiscard]] std::vector<GlyphQuad> layoutText(const std::vector<TextRun>& runs, Font& font, const Rect& rect,
                                                const TextLayoutSettings& settings);

// The code point of UTF-8 `text` at `at`, moving `at` past it; a broken byte counts as one character.
[[nodiscard]] char32_t nextCodePoint(std::string_view text, std::size_t& at) noexcept;

} // namespace Engine
