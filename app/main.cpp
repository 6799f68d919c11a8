// The windowed client, client-window, which `client` starts for every command
// but a battle without a window. `client-window battle` runs a headless battle
// too; with --window it shows the battle through the battle scene in a window
// (with --frames N it runs N frames on a clock stepped 1/60 s per frame, and
// --screenshot FILE writes the last one: the golden image). Built without its
// window layers (CLIENT_WINDOW=OFF) it never opens a window: --window fails,
// and --boot-check, --version and --help work as with them. Without a command the client opens its
// window when a display exists (or with --window) and boots through its start
// scene: the start script loads the hot-fix assembly, whose entry facade
// draws the start screen; its screens go on to the main screen, whose mode
// buttons start a battle against computer players in the same window (the
// person at it plays the local seat), and back to the main screen under the
// battle's result screen. It runs until the window is closed. Headless (no
// display, or --headless) it prints its version and usage; with --boot-check
// it boots the same way without a window, prints the start-up log and exits.
#include "battle/loop/BattleSession.h"
#include "engine/Clock.h"
#include "engine/FrameLimiter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/LobbyBindings.h"
#include "hotfix/StartAppUI.h"
#include "runner/BattleRunner.h"
#include "runner/ClientSound.h"
#include "runner/ScreenBattles.h"
#include "scene/flow/BattleScene.h"
#include "shell/ShellComponents.h"
#include "tools/bench/TestMainScene.h"
#include "tools/panels/DebugPanelSet.h"
#include "tools/scripts/ScriptComponents.h"
#if CLIENT_WINDOW
#include "platform/DebugPanels.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#endif

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;

#if CLIENT_WINDOW
// The network manager of the battle that holds the battle globals, for the
// protocol panel; none between battles.
const HotFix_Common::UDPManager* BattleNet()
{
    const HotFix_Common::BattleSession* session = HotFix_Common::BattleSession::Holder();
    return session ? &session->Net() : nullptr;
}
#endif

void printUsage(const char* argv0)
{
    std::printf("usage: %s [--window | --headless] [--frames N] [--screenshot FILE] [--locale CODE] [--lobby "
                "HOST:PORT] [--boot-check] "
                "| "
                "battle [options] "
                "| testbench --window [--scene joystick] [--frames N] [--screenshot FILE] | --version | --help\n"
                "  battle      run a headless battle (%s battle --help for its options)\n"
                "  testbench   the unit test bench in a window: a local battle on the test map with its\n"
                "              controls and the debug panels (F1 shows and hides them); with --scene\n"
                "              joystick the joystick demo instead: a character walked by the on-screen\n"
                "              joystick, camera height and field-of-view sliders\n"
                "  --window    open the window, or fail without a display\n"
                "  --headless  never open a window: print this text\n"
                "  --boot-check  boot through the start scene and the hot-fix assembly without a window,\n"
                "              print the start-up log and exit (0 once the entry facade runs)\n"
                "  --frames N  close the window after N frames of the screens (smoke tests)\n"
                "  --lobby HOST:PORT  the login screen signs in to this lobby (without it the screens play offline)\n"
                "  --locale CODE  the screens' texts in this locale (en-us, es-es, zh-tw, zh-cn), stored as\n"
                "              the settings' choice; none: the stored choice\n"
                "  --version   print the client version\n"
                "  --help      print this text\n",
                argv0, argv0);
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
        StartAppUI& start = ClientScreens::BuildStartScene(runtime);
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
    (void)ClientScreens::BuildStartScene(runtime);
    // The screens' battles run in this runtime, after the frame that asked
    // for them; their frames do not count to `frames`.
    Engine::FrameLimiter limiter(runtime.clock());
    const auto frame = [&](Engine::Runtime& r) {
        if (r.screen().quitRequested())
            return false;
        r.frame();
        limiter.wait(frontend.frameRate(r));
        return true;
    };
    ClientScreens::ScreenBattles::Config battleConfig;
    battleConfig.window = true;
    battleConfig.play = true;
    const auto battles = std::make_shared<ClientScreens::ScreenBattles>(runtime, battleConfig, frame);
    BattleLauncher::Install(battles);
    for (long n = 0; !frames || n < *frames; ++n)
        if (!frame(runtime) || !battles->RunPending(std::cout, std::cerr))
            break;
    BattleLauncher::Install({});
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
    Platform::FrontendConfig frontendConfig;
    frontendConfig.debugPanels = window->debug;
    frontendConfig.gizmos = window->debug;
    const std::unique_ptr<Platform::Frontend> frontend =
        Platform::Frontend::open(Platform::DisplayMode::Window, frontendConfig);
    if (!frontend) {
        std::fprintf(stderr, "client battle: --window: no window could be opened (no display?)\n");
        return 1;
    }
    auto stepped = frames ? std::make_shared<Engine::ManualClock>() : nullptr;
    std::unique_ptr<Engine::FrameLimiter> limiter;
    std::unique_ptr<HotFix_Common::DebugPanelSet> panelSet;
    int panelId = 0;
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
        (void)ClientScreens::AddSoundManager(*runtime);
        limiter = std::make_unique<Engine::FrameLimiter>(runtime->clock());
        if (Platform::DebugPanels* panels = frontend->debugPanels()) {
            panelSet = std::make_unique<HotFix_Common::DebugPanelSet>(runtime.get(), BattleNet);
            panelId = panels->addPanel("battle", [panels, set = panelSet.get()] { set->Draw(panels->ui()); });
        } else if (window->debug) {
            std::fprintf(stderr, "client battle: --debug: this build has no debug panels (Dear ImGui)\n");
        }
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
                if (Platform::DebugPanels* panels = frontend->debugPanels())
                    panels->redraw();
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
    if (Platform::DebugPanels* panels = frontend->debugPanels())
        panels->removePanel(panelId);
    return code == 0 && !shot ? 1 : code;
}

