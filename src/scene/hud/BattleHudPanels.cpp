#include "scene/hud/BattleHudPanels.h"

#include "scene/hud/BattleDetailView.h"
#include "scene/hud/HeroDieDialogue.h"
#include "scene/hud/RespawnTime.h"
#include "scene/hud/TextVictory.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace HotFix_Common {

namespace {

template <class T>
T* Find(Engine::Transform& from, const std::string& path)
{
    Engine::Transform* t = from.find(path);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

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

} // namespace

void AddBattleHudPanels(Engine::GameObject& canvas)
{
    Engine::Transform& root = canvas.transform();
    if (Engine::Transform* panel = root.find("pnlDetail")) {
        auto* board = Ensure<BattleDetailView>(panel->gameObject());
        board->imgTitle = panel->find("imgTitle");
        if (Engine::Transform* detail = panel->find("detail")) {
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
        view->txtRespawnTime = Find<Engine::Text>(*respawn, "pnlRespawnTime/txtRespawnTime");
    }
    if (Engine::Transform* dialogue = root.find("pnlDieDialogue")) {
        auto* view = Ensure<HeroDieDialogue>(dialogue->gameObject());
        view->btnClose = Find<Engine::Button>(*dialogue, "btnClose");
        view->btnContinue = Find<Engine::Button>(*dialogue, "btnContinue");
    }
}

} // namespace HotFix_Common
