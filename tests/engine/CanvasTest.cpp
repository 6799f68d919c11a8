/*
 * Checks canvas layout and the draw list that the user interface produces. Layout tests set
 * anchors, pivots and sizes, call updateLayout and read corners; drawing tests step a frame and
 * read the passes and items the headless renderer kept. The fixture shares that renderer with the
 * runtime, sets a screen of 1600 by 900 and makes a root canvas, under which child places further
 * rects. Sizes are in canvas units, and the scale factor turns them into screen pixels for an
 * overlay canvas.
 */
#include "engine/ui/Canvas.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct CanvasFixture : ::testing::Test {
    // Has to come before the engine, whose initialiser passes it to configWith.
    std::shared_ptr<Engine::HeadlessRenderer> renderer = std::make_shared<Engine::HeadlessRenderer>();
    Engine::SteppedRuntime engine{configWith(renderer)};
    // Static because it runs while the fixture is still being built; it uses nothing but its
    // argument.
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::Renderer> r)
    {
        Engine::RuntimeConfig config;
        config.renderer = std::move(r);
        return config;
    }
    Engine::Canvas* canvas = nullptr;
    void SetUp() override
    {
        engine.runtime.screen().setSize(1600, 900);
        Engine::GameObject* root = engine.runtime.createObject("canvas");
        root->addComponent<Engine::RectTransform>();
        canvas = root->addComponent<Engine::Canvas>();
    }
    // Makes an object with a RectTransform under the given parent, or directly under the root
    // canvas when there is none.
    Engine::RectTransform* child(const std::string& name, Engine::Transform* parent = nullptr)
    {
        Engine::GameObject* o = engine.runtime.createObject(name, parent ? parent : &canvas->transform());
        return o->addComponent<Engine::RectTransform>();
    }
};

void expectNear(const Engine::Vector3& a, const Engine::Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    EXPECT_NEAR(a.z, b.z, 1e-2f);
}