// A test scene of the editor scripts (the joystick demo) until the window
// closes or N frames have run, the last one written to the screenshot file.
int runScriptScene(Engine::Runtime& runtime, Platform::Frontend& frontend, const BattleRunner::WindowOptions& window,
                   Engine::ManualClock* stepped)
{
    (void)HotFix_Common::BuildJoystickDemo(runtime);
    Engine::FrameLimiter limiter(runtime.clock());
    for (long n = 0; !window.frames || n < *window.frames; ++n) {
        if (runtime.screen().quitRequested())
            break;
        if (stepped)
            stepped->advance(1.0 / 60.0);
        runtime.frame();
        if (!stepped)
            limiter.wait(frontend.frameRate(runtime));
    }
    if (window.screenshot.empty())
        return 0;
    const int w = frontend.window().drawableWidth();
    const int h = frontend.window().drawableHeight();
    frontend.renderer().draw(frontend.renderer().lastDrawList(), w, h);
    return Platform::writePng(window.screenshot, w, h, frontend.renderer().readScreen(w, h)) ? 0 : 1;
}

// `client testbench --window [--scene joystick] [--frames N] [--screenshot
// FILE]`: the unit test bench on the test map, its controls and the debug
// panels drawn over it, or a test scene of the editor scripts; N frames on
// a stepped clock, the last one written to FILE.
int runTestBench(std::vector<std::string> args)
{
    std::string scene;
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it != "--scene")
            continue;
        if (it + 1 == args.end() || *(it + 1) != "joystick") {
            std::fprintf(stderr, "client testbench: --scene takes joystick\n");
            return kExitBadInput;
        }
        scene = *(it + 1);
        args.erase(it, it + 2);
        break;
    }
    std::string error;
    const std::optional<BattleRunner::WindowOptions> window = BattleRunner::TakeWindowOptions(args, error);
    if (!window) {
        std::fprintf(stderr, "client testbench: %s\n", error.c_str());
        return kExitBadInput;
    }
    const Platform::DisplayMode mode = Platform::takeDisplayFlags(args);
    if (!args.empty()) {
        std::fprintf(stderr, "client testbench: unknown option: %s\n", args.front().c_str());
        return kExitBadInput;
    }
    if (mode != Platform::DisplayMode::Window) {
        std::fprintf(stderr, "client testbench: the bench needs --window\n");
        return kExitBadInput;
    }
    Platform::FrontendConfig frontendConfig;
    frontendConfig.debugPanels = true;
    frontendConfig.gizmos = true;
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(mode, frontendConfig);
    if (!frontend) {
        std::fprintf(stderr, "client testbench: --window: no window could be opened (no display?)\n");
        return 1;
    }
    Engine::RuntimeConfig config;
    frontend->install(config);
    auto stepped = window->frames ? std::make_shared<Engine::ManualClock>() : nullptr;
    if (stepped)
        config.clock = stepped; // a run of N frames keeps its preferences in memory: it starts the same every time
    else if (const char* home = std::getenv("HOME"); home && *home)
        config.preferencesFile = std::filesystem::path(home) / ".config/card-battle-client/testbench.json";
    bool shot = true;
    {
        Engine::Runtime runtime(std::move(config));
        frontend->attach(runtime);
        RegisterSceneComponents(runtime.componentRegistry());
        HotFix_Common::RegisterScriptComponents(runtime.componentRegistry());
        if (!scene.empty())
            return runScriptScene(runtime, *frontend, *window, stepped.get());
        (void)ClientScreens::AddSoundManager(runtime);
        // The bench's scene: a camera looking down on the test map's middle,
        // the event system and the bench's canvas.
        Engine::GameObject* eye = runtime.createObject("Main Camera");
        eye->transform().setPosition({0.0F, 10.0F, -8.4F});
        eye->transform().setRotation(Engine::Quaternion::euler(50.0F, 0.0F, 0.0F));
        auto* camera = eye->addComponent<Engine::Camera>();
        camera->setMain(true);
        camera->setOrthographic(true);
        camera->setOrthographicSize(6.0F);
        camera->setBackgroundColor({0.16F, 0.2F, 0.16F, 1.0F});
        runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();
        Engine::GameObject* canvas = runtime.createObject("Canvas");
        canvas->addComponent<Engine::RectTransform>();
        canvas->addComponent<Engine::Canvas>();
        auto* bench = canvas->addComponent<HotFix_View::TestMainScene>();
        const Engine::Handle<HotFix_View::TestMainScene> held(bench);
        HotFix_Common::DebugPanelSet panelSet(&runtime, BattleNet, "Units");
        Platform::DebugPanels* panels = frontend->debugPanels();
        std::vector<int> panelIds;
        if (panels) {
            panelIds.push_back(panels->addPanel("bench", [panels, held] {
                if (HotFix_View::TestMainScene* b = held.get())
                    b->Draw(panels->ui());
            }));
            panelIds.push_back(panels->addPanel("battle", [panels, &panelSet] { panelSet.Draw(panels->ui()); }));
        } else {
            std::fprintf(stderr, "client testbench: this build has no debug panels (Dear ImGui): no controls\n");
        }
        Engine::FrameLimiter limiter(runtime.clock());
        for (long n = 0; !window->frames || n < *window->frames; ++n) {
            if (runtime.screen().quitRequested())
                break;
            if (stepped)
                stepped->advance(1.0 / 60.0);
            runtime.frame();
            if (!stepped)
                limiter.wait(frontend->frameRate(runtime));
        }
        if (!window->screenshot.empty()) {
            const int w = frontend->window().drawableWidth();
            const int h = frontend->window().drawableHeight();
            frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
            if (panels)
                panels->redraw();
            shot = Platform::writePng(window->screenshot, w, h, frontend->renderer().readScreen(w, h));
        }
        for (const int id : panelIds)
            panels->removePanel(id);
        canvas->destroy();
        runtime.frame();
    }
    return shot ? 0 : 1;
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
    if (!args.empty() && args.front() == "testbench") {
#if CLIENT_WINDOW
        return runTestBench(std::vector<std::string>(args.begin() + 1, args.end()));
#else
        std::fprintf(stderr, "client testbench: this client is built without its window (CLIENT_WINDOW=OFF)\n");
        return 1;
#endif
    }
