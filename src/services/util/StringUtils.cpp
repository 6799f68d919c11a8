/*
 * Measures a label by decoding its UTF-8 text one code point at a time and adding up the font's
 * advances at the label's size.
 */
#include "services/util/StringUtils.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace {

// Next code point of UTF-8 `text` from `i`; a malformed byte counts as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the lead byte give the sequence length: 0xE4 >> 4 is 0xE, so three bytes. 0
    // marks a byte that cannot start a sequence.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is skipped here, so the byte that broke the sequence is decoded
        // afresh on the next call.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

} // namespace

int StringUtils::getTotalLength(const Engine::Text* lblText)
{
    if (!lblText || !lblText->font())
        return 0;
    Engine::Font& font = *lblText->font();
    const std::string& text = lblText->text();
    const int size = lblText->fontSize();
    font.requestCharacters(text, size);
    int total = 0;
    for (std::size_t i = 0; i < text.size();)
        total += font.advance(nextCodePoint(text, i), size).value_or(0);
    return total;
}
