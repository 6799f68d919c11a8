#include "scene/hud/SceneLocalPlayerView.h"

#include "scene/pool/LoadPreloadRes.h"
#include "scene/world/CameraFollow.h"

#include "battle/model/player/PlayerLocal.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <memory>

namespace HotFix_Common {

void SceneLocalPlayerView::OnInit(PlayerLocal& player)
{
    m_player = &player;
    Engine::Runtime* runtime = Engine::Runtime::current();
    Engine::Camera* main = runtime ? runtime->rendering().mainCamera() : nullptr;
    auto* follow = main ? main->gameObject().getComponent<CameraFollow>() : nullptr;
    if (!follow)
        return;
    follow->SetPlayer(&player);
    if (LoadPreloadRes* pool = LoadPreloadRes::getInstance())
        pool->CacheSceneObject(ABManager::TemplateBattle, "AttackDistance", nullptr, nullptr);
}

void SceneLocalPlayerView::MakeJoystick(PlayerLocal& player)
{
    m_player = &player;
    // The arrival checks that this view is still there: a view that went
    // (its scene closed) takes nothing and the object goes too.
    SimpleLoader::InstantiateSceneObjectAsync(
        ABManager::TemplateBattle, "Joystick",
        [this, life = std::weak_ptr<const int>(m_life)](Engine::GameObject* made) {
            if (life.expired()) {
                if (made)
                    made->destroy();
                return;
            }
            Adopt(made);
        });
}

void SceneLocalPlayerView::Adopt(Engine::GameObject* made)
{
    if (!made) {
        EngineTools::LogError("SceneLocalPlayerView: the template \"Joystick\" did not load");
        return;
    }
    Engine::GameObject* canvas = m_canvas.get();
    Engine::Transform* ui = canvas ? canvas->transform().find("BattleUI") : nullptr;
    auto* stick = made->getComponent<Engine::Joystick>();
    if (!ui || !stick || !m_player) {
        EngineTools::LogError("SceneLocalPlayerView: no \"BattleUI\" on the canvas, joystick on the template or "
                              "local player: the joystick is dropped");
        made->destroy();
        return;
    }
    made->transform().setParent(ui, false);
    const Engine::Vector3 at = made->transform().localPosition();
    made->transform().setLocalPosition({at.x, at.y, 0.0F});
    made->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    made->transform().setLocalRotation(Engine::Quaternion::identity());
    stick->setDynamic(true);
    if (Engine::Transform* handle = made->transform().find("Handle"))
        stick->setKnob(handle->gameObject().getComponent<Engine::RectTransform>());
    stick->addListener([this, self = Engine::Handle<Engine::Joystick>(stick)](Engine::Vector2 v) {
        if (self.alive() && m_joystick == self && m_player)
            m_player->OnJoystickValue(v.x, v.y);
    });
    m_joystick = stick;
}

void SceneLocalPlayerView::SetJoystickActive(bool active)
{
    if (Engine::Joystick* stick = m_joystick.get())
        stick->gameObject().setActive(active);
}

void SceneLocalPlayerView::PlayerGone(PlayerLocal& player)
{
    if (m_player == &player)
        m_player = nullptr;
}

} // namespace HotFix_Common
