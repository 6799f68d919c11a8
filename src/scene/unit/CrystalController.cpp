/*
 * Replaces the inherited per-frame update with three unit-driven refreshes, skipping the tint when
 * no model is bound.
 */
#include "scene/unit/CrystalController.h"

#include "battle/model/unit/BattleUnitObject.h"

namespace HotFix_Common {

void CrystalController::OnUpdate()
{
    BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    UpdateBars(*unit);
    UpdateInvisible(*unit);
    if (goAnimation.get())
        UpdatePlaceTint(*unit, false);
}

} // namespace HotFix_Common
