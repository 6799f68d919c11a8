#pragma once
// A texture: its name, size and RGBA8 pixels, rows bottom to top. Bundle
// textures are decoded from their PNG bytes; dynamic textures (the fog of war)
// are written with setPixels and marked changed with apply, so that a GPU
// backend uploads them again (it compares version()). How it is sampled
// (filter, wrap, mip maps) is the texture's too; a GPU backend applies a
// change at the next draw. Main thread only.

#include "engine/Color32.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : std::uint8_t { Clamp, Repeat, Mirror };

class Texture {
public:
    // A dynamic texture of `width` x `height` pixels, all transparent black.
    // Throws std::invalid_argument for a size of 0 or above kMaxSize.
    Texture(std::string name, int width, int height);

    static constexpr int kMaxSize = 16384;
    // Most pixels a decoded image may have (64 MiB of RGBA8). Its header is
    // read first: a few kilobytes may declare a gigapixel image, and decoding
    // it would hold the main thread for seconds and gigabytes.
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 4096;

    // Decodes a PNG image (stb_image). None, with one logged error naming
    // `name`, when the bytes are not a PNG image of a valid size or declare
    // more than kMaxDecodedPixels pixels (refused before decoding).
    [[nodiscard]] static std::shared_ptr<Texture> FromEncoded(std::string name, std::string_view bytes);
    // The visible stand-in for a missing texture: 8 x 8 magenta and black squares.
    [[nodiscard]] static std::shared_ptr<const Texture> Placeholder();
    // 1 x 1 opaque white: what untextured draws sample.
    [[nodiscard]] static std::shared_ptr<const Texture> White();

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] int width() const noexcept { return m_width; }
    [[nodiscard]] int height() const noexcept { return m_height; }
    [[nodiscard]] const std::vector<Color32>& pixels() const noexcept { return m_pixels; }
    [[nodiscard]] Color32 getPixel(int x, int y) const noexcept; // clamped to the edges

    // Replaces every pixel; throws std::invalid_argument when the count is not width x height.
    void setPixels(std::vector<Color32> pixels);
    // The same, copied into the texture's own storage (no allocation: a
    // dynamic texture rewritten every few frames keeps its buffer).
    void writePixels(std::span<const Color32> pixels);
    void setPixel(int x, int y, Color32 color); // outside: ignored
    // Marks the pixels changed since the last upload.
    void apply() noexcept { ++m_version; }
    [[nodiscard]] std::uint64_t version() const noexcept { return m_version; }

    // Sampling: bilinear and clamped by default; Trilinear also blends mip maps.
    [[nodiscard]] FilterMode filterMode() const noexcept { return m_filter; }
    void setFilterMode(FilterMode mode) noexcept { m_filter = mode; }
    [[nodiscard]] WrapMode wrapModeU() const noexcept { return m_wrapU; }
    [[nodiscard]] WrapMode wrapModeV() const noexcept { return m_wrapV; }
    void setWrapMode(WrapMode mode) noexcept { m_wrapU = m_wrapV = mode; }
    void setWrapMode(WrapMode u, WrapMode v) noexcept
    {
        m_wrapU = u;
        m_wrapV = v;
    }
    // Whether a GPU backend builds mip maps at upload (sampled with Bilinear or Trilinear).
    [[nodiscard]] bool mipMaps() const noexcept { return m_mipMaps; }
    void setMipMaps(bool enabled) noexcept { m_mipMaps = enabled; }

private:
    std::string m_name;
    int m_width;
    int m_height;
    std::vector<Color32> m_pixels;
    std::uint64_t m_version = 1;
    FilterMode m_filter = FilterMode::Bilinear;
    WrapMode m_wrapU = WrapMode::Clamp;
    WrapMode m_wrapV = WrapMode::Clamp;
    bool m_mipMaps = false;
};

} // namespace Engine
