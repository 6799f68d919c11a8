#include "engine/ui/MeshText.h"

#include <cmath>

namespace Engine {

int MeshText::measure(std::string_view text, Font* font, int size, float spacing)
{
    int characters = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0u) != 0x80u) // first byte of a UTF-8 sequence
            ++characters;
    const int plain = Text::measure(text, font, size);
    if (characters < 2)
        return plain;
    const float extra = spacing * static_cast<float>(size) / 100.0f * static_cast<float>(characters - 1);
    const int width = plain + static_cast<int>(std::lround(extra));
    return width > 0 ? width : 0;
}

} // namespace Engine
