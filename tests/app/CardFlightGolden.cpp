// What the card placement draws, seen from the side on the GL renderer: the
// curved placement line from the hero's hand to the ground point, three
// card-place flights launched one after another along their parabola with
// their launch flashes left at the hand, and two floating numbers jumping
// off a unit. Compared with tests/app/golden/card-flight.png within a small
// tolerance; CLIENT_UPDATE_GOLDEN=1 remakes it. Needs a display (ctest runs
// it under xvfb-run).

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlTtfFont.h"
#include "platform/SdlWindow.h"
#include "scene/cards/CurveShot.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/cards/PlaceCardLineView.h"
#include "scene/text/FloatText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// This is the size of the offscreen picture, 40960 pixels. It sets the screen, the render target,
// the expected pixel count and the written PNG, so changing it also means remaking the golden
// image.
constexpr int kWidth = 256;
constexpr int kHeight = 160;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The position and scale are local, so they are relative to `parent` when one is given and to the
// world when it is null. `colour` holds red, green, blue and alpha from 0 to 1 and reaches the
// renderer through its JSON form, as scene data would.
Engine::GameObject* Box(Engine::Runtime& runtime, const std::string& name, Engine::Transform* parent, const char* mesh,
                        Engine::Vector3 at, Engine::Vector3 scale, std::vector<float> colour)
{
    Engine::GameObject* o = runtime.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(scale);
    o->addComponent<Engine::MeshRenderer>()->deserialize({{"mesh", mesh}, {"color", colour}});
    return o;
}

