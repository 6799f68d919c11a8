/*
 * Encodes bottom-to-top pixels as a PNG in memory, then writes the bytes to a file.
 * stb_image_write is built here without its stdio part, so its output reaches a string through
 * appendTo. Each failure is logged with the file's name and returns false.
 */
#include "platform/Screenshot.h"

#include "engine/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstddef>
#include <fstream>
#include <string>

namespace Platform {

namespace {

void appendTo(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<Engine::Color32>& pixels)
{
    // The signs are tested first, since a negative size cast to size_t would wrap to a huge
    // number.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Engine::Log::error("screenshot " + file.string() + ": " + std::to_string(pixels.size()) +
                           " pixels for a size of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    static_assert(sizeof(Engine::Color32) == 4);
    // Start at the top row and step down: PNG rows run top to bottom.
    const auto* top = reinterpret_cast<const unsigned char*>(pixels.data()) +
        static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width) * 4;
    std::string encoded;
    // The negative stride walks back towards the start of the buffer: at 2 x 3 pixels, top is at
    // byte 16 and rows are read at 16, 8 and 0.
    if (!stbi_write_png_to_func(appendTo, &encoded, width, height, 4, top, -width * 4)) {
        Engine::Log::error("screenshot " + file.string() + ": cannot be encoded");
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    if (!out) {
        Engine::Log::error("screenshot " + file.string() + ": cannot be written");
        return false;
    }
    return true;
}

} // namespace Platform
