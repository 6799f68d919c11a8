#pragma once
// A mesh text label: a UI text with extra spacing between characters, in
// hundredths of the font size (negative draws them closer). Measuring counts
// the spacing after every character but the last.

#include "engine/ui/Text.h"

#include <string_view>

namespace Engine {

class MeshText : public Text {
public:
    [[nodiscard]] float characterSpacing() const noexcept { return m_characterSpacing; }
    void setCharacterSpacing(float spacing) noexcept { m_characterSpacing = spacing; }

    // Width in pixels of `text` at `size` with `font` and `spacing`.
    [[nodiscard]] static int measure(std::string_view text, Font* font, int size, float spacing);

private:
    float m_characterSpacing = 0.0f;
};

} // namespace Engine
