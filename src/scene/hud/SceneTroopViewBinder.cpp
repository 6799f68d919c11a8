/*
 * Finds objects on the battle canvas by name and passes battle model objects to the view
 * components on them. Each call looks its child up afresh through a handle, so a canvas that is
 * gone simply ends the call.
 */
#include "scene/hud/SceneTroopViewBinder.h"

#include "scene/hud/ScenePlayerStatusView.h"
#include "scene/hud/TroopInfoView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

Engine::GameObject* SceneTroopViewBinder::Child(std::string_view name) const
{
    Engine::GameObject* canvas = m_canvas.get();
    Engine::Transform* at = canvas ? canvas->transform().findChild(name) : nullptr;
    return at ? &at->gameObject() : nullptr;
}

void SceneTroopViewBinder::ShowPlayer(std::string_view panel, Player& player)
{
    Engine::GameObject* object = Child(panel);
    if (!object)
        return;
    // Has to come before Init, which may hide a left panel again outside replays.
    object->setActive(true);
    if (auto* local = object->getComponent<ScenePlayerStatusViewLocal>()) {
        local->SetPlayer(&player);
        local->Init();
    } else if (auto* replay = object->getComponent<ScenePlayerStatusView>()) {
        replay->SetPlayer(&player);
        replay->Init();
    }
}

void SceneTroopViewBinder::Hide(std::string_view panel)
{
    if (Engine::GameObject* object = Child(panel))
        object->setActive(false);
}

void SceneTroopViewBinder::SetTroops(Troop* localTroop, Troop* enemyTroop)
{
    Engine::GameObject* object = Child("pnlTroopInfo");
    auto* view = object ? object->getComponent<TroopInfoView>() : nullptr;
    if (!view)
        return;
    // Both calls set the active state of the same object, so the enemy's, coming last, decides it:
    // a null enemy troop hides the whole object.
    view->SetTroop(localTroop, view->LocalTroop.get());
    view->SetTroop(enemyTroop, view->EnemyTroop.get());
}

} // namespace HotFix_Common
