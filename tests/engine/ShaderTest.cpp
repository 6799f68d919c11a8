/*
 * Follows shader values from the registry to the recorded draw items. Shaders are looked up by
 * name and carry a blend mode and a mask of the values they read; a material names its shader and
 * holds values, and a property block on one renderer overrides them. The first tests resolve these
 * layers directly, while the fixture renders real frames through a headless renderer and reads
 * back the item colour, the shader and the resolved parameters.
 */
#include "engine/render/Shader.h"
#include "engine/GameObject.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::BlendMode;
using Engine::Shader;

TEST(ShaderRegistry, AShaderFoundAgainByNameIsTheSameOne)
{
    const auto first = Shader::Find("Particles/Additive");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shader::Find("Particles/Additive"), first);
    // A name assembled at run time has to find the same object, so the lookup must compare text
    // and not the address of a literal.
    EXPECT_EQ(Shader::Find(std::string("Particles/") + "Additive").get(), first.get());
    EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
    EXPECT_EQ(Shader::Find(""), nullptr);

    // A material takes the registry's shader and looks it up again when its name changes.
    Engine::Material material("UI/Default");
    EXPECT_EQ(material.shader(), Shader::Find("UI/Default"));
    material.setShaderName("Particles/Additive");
    EXPECT_EQ(material.shader(), first);
    material.setShaderName("Hidden/Missing");
    EXPECT_EQ(material.shader(), nullptr);
    // The material keeps the name it was given even though no shader answers to it, so the name
    // alone does not prove that a shader was found.
    EXPECT_EQ(material.shaderName(), "Hidden/Missing");
}

TEST(ShaderRegistry, BlendStatesAndFeaturesOfTheBuiltInShaders)
{
    struct Case {
        const char* name;
        BlendMode blend;
        // The full mask of feature bits, compared for equality: a bit too many fails just as a
        // missing one does.
        std::uint32_t reads;
    };
    const Case cases[] = {
        {"Sprites/Default", BlendMode::Alpha, 0},
        {"UI/Default", BlendMode::Alpha, 0},
        {"UI/Grey", BlendMode::Alpha, Shader::kGrey},
        {"Unlit/Color", BlendMode::Opaque, 0},
        {"Unlit/Texture", BlendMode::Opaque, Shader::kTiling},
        {"Particles/Additive", BlendMode::Additive, Shader::kTiling | Shader::kBaseColor | Shader::kAlphaScale},
        {"Particles/Alpha Blended", BlendMode::Alpha, Shader::kTiling | Shader::kBaseColor | Shader::kAlphaScale},
        {"Effects/Dissolve", BlendMode::Alpha, Shader::kTiling | Shader::kFade | Shader::kNoise | Shader::kAlphaScale},
        {"Effects/Fog", BlendMode::Alpha, Shader::kTiling | Shader::kBlur},
        {"UI/Progress", BlendMode::Alpha, Shader::kProgress},
        {"UI/Gradient", BlendMode::Alpha, Shader::kGradient},
        {"Decal/Projector", BlendMode::Alpha, Shader::kDecal | Shader::kBaseColor},
        {"Skeleton/Graphic", BlendMode::Alpha, 0},
        {"Skeleton/GraphicAdditive", BlendMode::Additive, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shader = Shader::Find(c.name);
        // An ASSERT returns from the whole test, so the first missing shader also skips the cases
        // after it; the EXPECTs below let the loop go on.
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name(), c.name);
        EXPECT_EQ(shader->blend(), c.blend);
        EXPECT_EQ(shader->features(), c.reads);
    }
}

