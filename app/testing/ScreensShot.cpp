// client-screens-shot FILE [RESULT]: the main screen as a player first sees it in the
// window of `client` (English texts, stepped clock): the start screen's
// button and then the login screen's (no lobby: offline) clicked with the
// mouse through the window's input, then the main screen's mode buttons. The frame goes to FILE. Exit 0 when the click got
// there and the main screen shows its six mode buttons; else 1 with the
// reason. With RESULT it then clicks the one against one button, lets that
// battle run to its end in the window and writes the result screen over the
// main screen to RESULT. The stored locale choice is put back afterwards.
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/StartAppUI.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/ScreenBattles.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "testing/BothInputs.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "client-screens-shot: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return Fail("usage: client-screens-shot FILE [RESULT]");
    const std::string shot = argv[1];
    const std::string resultShot = argc == 3 ? argv[2] : "";
    const std::string stored = XMLManage::Instance().getVal(LocaleManager::Key);
    if (!ClientScreens::UseLocale("en-us"))
        return Fail("the English locale tables do not load");
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    if (!frontend)
        return Fail("no window could be opened (no display?)");
    auto script = std::make_shared<Engine::ScriptedInput>();
    auto clock = std::make_shared<Engine::ManualClock>();
    std::string fault;
    {
        Engine::RuntimeConfig config;
        frontend->install(config);
        config.input = std::make_shared<BothInputs>(config.input, script);
        config.clock = clock;
        Engine::Runtime runtime(std::move(config));
        frontend->attach(runtime);
        const auto write = [&](const std::string& file) {
            const int w = frontend->window().drawableWidth();
            const int h = frontend->window().drawableHeight();
            frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
            if (!Platform::writePng(file, w, h, frontend->renderer().readScreen(w, h)) && fault.empty())
                fault = "the frame could not be written to " + file;
        };
        const auto click = [&](const std::string& name) {
            Engine::GameObject* target = runtime.findObject(name);
            const auto* rect = target ? target->getComponent<Engine::RectTransform>() : nullptr;
            if (rect == nullptr)
                return false;
            const auto corners = rect->worldCorners();
            const float x = (corners[0].x + corners[2].x) / 2.0F;
            const float y = (corners[0].y + corners[2].y) / 2.0F;
            script->pointerDown(Engine::kMousePointerId, x, y);
            clock->advance(1.0 / 60.0);
            runtime.frame();
            script->pointerUp(Engine::kMousePointerId, x, y);
            return true;
        };
        const auto frame = [&](Engine::Runtime& r) {
            clock->advance(1.0 / 60.0);
            r.frame();
            return true;
        };
        const auto battles =
            std::make_shared<ClientScreens::ScreenBattles>(runtime, ClientScreens::ScreenBattles::Config{}, frame);
        BattleLauncher::Install(battles);
        StartAppUI& start = ClientScreens::BuildStartScene(runtime);
        for (int n = 0; n < 2000 && start.state() != StartAppUI::State::Running; ++n)
            frame(runtime);
        for (int n = 0; n < 5; ++n)
            frame(runtime);
        if (start.state() != StartAppUI::State::Running || !click("StartButton")) {
            fault = "the start screen has no start button";
        } else if (!frame(runtime) || !click("LoginButton")) {
            fault = "the login screen has no login button";
        } else {
            for (int n = 0; n < 20; ++n)
                frame(runtime);
            Engine::GameObject* modes = runtime.findObject("Modes");
            if (runtime.findObject("MainCanvas") == nullptr || modes == nullptr)
                fault = "the click did not open the main screen";
            else if (modes->childCount() != BattleLauncher::Modes().size())
                fault = "the main screen shows " + std::to_string(modes->childCount()) + " mode buttons";
            else if (battles->Pending())
                fault = "a battle was asked for without a click on a mode";
        }
        write(shot);
        if (fault.empty() && !resultShot.empty()) {
            if (!click("Mode_1v1"))
                fault = "the main screen has no one against one button";
            else if (!frame(runtime) || !battles->Pending())
                fault = "the click on the one against one button asked for no battle";
            else if (!battles->RunPending(std::cout, std::cerr) || battles->LastExitCode() != 0)
                fault = "the battle did not run to its end";
            for (int n = 0; n < 10 && fault.empty(); ++n)
                frame(runtime);
            if (fault.empty() && runtime.findObject("BackButton") == nullptr)
                fault = "no result screen after the battle";
            write(resultShot);
        }
        BattleLauncher::Install({});
    }
    XMLManage::Instance().Change(LocaleManager::Key, stored);
    return fault.empty() ? 0 : Fail(fault);
}
