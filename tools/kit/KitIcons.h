#pragma once
// Icons from simple shapes, written as PNG images.
//
//   icon battle_pause 64 64
//     circle 32 32 30 #1e2a3a
//     rect 21 18 8 28 #ffffff
//
// An "icon" line gives the name and the size in pixels (1 to 512 each); the
// shapes below it are painted in order over a transparent image, in pixel
// units with y downward:
//   rect x y w h colour           circle cx cy r colour
//   ring cx cy r thickness colour triangle x1 y1 x2 y2 x3 y3 colour
//   line x1 y1 x2 y2 width colour (round ends)
// Edges are smoothed by sampling each pixel 4 x 4 times.

#include <cstdint>
#include <string>
#include <vector>

namespace Kit {

struct Icon {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, straight alpha
};

// The icons of `text` (read from `file`); throws KitError at the first fault
// (an unknown shape, a wrong count of values, a repeated name, a bad size).
[[nodiscard]] std::vector<Icon> IconsFromText(const std::string& text, const std::string& file);
// The same, where the text may open with a line "into <folder> ...": the
// folders (below bundles/, or a one-file folder "Res/...") the icons go to in
// place of the source file's own; `into` is left empty without it.
[[nodiscard]] std::vector<Icon> IconsFromText(const std::string& text, const std::string& file,
                                              std::vector<std::string>& into);

// The PNG bytes of an icon (the same bytes for the same icon).
[[nodiscard]] std::string EncodePng(const Icon& icon);

} // namespace Kit
