#pragma once
// A font file rasterised with SDL2_ttf behind the engine's font interface.
// Each size opens the face once; each glyph is rendered once, on request or
// first use, into an atlas page of that size (a dynamic engine texture of
// white pixels whose alpha is the glyph's coverage), so the GL renderer
// draws text like any other textured quad. Main thread only.

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace Platform {

class SdlTtfFont final : public Engine::Font {
public:
    // None, with one logged line naming the file, when it cannot be opened as a font.
    [[nodiscard]] static std::shared_ptr<SdlTtfFont> open(const std::filesystem::path& file);
    ~SdlTtfFont() override;
    SdlTtfFont(const SdlTtfFont&) = delete;
    SdlTtfFont& operator=(const SdlTtfFont&) = delete;

    void requestCharacters(std::string_view text, int size) override;
    [[nodiscard]] std::optional<int> advance(char32_t character, int size) const override;
    [[nodiscard]] std::optional<Engine::Glyph> glyph(char32_t character, int size) const override;
    [[nodiscard]] int ascent(int size) const override;
    [[nodiscard]] int descent(int size) const override;
    [[nodiscard]] int lineHeight(int size) const override;

    static constexpr int kPageSize = 512; // pixels of an atlas page's side
    static constexpr int kMaxFontSize = 256;

private:
    explicit SdlTtfFont(std::filesystem::path file) : m_file(std::move(file)) {}

    struct Page {
        std::shared_ptr<Engine::Texture> texture;
        int x = 0;   // next free column of the current shelf
        int y = 0;   // bottom of the current shelf (rows from the bottom)
        int row = 0; // height of the current shelf
    };
    struct Face {
        _TTF_Font* font = nullptr;
        std::map<char32_t, std::optional<Engine::Glyph>> glyphs;
        std::vector<Page> pages;
    };

    [[nodiscard]] Face* face(int size) const;
    [[nodiscard]] const std::optional<Engine::Glyph>& rasterise(Face& face, char32_t character, int size) const;

    std::filesystem::path m_file;
    mutable std::map<int, Face> m_faces;
};

// The first font file found among those the client ships or the system has,
// preferring one that covers Chinese; none when there is none.
[[nodiscard]] std::optional<std::filesystem::path> findDefaultFontFile();

} // namespace Platform
