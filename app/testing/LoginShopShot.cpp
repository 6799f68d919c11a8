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
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "hotfix/LobbyBindings.h"
#include "platform/Frontend.h"
#include "runner/ScreenBattles.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "testing/ShotWindow.h"

#include <cstdio>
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
    std::string fault;
    {
        ShotWindow::Screens screens(*frontend, fault);
        Engine::Runtime& runtime = screens.runtime();
        if (!screens.boot() || !screens.click("StartButton")) {
            fault = "the start screen has no start button";
        } else if (!screens.click("NameField")) {
            fault = "the login screen has no name field";
        } else {
            screens.script().text("Ada");
            screens.frames(2);
            screens.click("LoginButton");
            // The login button takes clicks again once the attempt has failed.
            if (!screens.until([&] { return screens.interactable("LoginButton"); }))
                fault = "the refused sign-in did not end";
            screens.frames(2);
        }
        screens.write(argv[1]);
        if (fault.empty()) {
            if (!screens.click("OfflineButton") || runtime.findObject("MainCanvas") == nullptr)
                fault = "the offline button did not open the main screen";
            else if (!screens.click("ShopButton") || runtime.findObject("ShopCanvas") == nullptr)
                fault = "the shop button did not open the shop";
            else if (!screens.click("OpenButton"))
                fault = "the shop has no open button";
            else if (!screens.until([&] { return screens.interactable("NextButton"); }) ||
                     !screens.click("NextButton") || !screens.until([&] { return screens.interactable("NextButton"); }))
                fault = "the chest's second reward did not come";
            screens.frames(2);
        }
        screens.write(argv[2]);
        if (fault.empty()) {
            for (int reward = 2; reward <= 4 && fault.empty(); ++reward)
                if (!screens.until([&] { return screens.interactable("NextButton"); }) || !screens.click("NextButton"))
                    fault = "the chest's reward " + std::to_string(reward) + " could not be taken";
            if (fault.empty() && !screens.click("Tab_tab_gold"))
                fault = "the shop has no gold tab";
            screens.frames(120);
        }
        screens.write(argv[3]);
        LobbyBindings::Close();
    }
    XMLManage::Instance().Change(LocaleManager::Key, stored);
    return fault.empty() ? 0 : Fail(fault);
}
