// What the client's golden screen tests share: the frame named in an
// environment variable compared with its golden image in tests/app/golden,
// and the counts that check a frame by meaning, so that a wrong golden image
// cannot pass alone. Fractions of the frame run as the screens' anchors do:
// x from the left, y from the bottom.
#pragma once

#include "GoldenScreen.h"

#include <filesystem>
#include <functional>
#include <string>

namespace ScreenGolden {

using Pixel = std::function<bool(Engine::Color32)>;

// The frame of `variable` against tests/app/golden/`golden`; at most
// 1/`tolerance` of its pixels may differ.
inline GoldenScreen::Comparison Compare(const char* variable, const std::string& golden, int tolerance = 50)
{
    return GoldenScreen::Compare(variable, std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/app/golden" / golden,
                                 tolerance);
}

// Pixels of the kind within the part of the frame between the fractions.
inline int Count(const Engine::Texture& frame, const Pixel& kind, double x0, double y0, double x1, double y1)
{
    int n = 0;
    for (int x = static_cast<int>(frame.width() * x0); x < static_cast<int>(frame.width() * x1); ++x)
        for (int y = static_cast<int>(frame.height() * y0); y < static_cast<int>(frame.height() * y1); ++y)
            n += kind(frame.getPixel(x, y));
    return n;
}

// Runs of pixels of the kind along a line of `steps` pixels from (x, y) in
// steps of (dx, dy).
inline int Runs(const Engine::Texture& frame, const Pixel& kind, int x, int y, int dx, int dy, int steps)
{
    int runs = 0;
    bool inside = false;
    for (int i = 0; i < steps; ++i, x += dx, y += dy) {
        const bool hit = kind(frame.getPixel(x, y));
        runs += hit && !inside;
        inside = hit;
    }
    return runs;
}

// Runs of pixels of the kind along the row `y`, left to right.
inline int RunsAlongRow(const Engine::Texture& frame, int y, const Pixel& kind)
{
    return Runs(frame, kind, 0, y, 1, 0, frame.width());
}

// Runs of pixels of the kind down the column `x`, bottom to top.
inline int RunsDownColumn(const Engine::Texture& frame, int x, const Pixel& kind)
{
    return Runs(frame, kind, x, 0, 0, 1, frame.height());
}

} // namespace ScreenGolden