TEST(ShaderParams, TheBlockOverridesTheMaterialWhichOverridesTheDefaults)
{
    Engine::Material material("Effects/Dissolve");
    material.properties().setFloat("_fade", 0.25f);
    material.properties().setFloat("_AlphaScale", 0.5f);
    material.properties().setTextureScale("_MainTex", 2.0f, 3.0f);
    Engine::PropertyBlock block;
    block.setFloat("_fade", 0.75f);
    block.setTextureOffset("_Noise", 0.5f, 0.25f);
    block.setFloat("_Progress", 0.1f); // not read by this shader

    // Each value is taken from the block if present there, then from the material, then from the
    // default. "_fade" is set in both and gives the block's 0.75; "_AlphaScale" is only in the
    // material and gives 0.5.
    const auto p = Engine::ShaderParams::Resolve(material.shader().get(), material, &block);
    EXPECT_FLOAT_EQ(p.fade, 0.75f);
    EXPECT_FLOAT_EQ(p.alphaScale, 0.5f);
    // The vector holds scale x, scale y, offset x, offset y. Here the scale comes from the
    // material and the offset keeps its default of 0.
    EXPECT_EQ(p.mainTexST, (Engine::ShaderVector{2.0f, 3.0f, 0.0f, 0.0f}));
    // The block set only the offset, so the scale keeps its default of 1.
    EXPECT_EQ(p.noiseST, (Engine::ShaderVector{1.0f, 1.0f, 0.5f, 0.25f}));
    // Stays at the default although the block holds 0.1, because the feature mask of
    // "Effects/Dissolve" has no kProgress.
    EXPECT_FLOAT_EQ(p.progress, 1.0f);
    // Without the block, the material's; a value of the wrong kind is ignored.
    material.properties().setColor("_AlphaScale", {1, 0, 0, 1});
    // The colour now stored under "_AlphaScale" takes the place of the earlier 0.5 and is no
    // float, so the result falls back to the default 1 and not to 0.5.
    const auto q = Engine::ShaderParams::Resolve(material.shader().get(), material, nullptr);
    EXPECT_FLOAT_EQ(q.fade, 0.25f);
    EXPECT_FLOAT_EQ(q.alphaScale, 1.0f);
    // An unknown shader reads nothing.
    EXPECT_EQ(Engine::ShaderParams::Resolve(nullptr, material, &block), Engine::ShaderParams{});
}

struct RendererFixture : ::testing::Test {
    // Must stay declared before engine, whose initialiser passes this pointer into the config. The
    // fixture keeps its own share so that it can read the draw list after a step.
    std::shared_ptr<Engine::HeadlessRenderer> renderer = std::make_shared<Engine::HeadlessRenderer>();
    Engine::SteppedRuntime engine{configWith(renderer)};
    // Static because it runs while the fixture's members are still being initialised.
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::Renderer> r)
    {
        Engine::RuntimeConfig config;
        config.renderer = std::move(r);
        return config;
    }
    void SetUp() override
    {
        // The camera gives the frame a pass to draw into. It sits at z -10, away from the objects,
        // which the tests leave at their default position.
        auto* camera = engine.runtime.createObject("camera")->addComponent<Engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(20.0f);
        camera->transform().setPosition({0, 0, -10});
    }
    // Collects the items of one object over all passes, so an object drawn by two cameras would
    // appear twice. The items are copies and stay valid when a later step records a new list.
    [[nodiscard]] std::vector<Engine::DrawItem> itemsOf(const std::string& name) const
    {
        std::vector<Engine::DrawItem> out;
        for (const auto& pass : renderer->lastDrawList().passes)
            for (const auto& item : pass.items)
                if (item.objectName == name)
                    out.push_back(item);
        return out;
    }
    // The shader values of an item of the last list, from the pass that drew it.
    [[nodiscard]] Engine::ShaderParams paramsOf(const Engine::DrawItem& copy) const
    {
        // A paramsIndex has meaning only within the pass that holds the item, and a copied item no
        // longer knows its pass. The pass is found again by object name, index and camera
        // together; without a match the default parameters are returned, which differ from the
        // values the test sets.
        for (const auto& pass : renderer->lastDrawList().passes)
            for (const auto& item : pass.items)
                if (item.objectName == copy.objectName && item.paramsIndex == copy.paramsIndex &&
                    item.camera == copy.camera)
                    return pass.paramsOf(item);
        return {};
    }
};

