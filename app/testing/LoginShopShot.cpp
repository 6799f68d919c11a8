// client-login-shop-shot LOGIN SHOP GOLD: the login screen and the shop as a
// player sees them in the window of `client` (English texts, stepped clock),
// driven with the mouse and keyboard through the window's input. LOGIN: the
// login screen after the name "Ada" was typed and a sign-in to a lobby that
// refuses the connection (127.0.0.1:1) failed, its reason on the status
// line. SHOP: from the main screen (the offline button) the shop's chest
// page with a chest opened and its second reward, a card, on display. GOLD:
// the gold page once every reward of the chest was taken. Exit 0 when every
// step got there; else 1 with the reason. The stored locale choice is put
// back afterwards.
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/LobbyBindings.h"
#include "hotfix/StartAppUI.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/ScreenBattles.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "testing/BothInputs.h"
#include "testing/ShotWindow.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "client-login-shop-shot: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: client-login-shop-shot LOGIN SHOP GOLD");
    const std::string stored = XMLManage::Instance().getVal(LocaleManager::Key);
    if (!ClientScreens::UseLocale("en-us"))
        return Fail("the English locale tables do not load");
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    if (!frontend)
        return Fail("no window could be opened (no display?)");
    // Nothing listens on port 1: every connection attempt is refused.
    LobbyBindings::Configure(LobbyBindings::EndPoint{"127.0.0.1", 1});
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
        const auto frame = [&](Engine::Runtime& r) { return ShotWindow::Step(*clock, r); };
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                frame(runtime);
        };
        const auto write = [&](const std::string& file) { ShotWindow::Write(*frontend, file, fault); };
        const auto click = [&](const std::string& name) {
            if (!ShotWindow::Press(runtime, *script, *clock, name))
                return false;
            frames(2);
            return true;
        };
        // Frames until `done`, within a generous bound of wall time (the
        // lobby client works on its own thread).
        const auto until = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!done() && std::chrono::steady_clock::now() < deadline)
                frame(runtime);
            return done();
        };
        const auto interactable = [&](const char* name) {
            Engine::GameObject* found = runtime.findObject(name);
            const auto* button = found ? found->getComponent<Engine::Button>() : nullptr;
            return button != nullptr && button->interactable();
        };
        const auto battles =
            std::make_shared<ClientScreens::ScreenBattles>(runtime, ClientScreens::ScreenBattles::Config{}, frame);
        BattleLauncher::Install(battles);
        StartAppUI& start = ClientScreens::BuildStartScene(runtime);
        until([&] { return start.state() == StartAppUI::State::Running; });
        frames(5);
        if (start.state() != StartAppUI::State::Running || !ShotWindow::PastIntro(runtime, *script, *clock) ||
            !click("StartButton")) {
            fault = "the start screen has no start button";
        } else if (!click("NameField")) {
            fault = "the login screen has no name field";
        } else {
            script->text("Ada");
            frames(2);
            click("LoginButton");
            // The login button takes clicks again once the attempt has failed.
            if (!until([&] { return interactable("LoginButton"); }))
                fault = "the refused sign-in did not end";
            frames(2);
        }
        write(argv[1]);
        if (fault.empty()) {
            if (!click("OfflineButton") || runtime.findObject("MainCanvas") == nullptr)
                fault = "the offline button did not open the main screen";
            else if (!click("ShopButton") || runtime.findObject("ShopCanvas") == nullptr)
                fault = "the shop button did not open the shop";
            else if (!click("OpenButton"))
                fault = "the shop has no open button";
            else if (!until([&] { return interactable("NextButton"); }) || !click("NextButton") ||
                     !until([&] { return interactable("NextButton"); }))
                fault = "the chest's second reward did not come";
            frames(2);
        }
        write(argv[2]);
        if (fault.empty()) {
            for (int reward = 2; reward <= 4 && fault.empty(); ++reward)
                if (!until([&] { return interactable("NextButton"); }) || !click("NextButton"))
                    fault = "the chest's reward " + std::to_string(reward) + " could not be taken";
            if (fault.empty() && !click("Tab_tab_gold"))
                fault = "the shop has no gold tab";
            frames(120);
        }
        write(argv[3]);
        BattleLauncher::Install({});
        LobbyBindings::Close();
    }
    XMLManage::Instance().Change(LocaleManager::Key, stored);
    return fault.empty() ? 0 : Fail(fault);
}
