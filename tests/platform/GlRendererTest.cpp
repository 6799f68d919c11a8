#include "DisplayTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/ObjectTemplates.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPartsRenderer.h"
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

const std::filesystem::path kGoldenDir = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/platform/golden";
const std::filesystem::path kGolden = kGoldenDir / "scene.png";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::shared_ptr<Engine::Texture> solid(const char* name, int size, Engine::Color32 color)
{
    auto texture = std::make_shared<Engine::Texture>(name, size, size);
    texture->setPixels(std::vector<Engine::Color32>(static_cast<std::size_t>(size * size), color));
    return texture;
}

// Compares `pixels` with the PNG at `golden`, within a small tolerance:
// rasterisers may round edges and glyph coverage differently. With
// CLIENT_UPDATE_GOLDEN set it writes the PNG instead and skips.
void expectGolden(const std::filesystem::path& golden, int width, int height,
                  const std::vector<Engine::Color32>& pixels)
{
    if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(Platform::writePng(golden, width, height, pixels));
        GTEST_SKIP() << "golden image written to " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing: make it with CLIENT_UPDATE_GOLDEN=1";
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto expected = Engine::Texture::FromEncoded("golden", bytes);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(expected->width(), width);
    ASSERT_EQ(expected->height(), height);
    ASSERT_EQ(pixels.size(), expected->pixels().size());
    int off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Engine::Color32 a = pixels[i];
        const Engine::Color32 b = expected->pixels()[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        off += d > 40;
    }
    const std::filesystem::path actual =
        std::filesystem::path(::testing::TempDir()) / (golden.stem().string() + "-actual.png");
    EXPECT_LE(off, static_cast<int>(pixels.size()) / 50)
        << off << " pixels differ from " << golden
        << "; this frame: " << (Platform::writePng(actual, width, height, pixels) ? actual.string() : "(not written)");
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

    expectGolden(kGolden, 64, 48, pixels);
    if (::testing::Test::IsSkipped())
        return;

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

// The engine in motion: the two-bone fixture posed halfway up its wave, a
// particle system with a fixed seed run to a fixed time, and a line whose
// width and colour change along it.
TEST_F(GlFixture, MotionSceneMatchesTheGoldenImage)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 64;
    target->height = 48;
    target->name = "motion";
    camera(target, {0.15f, 0.15f, 0.15f, 1.0f}); // 10 pixels per unit, x -3.2 .. 3.2, y -2.4 .. 2.4

    const auto data = Engine::SkeletonData::load(std::filesystem::path(CLIENT_SOURCE_DIR) /
                                                 "tests/engine/fixtures/two_bone.skeleton.json");
    ASSERT_NE(data, nullptr);
    // The fixture's atlas, 64 x 32: the body's region orange, the rest (the arm's) blue.
    auto atlas = std::make_shared<Engine::Texture>("two_bone", 64, 32);
    std::vector<Engine::Color32> atlasPixels(64u * 32u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            atlasPixels[static_cast<std::size_t>(y * 64 + x)] =
                x < 16 ? Engine::Color32{240, 150, 40, 255} : Engine::Color32{40, 90, 230, 255};
    atlas->setPixels(std::move(atlasPixels));
    Engine::GameObject* hero = engine->runtime.createObject("hero");
    hero->transform().setPosition({-1.6f, -1.6f, 0});
    hero->transform().setLocalScale({0.1f, 0.1f, 1}); // 16 units tall: 16 pixels
    auto* skeleton = hero->addComponent<Engine::SkeletonAnimation>();
    skeleton->setSkeletonData(data);
    skeleton->player().setAtlasTexture(atlas);
    Engine::TrackEntry* wave = skeleton->state()->setAnimation(0, "wave", false);
    ASSERT_NE(wave, nullptr);
    wave->trackTime = 0.25f; // the arm at 45 degrees
    wave->timeScale = 0.0f;  // held there by every frame

    Engine::GameObject* fountain = engine->runtime.createObject("fountain");
    fountain->transform().setPosition({1.4f, -2.0f, 0});
    auto* particles = fountain->addComponent<Engine::ParticleSystem>();
    particles->useAutoRandomSeed = false;
    particles->randomSeed = 25;
    particles->main.startLifetime = 2.0f;
    particles->main.startSpeed = 2.0f;
    particles->main.startSize = 0.4f;
    particles->shape.shape = Engine::ParticleSystem::ShapeType::Cone;
    particles->shape.radius = 0.2f;
    particles->shape.angle = 20.0f;
    particles->emission.rateOverTime = 15.0f;
    particles->sizeOverLifetime.enabled = true;
    particles->sizeOverLifetime.size = Engine::MinMaxCurve{0.5f};
    particles->colorOverLifetime.enabled = true;
    particles->colorOverLifetime.color = Engine::Gradient::between({1.0f, 1.0f, 0.2f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f});
    particles->simulate(1.0f); // restarts with the seed, runs a second, pauses
    const std::size_t count = particles->particleCount();
    EXPECT_GT(count, 8u);

    auto* line = engine->runtime.createObject("line")->addComponent<Engine::LineRenderer>();
    line->setPositions({{-3.0f, 1.6f, 0}, {0.0f, 0.9f, 0}, {3.0f, 1.9f, 0}});
    line->startWidth = 0.5f;
    line->endWidth = 0.2f;
    line->setColors({0.2f, 1.0f, 0.3f, 1.0f}, {1.0f, 0.3f, 1.0f, 1.0f});

    engine->step();
    EXPECT_EQ(particles->particleCount(), count) << "paused after simulate";
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 64u * 48u);
    expectGolden(kGoldenDir / "motion.png", 64, 48, pixels);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;

    // A few pixels by meaning, so that a wrong golden image cannot pass alone.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 64 + x)]; };
    EXPECT_LT(at(1, 1).r, 60); // the background
    const Engine::Color32 body = at(12, 12);
    EXPECT_GT(body.r, 200) << "the body's orange";
    EXPECT_LT(body.b, 80);
    const Engine::Color32 arm = at(22, 22); // the arm, 45 degrees up from its bone at (16, 18)
    EXPECT_GT(arm.b, 180) << "the arm's blue";
    EXPECT_LT(arm.r, 80);
    const Engine::Color32 lineStart = at(3, 40);
    EXPECT_GT(lineStart.g, 180) << "the line's green start";
    EXPECT_LT(lineStart.r, 120);
    const Engine::Color32 lineEnd = at(61, 43);
    EXPECT_GT(lineEnd.r, 180) << "the line's magenta end";
    EXPECT_GT(lineEnd.b, 180);
    int warm = 0; // the particles: yellow to red, above the fountain
    for (int y = 2; y < 30; ++y)
        for (int x = 36; x < 56; ++x)
            warm += at(x, y).r > 180 && at(x, y).b < 120;
    EXPECT_GT(warm, 20);
}

