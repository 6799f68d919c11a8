/*
 * Swaps the font of its object's text once, at start; without a text or a font nothing changes.
 */
#include "shell/widgets/WXFontChange.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/ui/WXFont.h"

void WXFontChange::start()
{
    auto* text = gameObject().getComponent<Engine::Text>();
    if (text && WXFont::font)
        text->setFont(WXFont::font);
}
