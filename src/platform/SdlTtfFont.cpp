/*
 * Turns characters into metrics and atlas rectangles. Each query goes through face, which opens
 * the font file once per clamped size; glyph and requestCharacters then go on to rasterise, which
 * fills that face's glyph cache and pages. The cache is mutable, so even const queries can open
 * the file, render and create textures. TTF_Init in open is paired with TTF_Quit in the
 * destructor, which closes the faces first.
 */
#include "platform/SdlTtfFont.h"

#include "engine/Log.h"
#include "engine/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace Platform {

namespace {

// The top bits of the first byte tell the sequence length, and each following byte carries six
// bits: U+4E2D becomes E4 B8 AD.
std::string utf8Of(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Size 0 becomes 1 and 400 becomes 256. The callers of rasterise clamp as face does, so the size
// in an atlas name matches the face that owns it.
int clampSize(int size) noexcept { return std::clamp(size, 1, SdlTtfFont::kMaxFontSize); }

} // namespace

std::shared_ptr<SdlTtfFont> SdlTtfFont::open(const std::filesystem::path& file)
{
    if (TTF_Init() != 0) {
        Engine::Log::error(std::string("font: SDL_ttf does not start: ") + TTF_GetError());
        return nullptr;
    }
    // Constructed only after TTF_Init has succeeded, because the destructor calls TTF_Quit
    // unconditionally.
    std::shared_ptr<SdlTtfFont> font(new SdlTtfFont(file));
    if (!font->face(14)) // the file must open as a font at all
        return nullptr;  // its destructor balances TTF_Init
    return font;
}

SdlTtfFont::~SdlTtfFont()
{
    // Fonts have to be closed while SDL_ttf is still running. A size that failed to open has an
    // entry with a null font.
    for (auto& [size, face] : m_faces)
        if (face.font)
            TTF_CloseFont(face.font);
    TTF_Quit();
}

// The returned pointer stays valid when other sizes are added, since a std::map does not move its
// elements.
SdlTtfFont::Face* SdlTtfFont::face(int size) const
{
    size = clampSize(size);
    const auto it = m_faces.find(size);
    if (it != m_faces.end())
        return it->second.font ? &it->second : nullptr;
    // The entry is made before the file is opened, so a failure is remembered too: later requests
    // for that size return null without another attempt or log line.
    Face& made = m_faces[size];
    made.font = TTF_OpenFont(m_file.string().c_str(), size);
    if (!made.font) {
        Engine::Log::error("font " + m_file.string() + " cannot be opened at size " + std::to_string(size) + ": " +
                           TTF_GetError());
        return nullptr;
    }
    return &made;
}

const std::optional<Engine::Glyph>& SdlTtfFont::rasterise(Face& f, char32_t character, int size) const
{
    const auto known = f.glyphs.find(character);
    if (known != f.glyphs.end())
        return known->second;
    // The slot starts as nullopt and is already in the cache, so the early returns below also
    // record that this character has no glyph.
    std::optional<Engine::Glyph>& slot = f.glyphs[character];
    // TTF_GlyphIsProvided takes a 16-bit character; anything above 0xFFFF needs the 32-bit call.
    if (character > 0xFFFF ? !TTF_GlyphIsProvided32(f.font, character)
                           : !TTF_GlyphIsProvided(f.font, static_cast<Uint16>(character)))
        return slot;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f.font, character, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return slot;
    Engine::Glyph g;
    g.advance = advance;
    // A blank still moves the pen, so it is stored with its advance but without a texture.
    if (character == U' ' || maxX <= minX || maxY <= minY) {
        slot = g;
        return slot;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f.font, utf8Of(character).c_str(), SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which is what lets
    // the copy loop read alpha from px[3].
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!surface) {
        slot = g;
        return slot;
    }
    const int w = surface->w;
    const int h = surface->h;
    if (w + 2 > kPageSize || h + 2 > kPageSize) {
        SDL_FreeSurface(surface);
        slot = g; // larger than a page: measured, not drawn
        return slot;
    }
    // Shelf packing, one pixel apart so that filtering never bleeds a neighbour in.
    if (f.pages.empty() || f.pages.back().x + w + 1 > kPageSize) {
        // Closes the full shelf. If its tallest glyph is 20 high, row is 21 and the next shelf
        // starts 22 rows further up.
        if (!f.pages.empty()) {
            Page& p = f.pages.back();
            p.y += p.row + 1;
            p.x = 0;
            p.row = 0;
        }
        // Only the last page is filled; once a new shelf for this glyph does not fit there, a
        // fresh page follows and the earlier ones are left as they are.
        if (f.pages.empty() || f.pages.back().y + h + 1 > kPageSize) {
            Page page;
            page.texture = std::make_shared<Engine::Texture>(
                "font atlas " + std::to_string(size) + "/" + std::to_string(f.pages.size()), kPageSize, kPageSize);
            f.pages.push_back(std::move(page));
        }
    }
    Page& page = f.pages.back();
    const int x0 = page.x + 1;
    const int y0 = page.y + 1;
    SDL_LockSurface(surface);
    const auto* bytes = static_cast<const Uint8*>(surface->pixels);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            // Rows are stepped by pitch, as SDL may pad them beyond w * 4 bytes.
            const Uint8* px = bytes + sy * surface->pitch + sx * 4;
            // The surface's rows run top to bottom, the texture's bottom to top.
            page.texture->setPixel(x0 + sx, y0 + (h - 1 - sy), Engine::Color32{255, 255, 255, px[3]});
        }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    page.texture->apply();
    // A glyph 10 wide placed at x 0 fills columns 1 to 10 and leaves x at 11; the next one starts
    // at column 12, which keeps column 11 clear.
    page.x = x0 + w;
    page.row = std::max(page.row, h + 1);

