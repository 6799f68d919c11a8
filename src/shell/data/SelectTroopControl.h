#pragma once
// The troop selection panel's close button: when created it finds its
// child "btnClose" and makes a click on its button deactivate the panel.
// A panel without that child or its button fails when created (logged by
// the engine); nothing else happens.

#include "engine/Component.h"

class SelectTroopControl final : public Engine::Component {
protected:
    void awake() override;
};