// Runtime::quality() reaches the screen: its render scale sizes the
// framebuffer the screen's passes draw into, and its MSAA samples
// multisample it, which softens the edge of a tilted quad.
TEST_F(GlFixture, RenderSettingsReachTheScreen)
{
    camera(nullptr, {0, 0, 0, 1}); // the screen, 128 x 96: 20 pixels per unit
    auto* quad = engine->runtime.createObject("tilted")->addComponent<Engine::SpriteRenderer>();
    auto s = Engine::Sprite::Create(solid("white", 2, {255, 255, 255, 255}));
    s->pixelsPerUnit = 1.0f;
    quad->setSprite(s);
    quad->transform().setRotation(Engine::Quaternion::euler(0, 0, 30));

    // Pixels neither black nor white: where an edge was smoothed.
    auto partial = [&] {
        int n = 0;
        for (const Engine::Color32 p : renderer->readScreen(128, 96))
            n += p.r > 20 && p.r < 235;
        return n;
    };
    struct Case {
        float scale;
        int samples;
        int width;
        int height;
        bool offscreen;
    };
    const Case cases[] = {{1.0f, 1, 128, 96, false},
                          {0.5f, 1, 64, 48, true},
                          {1.0f, 4, 128, 96, true},
                          {2.0f, 2, 256, 192, true},
                          {1.0f, 1, 128, 96, false}};
    Engine::QualitySettings& quality = engine->runtime.quality();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", samples " << c.samples);
        quality.setRenderScale(c.scale);
        quality.setMsaaSamples(c.samples);
        quality.setLevel(quality.level());
        ASSERT_TRUE(quality.expensiveChangesPending());
        engine->step();
        EXPECT_FALSE(quality.expensiveChangesPending()) << "applied in the frame";
        EXPECT_FLOAT_EQ(renderer->renderScale(), c.scale);
        EXPECT_EQ(renderer->msaaSamples(), c.samples);
        const Platform::ScreenBuffer& buffer = renderer->screenBuffer();
        EXPECT_EQ(buffer.width, c.width);
        EXPECT_EQ(buffer.height, c.height);
        EXPECT_EQ(buffer.offscreen, c.offscreen);
        EXPECT_GE(buffer.samples, c.samples);
        if (c.scale == 1.0f && c.samples == 1) {
            EXPECT_EQ(partial(), 0) << "hard edges";
        }
        if (c.scale == 1.0f && c.samples > 1) {
            EXPECT_GT(partial(), 40) << "smoothed edges";
        }
        const Engine::Color32 middle = renderer->readScreen(128, 96)[static_cast<std::size_t>(48 * 128 + 64)];
        EXPECT_GT(middle.r, 240) << "the quad in the middle at every setting";
    }

    // Settings it cannot draw change nothing on the screen.
    const std::vector<Engine::Color32> before = renderer->readScreen(128, 96);
    quality.setAntiAliasing(Engine::QualitySettings::AntiAliasing::SmaaHigh);
    Engine::QualitySettings::PostProcessing& post = quality.editPostProcessing();
    post.enabled = true;
    post.bloom.present = post.bloom.active = true;
    post.bloom.intensity = 5.0f;
    post.motionBlur.present = post.motionBlur.active = true;
    post.depthOfField.present = post.depthOfField.active = true;
    engine->step();
    EXPECT_EQ(renderer->readScreen(128, 96), before);
}

