#include "scene/world/HideInFogCustom.h"

#include "scene/unit/UnitControllerBase.h"
#include "scene/world/SceneFogWar.h"

#include "engine/Transform.h"

namespace HotFix_Common {

void HideInFogCustom::update()
{
    if (!_transform.get())
        _transform = &transform();
    const SceneFogWar* war = fog.get();
    // A fog whose grid is not made yet would hide every unit.
    if (!war || !war->Inited()) {
        Visible = true;
        return;
    }
    Visible = war->GetFogValue(*_transform.get()) != 0;
    if (UnitControllerBase* view = unitController.get()) {
        if (Visible)
            view->Show();
        else
            view->Hide();
    }
}

} // namespace HotFix_Common
