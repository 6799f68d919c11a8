/*
 * Turns coloured runs into positioned glyph quads. layoutText first requests the characters of
 * each run from the font, then breakLines decodes the runs with nextCodePoint and gathers their
 * glyphs into lines, and layoutText walks those lines with a pen to place the quads. The line pass
 * sees the font as const and only looks glyphs up, so the request has to come before it.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <optional>

namespace Engine {

// `at` must be below text.size(), since the lead byte is read without a check.
char32_t nextCodePoint(std::string_view text, std::size_t& at) noexcept
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the length. A stray continuation byte, or a sequence cut off
    // by the end of the text, comes back as its own byte value, so `at` still moves on.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + static_cast<std::size_t>(length) > text.size() || length == 1) {
        ++at;
        return lead;
    }
    // Keeps the lead byte's payload bits, then adds six per following byte: C3 A9 gives 3, then 3
    // * 64 + 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    at += static_cast<std::size_t>(length);
    return cp;
}

namespace {

// `run` is the index into the runs, from which the quad later takes its colour.
struct Placed {
    char32_t character;
    std::size_t run;
    Glyph glyph;
};

using Line = std::vector<Placed>;

int widthOf(const Line& line) noexcept
{
    int width = 0;
    for (const Placed& p : line)
        width += p.glyph.advance;
    return width;
}

std::vector<Line> breakLines(const std::vector<TextRun>& runs, const Font& font, float maxWidth, int size, bool wrap)
{
    // There is one line from the start, so empty text still yields a line and lines.back() is
    // valid throughout.
    std::vector<Line> lines(1);
    int width = 0;
    bool wrapped = false; // the line began at a wrap: its leading spaces are dropped
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].text;
        for (std::size_t at = 0; at < text.size();) {
            const char32_t cp = nextCodePoint(text, at);
            if (cp == U'\n') {
                lines.emplace_back();
                width = 0;
                wrapped = false;
                continue;
            }
            const std::optional<Glyph> glyph = font.glyph(cp, size);
            if (!glyph)
                continue;
            Line& line = lines.back();
            // A space never causes a wrap and may hang past the edge. An empty line takes a glyph
            // however wide it is.
            if (wrap && maxWidth > 0.0f && !line.empty() && cp != U' ' &&
                static_cast<float>(width + glyph->advance) > maxWidth) {
                // Break after the last space of the line, or here inside a long word.
                std::size_t cut = line.size();
                // With advances of 10 and a width of 45, the "d" of "ab cd" would reach 50: the
                // cut is 3, "ab" stays without its space, and "c" starts the next line with width
                // 10.
                for (std::size_t i = line.size(); i-- > 0;)
                    if (line[i].character == U' ') {
                        cut = i + 1;
                        break;
                    }
                Line next(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                while (!line.empty() && line.back().character == U' ')
                    line.pop_back();
                // Adding a line may move the vector's storage, so `line` must not be used from
                // here on; the code below goes through lines.back().
                lines.push_back(std::move(next));
                width = widthOf(lines.back());
                wrapped = true;
            }
            if (wrapped && lines.back().empty() && cp == U' ')
                continue;
            lines.back().push_back({cp, r, *glyph});
            width += glyph->advance;
        }
    }
    return lines;
}

} // namespace

std::vector<GlyphQuad> layoutText(const std::vector<TextRun>& runs, Font& font, const Rect& rect,
                                  const TextLayoutSettings& settings)
{
    const int size = settings.size;
    for (const TextRun& run : runs)
        font.requestCharacters(run.text, size);
    const std::vector<Line> lines = breakLines(runs, font, rect.width, size, settings.wrap);

    const float ascent = static_cast<float>(font.ascent(size));
    const float descent = static_cast<float>(font.descent(size));
    const float step = static_cast<float>(font.lineHeight(size)) * settings.lineSpacing;
    const float height = ascent + descent + step * static_cast<float>(lines.size() - 1);
    // The anchors are numbered row by row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    const float top = rect.y + rect.height;
    // For a rectangle at y 0 of height 100, ascent 16, descent 4, step 20 and two lines, the
    // height is 40 and the first baseline is 84 (upper), 54 (middle) or 24 (lower).
    const float firstBaseline = row == 0 ? top - ascent
        : row == 1                       ? top - (rect.height - height) * 0.5f - ascent
                                         : rect.y + height - ascent;

    std::vector<GlyphQuad> quads;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = static_cast<float>(widthOf(lines[l]));
        float pen = column == 0 ? rect.x
            : column == 1       ? rect.x + (rect.width - width) * 0.5f
                                : rect.x + rect.width - width;
        const float baseline = firstBaseline - step * static_cast<float>(l);
        for (const Placed& p : lines[l]) {
            // A glyph without a texture or with an empty box gives no quad, but the pen still
            // moves by its advance.
            if (p.glyph.texture && p.glyph.box.width > 0.0f && p.glyph.box.height > 0.0f)
                quads.push_back({{pen + p.glyph.box.x, baseline + p.glyph.box.y, p.glyph.box.width, p.glyph.box.height},
                                 p.glyph.uv,
                                 p.glyph.texture,
                                 runs[p.run].color,
                                 p.run,
                                 p.character});
            pen += static_cast<float>(p.glyph.advance);
        }
    }
    return quads;
}

} // namespace Engine
