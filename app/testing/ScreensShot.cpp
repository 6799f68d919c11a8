// client-screens-shot FILE [--intro INTRO] [--splash SPLASH] [--cards CARDS] [--spell SPELL]
//                     [--result RESULT] [--loading LOADING]:
// the main screen as a player first sees it in the window of `client`
// (English texts, stepped clock): with INTRO the intro movie's frame 2 s
// after it began is written there; the intro is skipped with a
// click (with SPLASH the splash logo is written there a moment later), the
// splash logo runs out, and the start screen's button and then the
// login screen's (no lobby: offline) clicked with the mouse through the
// window's input, then the main screen's mode buttons. The frame goes to FILE. Exit 0 when the click got there and the
// main screen shows its six mode buttons; else 1 with the reason. Then, in
// this order: with CARDS it opens the card information screen, lets the
// first card's preview battle meet its enemies and writes that frame (with
// SPELL it then chooses the deck's first spell, card 5001, and writes the
// frame of its picture and description to SPELL), then goes back; with RESULT it clicks the one against one button, lets its
// loading screen hand over and that battle run to its end in the window
// and writes the result screen over the main screen, then goes back; with
// LOADING it clicks the two against two button and writes its loading
// screen about half way. The stored locale choice is put back afterwards.
#include "battle/model/player/Player.h"
#include "battle/model/unit/BattleUnitObject.h"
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
#include "scene/preview/CardInfoBattleView.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "testing/BothInputs.h"
#include "testing/ShotWindow.h"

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

// Units of the card preview below their full hit points.
int Hurt(HotFix_View::CardInfoBattleView& preview)
{
    int hurt = 0;
    for (const auto& seat : preview.Session().Seats())
        for (const auto& unit : seat->m_listUnits)
            hurt += unit->m_fixHp < unit->m_fixOrignalHp;
    return hurt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0)
        return Fail("usage: client-screens-shot FILE [--intro FILE] [--splash FILE] [--cards FILE] [--spell FILE] "
                    "[--result FILE] [--loading FILE]");
    const std::string shot = argv[1];
    std::string cardsShot;
    std::string spellShot;
    std::string resultShot;
    std::string loadingShot;
    std::string introShot;
    std::string splashShot;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--cards")
            cardsShot = argv[i + 1];
        else if (option == "--spell")
            spellShot = argv[i + 1];
        else if (option == "--result")
            resultShot = argv[i + 1];
        else if (option == "--loading")
            loadingShot = argv[i + 1];
        else if (option == "--intro")
            introShot = argv[i + 1];
        else if (option == "--splash")
            splashShot = argv[i + 1];
        else
            return Fail("unknown option " + option);
    }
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
        const auto write = [&](const std::string& file) { ShotWindow::Write(*frontend, file, fault); };
        const auto click = [&](const std::string& name) { return ShotWindow::Press(runtime, *script, *clock, name); };
        const auto frame = [&](Engine::Runtime& r) { return ShotWindow::Step(*clock, r); };
        const auto battles =
            std::make_shared<ClientScreens::ScreenBattles>(runtime, ClientScreens::ScreenBattles::Config{}, frame);
        BattleLauncher::Install(battles);
        StartAppUI& start = ClientScreens::BuildStartScene(runtime);
        for (int n = 0; n < 2000 && start.state() != StartAppUI::State::Running; ++n)
            frame(runtime);
        if (!introShot.empty()) {
            // The stage's camera is shown once its cast has come.
            (void)ShotWindow::StepUntilShown(runtime, *clock, "MovieCamera");
            // The first shot: the knight's strike has landed and its fire burst is out.
            for (int n = 0; n < 120; ++n)
                frame(runtime);
            if (runtime.findObject("StartMovie") == nullptr)
                fault = "the start screen played no intro";
            write(introShot);
        }
        if (fault.empty() && !splashShot.empty()) {
            if (!click("IntroSkip"))
                fault = "the intro takes no click";
            (void)ShotWindow::StepUntilShown(runtime, *clock, "SplashCanvas");
            for (int n = 0; n < 10; ++n)
                frame(runtime);
            if (fault.empty() && runtime.findObject("SplashCanvas") == nullptr)
                fault = "no splash logo after the intro";
            write(splashShot);
        }
        if (!fault.empty() || start.state() != StartAppUI::State::Running ||
            !ShotWindow::PastIntro(runtime, *script, *clock) || !click("StartButton")) {
            if (fault.empty())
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
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                frame(runtime);
        };
        write(shot);
        if (fault.empty() && !cardsShot.empty()) {
            HotFix_View::CardInfoBattleView* preview = nullptr;
            if (!click("CardsButton")) {
                fault = "the main screen has no card button";
            } else {
                frame(runtime);
                Engine::GameObject* host = runtime.findObject("CardInfoBattleView");
                preview = host ? host->getComponent<HotFix_View::CardInfoBattleView>() : nullptr;
                if (!preview)
                    fault = "the card button opened no card preview";
            }
            for (int n = 0; fault.empty() && n < 600 && preview->initState() != BattleInitState::Playing; ++n)
                frame(runtime);
            if (fault.empty() && preview->initState() != BattleInitState::Playing)
                fault = "the card preview never played";
            // Until both sides are hurt: the units have met and fight.
            for (int n = 0; fault.empty() && n < 1200 && Hurt(*preview) < 2; ++n)
                frame(runtime);
            if (fault.empty() && Hurt(*preview) < 2)
                fault = "the card preview's units never fought";
            frames(40);
            write(cardsShot);
            if (fault.empty() && !spellShot.empty()) {
                if (!click("Card_5001"))
                    fault = "the card screen lists no card 5001";
                frames(10);
                if (fault.empty() && runtime.findObject("CardIconPanel") == nullptr)
                    fault = "the spell shows no picture panel";
                write(spellShot);
            }
            if (fault.empty() && !click("CardsBackButton"))
                fault = "the card screen has no back button";
            frames(5);
        }
        if (fault.empty() && !resultShot.empty()) {
            if (!click("Mode_1v1"))
                fault = "the main screen has no one against one button";
            for (int n = 0; fault.empty() && n < 600 && !battles->Pending(); ++n)
                frame(runtime);
            if (fault.empty() && !battles->Pending())
                fault = "the one against one loading screen asked for no battle";
            else if (fault.empty() && (!battles->RunPending(std::cout, std::cerr) || battles->LastExitCode() != 0))
                fault = "the battle did not run to its end";
            frames(10);
            if (fault.empty() && runtime.findObject("BackButton") == nullptr)
                fault = "no result screen after the battle";
            write(resultShot);
            if (fault.empty() && !click("BackButton"))
                fault = "the result screen has no back button";
            frames(5);
        }
        if (fault.empty() && !loadingShot.empty()) {
            if (!click("Mode_2v2"))
                fault = "the main screen has no two against two button";
            // About half way: the cards count up over about a second.
            frames(36);
            if (fault.empty() && runtime.findObject("BattleLoadCanvas") == nullptr)
                fault = "the click on the two against two button opened no loading screen";
            else if (fault.empty() && battles->Pending())
                fault = "the loading screen asked for the battle before its cards were ready";
            write(loadingShot);
        }
        BattleLauncher::Install({});
    }
    XMLManage::Instance().Change(LocaleManager::Key, stored);
    return fault.empty() ? 0 : Fail(fault);
}