#if CLIENT_WINDOW
    const Platform::DisplayMode mode = Platform::takeDisplayFlags(args);
#else
    const bool windowAsked = takeWindowFlag(args);
#endif
    std::optional<long> frames;
    bool bootCheck = false;
    std::string screenshot;
    std::string locale;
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
        if (a == "--locale" && i + 1 < args.size()) {
            locale = args[++i];
            continue;
        }
        if (a == "--boot-check") {
            bootCheck = true;
            continue;
        }
        if (a == "--lobby" && i + 1 < args.size()) {
            const std::optional<LobbyBindings::EndPoint> lobby = LobbyBindings::Parse(args[++i]);
            if (!lobby) {
                std::fprintf(stderr, "--lobby: not HOST:PORT: %s\n", args[i].c_str());
                return kExitBadInput;
            }
            LobbyBindings::Configure(lobby);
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
    // The screens' texts: the locale given (stored from now on), else the stored choice.
    if (locale.empty())
        ClientScreens::UseStoredLocale();
    else if (!ClientScreens::UseLocale(locale)) {
        std::fprintf(stderr, "--locale: no shipped locale is named %s\n", locale.c_str());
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
    const int code = runWindow(*frontend, frames, screenshot);
    LobbyBindings::Close(); // the lobby client's thread ends before the process does
    return code;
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
