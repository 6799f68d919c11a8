/*
 * Makes RGBA8 textures from PNG bytes or at a given size, and keeps two small built-in ones that
 * are shared. FromEncoded tests signature, header size and pixel budget in that order, so nothing
 * is decoded until the cost is known. The constructor sizes the pixel vector to width x height,
 * and the writers keep that length, which is what makes the y * width + x index valid. The writers
 * here leave version() alone: call apply() after a batch of changes.
 */
#include "engine/render/Texture.h"

#include "engine/Log.h"

#include <algorithm>
#include <stdexcept>

// The decoder is compiled here only, for PNG only: bundles carry no other format.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Engine {

Texture::Texture(std::string name, int width, int height) : m_name(std::move(name)), m_width(width), m_height(height)
{
    // The upper bound also keeps index arithmetic in int: 16384 x 16384 is 268435456, well below
    // the int limit.
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("Texture: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture> Texture::FromEncoded(std::string name, std::string_view bytes)
{
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach through the signature, the chunk length, the chunk type at offset 12 and the
    // two size fields. The length test must come first, because substr throws when its offset lies
    // past the end.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") {
        Log::error("texture " + name + " is not a PNG image");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                               &height, &channels) ||
        width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
        Log::error("texture " + name + " has an invalid size");
        return nullptr;
    }
    // The limit itself passes: 4096 x 4096 and 16384 x 1024 are both accepted, 16384 x 1025 is
    // not.
    if (std::int64_t{width} * height > kMaxDecodedPixels) {
        Log::error("texture " + name + ": " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, more than the " + std::to_string(kMaxDecodedPixels) + " an image may decode to");
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file stores, so a row is width * 4 bytes; channels
    // receives the file's own count and is not used.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        Log::error("texture " + name + " cannot be decoded: " + stbi_failure_reason());
        return nullptr;
    }
    // The name is moved away here, so a log line that needs it has to come earlier.
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    // PNG rows run top to bottom; textures keep them bottom to top.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, y = 0 reads image row 2, the lowest one.
        const stbi_uc* row = decoded + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x)
            texture->m_pixels[static_cast<std::size_t>(y * width + x)] =
                Color32{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    stbi_image_free(decoded);
    return texture;
}

std::shared_ptr<const Texture> Texture::Placeholder()
{
    // Built on the first call and shared by later ones; const keeps callers from changing it for
    // each other.
    static const std::shared_ptr<const Texture> placeholder = [] {
        auto t = std::make_shared<Texture>("missing", 8, 8);
        // Blocks of 4 x 4 alternate by parity: (0,0) sums to 0 and is magenta, (4,0) to 1 and is
        // black, (4,4) to 2 and is magenta.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->setPixel(x, y, ((x / 4) + (y / 4)) % 2 == 0 ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
        t->setFilterMode(FilterMode::Point); // keeps its squares at any size
        return t;
    }();
    return placeholder;
}

std::shared_ptr<const Texture> Texture::White()
{
    static const std::shared_ptr<const Texture> white = [] {
        auto t = std::make_shared<Texture>("white", 1, 1);
        t->setPixel(0, 0, Color32{255, 255, 255, 255});
        return t;
    }();
    return white;
}

Color32 Texture::getPixel(int x, int y) const noexcept
{
    // On a width of 8, x = -1 reads column 0 and x = 8 reads column 7.
    x = x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
    y = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

void Texture::setPixels(std::vector<Color32> pixels)
{
    if (pixels.size() != m_pixels.size())
        throw std::invalid_argument("Texture::setPixels: " + std::to_string(pixels.size()) + " pixels for " +
                                    std::to_string(m_width) + "x" + std::to_string(m_height));
    // Takes over the caller's buffer, so pointers into the former pixel data no longer hold.
    m_pixels = std::move(pixels);
}

void Texture::writePixels(std::span<const Color32> pixels)
{
    if (pixels.size() != m_pixels.size())
        throw std::invalid_argument("Texture::writePixels: " + std::to_string(pixels.size()) + " pixels for " +
                                    std::to_string(m_width) + "x" + std::to_string(m_height));
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
}

void Texture::setPixel(int x, int y, Color32 color)
{
    // Unlike getPixel this does not clamp, which would smear outside writes onto the edge pixels.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = color;
}

} // namespace Engine
