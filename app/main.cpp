// The windowed client, client-window, which `client` starts for every command
// but a battle without a window. `client-window battle` runs a headless battle
// too; with --window it shows the battle through the battle scene in a window
// (with --frames N it runs N frames on a clock stepped 1/60 s per frame, and
// --screenshot FILE writes the last one: the golden image). Built without its
// window layers (CLIENT_WINDOW=OFF) it never opens a window: --window fails,
// and --boot-check, --version and --help work as with them. Without a command the client opens its
// window when a display exists (or with --window) and boots through its start
// scene: the start script loads the hot-fix assembly, whose entry facade
// draws the start screen; it runs until the window is closed. Headless (no
// display, or --headless) it prints its version and usage; with --boot-check
// it boots the same way without a window, prints the start-up log and exits.
#include "engine/Clock.h"
#include "engine/FrameLimiter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/StartAppUI.h"
#include "runner/BattleRunner.h"
#include "shell/ShellComponents.h"
#if CLIENT_WINDOW
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#endif

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;

void printUsage(const char* argv0)
{
    std::printf("usage: %s [--window | --headless] [--frames N] [--screenshot FILE] [--boot-check] | battle [options] "
                "| --version | --help\n"
                "  battle      run a headless battle (%s battle --help for its options)\n"
                "  --window    open the window, or fail without a display\n"
                "  --headless  never open a window: print this text\n"
                "  --boot-check  boot through the start scene and the hot-fix assembly without a window,\n"
                "              print the start-up log and exit (0 once the entry facade runs)\n"
                "  --frames N  close the window after N frames (smoke tests)\n"
                "  --version   print the client version\n"
                "  --help      print this text\n",
                argv0, argv0);
}

// The start scene: a camera and the canvas that carries the start script,
// which boots the hot-fix assembly; its entry facade draws the start screen.
StartAppUI& buildStartScene(Engine::Runtime& runtime)
{
    Engine::GameObject* eye = runtime.createObject("Main Camera");
    eye->transform().setPosition({0, 0, -10});
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setOrthographic(true);
    camera->setBackgroundColor({0.08f, 0.09f, 0.14f, 1.0f});
    Engine::GameObject* root = runtime.createObject("Canvas");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    auto* scaler = root->addComponent<Engine::CanvasScaler>();
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280.0f, 720.0f});
    runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();
    RegisterShellComponents(runtime.componentRegistry());
    return *root->addComponent<StartAppUI>();
}

// Boots headless until the start script runs its entry facade or fails,
// printing every log line; then a few frames of the facade.
int runBootCheck()
{
    Engine::Log::setSink([](Engine::LogLevel level, std::string_view line) {
        std::printf("%s%.*s\n", level == Engine::LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                    line.data());
        std::fflush(stdout);
    });
    StartAppUI::SetInfoLog([](std::string_view line) {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    });
    int code = 1;
    {
        Engine::Runtime runtime;
        StartAppUI& start = buildStartScene(runtime);
        for (int n = 0; n < 2000 && start.state() == StartAppUI::State::Reading; ++n)
            runtime.frame();
        for (int n = 0; n < 3; ++n)
            runtime.frame();
        if (start.state() == StartAppUI::State::Running && start.facade()) {
            std::printf("boot check: %s runs\n", StartAppUI::kEntryFacade.data());
            code = 0;
        } else {
            std::printf("boot check: the hot-fix assembly did not start\n");
        }
    }
    StartAppUI::SetInfoLog({});
    Engine::Log::setSink({});
    return code;
}

#if CLIENT_WINDOW
// Runs the window until it is closed, or for `frames` frames when given, at
// the runtime's target frame rate (the display's by default); then writes the
// last frame to `screenshot` when given.
int runWindow(const Platform::Frontend& frontend, std::optional<long> frames, const std::string& screenshot)
{
    Engine::RuntimeConfig config;
    frontend.install(config);
    // The runtime holds the renderer: it goes before the frontend's GL context.
    Engine::Runtime runtime(std::move(config));
    frontend.attach(runtime);
    (void)buildStartScene(runtime);
    frontend.run(runtime, frames);
    if (!screenshot.empty()) {
        // The last frame drawn again into the back buffer and read before any swap.
        const int w = frontend.window().drawableWidth();
        const int h = frontend.window().drawableHeight();
        frontend.renderer().draw(frontend.renderer().lastDrawList(), w, h);
        if (!Platform::writePng(screenshot, w, h, frontend.renderer().readScreen(w, h)))
            return 1;
    }
    return 0;
}
#else
// Without the window layers: "--window" and "--headless" taken out of
// `args`, whether a window was asked for.
bool takeWindowFlag(std::vector<std::string>& args)
{
    bool window = false;
    std::erase_if(args, [&window](const std::string& arg) {
        if (arg == "--window")
            window = true;
        else if (arg == "--headless")
            window = false;
        else
            return false;
        return true;
    });
    return window;
}
#endif