// The screen's own framebuffer, scaled or multisampled, keeps depth: an
// opaque mesh drawn first still hides a sprite behind it drawn after.
TEST_F(GlFixture, ScaledAndMultisampledScreensTestDepth)
{
    camera(nullptr, {0, 0, 0, 1}); // 128 x 96: x -3.2 .. 3.2
    auto* wall = engine->runtime.createObject("wall")->addComponent<Engine::MeshRenderer>();
    wall->setMesh(std::make_shared<Engine::Mesh>(Engine::Mesh::Quad()));
    auto opaque = std::make_shared<Engine::Material>("Unlit/Color");
    opaque->setRenderQueue(2000);
    opaque->setColor({1, 1, 1, 1});
    wall->setMaterial(opaque);
    wall->transform().setPosition({-1.6f, 0, 0});
    wall->transform().setLocalScale({3.2f, 4.8f, 1});
    auto s = Engine::Sprite::Create(solid("red", 2, {255, 0, 0, 255}));
    s->pixelsPerUnit = 0.25f; // 8 units: the whole view
    auto* behind = engine->runtime.createObject("behind")->addComponent<Engine::SpriteRenderer>();
    behind->setSprite(s);
    behind->transform().setPosition({0, 0, 5});

    Engine::QualitySettings& quality = engine->runtime.quality();
    for (const auto& [scale, samples] : {std::pair{1.0f, 4}, std::pair{0.5f, 1}, std::pair{0.5f, 8}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << ", samples " << samples);
        quality.setRenderScale(scale);
        quality.setMsaaSamples(samples);
        engine->step();
        ASSERT_TRUE(renderer->screenBuffer().offscreen);
        const std::vector<Engine::Color32> screen = renderer->readScreen(128, 96);
        const Engine::Color32 left = screen[static_cast<std::size_t>(48 * 128 + 20)];
        const Engine::Color32 right = screen[static_cast<std::size_t>(48 * 128 + 108)];
        EXPECT_GT(left.g, 200) << "the wall";
        EXPECT_GT(right.r, 200) << "the sprite beside it";
        EXPECT_LT(right.g, 40);
    }
}

