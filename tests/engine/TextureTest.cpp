#include "engine/render/Texture.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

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
