// client-setup-map-shot SETUP LANGUAGE MAP: the set-up screen and the
// adventure map as a player sees them in the window of `client` (stepped
// clock), opened from the main screen with the mouse through the window's
// input. SETUP: the sound page with the music slider set to a quarter
// (English texts). LANGUAGE: the language page once simplified Chinese was
// chosen, its texts in that locale. MAP: the adventure map with its third
// stage chosen (English again). Exit 0 when every step got
// there; else 1 with the reason. The stored locale and volumes are put back
// afterwards.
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
#include "services/media/AudioManager.h"
#include "testing/BothInputs.h"
#include "testing/ShotWindow.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "client-setup-map-shot: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: client-setup-map-shot SETUP LANGUAGE MAP");
    const std::vector<std::string> keys = {LocaleManager::Key, AudioManager::KeyMusicVolume,
                                           AudioManager::KeyEffectVolume};
    std::vector<std::string> stored;
    for (const std::string& key : keys)
        stored.push_back(XMLManage::Instance().getVal(key));
    XMLManage::Instance().Change(AudioManager::KeyEffectVolume, "0.5");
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
        const auto frame = [&](Engine::Runtime& r) { return ShotWindow::Step(*clock, r); };
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                frame(runtime);
        };
        const auto write = [&](const std::string& file) { ShotWindow::Write(*frontend, file, fault); };
        // A click at the fraction `fx` of the object's width, in the middle of its height.
        const auto click = [&](const std::string& name, float fx = 0.5F) {
            if (!ShotWindow::Press(runtime, *script, *clock, name, fx))
                return false;
            frames(2);
            return true;
        };
        const auto battles =
            std::make_shared<ClientScreens::ScreenBattles>(runtime, ClientScreens::ScreenBattles::Config{}, frame);
        BattleLauncher::Install(battles);
        StartAppUI& start = ClientScreens::BuildStartScene(runtime);
        // The start reads the assembly on a thread of its own: bounded in wall time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((start.state() == StartAppUI::State::Booting || start.state() == StartAppUI::State::Reading) &&
               std::chrono::steady_clock::now() < deadline)
            frame(runtime);
        frames(5);
        if (start.state() != StartAppUI::State::Running || !ShotWindow::PastIntro(runtime, *script, *clock) ||
            !click("StartButton") || !click("LoginButton") || runtime.findObject("MainCanvas") == nullptr)
            fault = "the main screen did not open";
        else if (!click("SetupButton") || runtime.findObject("SetupCanvas") == nullptr)
            fault = "the set-up button did not open the set-up screen";
        else if (!click("Tab_tab_sound") || !click("MusicSlider", 0.25F))
            fault = "the set-up screen has no music slider";
        frames(60);
        write(argv[1]);
        if (fault.empty() && (!click("Tab_tab_language") || !click("Locale_zh-cn")))
            fault = "the set-up screen has no locale buttons";
        frames(60);
        write(argv[2]);
        if (fault.empty() && !click("Locale_en-us"))
            fault = "the set-up screen has no English button";
        if (fault.empty()) {
            if (!click("SetupBack") || runtime.findObject("SetupCanvas") != nullptr)
                fault = "the back button did not close the set-up screen";
            else if (!click("AdventureButton") || runtime.findObject("AdventureMapCanvas") == nullptr)
                fault = "the adventure button did not open the adventure map";
            else if (!click("Tower_2003"))
                fault = "the adventure map has no third stage";
            frames(30);
        }
        write(argv[3]);
        BattleLauncher::Install({});
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        XMLManage::Instance().Change(keys[i], stored[i]);
    return fault.empty() ? 0 : Fail(fault);
}
