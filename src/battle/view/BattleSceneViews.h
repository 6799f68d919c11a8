#pragma once
// The views of the battle scene that the battle core calls outside any unit:
// the pools of floating texts and floating animations, and the image tips.
// The battle scene installs its implementation in the view set (BattleViews);
// without one (headless battles) the null views below do nothing.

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
};

// Has no pools and shows no tip.
class NullBattleSceneViews final : public BattleSceneViews {
public:
    void ClearFloatTexts() override {}
    void ClearFloatAnimations() override {}
};

} // namespace HotFix_Common
