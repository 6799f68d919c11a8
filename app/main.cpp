// The client executable. `client battle` runs a headless battle (the battle
// window comes with the battle scene). Without a command the client opens its
// window when a display exists (or with --window) and shows its start screen
// until the window is closed; headless (no display, or --headless) it prints
// its version and usage.
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Frontend.h"
#include "runner/BattleRunner.h"

#include <charconv>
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
    std::printf("usage: %s [--window | --headless] [--frames N] | battle [options] | --version | --help\n"
                "  battle      run a headless battle (%s battle --help for its options)\n"
                "  --window    open the window, or fail without a display\n"
                "  --headless  never open a window: print this text\n"
                "  --frames N  close the window after N frames (smoke tests)\n"
                "  --version   print the client version\n"
                "  --help      print this text\n",
                argv0, argv0);
}

// The start screen: the client's name and version on a dark background.
void buildStartScreen(Engine::Runtime& runtime)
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
    Engine::GameObject* title = runtime.createObject("Title", &root->transform());
    auto* rect = title->addComponent<Engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    auto* text = title->addComponent<Engine::Text>();
    text->setFontSize(28);
    text->setAlignment(Engine::TextAnchor::MiddleCenter);
    text->setColor({0.9f, 0.9f, 0.95f, 1.0f});
    text->setText(std::string("card battle client ") + CLIENT_VERSION);
}

// Runs the window until it is closed, or for `frames` frames when given, at
// the runtime's target frame rate (the display's by default).
int runWindow(const Platform::Frontend& frontend, std::optional<long> frames)
{
    Engine::RuntimeConfig config;
    frontend.install(config);
    // The runtime holds the renderer: it goes before the frontend's GL context.
    Engine::Runtime runtime(std::move(config));
    frontend.attach(runtime);
    buildStartScreen(runtime);
    frontend.run(runtime, frames);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "battle") {
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (args.size() == 1 && args[0] == "--help") {
            std::cout << BattleRunner::Usage();
            return 0;
        }
        return BattleRunner::BattleCommand(args, std::cout, std::cerr);
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    const Platform::DisplayMode mode = Platform::takeDisplayFlags(args);
    std::optional<long> frames;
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
    return runWindow(*frontend, frames);
}
