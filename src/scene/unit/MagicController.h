#pragma once
// The view of a magic card's effect on the ground: no state machine, bars or
// hit point; shown while its unit is in battle and removed with it. Made by
// card type Magic. Main thread.

#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

class MagicController : public UnitControllerBase {
public:
    void InitView(Engine::GameObject& view) override;
    void ShowSpawn() override;
    void UpdateSkin() override {}
    void OnDie() override { OnSkillDestroy(); }

    float loopTimeLimit = 2.0F; // s the effect waits; the unit's duration when it has one
};

} // namespace HotFix_Common
