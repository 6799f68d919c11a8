#pragma once
// The record on a pooled unit view: the visual the pool placed under it (the
// skeletal animation of a soldier or hero, the building or crystal model,
// the magic model), or none: a view whose visual could not be loaded carries
// a placeholder child instead, so that its unit is not left without a view.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace HotFix_Common {

class UnitView : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> Animation;
    Engine::Handle<Engine::GameObject> Building;
    Engine::Handle<Engine::GameObject> Magic;
    bool Placeholder = false; // the visual did not load

    [[nodiscard]] bool HasVisual() const { return Animation.get() || Building.get() || Magic.get(); }
};

} // namespace HotFix_Common
