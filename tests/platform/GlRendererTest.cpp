#include "DisplayTestSupport.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlTtfFont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kGolden = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/platform/golden/scene.png";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::shared_ptr<Engine::Texture> solid(const char* name, int size, Engine::Color32 color)
{
    auto texture = std::make_shared<Engine::Texture>(name, size, size);
    texture->setPixels(std::vector<Engine::Color32>(static_cast<std::size_t>(size * size), color));
    return texture;
}

struct GlFixture : ::testing::Test {
    std::unique_ptr<Platform::SdlWindow> window;
    std::shared_ptr<Platform::GlRenderer> renderer;
    std::optional<Engine::SteppedRuntime> engine;

    void SetUp() override
    {
        Platform::WindowConfig config;
        config.width = 128;
        config.height = 96;
        config.hidden = true;
        config.vsync = false;
        PLATFORM_OPEN_WINDOW_OR_SKIP(window, config);
        renderer = std::make_shared<Platform::GlRenderer>(nullptr);
        ASSERT_TRUE(renderer->valid());
        Engine::RuntimeConfig runtimeConfig;
        runtimeConfig.renderer = renderer;
        engine.emplace(std::move(runtimeConfig));
        engine->runtime.screen().setSize(128, 96);
    }
    void TearDown() override
    {
        engine.reset(); // the runtime holds the renderer: both go while the context exists
        renderer.reset();
        window.reset();
    }
    Engine::Camera* camera(std::shared_ptr<Engine::RenderTexture> target, Engine::Color background)
    {
        Engine::GameObject* o = engine->runtime.createObject("camera");
        o->transform().setPosition({0, 0, -10});
        auto* c = o->addComponent<Engine::Camera>();
        c->setOrthographic(true);
        c->setOrthographicSize(2.4f);
        c->setBackgroundColor(background);
        c->setTargetTexture(std::move(target));
        return c;
    }
};

// Small scene: two sprites (one half transparent over the other), a sprite
// whose texture is missing, and a UI panel with a text in Latin and Chinese.
TEST_F(GlFixture, SceneMatchesTheGoldenImage)
{
    if (!std::filesystem::exists(kChineseFont))
        GTEST_SKIP() << kChineseFont << " is missing: install fonts-wqy-microhei (scripts/install-deps.sh)";
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 64;
    target->height = 48;
    target->name = "golden";
    Engine::Camera* cam = camera(target, {0.1f, 0.1f, 0.3f, 1.0f});

    auto sprite = [&](const char* name, std::shared_ptr<Engine::Texture> texture, Engine::Vector3 at,
                      Engine::Color tint) {
        auto s = Engine::Sprite::Create(texture);
        s->pixelsPerUnit = 1.0f; // a 2-pixel texture is 2 units, 20 pixels of the target
        if (!texture) {
            s->rect = {0, 0, 2, 2};
        }
        Engine::GameObject* o = engine->runtime.createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<Engine::SpriteRenderer>();
        r->setSprite(s);
        r->setColor(tint);
        return r;
    };
    sprite("red", solid("red", 2, {220, 30, 30, 255}), {-1.6f, 0.6f, 0}, {1, 1, 1, 1});
    sprite("green", solid("green", 2, {30, 220, 30, 255}), {-0.8f, 0.0f, 0}, {1, 1, 1, 0.5f})->setSortingOrder(1);
    sprite("missing", nullptr, {1.9f, 1.3f, 0}, {1, 1, 1, 1});

    Engine::GameObject* root = engine->runtime.createObject("canvas");
    root->addComponent<Engine::RectTransform>();
    auto* canvas = root->addComponent<Engine::Canvas>();
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(cam);
    canvas->setPlaneDistance(5.0f);
    Engine::GameObject* panel = engine->runtime.createObject("panel", &root->transform());
    auto* rt = panel->addComponent<Engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition({28, 2});
    rt->setSizeDelta({34, 18});
    panel->addComponent<Engine::Image>()->setColor({1, 1, 1, 0.85f});
    Engine::GameObject* label = engine->runtime.createObject("label", &panel->transform());
    auto* lrt = label->addComponent<Engine::RectTransform>();
    lrt->setAnchors({0, 0}, {1, 1});
    lrt->setSizeDelta({0, 0});
    auto* text = label->addComponent<Engine::Text>();
    text->setFont(Platform::SdlTtfFont::open(kChineseFont));
    text->setFontSize(13);
    text->setAlignment(Engine::TextAnchor::MiddleCenter);
    text->setText("A<color=#C00000>b</color>\xe6\x88\x98");
    text->setColor({0, 0, 0, 1});

    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 64u * 48u);

    if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(Platform::writePng(kGolden, 64, 48, pixels));
        GTEST_SKIP() << "golden image written to " << kGolden;
    }
    std::ifstream in(kGolden, std::ios::binary);
    ASSERT_TRUE(in) << kGolden << " is missing: make it with CLIENT_UPDATE_GOLDEN=1";
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto golden = Engine::Texture::FromEncoded("golden", bytes);
    ASSERT_NE(golden, nullptr);
    ASSERT_EQ(golden->width(), 64);
    ASSERT_EQ(golden->height(), 48);
    // Within a small tolerance: rasterisers may round edges and glyph coverage differently.
    int off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Engine::Color32 a = pixels[i];
        const Engine::Color32 b = golden->pixels()[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        off += d > 40;
    }
    const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / "scene-actual.png";
    EXPECT_LE(off, static_cast<int>(pixels.size()) / 50)
        << off << " pixels differ from " << kGolden
        << "; this frame: " << (Platform::writePng(actual, 64, 48, pixels) ? actual.string() : "(not written)");

    // A few pixels by meaning, so that a wrong golden image cannot pass alone.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 64 + x)]; };
    EXPECT_GT(at(1, 1).b, at(1, 1).r); // the background
    EXPECT_GT(at(8, 38).r, 150);       // the red sprite where the green one leaves it
    EXPECT_GT(at(20, 30).g, 80);       // the half transparent green one over it
    EXPECT_GT(at(20, 30).r, 80);
    EXPECT_GT(at(61, 3).r, 180); // the white panel
    EXPECT_GT(at(61, 3).g, 180);
}

