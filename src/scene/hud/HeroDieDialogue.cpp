/*
 * Offers the choice between leaving and watching on, in two room types. Show checks the room type,
 * activates the object and binds the buttons, whose listeners are Close and Continue. Close sets
 * an exit flag and sends the first report; update polls that flag and repeats the report. Continue
 * hides the object and points the camera at living heroes of the local troop.
 */
#include "scene/hud/HeroDieDialogue.h"

#include "scene/world/CameraFollow.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace HotFix_Common {

namespace {

bool HasDieDialogue()
{
    const auto room = GameData::g_GameType.load();
    return room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2;
}

} // namespace

void HeroDieDialogue::start()
{
    // The first enable is the scene's own: the dialogue waits hidden.
    gameObject().setActive(false);
}

void HeroDieDialogue::onEnable() { Bind(); }

void HeroDieDialogue::Show()
{
    if (!HasDieDialogue())
        return;
    gameObject().setActive(true);
    Bind();
}

// Runs from both onEnable and Show, so a button handle that is still empty at one call is picked
// up by a later one. A replaced button differs from the remembered one and gets its own listener.
void HeroDieDialogue::Bind()
{
    Engine::Button* close = btnClose.get();
    if (close && close != m_boundClose.get()) {
        close->addListener([this] { Close(); });
        m_boundClose = close;
    }
    Engine::Button* cont = btnContinue.get();
    if (cont && cont != m_boundContinue.get()) {
        cont->addListener([this] { Continue(); });
        m_boundContinue = cont;
    }
}

void HeroDieDialogue::Close()
{
    if (Player* local = GameData::g_troopManager->LocalPlayer)
        local->m_bExit = true;
    m_bExit = true;
    ReportExit();
}

void HeroDieDialogue::Continue()
{
    // Hiding comes before the lookups, so the dialogue goes away even when there is no camera to
    // redirect or no local troop.
    gameObject().setActive(false);
    Engine::Runtime* runtime = Engine::Runtime::current();
    Engine::Camera* main = runtime ? runtime->rendering().mainCamera() : nullptr;
    auto* follow = main ? main->gameObject().getComponent<CameraFollow>() : nullptr;
    const Troop* troop = GameData::g_troopManager->GetLocalTroop();
    if (!follow || !troop)
        return;
    // The loop does not stop at the first match: with two living heroes SetPlayer is called for
    // both, in list order.
    for (const auto& player : troop->listPlayer())
        if (player->m_hero && !player->m_hero->bKilled())
            follow->SetPlayer(player.get());
}

void HeroDieDialogue::ReportExit()
{
    if (gameToExit) {
        gameToExit();
        return;
    }
    if (MapObject* map = MapObject::Current())
        map->GameToExit();
    else
        Engine::Log::warning("HeroDieDialogue: no battle map to report the exit to");
}

void HeroDieDialogue::update()
{
    if (!m_bExit)
        return;
    m_fNext += gameObject().runtime().time().deltaTime;
    if (m_fNext > kExitRepeat) {
        // Subtracting keeps the remainder: 0.09 + 0.03 = 0.12 s sends a report and carries 0.02 s
        // over. A frame sends at most one report, so a long frame's surplus is worked off over the
        // next ones.
        m_fNext -= kExitRepeat;
        ReportExit();
    }
}

} // namespace HotFix_Common