TEST_F(CanvasFixture, ScalerMatchesWidthHeightOrBetween)
{
    struct Case {
        const char* name;
        float match;
        float factor;
    };
    // 1600 x 900 against 800 x 600: width ratio 2, height ratio 1.5.
    const Case cases[] = {{"width", 0.0f, 2.0f}, {"height", 1.0f, 1.5f}, {"between", 0.5f, std::sqrt(3.0f)}};
    auto* scaler = canvas->gameObject().addComponent<Engine::CanvasScaler>();
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({800.0f, 600.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Halfway is the geometric mean of the two ratios: the square root of 2 * 1.5, about
        // 1.732. The plain average, 1.75, would fail.
        scaler->setMatchWidthOrHeight(c.match);
        canvas->updateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The canvas measures the screen in its own units: at factor 2 it is 800 wide.
        EXPECT_NEAR(canvas->canvasSize().x, 1600.0f / c.factor, 1e-2f);
    }
    // With a constant pixel size the reference resolution no longer matters.
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    canvas->updateLayout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasFixture, AnchorsPivotAndStretchLayOutInScreenPixels)
{
    auto* scaler = canvas->gameObject().addComponent<Engine::CanvasScaler>();
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({800.0f, 450.0f}); // factor 2
    Engine::RectTransform* corner = child("corner");
    // Both anchors and the pivot sit at the top right, so the offset of -10 moves the rect's own
    // top right corner inwards: 10 units, or 20 pixels at factor 2. Its size of 100 by 50 becomes
    // 200 by 100 pixels.
    corner->setAnchors({1, 1}, {1, 1});
    corner->setPivot({1, 1});
    corner->setAnchoredPosition({-10, -10});
    corner->setSizeDelta({100, 50});
    Engine::RectTransform* bar = child("bar");
    // The anchors span the full width, so the size delta is added to that width: 800 - 20 = 780
    // units. Vertically they coincide, and 40 is the height itself.
    bar->setAnchors({0, 0}, {1, 0});
    bar->setPivot({0.5f, 0});
    bar->setSizeDelta({-20, 40}); // 10 in from each side
    Engine::RectTransform* inner = child("inner", &bar->transform());
    inner->setAnchors({0, 0}, {0, 0});
    inner->setPivot({0, 0});
    inner->setSizeDelta({5, 5});
    // Corners and rects are read only after the layout has run with the new settings.
    canvas->updateLayout();

    const auto c = corner->worldCorners(); // bottom-left, top-left, top-right, bottom-right
    expectNear(c[2], {1600 - 20, 900 - 20, 0});
    expectNear(c[0], {1600 - 20 - 200, 900 - 20 - 100, 0});
    // The rect is in canvas units measured from the pivot. With the pivot in the middle of the
    // bottom edge, x runs from -390 to 390 and y starts at 0.
    EXPECT_EQ(bar->rect(), (Engine::Rect{-390, 0, 780, 40}));
    expectNear(bar->worldCorners()[0], {20, 0, 0});
    // Starts at the bar's lower left corner, 20 pixels in, and adds 5 units at factor 2: 20 + 10 =
    // 30 across and 10 up.
    expectNear(inner->worldCorners()[2], {30, 10, 0});
}

TEST_F(CanvasFixture, CameraCanvasFillsTheViewAtThePlaneDistance)
{
    auto* camera = engine.runtime.createObject("camera")->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    // That makes 100 pixels per world unit, so the view is 16 wide and its lower left corner lies
    // at (-8, -4.5).
    camera->setOrthographicSize(4.5f); // 9 units high over 900 pixels
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    canvas->setPlaneDistance(10.0f);
    Engine::RectTransform* corner = child("corner");
    corner->setAnchors({0, 0}, {0, 0});
    corner->setPivot({0, 0});
    corner->setSizeDelta({100, 100});
    canvas->updateLayout();
    const auto c = corner->worldCorners();
    expectNear(c[0], {-8, -4.5f, 10});
    // 100 canvas units are 100 pixels here, as no scaler is present, and so one world unit. The z
    // is the plane distance from a camera at the origin.
    expectNear(c[2], {-7, -3.5f, 10});
    // The render mode switch back to overlay puts it in screen pixels again.
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    canvas->updateLayout();
    expectNear(corner->worldCorners()[0], {0, 0, 0});
}

TEST_F(CanvasFixture, CanvasesDrawAfterTheWorldBySortingOrderThenHierarchy)
{
    Engine::RectTransform* back = child("back");
    back->gameObject().addComponent<Engine::Image>();
    Engine::RectTransform* front = child("front");
    auto* fill = front->gameObject().addComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillAmount(0.25f);
    // Origin 1 fills from the right, as the quad expected below shows.
    fill->setFill(Engine::Image::FillMethod::Horizontal, 1);

    Engine::GameObject* top = engine.runtime.createObject("top canvas");
    top->addComponent<Engine::RectTransform>();
    // Order 5 against 1 for the fixture's canvas, so the popup is drawn last.
    top->addComponent<Engine::Canvas>()->setSortingOrder(5);
    Engine::GameObject* popup = engine.runtime.createObject("popup", &top->transform());
    popup->addComponent<Engine::RectTransform>();
    popup->addComponent<Engine::RawImage>(); // no texture: the placeholder
    canvas->setSortingOrder(1);
    auto* hidden = engine.runtime.createObject("hidden", &canvas->transform());
    hidden->addComponent<Engine::RectTransform>();
    hidden->addComponent<Engine::Image>();
    // An inactive object must leave no item in the list.
    hidden->setActive(false);
    engine.step();

    const Engine::DrawList& list = renderer->lastDrawList();
    EXPECT_EQ(list.objectNames(), (std::vector<std::string>{"back", "front", "popup"}));
    // Items follow the order of the names, so index 1 is "front". Its rect spans -50 to 50, and a
    // quarter of that width from the right is x = 25 to 50.
    const Engine::DrawItem& filled = list.passes.back().items[1];
    EXPECT_EQ(filled.quad, (Engine::Rect{25, -50, 25, 100})); // the right quarter
    EXPECT_EQ(filled.camera, nullptr);
    // An image without a texture is still drawn, with the shared placeholder.
    EXPECT_EQ(list.passes.back().items[2].texture, Engine::Texture::Placeholder());
}

TEST_F(CanvasFixture, SlicedImageKeepsItsBorders)
{
    auto sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>("frame", 30, 30));
    // Ten pixels on each side of a 30 pixel texture cut it into nine patches.
    sprite->border = {10, 10, 10, 10};
    Engine::RectTransform* panel = child("panel");
    panel->setSizeDelta({200, 100});
    auto* image = panel->gameObject().addComponent<Engine::Image>();
    image->setSprite(sprite);
    image->setType(Engine::Image::Type::Sliced);
    auto* group = canvas->gameObject().addComponent<Engine::CanvasGroup>();
    // The group sits on the canvas and its alpha carries down to the image: 1 * 0.5 = 0.5 in each
    // colour checked.
    group->alpha = 0.5f;
    engine.step();
    const auto& items = renderer->lastDrawList().passes.back().items;
    ASSERT_EQ(items.size(), 9u);
    // The lower left patch keeps its border size of 10 by 10 however large the panel is.
    EXPECT_EQ(items[0].quad, (Engine::Rect{-100, -50, 10, 10}));
    // Index 4 is the centre, which takes up the stretch: 200 - 20 = 180 by 100 - 20 = 80. Its
    // texture part starts at 10 / 30, one third.
    EXPECT_EQ(items[4].quad, (Engine::Rect{-90, -40, 180, 80}));
    EXPECT_NEAR(items[4].uv.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(items[4].color.a, 0.5f);
}

TEST_F(CanvasFixture, RawImageShowsACamerasRenderTarget)
{
    Engine::GameObject* eye = engine.runtime.createObject("map camera");
    auto* camera = eye->addComponent<Engine::Camera>();
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = 120;
    target->height = 80;
    target->depthBits = 16;
    camera->setTargetTexture(target);
    Engine::RectTransform* map = child("mini map");
    auto* raw = map->gameObject().addComponent<Engine::RawImage>();
    // Both kinds of texture are set on purpose: the render texture is carried beside the ordinary
    // one and does not replace it, so clearing it later needs no new setTexture.
    raw->setTexture(Engine::Texture::White());
    raw->setRenderTexture(target);
    raw->setUvRect({0.25f, 0.0f, 0.5f, 1.0f});
    engine.step();
    const auto& passes = renderer->lastDrawList().passes;
    // One pass fills the camera's target, the other draws the canvas that shows it.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, camera); // the camera draws its target first
    EXPECT_EQ(passes[0].camera->targetTexture(), target);
    const Engine::DrawItem& shown = passes[1].items.at(0);
    EXPECT_EQ(shown.renderTexture, target);
    EXPECT_EQ(shown.texture, Engine::Texture::White());
    // The part of the texture chosen above reaches the draw item unchanged.
    EXPECT_EQ(shown.uv, (Engine::Rect{0.25f, 0.0f, 0.5f, 1.0f}));

    raw->setRenderTexture(nullptr); // without a target the texture shows again
    engine.step();
    EXPECT_EQ(renderer->lastDrawList().passes.back().items.at(0).renderTexture, nullptr);
}

TEST_F(CanvasFixture, NestedCanvasOverridingTheSortingDrawsAsItsOwnLayerInTheRootsCamera)
{
    Engine::GameObject* eye = engine.runtime.createObject("camera");
    auto* camera = eye->addComponent<Engine::Camera>();
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    canvas->setSortingOrder(2);
    Engine::RectTransform* popup = child("popup");
    auto* nested = popup->gameObject().addComponent<Engine::Canvas>();
    // "inside" hangs below the nested canvas, while "after" is a later child of the root. The two
    // names show which canvas is drawn first.
    child("inside", &popup->transform())->gameObject().addComponent<Engine::Image>();
    child("after")->gameObject().addComponent<Engine::Image>();
    engine.step();
    // Without the override the nested canvas is part of its root.
    EXPECT_EQ(renderer->lastDrawList().objectNames(), (std::vector<std::string>{"inside", "after"}));

    // Now the nested canvas sorts by its own order, 5 against the root's 2, so "inside" moves
    // behind "after" in the list and is drawn on top.
    nested->setOverrideSorting(true);
    nested->setSortingOrder(5);
    engine.step();
    const auto& passes = renderer->lastDrawList().passes;
    // Still a single pass, since both canvases draw through the same camera.
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].camera, camera);
    EXPECT_EQ(nested->eventCamera(), camera); // the root's mode and camera
    EXPECT_EQ(renderer->lastDrawList().objectNames(), (std::vector<std::string>{"after", "inside"}));
    EXPECT_EQ(passes[0].items[1].sortingOrder, 5);

    // Order 1 against 2 puts "inside" first again. The names match the first check, but here
    // sorting decides and there the hierarchy did.
    nested->setSortingOrder(1); // below its root now
    engine.step();
    EXPECT_EQ(renderer->lastDrawList().objectNames(), (std::vector<std::string>{"inside", "after"}));
}

} // namespace