TEST_F(GlFixture, MultisampledTargetsResolveAndScaledScreensFill)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 32;
    target->height = 16;
    target->antiAliasing = 4;
    target->depthBits = 16;
    camera(target, {1.0f, 0.5f, 0.0f, 1.0f});
    Engine::GameObject* root = engine->runtime.createObject("overlay");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    Engine::GameObject* shown = engine->runtime.createObject("shown", &root->transform());
    auto* rt = shown->addComponent<Engine::RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    shown->addComponent<Engine::RawImage>()->setRenderTexture(target);
    // A target no camera draws shows transparent, not the placeholder.
    Engine::GameObject* idle = engine->runtime.createObject("idle", &root->transform());
    auto* idleRect = idle->addComponent<Engine::RectTransform>();
    idleRect->setAnchors({0, 0}, {0, 0});
    idleRect->setPivot({0, 0});
    idleRect->setSizeDelta({10, 10});
    idle->addComponent<Engine::RawImage>()->setRenderTexture(std::make_shared<Engine::RenderTexture>());

    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        renderer->setRenderScale(scale);
        engine->step();
        const auto pixels = renderer->readPixels(*target);
        ASSERT_EQ(pixels.size(), 32u * 16u);
        for (const Engine::Color32 p : {pixels.front(), pixels[pixels.size() / 2], pixels.back()}) {
            EXPECT_EQ(p.r, 255);
            EXPECT_NEAR(p.g, 128, 2);
            EXPECT_EQ(p.b, 0);
        }
        // The raw image shows the target over the whole screen.
        const auto screen = renderer->readScreen(128, 96);
        const Engine::Color32 middle = screen[static_cast<std::size_t>(48 * 128 + 64)];
        EXPECT_EQ(middle.r, 255);
        EXPECT_NEAR(middle.g, 128, 3);
        const Engine::Color32 corner = screen[static_cast<std::size_t>(2 * 128 + 2)];
        EXPECT_EQ(corner.r, 255) << "the orange target shows through the idle one";
        EXPECT_NEAR(corner.g, 128, 3);
    }
}

TEST_F(GlFixture, OpaqueMeshesHideWhatIsBehindAndShaderlessMaterialsShowThePlaceholder)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 48;
    target->height = 48;
    camera(target, {0, 0, 0, 1}); // 10 pixels per unit, the view spans -2.4 .. 2.4

    // A white opaque quad over the left half at z 0, drawn first by its queue...
    auto* wall = engine->runtime.createObject("wall")->addComponent<Engine::MeshRenderer>();
    wall->setMesh(std::make_shared<Engine::Mesh>(Engine::Mesh::Quad()));
    auto opaque = std::make_shared<Engine::Material>("Unlit/Color");
    opaque->setRenderQueue(2000);
    opaque->setColor({1, 1, 1, 1});
    wall->setMaterial(opaque);
    wall->transform().setPosition({-1.2f, 0, 0});
    wall->transform().setLocalScale({2.4f, 4.8f, 1});
    // ...then a red sprite over everything, farther away: hidden where the wall stands.
    auto s = Engine::Sprite::Create(solid("red", 2, {255, 0, 0, 255}));
    s->pixelsPerUnit = 0.25f; // 8 units
    auto* behind = engine->runtime.createObject("behind")->addComponent<Engine::SpriteRenderer>();
    behind->setSprite(s);
    behind->transform().setPosition({0, 0, 5});
    // A material whose shader was not found draws the placeholder, logged once.
    auto shaderless = std::make_shared<Engine::Material>("");
    shaderless->setName("LostMaterial");
    auto* lost = engine->runtime.createObject("lost")->addComponent<Engine::SpriteRenderer>();
    lost->setSprite(Engine::Sprite::Create(solid("blue", 1, {0, 0, 255, 255})));
    lost->setMaterial(shaderless);
    lost->setSortingOrder(5);
    lost->transform().setPosition({1.8f, 1.8f, 0});
    lost->transform().setLocalScale({60, 60, 1}); // 0.6 units: 6 pixels

    engine->step();
    const auto pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 48u * 48u);
    const Engine::Color32 left = pixels[24 * 48 + 8];
    const Engine::Color32 right = pixels[24 * 48 + 40];
    EXPECT_GT(left.g, 200) << "the wall";
    EXPECT_GT(left.b, 200);
    EXPECT_GT(right.r, 200) << "the sprite beside it";
    EXPECT_LT(right.g, 40);
    const Engine::Color32 placeholder = pixels[42 * 48 + 42];
    EXPECT_TRUE((placeholder.r > 200 && placeholder.b > 200) || placeholder.r + placeholder.g + placeholder.b < 30)
        << "magenta or black squares, neither the blue texture nor the red sprite";
}

} // namespace
