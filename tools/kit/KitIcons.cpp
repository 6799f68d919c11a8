/*
 * Reads a text of icon lines, each with shape lines one step below it, into RGBA images, and packs
 * such an image into PNG bytes held in memory. A shape line becomes a test of whether a point lies
 * inside. That test is sampled across the whole icon and blended into its pixels at once, so
 * shapes are not kept and later lines cover earlier ones. The reader relies on line order: a shape
 * goes to the icon read last.
 */
#include "KitIcons.h"

#include "KitText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Kit {

namespace {

// Gives 16 sample points a pixel, so edge coverage moves in steps of 1/16.
constexpr int kSamples = 4; // per axis

using Inside = std::function<bool(double x, double y)>;

// The sign tells on which side of the line a-b the point p lies; zero means on it. With a (0,0), b
// (4,0) and p (1,2) it gives 4 * 2 - 0 * 1 = 8.
double Cross(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Distance from p to the segment a-b.
double SegmentDistance(double ax, double ay, double bx, double by, double px, double py)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // When both ends coincide there is no direction to divide by; t = 0 then measures from a, and
    // a "line" shape paints a dot.
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    // Clamping to the ends is what gives thick lines their round caps.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Appends the shape's numbers to v, which must come in empty because the tests index from p[0].
// The colour word is only counted here; the caller parses it.
Inside Shape(const Line& line, std::vector<double>& v)
{
    const std::string& kind = line.words[0];
    static const std::array<std::pair<const char*, std::size_t>, 5> counts = {
        {{"rect", 4}, {"circle", 3}, {"ring", 4}, {"triangle", 6}, {"line", 5}}};
    std::size_t needed = 0;
    for (const auto& [name, count] : counts)
        if (kind == name)
            needed = count;
    if (needed == 0)
        Fail(line, "\"" + kind + "\" is no shape (rect, circle, ring, triangle, line)");
    // The two extra words are the kind and the colour: "rect 0 0 56 70 team" has 4 + 2 = 6.
    if (line.words.size() != needed + 2)
        Fail(line, kind + " takes " + std::to_string(needed) + " numbers and a colour");
    for (std::size_t i = 0; i < needed; ++i)
        v.push_back(Number(line, line.words[i + 1]));
    // The returned test outlives this call, so it captures its own copy of the numbers.
    const std::vector<double> p = v;
    // Right and bottom edges are excluded, so rects that touch never both claim a sample.
    if (kind == "rect")
        return [p](double x, double y) { return x >= p[0] && x < p[0] + p[2] && y >= p[1] && y < p[1] + p[3]; };
    if (kind == "circle")
        return [p](double x, double y) { return std::hypot(x - p[0], y - p[1]) <= p[2]; };
    // The width grows inward from the outer radius: radius 10 and width 3 cover distances 7 to 10.
    if (kind == "ring")
        return [p](double x, double y) {
            const double d = std::hypot(x - p[0], y - p[1]);
            return d <= p[2] && d >= p[2] - p[3];
        };
    if (kind == "triangle")
        return [p](double x, double y) {
            const double a = Cross(p[0], p[1], p[2], p[3], x, y);
            const double b = Cross(p[2], p[3], p[4], p[5], x, y);
            const double c = Cross(p[4], p[5], p[0], p[1], x, y);
            // Accepting either sign lets the corners be given clockwise or anticlockwise.
            return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        };
    return [p](double x, double y) { return SegmentDistance(p[0], p[1], p[2], p[3], x, y) <= p[4] / 2; };
}

void Paint(Icon& icon, const Inside& inside, const std::array<std::uint8_t, 4>& colour)
{
    for (int py = 0; py < icon.height; ++py)
        for (int px = 0; px < icon.width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples))
                        ++hits;
            if (hits == 0)
                continue;
            // Source over destination, straight alpha.
            std::uint8_t* d = &icon.rgba[(static_cast<std::size_t>(py) * icon.width + px) * 4];
            // Coverage scales the alpha: an opaque colour hitting 8 of 16 samples gets 0.5.
            const double sa = colour[3] / 255.0 * hits / (kSamples * kSamples);
            const double da = d[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                // Dividing by the resulting alpha keeps a soft edge on an empty pixel in the pure
                // colour. Half-covered white over opaque black gives 127.5, stored as 128.
                const double mixed = oa > 0 ? (colour[c] * sa + d[c] * da * (1 - sa)) / oa : 0;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0, 255.0)));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa * 255.0, 0.0, 255.0)));
        }
}

} // namespace

// For callers with no use for target folders: a text that names some is refused, not silently
// stripped of them.
std::vector<Icon> IconsFromText(const std::string& text, const std::string& file)
{
    std::vector<std::string> into;
    std::vector<Icon> icons = IconsFromText(text, file, into);
    if (!into.empty())
        throw KitError(file + ": \"into\" is not read here");
    return icons;
}

std::vector<Icon> IconsFromText(const std::string& text, const std::string& file, std::vector<std::string>& into)
{
    std::vector<Icon> icons;
    std::set<std::string> names;
    into.clear();
    // Cleared by the first line of either kind, so "into" can neither follow an icon nor appear
    // twice.
    bool first = true;
    for (const Line& line : ReadLines(text, file)) {
        if (line.depth == 0 && line.words[0] == "into") {
            if (!first)
                Fail(line, "\"into\" belongs on the first line");
            if (line.words.size() < 2)
                Fail(line, "\"into\" names at least one folder");
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                const std::string& folder = line.words[i];
                if (folder.empty() || folder.find("..") != std::string::npos ||
                    folder.find('\\') != std::string::npos || folder.front() == '/' || folder.back() == '/')
                    Fail(line, "\"" + folder + "\" is no folder of the kit's output");
                into.push_back(folder);
            }
            first = false;
            continue;
        }
        first = false;
        if (line.depth == 0) {
            if (line.words.size() != 4 || line.words[0] != "icon")
                Fail(line, "expected \"icon <name> <width> <height>\"");
            Icon icon;
            icon.name = line.words[1];
            if (!names.insert(icon.name).second)
                Fail(line, "a second icon \"" + icon.name + "\"");
            if (icon.name.find_first_of("/\\. ") != std::string::npos)
                Fail(line, "\"" + icon.name + "\" is no plain file name");
            icon.width = WholeNumber(line, line.words[2]);
            icon.height = WholeNumber(line, line.words[3]);
            if (icon.width < 1 || icon.width > 512 || icon.height < 1 || icon.height > 512)
                Fail(line, "an icon is 1 to 512 pixels on each side");
            // All zero means fully transparent. The size check above limits this to 512 * 512 * 4
            // bytes.
            icon.rgba.assign(static_cast<std::size_t>(icon.width) * icon.height * 4, 0);
            icons.push_back(std::move(icon));
            continue;
        }
        if (line.depth != 1 || icons.empty())
            Fail(line, "a shape belongs one step below its icon");
        std::vector<double> values;
        const Inside inside = Shape(line, values);
        Paint(icons.back(), inside, Colour(line, line.words.back()));
    }
    return icons;
}

std::string EncodePng(const Icon& icon)
{
    std::string bytes;
    // The encoder takes a plain function pointer, so the string travels through the context
    // argument; appending keeps the result whole if the data comes in several pieces.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &bytes, icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4);
    return bytes;
}

} // namespace Kit
