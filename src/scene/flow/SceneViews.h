#pragma once
// The scene's view set, installed through the battle session: the unit
// views (a marker per unit, its view object from the object pool), the
// floating texts, tips and animations, and the local player's view. The
// other views of the set are the null ones until the scene brings them.
// Main thread.

#include "scene/hud/SceneLocalPlayerView.h"
#include "scene/text/SceneFloatViews.h"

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
    SceneFloatViews floats;
    SceneLocalPlayerView localPlayer;

    [[nodiscard]] BattleViewSet Set()
    {
        return BattleViewSet{.units = &units, .scene = &floats, .localPlayer = &localPlayer};
    }
};

} // namespace HotFix_Common
