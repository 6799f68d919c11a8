#pragma once
// sim-float: the scale a buff view is made with is a view value
// The battle scene's maker of buff views, installed in the view set: a
// buff's view goes under the unit view's object (under the view component's
// own object while the view has none). Main thread.

#include "battle/view/BuffView.h"

namespace Engine {
class ComponentRegistry;
} // namespace Engine

namespace HotFix_Common {

class SceneBuffViews final : public BuffViews {
public:
    BuffView* CreateBuffView(Buff& buff, const HitSkin& skin, BattleUnitObject& unit, float scale) override;
};

// The buff components the templates name, registered by class name.
void RegisterBuffComponents(Engine::ComponentRegistry& registry);

} // namespace HotFix_Common
