#pragma once
// The view of one unit, registered by the battle scene. The model reaches its
// unit's view only through this interface and keeps running without one
// (headless tests, benchmarks, replays).

#include "battle/view/RenderFraction.h"

#include "engine/Vector3.h"

#include <optional>

namespace HotFix_Common {

class BattleUnitObject;

class UnitController {
public:
    virtual ~UnitController() = default;

    // The position of the view's scene object; none before the view is loaded.
    [[nodiscard]] virtual std::optional<Engine::Vector3> ViewPosition() const = 0;
    // Moves the view between the unit's last two logic positions.
    virtual void UpdateRenderPosition(const BattleUnitObject& unit, RenderFraction interpolation) = 0;
};

} // namespace HotFix_Common