    // The rendered line box runs from the descent (below the baseline) to the ascent.
    g.box = {0.0f, static_cast<float>(TTF_FontDescent(f.font)), static_cast<float>(w), static_cast<float>(h)};
    g.uv = {static_cast<float>(x0) / kPageSize, static_cast<float>(y0) / kPageSize, static_cast<float>(w) / kPageSize,
            static_cast<float>(h) / kPageSize};
    g.texture = page.texture;
    slot = g;
    return slot;
}

void SdlTtfFont::requestCharacters(std::string_view text, int size)
{
    Face* f = face(size);
    if (!f)
        return;
    // nextCodePoint moves `at` forward, so the loop has no step of its own. The results are
    // dropped because only the filled cache matters here.
    for (std::size_t at = 0; at < text.size();)
        (void)rasterise(*f, Engine::nextCodePoint(text, at), clampSize(size));
}

std::optional<int> SdlTtfFont::advance(char32_t character, int size) const
{
    // Measuring takes the same path as drawing, so asking for an advance also renders the glyph
    // into the atlas if it is new.
    const std::optional<Engine::Glyph> g = glyph(character, size);
    if (!g)
        return std::nullopt;
    return g->advance;
}

std::optional<Engine::Glyph> SdlTtfFont::glyph(char32_t character, int size) const
{
    Face* f = face(size);
    if (!f)
        return std::nullopt;
    return rasterise(*f, character, clampSize(size));
}

int SdlTtfFont::ascent(int size) const
{
    const Face* f = face(size);
    // Without a face the line metrics fall back to the requested size, with a descent of 0, so
    // layout still gets usable numbers.
    return f ? TTF_FontAscent(f->font) : size;
}

int SdlTtfFont::descent(int size) const
{
    const Face* f = face(size);
    // SDL_ttf reports the descent as a negative offset from the baseline; -4 is returned as 4.
    return f ? -TTF_FontDescent(f->font) : 0;
}

int SdlTtfFont::lineHeight(int size) const
{
    const Face* f = face(size);
    return f ? TTF_FontLineSkip(f->font) : size;
}

std::optional<std::filesystem::path> findDefaultFontFile()
{
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* candidate : kCandidates) {
        std::error_code error;
        // The overload with an error code returns false for a path it cannot check instead of
        // throwing, and the search moves on. The first match wins, so the order of the list is the
        // preference.
        if (std::filesystem::is_regular_file(candidate, error))
            return std::filesystem::path(candidate);
    }
    return std::nullopt;
}

} // namespace Platform
