#pragma once
// Text measuring for UI labels.

namespace Engine {
class Text;
}

class StringUtils {
public:
    // Pixel width of the label's text: its font prepares the characters at
    // the label's font size, then the advances of the characters are summed
    // (a character the font lacks adds nothing). 0 without a label or font.
    [[nodiscard]] static int getTotalLength(const Engine::Text* lblText);
};