// The placeholder kit's unit figures as the kit generator made them, one of
// each kind, blue on the upper row and red on the lower: heroes of the three races,
// soldiers, structures, a treasure and a spell, each standing.
TEST_F(GlFixture, KitUnitFiguresMatchTheGoldenImage)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 384;
    target->height = 192;
    target->name = "kit";
    Engine::Camera* c = camera(target, {0.3f, 0.42f, 0.25f, 1.0f});
    c->setOrthographicSize(2.4f); // 40 pixels per unit, x -4.8 .. 4.8, y -2.4 .. 2.4
    const char* const figures[] = {"hero_knight", "hero_warlord", "hero_warlock",  "footman",
                                   "archer",      "grunt",        "spear_thrower", "imp",
                                   "cultist",     "crystal",      "barracks",      "arsenal_tower"};
    const std::filesystem::path kit = std::filesystem::path(CLIENT_KIT_DIR) / "bundles/ani/soldiers";
    for (const char* side : {"blue", "red"})
        for (std::size_t i = 0; i < std::size(figures); ++i) {
            SCOPED_TRACE(figures[i]);
            const bool red = std::string(side) == "red";
            const auto data = Engine::SkeletonData::load(kit / (std::string(figures[i]) + "_SkeletonData.json"), 0.01f);
            ASSERT_NE(data, nullptr);
            std::ifstream in(kit / (std::string(figures[i]) + ".png"), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            auto atlas = Engine::Texture::FromEncoded(figures[i], bytes);
            ASSERT_NE(atlas, nullptr);
            Engine::GameObject* unit = engine->runtime.createObject(figures[i]);
            // One column a figure, 0.8 units apart; blue stands on the upper row, red on the lower.
            unit->transform().setPosition({-4.4f + 0.8f * static_cast<float>(i), red ? -2.1f : 0.3f, 0});
            unit->transform().setLocalScale({0.35f, 0.35f, 1});
            auto* skeleton = unit->addComponent<Engine::SkeletonAnimation>();
            skeleton->setSkeletonData(data);
            skeleton->player().setAtlasTexture(atlas);
            ASSERT_TRUE(skeleton->skeleton()->setSkin(side));
            Engine::TrackEntry* stand = skeleton->state()->setAnimation(0, "stand", true);
            ASSERT_NE(stand, nullptr);
            stand->timeScale = 0.0f;
        }
    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 384u * 192u);
    expectGolden(kGoldenDir / "kit_units.png", 384, 192, pixels);
}

// The kit's adventure tower in each of its stage states (locked, open,
// cleared, left to right), in the red skin on the upper row and the blue one
// on the lower: greyed with a padlock, lit with a banner, lit with the
// banner and a star.
TEST_F(GlFixture, KitTowerStatesMatchTheGoldenImage)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 384;
    target->height = 192;
    target->name = "tower";
    Engine::Camera* c = camera(target, {0.3f, 0.42f, 0.25f, 1.0f});
    c->setOrthographicSize(2.4f); // 40 pixels per unit
    const std::filesystem::path spine = std::filesystem::path(CLIENT_KIT_DIR) / "Res/spine";
    const auto data = Engine::SkeletonData::load(spine / "Magic_tower.skel.bytes", 0.01f);
    ASSERT_NE(data, nullptr);
    std::ifstream in(spine / "Magic_tower_Atlas.asset", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    auto atlas = Engine::Texture::FromEncoded("Magic_tower", bytes);
    ASSERT_NE(atlas, nullptr);
    for (const char* skin : {"red", "blue"})
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(::testing::Message() << skin << " " << state);
            const bool blue = std::string(skin) == "blue";
            Engine::GameObject* tower = engine->runtime.createObject("tower");
            tower->transform().setPosition({-2.8f + 2.8f * static_cast<float>(state), blue ? -2.2f : 0.1f, 0});
            tower->transform().setLocalScale({1.9f, 1.9f, 1});
            auto* skeleton = tower->addComponent<Engine::SkeletonAnimation>();
            skeleton->setSkeletonData(data);
            skeleton->player().setAtlasTexture(atlas);
            ASSERT_TRUE(skeleton->skeleton()->setSkin(skin));
            Engine::TrackEntry* entry = skeleton->state()->setAnimation(0, std::to_string(state), true);
            ASSERT_NE(entry, nullptr);
            entry->timeScale = 0.0f;
        }
    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 384u * 192u);
    expectGolden(kGoldenDir / "kit_tower.png", 384, 192, pixels);
}

