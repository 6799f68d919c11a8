#pragma once
// The views of the battle scene that the battle core calls outside any unit:
// the pools of floating texts and floating animations, and the image tips.
// The battle scene registers its implementation; without one (headless
// battles) the calls do nothing.

#include <string_view>

namespace HotFix_Common {

class BattleSceneViews {
public:
    virtual ~BattleSceneViews() = default;

    // FloatTextUtils::Clear: empties the floating-text pools and the image tips.
    virtual void ClearFloatTexts() = 0;
    // FloatAnimationUtils::Clear: empties the floating-animation pools.
    virtual void ClearFloatAnimations() = 0;
    // FloatTextUtils::ShowImageTips: the localised image tip "Tips_" + name.
    virtual void ShowImageTips(std::string_view /*name*/) {}

    // Main thread. Registering none removes the views.
    static void Register(BattleSceneViews* views) noexcept { s_views = views; }
    [[nodiscard]] static BattleSceneViews* Registered() noexcept { return s_views; }

private:
    static inline BattleSceneViews* s_views = nullptr;
};

} // namespace HotFix_Common
