#include "DisplayTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DebugPanels.h"
#include "platform/Frontend.h"
#include "platform/Screenshot.h"
#include "platform/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A window opened through the frontend with a stepped engine attached to it.
// Without a display (or a GL context) the test skips, or fails where one is
// required (DisplayTestSupport.h).
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::unique_ptr<Platform::SdlWindow> probe;
        Platform::WindowConfig probeConfig;
        probeConfig.hidden = true;
        PLATFORM_OPEN_WINDOW_OR_SKIP(probe, probeConfig);
    }
    void TearDown() override
    {
        engine.reset();
        frontend.reset();
    }

    // Opens the frontend's window from `config` (vsync off: a virtual X
    // server ignores it) and attaches a stepped runtime.
    void open(Platform::FrontendConfig config)
    {
        config.window.vsync = false;
        frontend = Platform::Frontend::open(Platform::DisplayMode::Window, config);
        ASSERT_NE(frontend, nullptr);
        Engine::RuntimeConfig runtimeConfig;
        frontend->install(runtimeConfig);
        engine.emplace(std::move(runtimeConfig));
        frontend->attach(engine->runtime);
    }

    std::unique_ptr<Platform::Frontend> frontend;
    std::optional<Engine::SteppedRuntime> engine;
};

// A real, shown window: SDL's mouse events pumped into the engine click a
// button, and a screenshot shows the frame.
TEST_F(Window, PumpsInputIntoTheEngineAndTakesAScreenshot)
{
    Platform::FrontendConfig config;
    config.window.width = 320;
    config.window.height = 240;
    config.window.resizable = false;
    config.debugPanels = true;
    ASSERT_NO_FATAL_FAILURE(open(config));
    int panelCalls = 0;
    if (Platform::DebugPanels* panels = frontend->debugPanels())
        panels->addPanel("test", [&] { ++panelCalls; });
    else
        EXPECT_FALSE(Platform::DebugPanels::available());
    const int w = frontend->window().drawableWidth();
    const int h = frontend->window().drawableHeight();
    ASSERT_EQ(engine->runtime.screen().width(), w);

    engine->runtime.createObject("events")->addComponent<Engine::EventSystem>();
    Engine::GameObject* root = engine->runtime.createObject("canvas");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    Engine::GameObject* o = engine->runtime.createObject("btnAttack", &root->transform());
    auto* rt = o->addComponent<Engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition({100, 50});
    rt->setSizeDelta({100, 100});
    o->addComponent<Engine::Image>()->setColor({0.1f, 0.9f, 0.2f, 1.0f});
    int clicks = 0;
    o->addComponent<Engine::Button>()->addListener([&] { ++clicks; });
    Engine::GameObject* label = engine->runtime.createObject("Text", &o->transform());
    label->addComponent<Engine::RectTransform>();
    label->addComponent<Engine::Text>()->setText("\xe6\x94\xbb\xe5\x87\xbb"); // the default font draws it
    engine->step();

    // SDL's y runs down from the top: engine y 100 is SDL y h - 100.
    const Uint32 windowId = SDL_GetWindowID(frontend->window().handle());
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 150;
        e.button.y = h - 100;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    engine->step();
    EXPECT_EQ(clicks, 1);
    if (frontend->debugPanels()) {
        EXPECT_GE(panelCalls, 2);
    }

    // Screenshot: the frame drawn again into the back buffer and read before any swap.
    frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
    const auto pixels = frontend->renderer().readScreen(w, h);
    const Engine::Color32 button = pixels[static_cast<std::size_t>(60 * w + 110)];
    EXPECT_GT(button.g, 200);
    EXPECT_LT(button.r, 60);
    const Engine::Color32 outside = pixels[static_cast<std::size_t>(10 * w + 10)];
    EXPECT_LT(outside.g, 30);
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "window.png";
    EXPECT_TRUE(Platform::writePng(shot, w, h, pixels));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

// The window's loop with a swap interval that paces nothing (vsync off, as a
// virtual X server ignores it): the frame limiter holds the target frame
// rate on the runtime's clock. The clock is stepped, moved on only by the
// limiter's sleeps, so each frame takes no time and every wait is a period.
TEST_F(Window, TheLoopHoldsTheTargetFrameRate)
{
    Platform::FrontendConfig config;
    config.window.width = 160;
    config.window.height = 120;
    config.window.hidden = true;
    ASSERT_NO_FATAL_FAILURE(open(config));
    std::vector<double> sleeps;
    const auto sleep = [&](double seconds) {
        sleeps.push_back(seconds);
        engine->clock->advance(seconds);
    };

    struct Case {
        const char* name;
        int target;  // the runtime's target frame rate
        double rate; // the rate held
    };
    const int display = frontend->window().refreshRate();
    const Case cases[] = {
        {"no target: the display's rate, 60 when unknown", 0, display > 0 ? display : 60.0},
        {"a target of 30", 30, 30.0},
        {"a target of 144", 144, 144.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->runtime.setTargetFrameRate(c.target);
        EXPECT_EQ(frontend->frameRate(engine->runtime), static_cast<int>(c.rate));
        sleeps.clear();
        const double before = engine->clock->realtime();
        EXPECT_EQ(frontend->run(engine->runtime, 20, sleep), 20);
        // The first frame of a run sets the schedule; each one after waits a period.
        ASSERT_EQ(sleeps.size(), 19u);
        for (const double s : sleeps)
            EXPECT_NEAR(s, 1.0 / c.rate, 1e-9);
        EXPECT_NEAR(engine->clock->realtime() - before, 19.0 / c.rate, 1e-9);
    }
}

// The frontend plays through SDL2_mixer where an audio device opens (SDL's
// dummy driver here, which plays nothing aloud); where none opens it logs
// one line and the runtime keeps its silent device: the window still opens.
TEST_F(Window, OpensTheAudioDeviceOrLogsAndStaysSilent)
{
    struct Case {
        const char* name;
        const char* driver;
        bool audio;
        bool opened;
        int warnings;
    };
    const Case cases[] = {
        {"dummy driver", "dummy", true, true, 0},
        {"a driver that cannot open", "no-such-audio-driver", true, false, 1},
        {"sound not asked for", "dummy", false, false, 0},
    };
    // The run's own driver choice comes back however the test ends.
    struct RestoreDriver {
        std::optional<std::string> previous;
        RestoreDriver()
        {
            if (const char* d = std::getenv("SDL_AUDIODRIVER"))
                previous = d;
        }
        ~RestoreDriver()
        {
            if (previous)
                setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
            else
                unsetenv("SDL_AUDIODRIVER");
        }
    } const restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        std::vector<std::string> warnings;
        const Engine::Log::Sink sink = Engine::Log::setSink([&warnings](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Warning && line.starts_with("Audio:"))
                warnings.emplace_back(line);
        });
        Platform::FrontendConfig config;
        config.window.width = 160;
        config.window.height = 120;
        config.audio = c.audio;
        open(config);
        Engine::Log::setSink(sink);
        ASSERT_NE(frontend, nullptr);
        ASSERT_EQ(warnings.size(), static_cast<std::size_t>(c.warnings));
        if (c.warnings > 0) {
            EXPECT_NE(warnings.front().find("sound is off"), std::string::npos) << warnings.front();
        }
        EXPECT_EQ(frontend->audio() != nullptr, c.opened);
        if (c.opened)
            EXPECT_EQ(&engine->runtime.audio(), frontend->audio());
        else
            EXPECT_NE(dynamic_cast<Engine::RecordingAudioDevice*>(&engine->runtime.audio()), nullptr);
        engine->step(1.0 / 60.0);
        engine.reset();
        frontend.reset();
    }
}

} // namespace
