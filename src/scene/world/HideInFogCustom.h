#pragma once
// Hides a unit's picture while it stands in the fog of war (scene component
// on the unit's own scene object, beside its UnitController; the scene's
// unit views add it with the battle's fog). Every rendered frame the unit
// view is shown where its cell is revealed and hidden where it is not; with
// no fog (or a fog without its grid yet) it stays visible. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class Transform;
} // namespace Engine

namespace HotFix_Common {

class SceneFogWar;
class UnitControllerBase;

class HideInFogCustom : public Engine::Component {
public:
    Engine::Handle<UnitControllerBase> unitController;
    Engine::Handle<SceneFogWar> fog; // the battle's fog, or none
    bool Visible = true;             // the last fog test

protected:
    void update() override;

private:
    Engine::Handle<Engine::Transform> _transform;
};

} // namespace HotFix_Common
