/*
 * Fills the rows of a team score board from the battle model. The board waits until the troop
 * manager lists a troop, then lays itself out once: it binds the players of troops 1 and 2 to
 * rows, shows as many rows as the room type allows and stretches the frame to fit. After that the
 * rows work alone, each polling the player it was given through SetPlayer for counts and the
 * respawn countdown. That pointer is not owned, so a row looks it up in the battle's player list
 * before reading through it.
 */
#include "scene/hud/BattleDetailView.h"

#include "scene/detail/SceneFind.h"
#include "scene/hud/RespawnSeconds.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace HotFix_Common {

namespace {

bool IsTreasureTeamRoom()
{
    const auto room = GameData::g_GameType.load();
    return room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2;
}

// A label the canvas does not have is skipped, so a row works with any subset of its labels.
void SetNumber(const Engine::Handle<Engine::Text>& label, std::int32_t value)
{
    if (Engine::Text* text = label.get())
        text->setText(std::to_string(value));
}

void SetShown(const Engine::Handle<Engine::Text>& label, bool shown)
{
    if (Engine::Text* text = label.get())
        text->gameObject().setActive(shown);
}

} // namespace

// ---- BattleDetailPlayerView ------------------------------------------------------

void BattleDetailPlayerView::SetPlayer(Player* value)
{
    player = value;
    if (IsTreasureTeamRoom())
        if (Engine::Image* tower = ImageTower.get())
            tower->gameObject().setActive(false);
}

void BattleDetailPlayerView::update()
{
    if (!player)
        return;
    // A row outlives its battle (the board stays open while the next one is
    // set up): a player that is no longer in the battle is let go.
    const std::vector<Player*>& players = GameData::g_troopManager->getAllPlayer();
    // The search compares addresses and never reads through player, so it has to stay ahead of the
    // first dereference below.
    if (std::find(players.begin(), players.end(), player) == players.end()) {
        player = nullptr;
        // With the flag cleared, the next player bound to this row gets its name and colour
        // written; until then the labels keep their last text.
        m_bInited = false;
        return;
    }
    if (!m_bInited) {
        m_bInited = true;
        const bool local = player->m_nPlayerId == UDPManager::Instance().PlayerId();
        const Troop* troop = player->m_troop;
        // A local player without a troop falls to kLocalOther, the same as one in troop 2.
        color = !local ? kOther : (troop && troop->troopId() == 1 ? kLocalTroop1 : kLocalOther);
        // The head image keeps what the canvas gave it; the name is this row's.
        if (Engine::Text* name = LabelName.get()) {
            name->setText(player->m_name);
            name->setColor(color);
        }
    }
    SetNumber(LabelKill, player->m_nKillTimes);
    SetNumber(LabelDie, player->m_nDieTimes);
    SetNumber(LabelKU, player->m_nKillUnitEnergyTotal);
    // A player without a hero counts as alive, which hides the countdown.
    const bool dead = player->m_hero && player->m_hero->bKilled();
    if (dead && player->m_nRespawnFrame > 0) {
        SetShown(LabelRespawnTime, true);
        if (Engine::Text* label = LabelRespawnTime.get())
            label->setText(RespawnSecondsText(player->m_nRespawnFrame));
    } else {
        SetShown(LabelRespawnTime, false);
    }
}

// ---- BattleDetailView ------------------------------------------------------------

std::int32_t BattleDetailView::RowsPerSide(std::int32_t roomType) noexcept
{
    // A result of 0 for other room types keeps all bound rows hidden and adds nothing to the
    // frame's height.
    switch (roomType) {
    case 2:
        return 4;
    case 3:
        return 3;
    case 5:
        return 2;
    default:
        return 0;
    }
}

void BattleDetailView::update()
{
    if (m_bInited)
        return;
    const std::vector<Troop*>& troops = GameData::g_troopManager->listTroops();
    // The flag is still unset here, so an empty list means another try on the next update.
    if (troops.empty())
        return;
    // The layout must not run twice: a second pass would flip the title back and add the row
    // heights to the frame again.
    m_bInited = true;
    const std::int32_t n = RowsPerSide(static_cast<std::int32_t>(GameData::g_GameType.load()));
    // Hiding all rows first leaves those without a player hidden, for example the fourth row when
    // a side has three players.
    for (auto* list : {&list_leftBattleDetailPlayerView, &list_rightBattleDetailPlayerView})
        for (const auto& row : *list)
            if (BattleDetailPlayerView* view = row.get())
                view->gameObject().setActive(false);
    for (const Troop* troop : troops) {
        std::vector<Engine::Handle<BattleDetailPlayerView>>* list = nullptr;
        if (troop->troopId() == 1)
            list = &list_leftBattleDetailPlayerView;
        else if (troop->troopId() == 2)
            list = &list_rightBattleDetailPlayerView;
        else
            continue;
        const auto& players = troop->listPlayer();
        // Stops at the shorter of rows and players. A row at index n or above still gets its
        // player but stays inactive: with n = 3, index 3 is bound and hidden.
        for (std::size_t i = 0; i < list->size() && i < players.size(); ++i) {
            BattleDetailPlayerView* view = (*list)[i].get();
            if (!view)
                continue;
            view->SetPlayer(players[i].get());
            view->gameObject().setActive(static_cast<std::int32_t>(i) < n);
        }
        if (troop->troopId() == 2 && troop->HasLocal())
            if (Engine::Transform* title = imgTitle.get()) {
                Engine::Vector3 scale = title->localScale();
                scale.x = -scale.x;
                title->setLocalScale(scale);
            }
    }
    // The board's frame grows by one first-row height per row shown.
    Engine::Transform* detail = transform().findChild("detail");
    auto* rect = detail ? FindInChildren<Engine::RectTransform>(detail->gameObject()) : nullptr;
    BattleDetailPlayerView* first =
        list_leftBattleDetailPlayerView.empty() ? nullptr : list_leftBattleDetailPlayerView.front().get();
    auto* firstRect = first ? first->gameObject().getComponent<Engine::RectTransform>() : nullptr;
    if (rect) {
        // The height is added to the size the canvas gave: a frame 100 high with n = 3 and a first
        // row 50 high becomes 250.
        Engine::Vector2 size = rect->sizeDelta();
        if (firstRect)
            size.y += static_cast<float>(n) * firstRect->rect().height;
        rect->setSizeDelta(size);
        rect->transform().setLocalPosition(Engine::Vector3::zero());
    }
}

} // namespace HotFix_Common
