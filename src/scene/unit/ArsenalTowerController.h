#pragma once
// The view of the neutral arsenal tower: no bar or side colours while the
// treasure troop holds it; once a player's card is adopted, the tower takes
// that side's colours. The start animation and the adopted card's figure
// come with the structure views' work. Made by card type ArsenalTower.
// Main thread.

#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

class ArsenalTowerController : public UnitControllerBase {
public:
    void InitView(Engine::GameObject& view) override;
    void OnUpdate() override;
    void UpdateSkin() override;
    void OnDie() override;
};

} // namespace HotFix_Common