#if CLIENT_WINDOW
// `client battle --window [--frames N] [--screenshot FILE] ...`: the
// battle's runtime on the window, its frames held to the display's rate (or,
// with --frames, N frames on a stepped clock, the last written to FILE).
int runBattleWindow(std::vector<std::string> args)
{
    std::string error;
    const std::optional<BattleRunner::WindowOptions> window = BattleRunner::TakeWindowOptions(args, error);
    if (!window) {
        std::fprintf(stderr, "client battle: %s\n", error.c_str());
        return kExitBadInput;
    }
    const std::optional<long> frames = window->frames;
    const std::string& screenshot = window->screenshot;
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    if (!frontend) {
        std::fprintf(stderr, "client battle: --window: no window could be opened (no display?)\n");
        return 1;
    }
    auto stepped = frames ? std::make_shared<Engine::ManualClock>() : nullptr;
    std::unique_ptr<Engine::FrameLimiter> limiter;
    long shown = 0;
    bool shot = true;
    BattleRunner::SceneDriver driver;
    driver.makeRuntime = [&] {
        Engine::RuntimeConfig config;
        frontend->install(config);
        if (stepped)
            config.clock = stepped;
        auto runtime = std::make_unique<Engine::Runtime>(std::move(config));
        frontend->attach(*runtime);
        limiter = std::make_unique<Engine::FrameLimiter>(runtime->clock());
        return runtime;
    };
    driver.frame = [&](Engine::Runtime& runtime) {
        if (runtime.screen().quitRequested())
            return false;
        if (frames && shown >= *frames) {
            if (!screenshot.empty()) {
                // The last frame drawn again into the back buffer and read before any swap.
                const int w = frontend->window().drawableWidth();
                const int h = frontend->window().drawableHeight();
                frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
                shot = Platform::writePng(screenshot, w, h, frontend->renderer().readScreen(w, h));
            }
            return false;
        }
        if (stepped)
            stepped->advance(1.0 / 60.0);
        runtime.frame();
        ++shown;
        if (!stepped)
            limiter->wait(frontend->frameRate(runtime));
        return true;
    };
    const int code = BattleRunner::BattleCommand(args, std::cout, std::cerr, &driver);
    return code == 0 && !shot ? 1 : code;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    if (argc > 1 && std::string(argv[1]) == "battle") {
#if CLIENT_WINDOW
        const BattleRunner::WindowBattle window = runBattleWindow;
#else
        const BattleRunner::WindowBattle window;
#endif
        return BattleRunner::BattleEntry(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr, window,
                                         started);
    }
    std::vector<std::string> args(argv + 1, argv + argc);
#if CLIENT_WINDOW
    const Platform::DisplayMode mode = Platform::takeDisplayFlags(args);
#else
    const bool windowAsked = takeWindowFlag(args);
#endif
    std::optional<long> frames;
    bool bootCheck = false;
    std::string screenshot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--version") {
            std::printf("card battle client %s\n", CLIENT_VERSION);
            return 0;
        }
        if (a == "--help") {
            printUsage(argv[0]);
            return 0;
        }
        if (a == "--screenshot" && i + 1 < args.size()) {
            screenshot = args[++i];
            continue;
        }
        if (a == "--boot-check") {
            bootCheck = true;
            continue;
        }
        if (a == "--frames" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            long n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < 0) {
                std::fprintf(stderr, "--frames: not a count: %s\n", v.c_str());
                return kExitBadInput;
            }
            frames = n;
            continue;
        }
        std::fprintf(stderr, "unknown option: %s\n", a.c_str());
        printUsage(argv[0]);
        return kExitBadInput;
    }
    if (bootCheck)
        return runBootCheck();
#if CLIENT_WINDOW
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(mode, {});
    if (mode == Platform::DisplayMode::Window && !frontend) {
        std::fprintf(stderr, "--window: no window could be opened (no display?)\n");
        return 1;
    }
    if (!frontend) {
        std::printf("card battle client %s\n", CLIENT_VERSION);
        printUsage(argv[0]);
        return 0;
    }
    return runWindow(*frontend, frames, screenshot);
#else
    if (windowAsked) {
        std::fprintf(stderr, "--window: this client is built without its window (CLIENT_WINDOW=OFF)\n");
        return 1;
    }
    (void)frames;
    (void)screenshot;
    std::printf("card battle client %s\n", CLIENT_VERSION);
    printUsage(argv[0]);
    return 0;
#endif
}