// Every kind of world renderer makes one renderer-kind case: the same block
// colour and shader value must reach each of its items.
TEST_F(RendererFixture, EveryRendererReadsItsPropertyBlock)
{
    // CLIENT_SOURCE_DIR has to come from the build as a string literal, so the skeleton fixture is
    // found whatever the working directory is.
    const std::string fixtures = std::string(CLIENT_SOURCE_DIR) + "/tests/engine/fixtures/";
    auto white = std::make_shared<Engine::Texture>("w", 4, 4);
    // Each name serves twice: as the name of the created object and as the key by which its draw
    // items are found after the step.
    const std::vector<std::pair<const char*, std::function<Engine::RenderComponent*(Engine::GameObject&)>>> kinds = {
        {"sprite",
         [&](Engine::GameObject& o) {
             auto* r = o.addComponent<Engine::SpriteRenderer>();
             r->setSprite(Engine::Sprite::Create(white));
             return r;
         }},
        {"mesh",
         [](Engine::GameObject& o) {
             auto* r = o.addComponent<Engine::MeshRenderer>();
             r->setMesh(Engine::MeshRenderer::Primitive("Quad"));
             return r;
         }},
        {"skeleton",
         [&](Engine::GameObject& o) {
             auto* r = o.addComponent<Engine::SkeletonAnimation>();
             r->setSkeletonData(Engine::SkeletonData::load(fixtures + "soldier.skeleton.json"));
             return r;
         }},
        {"particles",
         [](Engine::GameObject& o) {
             auto* r = o.addComponent<Engine::ParticleSystem>();
             // Without automatic play and with zero start speed, the only particles are the three
             // emitted by hand, and they do not move away from the emitter.
             r->main.playOnAwake = false;
             r->main.startSpeed = Engine::MinMaxCurve{0.0f};
             r->emitParticles(3);
             return r;
         }},
        {"line",
         [](Engine::GameObject& o) {
             auto* r = o.addComponent<Engine::LineRenderer>();
             r->setPositions({{0, 0, 0}, {1, 0, 0}});
             return r;
         }},
        {"decal", [](Engine::GameObject& o) { return o.addComponent<Engine::DecalProjector>(); }},
    };
    // One material is shared by all kinds, so differences can only come from each renderer's
    // block. "Particles/Additive" is used because its mask includes both kBaseColor and
    // kAlphaScale; a shader that reads neither would leave both at their defaults.
    auto material = std::make_shared<Engine::Material>("Particles/Additive");
    material->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    material->properties().setFloat("_AlphaScale", 0.25f);
    for (const auto& [name, make] : kinds) {
        Engine::GameObject* o = engine.runtime.createObject(name);
        Engine::RenderComponent* r = make(*o);
        r->setMaterial(material);
        // Each channel differs from the material's white, so a renderer that ignored its block
        // would fail on red or green.
        r->propertyBlock().setColor("_Color", {0.5f, 0.25f, 1.0f, 1.0f});
        r->propertyBlock().setColor("_BaseColor", {0.0f, 0.0f, 1.0f, 1.0f});
    }
    // All kinds are drawn in this one frame, which is why creating and checking are separate
    // loops.
    engine.step();
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        const auto items = itemsOf(name);
        // Without this check a renderer that drew nothing would pass, as the loop over its items
        // would not run.
        ASSERT_FALSE(items.empty());
        for (const Engine::DrawItem& item : items) {
            EXPECT_EQ(item.shader, Engine::Shader::Find("Particles/Additive").get());
            // The block's "_Color" replaces the material's and tints the renderer's own colour (white here).
            EXPECT_NEAR(item.color.r, 0.5f, 1e-6f);
            EXPECT_NEAR(item.color.g, 0.25f, 1e-6f);
            EXPECT_NEAR(item.color.b, 1.0f, 1e-6f);
            // paramsOf returns by value; binding the result to a const reference keeps it alive to
            // the end of this loop body.
            const Engine::ShaderParams& params = paramsOf(item);
            EXPECT_EQ(params.baseColor, (Engine::Color{0, 0, 1, 1}));
            EXPECT_FLOAT_EQ(params.alphaScale, 0.25f); // from the material
        }
    }
}

TEST_F(RendererFixture, TheMaterialColourTintsTheRenderersOwnColourWithoutABlock)
{
    auto* r = engine.runtime.createObject("tinted")->addComponent<Engine::SpriteRenderer>();
    r->setSprite(Engine::Sprite::Create(std::make_shared<Engine::Texture>("w", 4, 4)));
    r->setColor({1.0f, 0.5f, 1.0f, 1.0f});
    auto material = std::make_shared<Engine::Material>("UI/Grey");
    material->setColor({0.5f, 1.0f, 1.0f, 0.5f});
    r->setMaterial(material);
    engine.step();
    const auto items = itemsOf("tinted");
    ASSERT_EQ(items.size(), 1u);
    // Renderer and material colours multiply channel by channel: (1 * 0.5, 0.5 * 1, 1 * 1, 1 *
    // 0.5). The tint applies even though the mask of "UI/Grey" lists only kGrey, so it does not
    // depend on a feature bit.
    EXPECT_EQ(items[0].color, (Engine::Color{0.5f, 0.5f, 1.0f, 0.5f}));
    EXPECT_EQ(items[0].shader->name(), "UI/Grey");
    // An unknown shader is recorded as none (the GPU draws its placeholder).
    r->setMaterial(std::make_shared<Engine::Material>("Custom/Unknown"));
    // A new frame is needed before the changed material shows up in the recorded list.
    engine.step();
    // at(0) throws if the list is empty, so this also checks that the object is still recorded
    // when its shader is unknown.
    EXPECT_EQ(itemsOf("tinted").at(0).shader, nullptr);
}

} // namespace
