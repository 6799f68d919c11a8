// The hand during a drag, as a player sees it in the window of
// `client battle --window --play` (seed 3, one against one, stepped clock):
// after a soldier card dropped ahead of the hero, a magic card held with the
// mouse over the map ahead of the hero, its range circle on the ground, the
// line from the hero, the cancel area over the hand. The frame is compared with tests/app/golden/hand-drag.png within a
// small tolerance; with CLIENT_UPDATE_GOLDEN set it becomes the golden
// image. Needs a display (ctest runs it under xvfb-run); without one it skips.

#include "GoldenScreen.h"
#include "HandDragSupport.h"

#include "engine/Clock.h"
#include "engine/effects/DecalProjector.h"
#include "engine/input/InputSource.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/BattleRunner.h"
#include "scene/hud/SceneHandCardScene.h"
#include "scene/unit/UnitControllerBase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace {

// The window's own events, then the script's.
class BothInputs final : public Engine::InputSource {
public:
    BothInputs(std::shared_ptr<Engine::InputSource> window, std::shared_ptr<Engine::ScriptedInput> script)
        : m_window(std::move(window)), m_script(std::move(script))
    {}
    void poll(std::vector<Engine::InputEvent>& out) override
    {
        if (m_window)
            m_window->poll(out);
        m_script->poll(out);
    }

private:
    std::shared_ptr<Engine::InputSource> m_window;
    std::shared_ptr<Engine::ScriptedInput> m_script;
};

// The placement line's pale yellow.
bool Line(Engine::Color32 c) { return c.r > 220 && c.g > 210 && c.b > 140 && c.b < 215; }

TEST(HandDragGolden, TheHandDuringADragShowsWhereTheCardWouldLand)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (std::getenv("CLIENT_REQUIRE_DISPLAY"))
            FAIL() << "CLIENT_REQUIRE_DISPLAY is set but there is no display";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    ASSERT_NE(frontend, nullptr) << "no window could be opened";
    auto script = std::make_shared<Engine::ScriptedInput>();
    auto clock = std::make_shared<Engine::ManualClock>();
    HandDrag::Drag drag;
    drag.release = false;
    drag.reach = 3.0F;
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("hand-drag-" + std::to_string(::getpid()) + ".png");
    bool written = false;
    bool decalShown = true;
    bool unitShown = false;
    BattleRunner::SceneDriver driver;
    driver.makeRuntime = [&] {
        Engine::RuntimeConfig config;
        frontend->install(config);
        config.input = std::make_shared<BothInputs>(config.input, script);
        config.clock = clock;
        auto runtime = std::make_unique<Engine::Runtime>(std::move(config));
        frontend->attach(*runtime);
        return runtime;
    };
    driver.frame = [&](Engine::Runtime& runtime) {
        if (drag.framesSinceLastMove > 20) {
            // The range preview as the drag left it, then the frame on disk.
            if (Engine::GameObject* preview = HotFix_Common::SceneHandCardScene::RangePreview())
                if (auto* decal = preview->getComponent<Engine::DecalProjector>())
                    decalShown = preview->activeInHierarchy() && decal->enabled();
            for (HotFix_Common::SceneBattleCard* slot : HandDrag::Slots(runtime))
                if (slot->Card() && slot->Card()->Selected() && slot->Card()->cardData())
                    if (const auto& unit = slot->Card()->cardData()->battleUnitObject)
                        if (auto* view = dynamic_cast<HotFix_Common::UnitControllerBase*>(unit->m_viewController))
                            unitShown = view->View() && view->View()->activeInHierarchy();
            const int w = frontend->window().drawableWidth();
            const int h = frontend->window().drawableHeight();
            frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
            written = Platform::writePng(shot, w, h, frontend->renderer().readScreen(w, h));
            return false;
        }
        HandDrag::BeforeFrame(drag, runtime, *script);
        clock->advance(1.0 / 60.0);
        runtime.frame();
        return true;
    };
    BattleRunner::Options options;
    options.seed = 3;
    options.mode = "1v1";
    options.maxTime = 60.0;
    options.quiet = true;
    options.window = true;
    options.play = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleRunner::RunBattle(options, out, err, nullptr, &driver);
    ASSERT_TRUE(written) << "the drag never reached the map (stage " << drag.stage << ", slot " << drag.slot
                         << "): " << err.str();
    EXPECT_EQ(drag.cardType, 1) << "a soldier card";
    EXPECT_FALSE(decalShown) << "a unit card's range preview shows no decal";
    EXPECT_TRUE(unitShown) << "the card's unit where it would land";

    const std::filesystem::path golden = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/app/golden/hand-drag.png";
    const std::shared_ptr<Engine::Texture> frame = GoldenScreen::ReadPng(shot);
    ASSERT_NE(frame, nullptr);
    // By meaning: the line arches over the map between the hero and the
    // drop point, not in the hand's corner.
    int line = 0;
    for (int y = frame->height() / 3; y < frame->height(); ++y)
        for (int x = frame->width() / 5; x < frame->width() * 3 / 5; ++x)
            line += Line(frame->getPixel(x, y));
    EXPECT_GT(line, 300) << "the placement line";
    if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    } else {
        const std::shared_ptr<Engine::Texture> expected = GoldenScreen::ReadPng(golden);
        ASSERT_NE(expected, nullptr) << golden << " is missing: make it with CLIENT_UPDATE_GOLDEN=1";
        ASSERT_EQ(frame->width(), expected->width());
        ASSERT_EQ(frame->height(), expected->height());
        int off = 0;
        for (std::size_t i = 0; i < frame->pixels().size(); ++i) {
            const Engine::Color32 a = frame->pixels()[i];
            const Engine::Color32 b = expected->pixels()[i];
            off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
        }
        EXPECT_LE(off, static_cast<int>(frame->pixels().size()) / 100) << off << " pixels differ; this frame: " << shot;
    }
    if (!HasFailure()) {
        std::error_code ec;
        std::filesystem::remove(shot, ec);
    }
}

} // namespace
