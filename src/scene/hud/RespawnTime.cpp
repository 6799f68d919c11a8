/*
 * Polls the local player every frame and mirrors its respawn flag in a panel, rewriting the
 * countdown text while the flag is set.
 */
#include "scene/hud/RespawnTime.h"

#include "scene/hud/RespawnSeconds.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace HotFix_Common {

void RespawnTime::start()
{
    if (Engine::GameObject* panel = pnlRespawnTime.get())
        panel->setActive(false);
}

void RespawnTime::update()
{
    const Player* local = GameData::g_troopManager->LocalPlayer;
    // Without a local player the panel stays as it was; start has hidden it, so it remains hidden
    // until a respawning player is seen.
    if (!local)
        return;
    Engine::GameObject* panel = pnlRespawnTime.get();
    if (!local->m_bRespawning) {
        if (panel)
            panel->setActive(false);
        return;
    }
    if (panel)
        panel->setActive(true);
    if (Engine::Text* text = txtRespawnTime.get())
        text->setText(RespawnSecondsText(local->m_nRespawnFrame) + "秒后复活");
}

} // namespace HotFix_Common
