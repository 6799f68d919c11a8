/*
 * Splits tagged text into colour runs, lays the glyphs out and emits one draw item per run.
 * emitGraphic picks a raster size from how large the text appears on screen, then layOut rebuilds
 * the cached layout only if one of its inputs changed. Layout is done at the raster size and
 * scaled back to font units, so a change of zoom sharpens the glyphs without changing the text's
 * size. laidOutGlyphs reads the same cache.
 */
#include "engine/ui/Text.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {

namespace {

// Accepts a few lower-case names, or # followed by six or eight hex digits, and gives nothing for
// anything else. "#FF8000" becomes red 1, green 128 / 255 (about 0.5), blue 0, with alpha left at
// 1.
std::optional<Color> parseColor(std::string_view value)
{
    static const std::pair<std::string_view, Color> kNames[] = {
        {"red", {1, 0, 0, 1}},   {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}}};
    for (const auto& [name, color] : kNames)
        if (value == name)
            return color;
    if (value.size() != 7 && value.size() != 9)
        return std::nullopt;
    if (value[0] != '#')
        return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = value[k];
            const int digit = ch >= '0' && ch <= '9' ? ch - '0'
                : ch >= 'a' && ch <= 'f'             ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F'             ? ch - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            byte = byte * 16 + digit;
        }
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

std::vector<Text::Run> Text::parseColorTags(std::string_view text, Color base)
{
    std::vector<Run> runs;
    // The base colour stays at the bottom: a closing tag pops only when something lies above it,
    // so back() is valid throughout.
    std::vector<Color> stack{base};
    std::string current;
    // Ends the current run in the colour on top of the stack, so it has to be called before that
    // stack changes. "a<color=red>b</color>c" gives a in the base colour, b in red and c in the
    // base colour again. Empty stretches make no run.
    auto flush = [&] {
        if (!current.empty())
            runs.push_back({std::move(current), stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos)
                if (const auto color = parseColor(text.substr(i + 7, close - i - 7))) {
                    flush();
                    stack.push_back(*color);
                    i = close + 1;
                    continue;
                }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        // Tags that are unclosed, name an unknown colour or close nothing end up here and are kept
        // as visible text.
        current += text[i++];
    }
    flush();
    return runs;
}

int Text::measure(std::string_view text, Font* font, int size)
{
    if (font)
        font->requestCharacters(text, size);
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t cp = nextCodePoint(text, at);
        if (!font)
            width += size / 2;
        else if (const std::optional<int> advance = font->advance(cp, size))
            width += *advance;
    }
    return width;
}

Font* Text::effectiveFont() const { return m_font ? m_font.get() : gameObject().runtime().defaultFont().get(); }

int Text::rasterSize(const Matrix4x4& model) const
{
    // Pixels covered by one local unit, measured up the text's y axis.
    const Vector3 origin = model.multiplyPoint({0.0f, 0.0f, 0.0f});
    const Vector3 up = model.multiplyPoint({0.0f, 1.0f, 0.0f});
    // Starts from the model's own scale, which stands for an overlay canvas or when no camera is
    // found: font size 20 under a scale of 2 gives 80 / 2 = 40 pixels.
    float pixels = (up - origin).magnitude();
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &gameObject(); o && !canvas; o = o->parent())
        canvas = o->getComponent<Canvas>();
    if (canvas && canvas->rootCanvas().renderMode() != RenderMode::ScreenSpaceOverlay) {
        const Camera* camera = canvas->rootCanvas().worldCamera();
        if (!camera && canvas->rootCanvas().renderMode() == RenderMode::WorldSpace)
            camera = gameObject().runtime().rendering().mainCamera();
        if (camera) {
            const Vector3 a = camera->worldToScreenPoint(origin);
            const Vector3 b = camera->worldToScreenPoint(up);
            // Through a camera, the same unit is measured between its two projected ends, so
            // distance and perspective count.
            pixels = Vector2{b.x - a.x, b.y - a.y}.magnitude();
        }
    }
    const float size = static_cast<float>(m_fontSize) * pixels;
    if (!(size > 1.0f)) // also a NaN from a degenerate transform
        return 1;
    return std::min(static_cast<int>(std::lround(size)), kMaxRasterSize);
}