// The kit's buff pictures and beams as the battle draws them: the icons of
// the unit table's buffs in a row (drawn four times their size), the three
// halo rings turned to face the camera, and both beams aimed across with
// their flash where they land. The scene's beam component is unknown here
// (logged and skipped): the test puts the ends where the beam would.
TEST_F(GlFixture, KitBuffsAndBeamsMatchTheGoldenImage)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 384;
    target->height = 192;
    target->name = "buffs";
    Engine::Camera* c = camera(target, {0.3f, 0.42f, 0.25f, 1.0f});
    c->setOrthographicSize(2.4f); // 40 pixels per unit
    const std::filesystem::path kit = std::filesystem::path(CLIENT_KIT_DIR) / "bundles/prefab/battle";
    Engine::ObjectTemplates& templates = engine->runtime.templates();
    const auto place = [&](const std::string& name, Engine::Vector3 at, float scale) {
        std::ifstream in(kit / (name + ".template"));
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(templates.addFromText(name, text)) << name;
        Engine::GameObject* o = templates.instantiate(name);
        EXPECT_NE(o, nullptr) << name;
        if (o) {
            o->transform().setPosition(at);
            o->transform().setLocalScale({scale, scale, scale});
        }
        return o;
    };
    const char* const icons[] = {"buff_attack", "buff_haste", "buff_slow",     "buff_frozen",
                                 "buff_banner", "buff_boots", "buff_ironskin", "magic_hurt_dec"};
    for (std::size_t i = 0; i < std::size(icons); ++i)
        place(icons[i], {-3.85f + 1.1f * static_cast<float>(i), 1.7f, 0}, 4.0f);
    const char* const halos[] = {"halo_aura", "halo_fury", "halo_heal"};
    for (std::size_t i = 0; i < std::size(halos); ++i)
        if (Engine::GameObject* halo = place(halos[i], {-3.0f + 3.0f * static_cast<float>(i), 0.1f, 0}, 1.0f))
            halo->transform().setRotation(Engine::Quaternion::euler(-90.0f, 0.0f, 0.0f));
    const char* const beams[] = {"bantizan_attack", "medicine_attack"};
    for (std::size_t i = 0; i < std::size(beams); ++i) {
        const float y = -1.3f - 0.8f * static_cast<float>(i);
        Engine::GameObject* beam = place(beams[i], {-4.2f, y, 0}, 1.0f);
        ASSERT_NE(beam, nullptr);
        Engine::Transform* line = beam->transform().find("Beam");
        ASSERT_NE(line, nullptr);
        auto* renderer = line->gameObject().getComponent<Engine::LineRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Where the scene's beam puts its ends and its hit effect.
        renderer->setPositions({{-4.2f, y, 0}, {3.6f, y, 0}});
        if (Engine::Transform* hit = line->find("HitEffect"))
            hit->setPosition({3.6f, y, 0});
    }
    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 384u * 192u);
    expectGolden(kGoldenDir / "kit_buffs.png", 384, 192, pixels);
}

} // namespace

