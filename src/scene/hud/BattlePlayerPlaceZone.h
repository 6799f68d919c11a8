#pragma once
// The ground mark of the placement radius that the local hero carries while
// a card is held: the object template "Projection" (bundle
// "templates/battle") loaded under the hero's object, shown at 6.84 x the
// radius on every axis, its material "Projection1" while the dragged card is
// in range and "Projection2" outside. The local status panel adds one at each
// hero respawn. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

class BattlePlayerPlaceZone final : public Engine::Component {
public:
    // The mark's size on every axis for a placement radius.
    [[nodiscard]] static float ProjectionSize(float radius) noexcept { return radius * 2.28F * 3.0F; }

    [[nodiscard]] bool bShow() const noexcept { return m_bShow; }
    void bShow(bool show) noexcept { m_bShow = show; }
    [[nodiscard]] bool Showing() const noexcept { return m_bShowing; }
    void ChangeSize(LockStep::Fix64 size);
    void ChangePlaceZoneInRange(bool inRange);
    // The loaded mark, or none yet.
    [[nodiscard]] Engine::GameObject* Projection() const noexcept { return m_gameobject.get(); }

protected:
    void start() override;
    void update() override;

private:
    void Resize();

    bool m_bShow = false;
    bool m_bShowing = false;
    Engine::Handle<Engine::GameObject> m_gameobject;
    float m_fSize = 0.0F;
};

} // namespace HotFix_Common
