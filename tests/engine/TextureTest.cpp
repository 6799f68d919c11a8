#include "engine/render/Texture.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG image (8-bit RGBA) that declares `width` x `height` pixels and whose
// image data inflates to `rawBytes` zero bytes: the whole image, all
// transparent black, when that is height x (1 + 4 x width), else cut short.
// The zeros are one literal and then matches of 258 bytes at distance 1
// (fixed Huffman codes), so gigapixel declarations stay a few kilobytes.
std::string pngOfZeros(std::uint32_t width, std::uint32_t height, std::uint64_t rawBytes)
{
    std::string deflated = "\x78\x01"; // zlib header: deflate, no dictionary
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](std::uint32_t value, int n) { // n bits, least significant first
        for (int i = 0; i < n; ++i) {
            bits |= ((value >> i) & 1u) << count;
            if (++count == 8) {
                deflated += static_cast<char>(bits);
                bits = 0;
                count = 0;
            }
        }
    };
    auto code = [&](std::uint32_t value, int n) { // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i)
            put((value >> i) & 1u, 1);
    };
    put(1, 1); // last block
    put(1, 2); // fixed codes
    std::uint64_t left = rawBytes;
    if (left > 0) {
        code(0x30, 8); // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    if (count > 0)
        deflated += static_cast<char>(bits);
    auto bigEndian = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // Adler-32 of zeros: the sum stays 1, the sum of sums counts the bytes.
    deflated += bigEndian(static_cast<std::uint32_t>(rawBytes % 65521) << 16 | 1u);

    auto chunk = [&](const std::string& type, const std::string& data) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char ch : type + data) {
            crc ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(~crc);
    };
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) + chunk("IEND", "");
}

TEST(TextureTest, DecodesPngBottomRowFirst)
{
    const std::string bytes = readFile(std::string(CLIENT_SOURCE_DIR) + "/data/Res/Images/Icon.png");
    ASSERT_FALSE(bytes.empty());
    auto texture = Engine::Texture::FromEncoded("icon", bytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 12);
    EXPECT_EQ(texture->height(), 10);
    EXPECT_EQ(texture->pixels().size(), 120u);
    EXPECT_EQ(texture->getPixel(0, 0).a, 255);
    auto sprite = Engine::Sprite::Create(texture);
    EXPECT_EQ(sprite->rect, (Engine::Rect{0, 0, 12, 10}));
    EXPECT_FLOAT_EQ(sprite->worldWidth(), 0.12f);
}

TEST(TextureTest, BadImagesAreLoggedAndGiveNone)
{
    const std::string good = readFile(std::string(CLIENT_SOURCE_DIR) + "/data/Res/Images/Icon.png");
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    std::string zeroWidth = good;
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    const Case cases[] = {{"not a png", "hello", "not a PNG"},
                          {"header only", good.substr(0, 33), "cannot be decoded"},
                          {"zero width", zeroWidth, "invalid size"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_EQ(Engine::Texture::FromEncoded("bad", c.bytes), nullptr);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.logged), 1);
    }
}

// The pixel budget is checked from the header, before anything is decoded:
// an image declaring more pixels is refused with a log line, however few
// bytes it has; up to the budget the decoder runs.
TEST(TextureTest, ImagesDeclaringMorePixelsThanTheBudgetAreRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::uint64_t rawBytes;
        const char* logged;
    };
    const Case cases[] = {
        {"16384 x 16384 in 32 KB", 16384, 16384, 5u << 20, "more than the 16777216 an image may decode to"},
        {"one row over 4096 x 4096", 4096, 4097, 1u << 20, "more than the 16777216 an image may decode to"},
        {"exactly 4096 x 4096, cut short", 4096, 4096, 1u << 20, "cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = pngOfZeros(c.width, c.height, c.rawBytes);
        EXPECT_LE(png.size(), 33u * 1024);
        Engine::LogCapture capture;
        EXPECT_EQ(Engine::Texture::FromEncoded("declared", png), nullptr);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "texture declared"), 1);
    }
    // A strip as wide as a side may be, within the budget, decodes.
    auto strip = Engine::Texture::FromEncoded("strip", pngOfZeros(16384, 4, 4 * (1 + 4 * 16384)));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width(), 16384);
    EXPECT_EQ(strip->height(), 4);
    EXPECT_EQ(strip->getPixel(16383, 3), (Engine::Color32{0, 0, 0, 0}));
}

TEST(TextureTest, DynamicTexturePixelsAndVersion)
{
    Engine::Texture fog("fog", 4, 2);
    EXPECT_EQ(fog.getPixel(3, 1), (Engine::Color32{0, 0, 0, 0}));
    const auto before = fog.version();
    std::vector<Engine::Color32> pixels(8, Engine::Color32{1, 2, 3, 4});
    pixels[7] = {9, 9, 9, 9};
    fog.setPixels(pixels);
    fog.setPixel(0, 0, {5, 5, 5, 5});
    fog.setPixel(9, 9, {5, 5, 5, 5}); // outside: ignored
    fog.apply();
    EXPECT_GT(fog.version(), before);
    EXPECT_EQ(fog.getPixel(3, 1), (Engine::Color32{9, 9, 9, 9}));
    EXPECT_EQ(fog.getPixel(0, 0), (Engine::Color32{5, 5, 5, 5}));
    EXPECT_EQ(fog.getPixel(-4, 7), (Engine::Color32{1, 2, 3, 4})); // clamped to (0, 1)
    EXPECT_THROW(fog.setPixels(std::vector<Engine::Color32>(3)), std::invalid_argument);
    EXPECT_THROW(Engine::Texture("huge", 0, 4), std::invalid_argument);
}

TEST(TextureTest, WrittenPixelsKeepTheTexturesStorage)
{
    Engine::Texture fog("fog", 2, 2);
    const Engine::Color32* storage = fog.pixels().data();
    const std::vector<Engine::Color32> pixels{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}};
    fog.writePixels(pixels);
    EXPECT_EQ(fog.pixels().data(), storage);
    EXPECT_EQ(fog.getPixel(1, 1), (Engine::Color32{4, 0, 0, 0})); // rows bottom to top
    EXPECT_EQ(fog.getPixel(0, 1), (Engine::Color32{3, 0, 0, 0}));
    EXPECT_THROW(fog.writePixels(std::span(pixels).first(3)), std::invalid_argument);
}

TEST(TextureTest, MaterialKeywordsAndProperties)
{
    Engine::Material m("Custom/Flash");
    m.enableKeyword("FLASH_ON");
    EXPECT_TRUE(m.isKeywordEnabled("FLASH_ON"));
    m.disableKeyword("FLASH_ON");
    EXPECT_FALSE(m.isKeywordEnabled("FLASH_ON"));
    m.properties().setFloat("_Amount", 0.5f);
    EXPECT_FLOAT_EQ(m.properties().getFloat("_Amount"), 0.5f);
    EXPECT_FLOAT_EQ(m.properties().getFloat("_Missing", 2.0f), 2.0f);
    EXPECT_EQ(m.color(), (Engine::Color{1, 1, 1, 1})); // white until set
    EXPECT_EQ(m.mainTexture(), nullptr);
}

} // namespace