// Six cells of 16 pixels, one per shader property: a checker tiled twice on
// a repeating point-sampled texture, green added over a red half, white at
// alpha scale 0.5, white faded to 0.25, red drawn grey, white drawn to half
// its progress.
TEST_F(GlFixture, ShadersDrawTheirPropertiesAndBlendStates)
{
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 64;
    target->height = 48;
    target->name = "shaders";
    camera(target, {0.1f, 0.1f, 0.3f, 1.0f}); // 10 pixels per unit, x -3.2 .. 3.2, y -2.4 .. 2.4

    auto checker = std::make_shared<Engine::Texture>("checker", 2, 2);
    const Engine::Color32 red{220, 30, 30, 255};
    const Engine::Color32 white{255, 255, 255, 255};
    checker->setPixels({red, white, white, red});
    checker->setFilterMode(Engine::FilterMode::Point);
    checker->setWrapMode(Engine::WrapMode::Repeat);
    const auto plainWhite = solid("white", 2, white);
    const auto plainRed = solid("red", 2, red);

    // A 1-unit sprite scaled to `size`, centred at `at`, drawn with `shader`.
    auto cell = [&](const char* name, const std::shared_ptr<Engine::Texture>& texture, Engine::Vector3 at,
                    Engine::Vector3 size, const char* shader) {
        auto s = Engine::Sprite::Create(texture);
        s->pixelsPerUnit = 2.0f;
        Engine::GameObject* o = engine->runtime.createObject(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale(size);
        auto* r = o->addComponent<Engine::SpriteRenderer>();
        r->setSprite(s);
        auto material = std::make_shared<Engine::Material>(shader);
        r->setMaterial(material);
        return std::make_pair(r, material);
    };
    const Engine::Vector3 full{1.6f, 1.6f, 1.0f};
    cell("tiled", checker, {-2.0f, 1.1f, 0}, full, "Unlit/Texture")
        .second->properties()
        .setTextureScale("_MainTex", 2, 2);
    cell("base", plainRed, {-0.4f, 1.1f, 0}, {0.8f, 1.6f, 1.0f}, "Sprites/Default");
    auto [added, addedMaterial] = cell("added", plainWhite, {0.0f, 1.1f, 0}, full, "Particles/Additive");
    added->setSortingOrder(1);
    added->propertyBlock().setColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});
    cell("scaled", plainWhite, {2.0f, 1.1f, 0}, full, "Unlit/Transparent")
        .first->propertyBlock()
        .setFloat("_AlphaScale", 0.5f);
    cell("faded", plainWhite, {-2.0f, -1.1f, 0}, full, "Effects/Fade").second->properties().setFloat("_fade", 0.25f);
    cell("grey", plainRed, {0.0f, -1.1f, 0}, full, "UI/Grey");
    cell("progress", plainWhite, {2.0f, -1.1f, 0}, full, "UI/Progress")
        .first->propertyBlock()
        .setFloat("_Progress", 0.5f);

    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 64u * 48u);
    expectGolden(kGoldenDir / "shaders.png", 64, 48, pixels);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;

    // Cells: columns x 4..20, 24..40, 44..60; rows y 27..43 (top), 5..21 (bottom).
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 64 + x)]; };
    // Tiled twice: checks of 4 pixels, red at the cell's corner, white beside it.
    EXPECT_GT(at(5, 28).r, 200);
    EXPECT_LT(at(5, 28).g, 60);
    EXPECT_GT(at(9, 28).g, 230);
    EXPECT_GT(at(13, 28).r, 200);
    EXPECT_LT(at(13, 28).g, 60);
    // Additive: red plus green is yellow; green over the background keeps its blue.
    EXPECT_GT(at(28, 35).r, 200);
    EXPECT_GT(at(28, 35).g, 230);
    EXPECT_LT(at(36, 35).r, 40);
    EXPECT_GT(at(36, 35).g, 230);
    EXPECT_NEAR(at(36, 35).b, 77, 4);
    // Alpha scale 0.5: halfway from the background to white.
    EXPECT_NEAR(at(52, 35).r, 140, 4);
    EXPECT_NEAR(at(52, 35).b, 166, 4);
    // Fade 0.25: a quarter of the way.
    EXPECT_NEAR(at(12, 13).r, 83, 4);
    // Grey: the luminance of the red.
    EXPECT_NEAR(at(32, 13).r, 87, 4);
    EXPECT_EQ(at(32, 13).r, at(32, 13).g);
    EXPECT_EQ(at(32, 13).g, at(32, 13).b);
    // Progress 0.5: the left half drawn, the right half the background.
    EXPECT_GT(at(48, 13).r, 230);
    EXPECT_LT(at(57, 13).r, 40);
}

