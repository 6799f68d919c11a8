#pragma once
// The hand card component of one card slot of the battle canvas: it binds
// the slot's face (SceneHandCardFace), gives the card its scene
// (SceneHandCardScene) and hands the UI event system's tap and drag events
// and the frame's work to its BattleCardUI; its ray-cast filter lets UI rays
// through the card while it is dragged. Main thread.

#include "scene/hud/BattleCardUI.h"

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace HotFix_Common {

class SceneHandCardFace;
class SceneHandCardScene;

class SceneBattleCard final : public Engine::Component,
                              public Engine::PointerClickHandler,
                              public Engine::BeginDragHandler,
                              public Engine::DragHandler,
                              public Engine::EndDragHandler,
                              public Engine::RaycastFilter {
public:
    SceneBattleCard();
    ~SceneBattleCard() override;

    // The card and its scene, made when the component wakes (null before).
    [[nodiscard]] BattleCardUI* Card() const noexcept { return m_card.get(); }
    [[nodiscard]] SceneHandCardScene* Scene() const noexcept { return m_scene.get(); }

    void onPointerClick(Engine::PointerEventData& data) override;
    void onBeginDrag(Engine::PointerEventData& data) override;
    void onDrag(Engine::PointerEventData& data) override;
    void onEndDrag(Engine::PointerEventData& data) override;
    [[nodiscard]] bool isRaycastLocationValid(Engine::Vector2 screen, const Engine::Camera* camera) const override;

protected:
    void awake() override;
    void update() override;

private:
    SceneHandCardFace* m_face = nullptr;
    std::unique_ptr<SceneHandCardScene> m_scene;
    std::unique_ptr<BattleCardUI> m_card;
};

} // namespace HotFix_Common
