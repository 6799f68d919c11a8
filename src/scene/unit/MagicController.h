#pragma once
// The view of a magic card's effect on the ground: no state machine, bars or
// hit point; the effect sized to the unit's reach, facing its direction,
// shown while its unit is in battle and removed with it. It may carry the
// card's own place flight (CardPlaceAnimationBinder), which the hero view
// flies. Made by card type Magic. Main thread.

#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

class ModifyBase;

class MagicController : public UnitControllerBase {
public:
    // The one magic unit whose effect follows its locked target's view.
    static constexpr std::int32_t kFollowingMagicId = 1016;

    void InitView(Engine::GameObject& view) override;
    void OnUpdate() override;
    void ShowSpawn() override;
    void UpdateSkin() override {}
    void OnDie() override { OnSkillDestroy(); }
    // Plays the size modifier, then waits loopTimeLimit seconds (for the
    // effect template's animation events).
    void PlayEffect();

    bool m_bInited = false;        // not read
    bool m_bPlayAnimation = false; // not read
    Engine::Handle<ModifyBase> m_modify;
    float loopTimeLimit = 2.0F; // s the effect waits; the unit's duration when it has one
};

} // namespace HotFix_Common