// The engine pieces of the effects, side by side on a 128 x 96 target (20
// pixels per unit): left, a figure whose blue cape is a separately drawn
// part above a white card that covers its orange body; middle, two
// fountains of white particles recoloured blue and red through their Custom2
// stream; right, a label of size 10 on a camera canvas of scale 2, drawn
// from 20-pixel glyphs.
TEST_F(GlFixture, EffectPiecesMatchTheGoldenImage)
{
    if (!std::filesystem::exists(kChineseFont))
        GTEST_SKIP() << kChineseFont << " is missing: install fonts-wqy-microhei (scripts/install-deps.sh)";
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 128;
    target->height = 96;
    target->name = "effects";
    Engine::Camera* cam = camera(target, {0.12f, 0.12f, 0.16f, 1.0f});

    const std::string skeletonText = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                  {"name": "cape", "bone": "root", "attachment": "cape"}],
        "skins": {"default": {"body": {"body": {"width": 20, "height": 30}},
                              "cape": {"cape": {"width": 10, "height": 20, "x": 8, "y": -4}}}}})";
    const std::string atlasText =
        R"({"texture": "figure.png", "width": 64, "height": 32, "regions": {"body": [0, 0, 16, 32], "cape": [16, 0, 48, 32]}})";
    const auto data = Engine::SkeletonData::parse(skeletonText, "figure", 1.0f, atlasText);
    ASSERT_NE(data, nullptr);
    auto atlas = std::make_shared<Engine::Texture>("figure", 64, 32);
    std::vector<Engine::Color32> atlasPixels(64u * 32u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            atlasPixels[static_cast<std::size_t>(y * 64 + x)] =
                x < 16 ? Engine::Color32{240, 150, 40, 255} : Engine::Color32{40, 90, 230, 255};
    atlas->setPixels(std::move(atlasPixels));
    Engine::GameObject* figure = engine->runtime.createObject("figure");
    figure->transform().setPosition({-2.2f, 0.2f, 0});
    figure->transform().setLocalScale({0.1f, 0.1f, 1}); // body 2 x 3 units
    auto* skeleton = figure->addComponent<Engine::SkeletonAnimation>();
    skeleton->setSkeletonData(data);
    skeleton->player().setAtlasTexture(atlas);
    Engine::GameObject* capeObject = engine->runtime.createObject("cape", &figure->transform());
    auto* cape = capeObject->addComponent<Engine::SkeletonPartsRenderer>();
    cape->slots = {1, 2};
    cape->setSortingOrder(2);
    auto card = Engine::Sprite::Create(solid("card", 2, {245, 245, 245, 255}));
    card->pixelsPerUnit = 1.0f;
    Engine::GameObject* cardObject = engine->runtime.createObject("card");
    cardObject->transform().setPosition({-2.0f, 0.0f, 0});
    auto* cardRenderer = cardObject->addComponent<Engine::SpriteRenderer>();
    cardRenderer->setSprite(card);
    cardRenderer->setSortingOrder(1);

    for (const bool blue : {true, false}) {
        Engine::GameObject* o = engine->runtime.createObject(blue ? "blue fountain" : "red fountain");
        o->transform().setPosition({blue ? -0.5f : 0.7f, -2.0f, 0});
        auto* ps = o->addComponent<Engine::ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 11;
        ps->main.startLifetime = 2.0f;
        ps->main.startSpeed = 1.8f;
        ps->main.startSize = 0.35f;
        ps->shape.radius = 0.15f;
        ps->shape.angle = 15.0f;
        ps->emission.rateOverTime = 14.0f;
        ps->customData.enabled = true;
        ps->customData.custom2 = Engine::MinMaxGradient(blue ? Engine::Color{0.25f, 0.5f, 1.0f, 1.0f}
                                                             : Engine::Color{1.0f, 0.25f, 0.2f, 1.0f});
        ps->simulate(1.5f);
    }

    Engine::GameObject* root = engine->runtime.createObject("canvas");
    root->addComponent<Engine::RectTransform>();
    auto* canvas = root->addComponent<Engine::Canvas>();
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(cam);
    canvas->setPlaneDistance(5.0f);
    canvas->setScaleFactor(2.0f);
    Engine::GameObject* label = engine->runtime.createObject("label", &root->transform());
    auto* lrt = label->addComponent<Engine::RectTransform>();
    lrt->setAnchors({1, 1}, {1, 1});
    lrt->setPivot({1, 1});
    lrt->setAnchoredPosition({-2, -4});
    lrt->setSizeDelta({24, 14});
    auto* text = label->addComponent<Engine::Text>();
    text->setFont(Platform::SdlTtfFont::open(kChineseFont));
    text->setFontSize(10);
    text->setAlignment(Engine::TextAnchor::MiddleCenter);
    text->setText("Ab\xe6\x88\x98");
    text->setColor({1, 1, 1, 1});

    engine->step();
    const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
    ASSERT_EQ(pixels.size(), 128u * 96u);
    expectGolden(kGoldenDir / "effects.png", 128, 96, pixels);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;

    // A few pixels by meaning, so that a wrong golden image cannot pass alone.
    // Rows from the top, as the image shows them (the read pixels start at the bottom).
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>((95 - y) * 128 + x)]; };
    EXPECT_LT(at(1, 1).r, 60);   // the background
    EXPECT_GT(at(5, 20).r, 200); // the body's orange, above the card
    EXPECT_LT(at(5, 20).b, 80);
    EXPECT_GT(at(15, 50).g, 220) << "the card over the body";
    EXPECT_GT(at(35, 50).b, 180) << "the cape over the card: drawn by its own part at its own order";
    EXPECT_LT(at(35, 50).r, 80);
    const Engine::Color32 blue = at(54, 75);
    EXPECT_GT(blue.b, 180) << "white particles tinted blue by Custom2";
    EXPECT_LT(blue.r, 100);
    const Engine::Color32 red = at(77, 75);
    EXPECT_GT(red.r, 180) << "and red";
    EXPECT_LT(red.b, 100);
}

