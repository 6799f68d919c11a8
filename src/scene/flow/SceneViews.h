#pragma once
// The scene's view set, installed through the battle session: the unit
// views (the view component of each unit's kind, its view object from the
// object pool). The other
// views of the set are the null ones until the scene brings them. Main thread.

#include "battle/view/BattleViews.h"
#include "battle/view/UnitViews.h"

namespace HotFix_Common {

class SceneUnitViews final : public UnitViews {
public:
    Made CreateUnitView(BattleUnitObject& unit, std::string_view name, Component component,
                        bool withBuffController) override;
    void GetCachedUnit(BattleUnitObject& unit, std::function<void(Engine::GameObject&)> callback) override;
};

struct SceneViews {
    SceneUnitViews units;

    [[nodiscard]] BattleViewSet Set() { return BattleViewSet{.units = &units}; }
};

} // namespace HotFix_Common
