/*
 * Checks what a frame hands to the renderer: which items, in what order and with which values. A
 * headless renderer, shared by the fixture and the runtime, keeps the last draw list, so a test
 * places objects, steps once and reads the list back. The list holds one pass per camera, and each
 * pass has its items and a table of shader values that they point into. The last test follows the
 * visibility callbacks that arise from the same frames.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct DrawListFixture : ::testing::Test {
    // Declared before the engine on purpose: members are built in this order, and the engine's
    // configuration takes the renderer.
    std::shared_ptr<Engine::HeadlessRenderer> renderer = std::make_shared<Engine::HeadlessRenderer>();
    Engine::SteppedRuntime engine{configWith(renderer)};
    // Static, because it runs while the fixture is still being built and must not rely on its
    // members.
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::Renderer> r)
    {
        Engine::RuntimeConfig config;
        config.renderer = std::move(r);
        return config;
    }
    std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>("t", 100, 100));
    Engine::Camera* camera = nullptr;

    void SetUp() override
    {
        camera = engine.runtime.createObject("camera")->addComponent<Engine::Camera>();
        camera->setOrthographic(true);
        // The camera looks along +z from z -10, so an object's depth is its z + 10, and anything
        // below z -10 lies behind it.
        camera->transform().setPosition({0, 0, -10});
    }
    Engine::SpriteRenderer* spriteAt(const std::string& name, Engine::Vector3 at, int order = 0, int sortingLayer = 0)
    {
        auto* r = engine.runtime.createObject(name)->addComponent<Engine::SpriteRenderer>();
        r->setSprite(sprite);
        r->transform().setPosition(at);
        r->setSortingOrder(order);
        r->setSortingLayer(sortingLayer);
        return r;
    }
};

TEST_F(DrawListFixture, SortedByCameraLayerOrderDepthThenCreation)
{
    engine.runtime.rendering().setSortingLayers({"Default", "Front"});
    // Its order of -5 would put it first within a layer, but layer 1, "Front", comes after
    // "Default", so it is the last item of the main camera.
    spriteAt("front-layer", {0, 0, 0}, -5, 1);
    spriteAt("order-2", {0, 0, 0}, 2);
    spriteAt("near", {0, 0, 1});
    spriteAt("far", {0, 0, 5});
    // Same layer, order and depth as the next one, which leaves creation to decide.
    spriteAt("tie-first", {0, 0, 3});
    spriteAt("tie-second", {0, 0, 3});
    // At x 50 it is outside the view and must not appear in the list.
    spriteAt("off-screen", {50, 0, 0});
    Engine::Camera* ui = engine.runtime.createObject("ui camera")->addComponent<Engine::Camera>();
    ui->setOrthographic(true);
    // The greater depth places this camera's pass after the main one, whose depth is left as it
    // was.
    ui->setDepth(5.0f);
    ui->setCullingMask(1u << 5);
    ui->transform().setPosition({0, 0, -10});
    spriteAt("ui-only", {0, 0, 0})->gameObject().setLayer(5);
    // The two masks complement each other: layer 5 goes to the ui camera alone, everything else to
    // the main one. Otherwise a sprite would be listed in both passes.
    camera->setCullingMask(~(1u << 5));
    engine.step();

    const Engine::DrawList& list = renderer->lastDrawList();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].camera, camera);
    // The names run through both passes in drawing order. Within equal layer and order the farther
    // goes first: z 5, then 3, then 1.
    EXPECT_EQ(
        list.objectNames(),
        (std::vector<std::string>{"far", "tie-first", "tie-second", "near", "order-2", "front-layer", "ui-only"}));
    const Engine::DrawItem& first = list.passes[0].items[0];
    EXPECT_EQ(first.texture->name(), "t");
    EXPECT_FLOAT_EQ(first.quad.width, 1.0f); // 100 pixels at 100 per unit
    // z 5 seen from z -10.
    EXPECT_FLOAT_EQ(first.depth, 15.0f);
}

TEST_F(DrawListFixture, ItemsOfOneMaterialShareOneEntryOfShaderValues)
{
    auto fade = std::make_shared<Engine::Material>("Sprites/Default");
    auto additive = std::make_shared<Engine::Material>("Particles/Additive");
    additive->properties().setFloat("_AlphaScale", 0.5f);
    // A separate material with the same values as the one before, to show that sharing goes by
    // value and not by identity.
    auto additiveToo = std::make_shared<Engine::Material>("Particles/Additive");
    additiveToo->properties().setFloat("_AlphaScale", 0.5f);
    struct Made {
        const char* name;
        std::shared_ptr<Engine::Material> material;
        float alphaScale;
    };
    const Made made[] = {{"a", fade, 1.0f}, {"b", additive, 0.5f}, {"c", additive, 0.5f}, {"d", additiveToo, 0.5f}};
    // The rising order pins the drawing sequence, so that item i below belongs to made[i].
    for (std::size_t i = 0; i < std::size(made); ++i)
        spriteAt(made[i].name, {static_cast<float>(i) * 0.1f, 0, 0}, static_cast<int>(i))
            ->setMaterial(made[i].material);
    engine.step();
    const Engine::CameraPass& pass = renderer->lastDrawList().passes.front();
    ASSERT_EQ(pass.items.size(), 4u);
    // Entry 0 holds the defaults, so a material that changes nothing points there; the second
    // entry is the one for 0.5.
    EXPECT_EQ(pass.items[0].paramsIndex, 0u) << "the defaults take no entry";
    for (std::size_t i = 0; i < pass.items.size(); ++i) {
        SCOPED_TRACE(made[i].name);
        EXPECT_FLOAT_EQ(pass.paramsOf(pass.items[i]).alphaScale, made[i].alphaScale);
    }
    // One entry for the three additive items: equal values in a row are kept once.
    EXPECT_EQ(pass.params.size(), 2u);
    // b and d have different materials but equal values, and still share the entry.
    EXPECT_EQ(pass.items[1].paramsIndex, pass.items[3].paramsIndex);
    // A stale index reads the defaults, never past the table.
    Engine::DrawItem stray;
    stray.paramsIndex = 99;
    EXPECT_FLOAT_EQ(pass.paramsOf(stray).alphaScale, 1.0f);
}

TEST_F(DrawListFixture, OpaqueQueuesDrawBeforeTransparentOnes)
{
    auto opaque = std::make_shared<Engine::Material>("Unlit/Texture");
    opaque->setRenderQueue(2000);
    // Farther away, and with a lower order and layer than the opaque one: by all the other rules
    // it would be drawn first.
    spriteAt("transparent-far", {0, 0, 5}, -10);
    auto* ground = spriteAt("opaque-near", {0, 0, 1}, 10, 1);
    ground->setMaterial(opaque);
    engine.step();
    const auto& items = renderer->lastDrawList().passes.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].objectName, "opaque-near"); // its queue wins over layer, order and depth
    EXPECT_EQ(items[0].renderQueue, 2000);
    EXPECT_TRUE(items[0].world);
    // The sprite was given no material, so 3000 is the queue a sprite gets by default.
    EXPECT_EQ(items[1].renderQueue, 3000);
}

TEST_F(DrawListFixture, MissingTextureAndMeshDrawsStandIns)
{
    auto* r = engine.runtime.createObject("ground")->addComponent<Engine::MeshRenderer>();
    r->setMesh(std::make_shared<Engine::Mesh>(Engine::Mesh::Quad()));
    auto material = std::make_shared<Engine::Material>("Unlit/Texture");
    material->setColor({1, 0, 0, 1});
    r->setMaterial(material);
    // Set on the renderer, not on the material: the shared material stays red while this one
    // object is drawn green.
    r->propertyBlock().setColor("_Color", {0, 1, 0, 1});
    auto* blank = engine.runtime.createObject("blank")->addComponent<Engine::SpriteRenderer>();
    // A sprite without a texture is legal and still produces an item.
    blank->setSprite(Engine::Sprite::Create(nullptr));
    engine.step();
    const auto& items = renderer->lastDrawList().passes.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, Engine::DrawItem::Kind::Mesh);
    EXPECT_EQ(items[0].color, (Engine::Color{0, 1, 0, 1})); // the block overrides the material
    EXPECT_EQ(items[0].material->shaderName(), "Unlit/Texture");
    EXPECT_EQ(items[1].texture, Engine::Texture::Placeholder());
}

// Notes the hooks that speak for all cameras together. `log` must be set before the first step,
// since the hooks write through it unchecked.
struct VisibilityProbe : Engine::Component {
    std::vector<std::string>* log = nullptr;
    void onBecameVisible() override { log->push_back("visible"); }
    void onBecameInvisible() override { log->push_back("invisible"); }
};

TEST_F(DrawListFixture, VisibilityCallbacksPerCameraAndForAny)
{
    std::vector<std::string> log;
    Engine::SpriteRenderer* r = spriteAt("unit", {0, 0, 0});
    r->gameObject().addComponent<VisibilityProbe>()->log = &log;
    Engine::Camera* mini = engine.runtime.createObject("mini")->addComponent<Engine::Camera>();
    mini->setOrthographic(true);
    mini->transform().setPosition({0, 0, -10});
    // The listener hears of each camera separately and is called besides the component's hooks, so
    // one log shows how the two interleave.
    r->setCameraVisibilityListener(
        [&](const Engine::Camera& c, bool visible) { log.push_back(c.gameObject().name() + (visible ? "+" : "-")); });

    engine.step();
    // Both cameras report first; the component then hears a single "visible", however many see it.
    EXPECT_EQ(log, (std::vector<std::string>{"camera+", "mini+", "visible"}));
    EXPECT_TRUE(r->isVisibleFrom(*camera));
    log.clear();
    engine.step();
    EXPECT_TRUE(log.empty()); // no change, no call

    // Far to the side the second camera loses the sprite, but the main one still sees it, so no
    // "invisible" follows.
    mini->transform().setPosition({100, 0, -10});
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"mini-"}));
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(r->isVisibleFrom(*mini));
    log.clear();

    // The second camera is still away, so this was the last view of the sprite and its loss does
    // reach the component.
    r->transform().setPosition({0, 0, -20}); // behind the main camera
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"camera-", "invisible"}));
    log.clear();
    r->transform().setPosition({0, 0, 0});
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"camera+", "visible"}));
    log.clear();
    // The object stays in front of the main camera; inactivity alone ends its visibility, and the
    // listener is still told.
    r->gameObject().setActive(false);
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"camera-"})); // an inactive object gets no component callback
    EXPECT_FALSE(r->isVisible());
}

} // namespace
