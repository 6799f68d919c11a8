/*
 * Decides once, in start, whether the help page is visible. The tutorial map and a stored "1" both
 * end in hideBoth; otherwise panel and page are shown and the mode's key is set to "1". The
 * button's listener closes the page through the same hideBoth.
 */
#include "shell/tutorial/HelpMainPanel.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/net/UDPManager.h"
#include "engine/ui/Button.h"
#include "services/config/XMLManage.h"

#include <memory>

namespace {

const std::string kHelpSingle = "helpSingle";
const std::string kHelpAdventure = "helpAdventure";
const std::string kHelp3V3 = "help3V3";

bool onTutorialMap()
{
    const std::shared_ptr<const HotFix_Common::MapInfo> info = HotFix_Common::UDPManager::Instance().MapInfo();
    return info && info->Catalog == HotFix_Common::MapCatalog::NavHelp;
}

} // namespace

const std::string& HelpMainPanel::PageKeyFor(Packet::RoomType mode)
{
    switch (mode) {
    // Both modes share one key, so seeing the page in either keeps it hidden in the other.
    case Packet::ROOM_SINGLE:
    case Packet::ROOM_2V2:
        return kHelpSingle;
    case Packet::ROOM_ADVENTURE:
        return kHelpAdventure;
    default:
        return kHelp3V3;
    }
}

void HelpMainPanel::hideBoth()
{
    gameObject().setActive(false);
    if (Engine::GameObject* page = pnlHelp.get())
        page->setActive(false);
}

void HelpMainPanel::start()
{
    if (auto* button = gameObject().getComponent<Engine::Button>()) {
        // The listener holds a handle instead of this, so a click that comes after the panel is
        // gone does nothing.
        Engine::Handle<HelpMainPanel> self(this);
        button->addListener([self] {
            if (HelpMainPanel* live = self.get())
                live->hideBoth();
        });
    }
    const Packet::RoomType mode = HotFix_Common::GameData::g_GameType.load();
    // Returns before the key is written, so the tutorial map does not use up the adventure page.
    if (mode == Packet::ROOM_ADVENTURE && onTutorialMap()) {
        hideBoth();
        return;
    }
    const std::string& key = PageKeyFor(mode);
    XMLManage& settings = XMLManage::Instance();
    if (settings.getVal(key) == "1") {
        hideBoth();
        return;
    }
    gameObject().setActive(true);
    if (Engine::GameObject* page = pnlHelp.get())
        page->setActive(true);
    settings.Change(key, "1");
}
