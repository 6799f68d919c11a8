#pragma once
// The battle scene's floating texts, tips and animations as the battle core
// reaches them (BattleSceneViews): installed in the scene's view set. Main thread.

#include "battle/view/BattleSceneViews.h"

namespace HotFix_Common {

class SceneFloatViews final : public BattleSceneViews {
public:
    void ClearFloatTexts() override;
    void ClearFloatAnimations() override;
    void ShowImageTips(std::string_view name) override;
};

} // namespace HotFix_Common