// The frame's gizmo lines are drawn over the scene through the main camera,
// at every render scale, and drawn again with the last frame's draw list.
TEST_F(GlFixture, GizmoLinesDrawOverTheSceneInTheMainCamerasView)
{
    Engine::Camera* eye = camera(nullptr, {0, 0, 0, 1}); // 20 pixels per unit, the origin in the middle
    eye->setMain(true);
    engine->runtime.gizmos().setSink(renderer->gizmoSink());
    auto* quad = engine->runtime.createObject("under")->addComponent<Engine::SpriteRenderer>();
    auto s = Engine::Sprite::Create(solid("white", 2, {255, 255, 255, 255}));
    s->pixelsPerUnit = 1.0f;
    quad->setSprite(s);
    const int id = engine->runtime.gizmos().addDrawer([](Engine::Gizmos& g) {
        g.setColor({1, 0, 0, 1});
        g.drawLine({-3, 0, 0}, {3, 0, 0}); // across the screen's middle row
    });
    const auto at = [&](int x, int y) { return renderer->readScreen(128, 96)[static_cast<std::size_t>(y * 128 + x)]; };
    const auto onRow = [&](int x) {
        for (int y = 46; y <= 50; ++y)
            if (const Engine::Color32 p = at(x, y); p.r > 200 && p.g < 60 && p.b < 60)
                return true;
        return false;
    };
    engine->step();
    EXPECT_EQ(renderer->gizmoLineCount(), 1u);
    EXPECT_FALSE(eye->targetTexture());
    EXPECT_TRUE(onRow(64)) << "red over the white quad in the middle";
    EXPECT_TRUE(onRow(20)) << "and over the background";
    EXPECT_FALSE(onRow(2)) << "the line ends 3 units from the middle";
    renderer->draw(renderer->lastDrawList(), 128, 96);
    EXPECT_TRUE(onRow(64)) << "drawn again with the last frame";

    engine->runtime.quality().setRenderScale(0.5f);
    engine->runtime.quality().setLevel(engine->runtime.quality().level());
    engine->step();
    EXPECT_TRUE(onRow(20)) << "on the window's pixels at another render scale";

    engine->runtime.gizmos().removeDrawer(id);
    engine->step();
    EXPECT_EQ(renderer->gizmoLineCount(), 0u);
    EXPECT_FALSE(onRow(20)) << "no drawer, no line";
    engine->runtime.gizmos().setSink(nullptr);
}
