#pragma once
// One laid-out glyph of a text: a rectangle of a font atlas drawn at a place
// of the text's rectangle, in its run's colour.

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <memory>

namespace Engine {

struct GlyphQuad {
    Rect rect; // in the text's local space, pixels (y up)
    Rect uv;   // of `texture`, 0..1
    std::shared_ptr<const Texture> texture;
    Color color;
    std::size_t run = 0; // index of the colour run it belongs to
    char32_t character = 0;
};

} // namespace Engine