// Builds the scene by hand, steps it at fixed 0.02 s frames so that each run reaches the same
// moment, then reads the target back once. That one frame is checked twice: against the golden
// image, and by counting pixels in expected colours.
TEST(CardFlightGolden, TheLineTheFlightsAndTheNumbersAsDrawn)
{
    // The skip applies only when both variables are unset. With CLIENT_REQUIRE_DISPLAY set, a
    // missing display goes on to the window assertion and fails there instead of passing
    // unnoticed.
    if (!std::getenv("DISPLAY") && !std::getenv("CLIENT_REQUIRE_DISPLAY"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    // The hidden window is here for its GL context. The scene is drawn into a render texture, so
    // the window may be smaller than the picture.
    Platform::WindowConfig config;
    config.width = 128;
    config.height = 96;
    config.hidden = true;
    config.vsync = false;
    auto window = Platform::SdlWindow::open(config);
    ASSERT_NE(window, nullptr) << "no window with an OpenGL 3.3 core context";
    auto font = Platform::SdlTtfFont::open(kFont);
    ASSERT_NE(font, nullptr) << kFont << " is missing: install fonts-wqy-microhei (scripts/install-deps.sh)";
    // Created after the window, because GL calls need a current context.
    auto renderer = std::make_shared<Platform::GlRenderer>(nullptr);
    ASSERT_TRUE(renderer->valid());
    {
        // The inner block makes the engine, the target and the scene go away before the renderer
        // and the window are released below.
        Engine::RuntimeConfig runtimeConfig;
        runtimeConfig.renderer = renderer;
        runtimeConfig.defaultFont = font;
        Engine::SteppedRuntime engine(std::move(runtimeConfig));
        Engine::Runtime& rt = engine.runtime;
        rt.screen().setSize(kWidth, kHeight);

        auto target = std::make_shared<Engine::RenderTexture>();
        target->width = kWidth;
        target->height = kHeight;
        target->name = "cards";
        Engine::GameObject* eye = rt.createObject("camera");
        eye->transform().setPosition({0, 0, -10});
        auto* camera = eye->addComponent<Engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(2.4F); // 33 pixels a unit: x -3.84 .. 3.84, y -2.4 .. 2.4
        camera->setBackgroundColor({0.16F, 0.2F, 0.16F, 1.0F});
        camera->setTargetTexture(target);

        // The eye is at z -10, so a larger z lies further back: ground 1, hero and unit 0.5, mark
        // 0.2, line and flights from 0. The ground quad is 8 wide, more than the 7.68 in view, and
        // its top edge is at -1.6 + 0.6 = -1.0, the height of the target point.
        Box(rt, "ground", nullptr, "Quad", {0, -1.6F, 1}, {8, 1.2F, 1}, {0.35F, 0.3F, 0.2F, 1});
        Box(rt, "hero", nullptr, "Quad", {-3.2F, -0.5F, 0.5F}, {0.5F, 1.0F, 1}, {0.2F, 0.45F, 0.95F, 1});
        Engine::GameObject* hand = rt.createObject("hand");
        // The hero quad spans x -3.45 to -2.95, so the hand sits on its right edge, facing the
        // target.
        hand->transform().setPosition({-2.95F, -0.2F, 0});
        const Engine::Vector3 ground{2.6F, -1.0F, 0};
        Box(rt, "mark", nullptr, "Quad", ground + Engine::Vector3{0, 0, 0.2F}, {0.6F, 0.12F, 1}, {1, 1, 1, 0.6F});

        // The placement line.
        Engine::GameObject* lineObject = rt.createObject("PlaceCardLine");
        auto* line = lineObject->addComponent<Engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.05F;
        line->setColors({1, 1, 1, 0.9F}, {1, 0.9F, 0.4F, 0.9F});
        auto* lineView = lineObject->addComponent<HotFix_Common::PlaceCardLineView>();
        lineView->SetStart(&hand->transform());
        lineView->SetEnd(ground);

        // Three flights launched 0.3 s apart from the hand.
        std::vector<Engine::GameObject*> flights;
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* root = rt.createObject("NormalAnimation");
            auto* shot = root->addComponent<HotFix_Common::CurveShot>();
            shot->height = 2.0F;
            Box(rt, "Card", &root->transform(), "Cube", {}, {0.28F, 0.28F, 0.28F}, {0.95F, 0.9F, 0.78F, 1});
            // The flash is drawn by a child: the launch sets the holder's scale to 1.
            Engine::GameObject* muzzle = rt.createObject("Muzzle", &root->transform());
            Box(rt, "Flash", &muzzle->transform(), "Quad", {}, {0.35F, 0.35F, 1}, {1, 0.95F, 0.5F, 0.5F});
            root->addComponent<HotFix_Common::PlaceAnimation>()->muzzle = muzzle;
            // Kept inactive so that a flight is not drawn before its turn in the frame loop.
            root->setActive(false);
            flights.push_back(root);
        }
        // Two floating numbers over a red unit.
        Box(rt, "unit", nullptr, "Quad", {0.2F, -0.6F, 0.5F}, {0.5F, 0.8F, 1}, {0.9F, 0.25F, 0.2F, 1});
        std::vector<HotFix_Common::FloatText*> numbers;
        // The order matters: the first colour, green, becomes `numbers[0]` and the second, red,
        // `numbers[1]`, which the loop below sends off with 120 and -85.
        for (const std::vector<float>& colour : {std::vector<float>{0.25F, 1, 0.38F, 1}, {1, 0.25F, 0.19F, 1}}) {
            Engine::GameObject* number = rt.createObject("FloatText1");
            // Gravity does not pull a kinematic body, so the number does not drop during the
            // frames before its `Fly`.
            number->addComponent<Engine::Rigidbody>()->isKinematic = true;
            Engine::GameObject* canvasObject = rt.createObject("Canvas", &number->transform());
            canvasObject->addComponent<Engine::RectTransform>()->setSizeDelta({200, 50});
            // Scales canvas units to the world: 200 by 50 becomes 2 by 0.5 units, about 67 by 17
            // pixels here, and the font size of 36 about 12 pixels.
            canvasObject->transform().setLocalScale({0.01F, 0.01F, 0.01F});
            auto* canvas = canvasObject->addComponent<Engine::Canvas>();
            canvas->setRenderMode(Engine::RenderMode::WorldSpace);
            canvas->setWorldCamera(camera);
            Engine::GameObject* label = rt.createObject("Text", &canvasObject->transform());
            auto* rect = label->addComponent<Engine::RectTransform>();
            // Anchors at opposite corners with a zero size delta stretch the label over the whole
            // canvas.
            rect->setAnchors({0, 0}, {1, 1});
            rect->setSizeDelta({0, 0});
            auto* text = label->addComponent<Engine::Text>();
            text->setFontSize(36);
            text->setAlignment(Engine::TextAnchor::MiddleCenter);
            text->setColor({colour[0], colour[1], colour[2], colour[3]});
            numbers.push_back(number->addComponent<HotFix_Common::FloatText>());
        }
        engine.step(0.02);
        // Launches fall on frames 0, 15 and 30. When the loop ends the flights have been stepped
        // 45, 30 and 15 times, so they are 0.9, 0.6 and 0.3 s old and show three different points
        // of the curve.
        for (int frame = 0; frame < 45; ++frame) {
            if (frame % 15 == 0) {
                Engine::GameObject* flight = flights[static_cast<std::size_t>(frame / 15)];
                // The flight is moved to the hand and activated before `Place`, so the launch
                // starts from the hand on an active object.
                flight->transform().setPosition(hand->transform().position());
                flight->setActive(true);
                flight->getComponent<HotFix_Common::PlaceAnimation>()->Place(ground, HotFix_Common::ColorSide::Blue);
            }
            // The numbers end at different ages too: 40 steps or 0.8 s for this one, 30 steps or
            // 0.6 s for the next.
            if (frame == 5)
                numbers[0]->Fly(120, {0.2F, 0.0F, 0});
            if (frame == 15)
                numbers[1]->Fly(-85, {0.3F, 0.0F, 0});
            engine.step(0.02);
        }
        for (Engine::GameObject* flight : flights)
            EXPECT_TRUE(flight->activeSelf()) << "every flight is still in the air";
        // A straight line needs just two points; more than eight shows that the view has filled in
        // a curve.
        EXPECT_GT(line->positionCount(), 8u);

        const std::vector<Engine::Color32> pixels = renderer->readPixels(*target);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
        const fs::path golden = fs::path(CLIENT_SOURCE_DIR) / "tests/app/golden/card-flight.png";
        // Remaking the image replaces only the comparison. The colour counts further down still
        // run, so a frame without cards or numbers fails even while it is being saved.
        if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
            ASSERT_TRUE(Platform::writePng(golden, kWidth, kHeight, pixels));
        } else {
            std::ifstream in(golden, std::ios::binary);
            ASSERT_TRUE(in) << golden << " is missing: make it with CLIENT_UPDATE_GOLDEN=1";
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            const auto expected = Engine::Texture::FromEncoded("golden", bytes);
            ASSERT_NE(expected, nullptr);
            // The loop below indexes both images with one counter, so their pixel counts must
            // agree first.
            ASSERT_EQ(expected->pixels().size(), pixels.size());
            int off = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const Engine::Color32 a = pixels[i];
                const Engine::Color32 b = expected->pixels()[i];
                // A pixel counts as off when its largest channel difference exceeds 40: green 100
                // against 141 counts, 100 against 140 does not. Alpha is not compared.
                off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
            }
            const fs::path actual = fs::path(::testing::TempDir()) / "card-flight-actual.png";
            // Allows one pixel in fifty, here 40960 / 50 = 819. The message is evaluated only on
            // failure, so the actual frame is written to the temporary directory only then.
            EXPECT_LE(off, static_cast<int>(pixels.size()) / 50)
                << off << " pixels differ; this frame: "
                << (Platform::writePng(actual, kWidth, kHeight, pixels) ? actual.string() : "(not written)");
        }
        // By meaning, so that a wrong golden image cannot pass alone: the
        // cards' cream and the numbers' green are on screen.
        const auto count = [&](auto is) { return std::count_if(pixels.begin(), pixels.end(), is); };
        // The card colour 0.95, 0.9, 0.78 is about 242, 230, 199 in bytes. The upper bound on blue
        // keeps white pixels out of the count.
        EXPECT_GT(count([](Engine::Color32 c) { return c.r > 200 && c.g > 190 && c.b > 150 && c.b < 230; }), 60)
            << "the flying cards";
        // The first number's colour is about 64, 255, 97 in bytes. The limits leave room for edges
        // blended with the background.
        EXPECT_GT(count([](Engine::Color32 c) { return c.g > 200 && c.r < 120 && c.b < 140; }), 15)
            << "the green number";
    }
    // The renderer goes first, while the window's GL context still exists for releasing its GL
    // objects.
    renderer.reset();
    window.reset();
}

} // namespace
