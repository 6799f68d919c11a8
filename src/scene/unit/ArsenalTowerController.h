#pragma once
// The view of the neutral arsenal tower: while the treasure troop holds it,
// a start animation ("ArsenalTower-" + locale suffix: "huadong", then
// "stand") waits for a card, the lights are closed and there is no bar or
// side colour. Once a player's card is adopted the tower takes that side's
// colours and, after the model's delay, SetCard shows the card's unit
// standing on the tower at half alpha, with the lights open. Made by card
// type ArsenalTower. Main thread.

#include "scene/unit/UnitControllerBase.h"

#include "engine/Vector3.h"

#include <cstdint>
#include <string>

namespace HotFix_Common {

class ArsenalTowerController : public UnitControllerBase {
public:
    // Where the start animation and the adopted card stand on the tower
    // (local to the view object), both tilted 40 degrees toward the camera.
    static constexpr Engine::Vector3 kStartAnimationPosition{-0.024F, 0.27F, -0.508F};
    static constexpr float kStartAnimationScale = 0.5F;
    static constexpr Engine::Vector3 kCardPosition{0.0F, 0.36F, -0.1F};
    static constexpr float kCardScale = 0.4F; // times the card unit's view scale
    static constexpr float kTilt = 40.0F;     // degrees about x
    static constexpr float kCardAlpha = 0.5F;

    // The start animation's name for a locale suffix.
    [[nodiscard]] static std::string StartAnimationName(const std::string& localeSuffix);

    void InitView(Engine::GameObject& view) override;
    void OnUpdate() override;
    void UpdateSkin() override;
    void OnDie() override;
    void OnRemove() override;
    void SetCard(std::int32_t cardId) override;
    void AddStartAnimation();
    // The accept-card circle: radius GameData::g_fixAcceptCardDistance around
    // g_fixAcceptCardOffset in the tower's local space, in steps of 0.1 rad.
    void DrawGizmos() override;

    Engine::Handle<Engine::SkeletonAnimation> m_huadongAnimation; // none once a card is shown
    Engine::Handle<Engine::GameObject> m_cardAnimation;           // the adopted card's figure

private:
    // The lights on the model: opened or closed.
    void SetLights(bool open);
    bool m_bCardSet = false; // SetCard ran: a start animation arriving later is dropped
};

} // namespace HotFix_Common
