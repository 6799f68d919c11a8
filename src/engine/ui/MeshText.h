#pragma once
// A mesh text label: a UI text with extra spacing between characters, in
// hundredths of the font size (negative draws them closer). Measuring counts
// the spacing after every character but the last. Its characters' quads are
// open to code: the four corners of each visible character, and an offset
// per character that moves it when drawn (a wave, a bounce), kept until
// cleared.

#include "engine/Vector2.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

class MeshText : public Text {
public:
    // The label package's shader for its fonts' materials on phones.
    static constexpr std::string_view kMobileDistanceFieldShader = "MeshText/Mobile Distance Field";

    [[nodiscard]] float characterSpacing() const noexcept { return m_characterSpacing; }
    void setCharacterSpacing(float spacing) noexcept { m_characterSpacing = spacing; }

    // Width in pixels of `text` at `size` with `font` and `spacing`.
    [[nodiscard]] static int measure(std::string_view text, Font* font, int size, float spacing);

    // One visible character as drawn: its corners in the text's local space
    // (bottom left, top left, top right, bottom right), its offset applied.
    struct CharacterQuad {
        char32_t character = 0;
        std::array<Vector2, 4> corners;
    };
    // The visible characters in text order (spaces and characters the font
    // lacks have none); empty without a font or a RectTransform.
    [[nodiscard]] std::vector<CharacterQuad> characterVertices() const;
    // Moves visible character `index` by `offset` pixels when drawn; an
    // index past the last character moves nothing.
    void setCharacterOffset(std::size_t index, Vector2 offset);
    [[nodiscard]] Vector2 characterOffset(std::size_t index) const noexcept;
    void clearCharacterOffsets() noexcept { m_offsets.clear(); }

    void emitGraphic(std::vector<DrawItem>& out, float alpha) const override;

private:
    float m_characterSpacing = 0.0f;
    std::vector<Vector2> m_offsets; // by visible character
};

} // namespace Engine
