#pragma once
// Turns a building's turret in the horizontal plane toward the start target
// of the building's running skill, every rendered frame. The building view
// sets the unit. Main thread.

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <memory>

namespace HotFix_Common {

class BattleUnitObject;

class TowerLookAtTarget : public Engine::Component {
public:
    void SetUnit(const BattleUnitObject& unit);

    Engine::Vector3 Offset{}; // added to the aimed point

protected:
    void update() override;

private:
    std::weak_ptr<const BattleUnitObject> unit;
};

} // namespace HotFix_Common