void Text::layOut(const Rect& rect, Font* font, int raster) const
{
    Layout& l = m_layout;
    // Anything that affects the layout has to be both compared here and copied below, or a change
    // to it would leave stale glyphs. The alpha passed to emitGraphic is left out on purpose of
    // the key, so fading does not lay the text out again.
    if (l.valid && l.text == m_text && l.font == font && l.rect == rect && l.color == color() &&
        l.fontSize == m_fontSize && l.rasterSize == raster && l.lineSpacing == m_lineSpacing &&
        l.alignment == m_alignment && l.wrap == m_wrap)
        return;
    l.text = m_text;
    l.font = font;
    l.rect = rect;
    l.color = color();
    l.fontSize = m_fontSize;
    l.rasterSize = raster;
    l.lineSpacing = m_lineSpacing;
    l.alignment = m_alignment;
    l.wrap = m_wrap;
    l.valid = true;
    ++l.count;
    l.runs = parseColorTags(m_text, color());
    l.glyphs.clear();
    l.runX.clear();
    // Laid out at the raster size in the rectangle grown to match, then
    // brought back to the font size: the same lines, sharper glyphs.
    const float k = m_fontSize > 0 ? static_cast<float>(raster) / static_cast<float>(m_fontSize) : 1.0f;
    const Rect scaled{rect.x * k, rect.y * k, rect.width * k, rect.height * k};
    if (font) {
        l.glyphs = layoutText(l.runs, *font, scaled, {raster, m_alignment, m_wrap, m_lineSpacing});
        for (GlyphQuad& g : l.glyphs)
            g.rect = {g.rect.x / k, g.rect.y / k, g.rect.width / k, g.rect.height / k};
    }
    // Run starts are placed end to end from the left edge as if on one line; wrapping and
    // alignment show only in the glyphs.
    float x = rect.x;
    for (const Run& run : l.runs) {
        l.runX.push_back(x);
        x += font ? static_cast<float>(measure(run.text, font, raster)) / k
                  : static_cast<float>(measure(run.text, nullptr, m_fontSize));
    }
}

void Text::emitGraphic(std::vector<DrawItem>& out, float alpha) const
{
    const RectTransform* rt = rectTransform();
    if (!rt || m_text.empty())
        return;
    const Rect r = rt->rect();
    Font* font = effectiveFont();
    const DrawItem base = quadItem(r, alpha);
    layOut(r, font, font ? rasterSize(base.model) : m_fontSize);
    // Carries on from run to run, which relies on the glyphs being ordered by run.
    std::size_t nextGlyph = 0;
    for (std::size_t i = 0; i < m_layout.runs.size(); ++i) {
        const Run& run = m_layout.runs[i];
        DrawItem item = base;
        item.kind = DrawItem::Kind::Text;
        item.quad.x = m_layout.runX[i];
        item.quad.width = r.x + r.width - item.quad.x;
        item.color = run.color;
        item.color.a *= alpha;
        item.fontSize = m_fontSize;
        for (; nextGlyph < m_layout.glyphs.size() && m_layout.glyphs[nextGlyph].run == i; ++nextGlyph) {
            // Copied, so the fade is applied to the item and not built up in the cached layout.
            GlyphQuad glyph = m_layout.glyphs[nextGlyph];
            glyph.color.a *= alpha;
            item.glyphs.push_back(std::move(glyph));
        }
        item.text = run.text;
        out.push_back(std::move(item));
    }
}

const std::vector<GlyphQuad>& Text::laidOutGlyphs() const
{
    static const std::vector<GlyphQuad> none;
    const RectTransform* rt = rectTransform();
    Font* font = effectiveFont();
    if (!rt || !font)
        return none;
    // Reuses the raster size of the last layout, so reading the quads between draws does not force
    // a new one; before the first layout the font size serves. The reference returned points into
    // the cache, and the next rebuild replaces its contents.
    layOut(rt->rect(), font, m_layout.valid ? m_layout.rasterSize : m_fontSize);
    return m_layout.glyphs;
}

void Text::deserialize(const nlohmann::json& fields)
{
    readGraphicFields(fields);
    if (fields.contains("text"))
        m_text = fields["text"].get<std::string>();
    if (fields.contains("fontSize"))
        m_fontSize = fields["fontSize"].get<int>();
    // A number outside 0 to 8 is ignored and the present alignment kept.
    if (const int a = fields.value("alignment", static_cast<int>(m_alignment)); a >= 0 && a <= 8)
        m_alignment = static_cast<TextAnchor>(a);
    m_wrap = fields.value("wrap", m_wrap);
    m_lineSpacing = fields.value("lineSpacing", m_lineSpacing);
}

} // namespace Engine
