/*
 * Fills a label once and then idles: update waits for the battle map, builds the text and sets
 * inited, which a locale change clears again.
 */
#include "scene/hud/TextVictory.h"

#include "battle/core/GameData.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/locale/LocaleManager.h"

namespace HotFix_Common {

void TextVictory::start()
{
    txtVictory = gameObject().getComponent<Engine::Text>();
    if (m_localeHandle == 0)
        m_localeHandle = LocaleManager::onLocaleChangeDelegate.add([this] { OnLocaleChange(); });
}

void TextVictory::onDestroy()
{
    // The delegate holds a callback with a raw this, so it must be removed before the object goes.
    // Handle 0 stands for not subscribed.
    if (m_localeHandle != 0)
        LocaleManager::onLocaleChangeDelegate.remove(m_localeHandle);
    m_localeHandle = 0;
}

void TextVictory::OnLocaleChange()
{
    if (txtVictory.get())
        inited = false;
}

void TextVictory::update()
{
    if (inited || !GameData::g_map)
        return;
    const MapObject* map = MapObject::Current();
    Engine::Text* text = txtVictory.get();
    std::optional<std::string> shown;
    if (map && map->Victory() && text)
        shown = map->Victory()->ShowText();
    if (shown)
        text->setText(*shown);
    else
        gameObject().setActive(false);
    inited = true;
}

} // namespace HotFix_Common
