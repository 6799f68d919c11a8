/*
 * Turns a bundle entry into a texture by checking the PNG signature and header and reading the
 * size from it, leaving the pixels encoded.
 */
#include "services/Texture.h"

#include "services/EngineTools.h"

#include <string_view>

namespace {

// The casts through unsigned char stop bytes from 0x80 up from sign-extending; 00 00 01 00 gives
// 256. The caller makes sure that at + 3 is in range.
std::uint32_t bigEndian32(std::string_view b, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

} // namespace

std::shared_ptr<Texture> Texture::FromAsset(const AssetBundle::Asset& asset)
{
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    const std::string_view b = asset.bytes;
    // The length test must come first: it keeps substr from throwing and the reads at 16 and 20 in
    // bounds.
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") {
        EngineTools::LogError("texture " + asset.entryName + " is not a PNG image");
        return nullptr;
    }
    const std::uint32_t width = bigEndian32(b, 16);
    const std::uint32_t height = bigEndian32(b, 20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        EngineTools::LogError("texture " + asset.entryName + " has an invalid size");
        return nullptr;
    }
    return std::make_shared<Texture>(asset.name, width, height, asset.bytes);
}
