// client-setup-map-shot SETUP LANGUAGE MAP: the set-up screen and the
// adventure map as a player sees them in the window of `client` (stepped
// clock), opened from the main screen with the mouse through the window's
// input. SETUP: the sound page with the music slider set to a quarter
// (English texts). LANGUAGE: the language page once simplified Chinese was
// chosen, its texts in that locale. MAP: the adventure map with its third
// stage chosen (English again). Exit 0 when every step got
// there; else 1 with the reason. The stored locale and volumes are put back
// afterwards.
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/Frontend.h"
#include "runner/ScreenBattles.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "testing/ShotWindow.h"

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
    std::string fault;
    {
        ShotWindow::Screens screens(*frontend, fault);
        Engine::Runtime& runtime = screens.runtime();
        if (!screens.boot() || !screens.click("StartButton") || !screens.click("LoginButton") ||
            runtime.findObject("MainCanvas") == nullptr)
            fault = "the main screen did not open";
        else if (!screens.click("SetupButton") || runtime.findObject("SetupCanvas") == nullptr)
            fault = "the set-up button did not open the set-up screen";
        else if (!screens.click("Tab_tab_sound") || !screens.click("MusicSlider", 0.25F))
            fault = "the set-up screen has no music slider";
        screens.frames(60);
        screens.write(argv[1]);
        if (fault.empty() && (!screens.click("Tab_tab_language") || !screens.click("Locale_zh-cn")))
            fault = "the set-up screen has no locale buttons";
        screens.frames(60);
        screens.write(argv[2]);
        if (fault.empty() && !screens.click("Locale_en-us"))
            fault = "the set-up screen has no English button";
        if (fault.empty()) {
            if (!screens.click("SetupBack") || runtime.findObject("SetupCanvas") != nullptr)
                fault = "the back button did not close the set-up screen";
            else if (!screens.click("AdventureButton") || runtime.findObject("AdventureMapCanvas") == nullptr)
                fault = "the adventure button did not open the adventure map";
            else if (!screens.click("Tower_2003"))
                fault = "the adventure map has no third stage";
            screens.frames(30);
        }
        screens.write(argv[3]);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        XMLManage::Instance().Change(keys[i], stored[i]);
    return fault.empty() ? 0 : Fail(fault);
}
