#pragma once
// The view of a side's crystal: a building view without movement, spawn,
// state machine, draw-order or scale work; only its bar, invisibility alpha
// and place tint follow the unit. Made by card type Crystal. Main thread.

#include "scene/unit/BuildingController.h"

namespace HotFix_Common {

class CrystalController : public BuildingController {
public:
    void OnUpdate() override;
    void ShowSpawn() override {}
};

} // namespace HotFix_Common
