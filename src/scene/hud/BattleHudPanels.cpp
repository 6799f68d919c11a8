/*
 * Wires up the battle canvas: it finds panels by name, attaches the matching view component to
 * each and fills that component's references from named children. AddBattleHudPanels is the entry
 * point and hands the local panel to AddCardZone and the score board's two sides to AddRows. A
 * panel the canvas lacks is skipped. Components already present are reused and the row and card
 * lists are filled only while empty, so running it again on the same canvas adds no duplicates.
 */
#include "scene/hud/BattleHudPanels.h"

#include "scene/hud/BattleDetailView.h"
#include "scene/hud/BattlePlaceCardZone.h"
#include "scene/hud/HandCardSlots.h"
#include "scene/hud/HeroDieDialogue.h"
#include "scene/hud/RespawnTime.h"
#include "scene/hud/ScenePlayerStatusView.h"
#include "scene/hud/TextVictory.h"
#include "scene/hud/TroopInfoView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace HotFix_Common {

namespace {

// Null means either that the path leads nowhere or that the object there has no T; callers store
// the result without telling the two apart.
template <class T>
T* Find(Engine::Transform& from, const std::string& path)
{
    Engine::Transform* t = from.find(path);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

// Returning an existing component first keeps the values already set on it and prevents a second
// copy on the same object.
template <class T>
T* Ensure(Engine::GameObject& object)
{
    if (T* own = object.getComponent<T>())
        return own;
    return object.addComponent<T>();
}

void AddRows(Engine::Transform& detail, const std::string& side,
             std::vector<Engine::Handle<BattleDetailPlayerView>>& list)
{
    if (!list.empty())
        return;
    // Rows must be numbered without gaps: with left1, left2 and left4 present, the loop stops at
    // the missing left3 and adds two rows. The order matters too, as BattleDetailView gives player
    // i of a troop to row i.
    for (int i = 1; i <= 4; ++i) {
        Engine::Transform* row = detail.find(side + std::to_string(i));
        if (!row)
            break;
        auto* view = Ensure<BattleDetailPlayerView>(row->gameObject());
        view->ImageHead = Find<Engine::Image>(*row, "ImageHead");
        view->ImageFrame = Find<Engine::Image>(*row, "ImageFrame");
        view->ImageTower = Find<Engine::Image>(*row, "ImageTower");
        view->LabelName = Find<Engine::Text>(*row, "LabelName");
        view->LabelKill = Find<Engine::Text>(*row, "LabelKill");
        view->LabelDie = Find<Engine::Text>(*row, "LabelDie");
        view->LabelDestroyTower = Find<Engine::Text>(*row, "LabelDestroyTower");
        view->LabelKU = Find<Engine::Text>(*row, "LabelKU");
        view->LabelRespawnTime = Find<Engine::Text>(*row, "LabelRespawnTime");
        list.push_back(view);
    }
}

// The local panel's card zone: the hand's slots "card (1)" to "card (4)"
// and the next-card view on the draw button.
void AddCardZone(Engine::Transform& panel)
{
    Engine::Transform* list = panel.findChild("cardList");
    if (!list)
        return;
    auto* zone = Ensure<BattlePlaceCardZone>(list->gameObject());
    // Unlike the score rows, a missing slot is passed over and the later ones are still added, so
    // an index in cardList matches the slot number only when none is missing.
    if (zone->cardList.empty())
        for (int i = 1; i <= 4; ++i)
            if (Engine::Transform* slot = list->findChild(HandCardSlots::SlotName(i)))
                zone->cardList.emplace_back(&slot->gameObject());
    if (Engine::Transform* draw = panel.find("status/btnDrawCard")) {
        auto* next = Ensure<BattlePlaceCardZoneNextCard>(draw->gameObject());
        if (Engine::Transform* card = draw->findChild("Card"))
            next->Card = &card->gameObject();
        // Linked even when the button has no "Card" child.
        zone->nextCard = next;
    }
}

} // namespace

void AddBattleHudPanels(Engine::GameObject& canvas)
{
    Engine::Transform& root = canvas.transform();
    // May be null; the status panels below receive it as it is.
    Engine::Transform* center = root.findChild("BattleUI");
    if (Engine::Transform* local = root.findChild("LocalPlayerInfo")) {
        auto* panel = Ensure<ScenePlayerStatusViewLocal>(local->gameObject());
        panel->CenterNode = center;
        AddCardZone(*local);
    }
    for (const char* name : {"ReplayPlayerInfoLeft", "ReplayPlayerInfoRight"})
        if (Engine::Transform* replay = root.findChild(name)) {
            auto* panel = Ensure<ScenePlayerStatusView>(replay->gameObject());
            panel->CenterNode = center;
            // Both replay panels use the same component and differ by this flag. The string_view
            // makes the comparison go by characters, where two char pointers would compare
            // addresses.
            panel->Left = std::string_view(name) == "ReplayPlayerInfoLeft";
        }
    if (Engine::Transform* troops = root.findChild("pnlTroopInfo")) {
        auto* view = Ensure<TroopInfoView>(troops->gameObject());
        // Only the template row gets its component here; without that child, templateRow is left
        // untouched.
        if (Engine::Transform* row = troops->findChild("TroopPlayerInfo"))
            view->templateRow = Ensure<TroopPlayerInfoView>(row->gameObject());
        view->LocalTroop = troops->findChild("LocalTroop");
        view->EnemyTroop = troops->findChild("EnemyTroop");
    }
    if (Engine::Transform* panel = root.find("pnlDetail")) {
        auto* board = Ensure<BattleDetailView>(panel->gameObject());
        board->imgTitle = panel->find("imgTitle");
        if (Engine::Transform* detail = panel->find("detail")) {
            // The rows have to be listed before the board's first update that finds troops,
            // because that update lays them out once and does not return to rows added later.
            AddRows(*detail, "left", board->list_leftBattleDetailPlayerView);
            AddRows(*detail, "right", board->list_rightBattleDetailPlayerView);
        }
    }
    if (Engine::Transform* text = root.find("txtVictory"))
        Ensure<TextVictory>(text->gameObject());
    if (Engine::Transform* respawn = root.find("RespawnTime")) {
        auto* view = Ensure<RespawnTime>(respawn->gameObject());
        if (Engine::Transform* panel = respawn->find("pnlRespawnTime"))
            view->pnlRespawnTime = &panel->gameObject();
        // The path starts at the outer object and passes through the panel, so without the panel
        // this is null as well.
        view->txtRespawnTime = Find<Engine::Text>(*respawn, "pnlRespawnTime/txtRespawnTime");
    }
    if (Engine::Transform* dialogue = root.find("pnlDieDialogue")) {
        auto* view = Ensure<HeroDieDialogue>(dialogue->gameObject());
        view->btnClose = Find<Engine::Button>(*dialogue, "btnClose");
        view->btnContinue = Find<Engine::Button>(*dialogue, "btnContinue");
    }
}

} // namespace HotFix_Common
