/*
 * Ties the local player to the scene: the main camera's rig is pointed at it, a range preview is
 * requested for the object pool and a joystick is brought in from the battle templates.
 * MakeJoystick only starts the load, and Adopt does the setup once the object arrives. OnInit and
 * MakeJoystick both record the player, which the joystick's listener reads at every deflection
 * until PlayerGone clears it.
 */
#include "scene/hud/SceneLocalPlayerView.h"

#include "scene/pool/LoadPreloadRes.h"
#include "scene/world/CameraFollow.h"

#include "battle/model/player/PlayerLocal.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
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
            // The weak pointer expires together with m_life, so this test has to come before any
            // use of the captured view.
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
    // All three are checked before the object is changed. The player can be null here, because
    // PlayerGone may run between the request and the arrival.
    if (!ui || !stick || !m_player) {
        EngineTools::LogError("SceneLocalPlayerView: no \"BattleUI\" on the canvas, joystick on the template or "
                              "local player: the joystick is dropped");
        made->destroy();
        return;
    }
    // The name the tutorial's highlight finds it by ("BattleUI/Joystick(Clone)").
    made->setName("Joystick(Clone)");
    made->transform().setParent(ui, false);
    const Engine::Vector3 at = made->transform().localPosition();
    made->transform().setLocalPosition({at.x, at.y, 0.0F});
    made->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    made->transform().setLocalRotation(Engine::Quaternion::identity());
    // Dynamic: it shows up where the finger lands, anywhere in the lower
    // left of the screen, and shows nothing while untouched.
    if (auto* area = made->getComponent<Engine::RectTransform>()) {
        // With a zero size delta the anchors alone give the size: the left half and the lower 60
        // percent of the parent, so 960 by 648 on a parent of 1920 by 1080.
        area->setAnchors({0.0F, 0.0F}, {0.5F, 0.6F});
        area->setPivot({0.5F, 0.5F});
        area->setSizeDelta({0.0F, 0.0F});
        area->setAnchoredPosition({0.0F, 0.0F});
    }
    // The area takes the presses through a clear image of its own.
    if (!made->getComponent<Engine::Image>())
        made->addComponent<Engine::Image>()->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    if (Engine::Transform* base = made->transform().find("BackGround"))
        stick->setBase(base->gameObject().getComponent<Engine::RectTransform>());
    if (Engine::Transform* handle = made->transform().find("Handle"))
        stick->setKnob(handle->gameObject().getComponent<Engine::RectTransform>());
    stick->setDynamic(true);
    // The player is read at each call and not captured, so deflections go nowhere after
    // PlayerGone. The comparison with m_joystick lets only the joystick adopted last steer.
    stick->addListener([this, self = Engine::Handle<Engine::Joystick>(stick)](Engine::Vector2 v) {
        if (self.alive() && m_joystick == self && m_player)
            m_player->OnJoystickValue(v.x, v.y);
    });
    // Set last, so HasJoystick turns true only when the setup is complete.
    m_joystick = stick;
}

void SceneLocalPlayerView::SetJoystickActive(bool active)
{
    if (Engine::Joystick* stick = m_joystick.get())
        stick->gameObject().setActive(active);
}

void SceneLocalPlayerView::PlayerGone(PlayerLocal& player)
{
    // Compared by address: a notice about an earlier player leaves a newer one in place.
    if (m_player == &player)
        m_player = nullptr;
}

} // namespace HotFix_Common
