#pragma once
// The simulated unit, in the least form that the lockstep loop and the battle
// network manager need: a killed flag, the logic and last logic positions, the
// link to its view, and the per-frame hooks that the teams call in order. The
// full unit family of the battle model replaces it.

#include "battle/view/RenderFraction.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

namespace HotFix_Common {

class Player;
class UnitController;

class BattleUnitObject {
public:
    virtual ~BattleUnitObject() = default;

    // Copies the logic position to the last logic position (opens each logic frame).
    virtual void recordLastPos();
    // Moves the view between the last two logic positions; nothing without a view.
    virtual void updateRenderPosition(RenderFraction interpolation);
    // The unit's per-frame update.
    virtual void updateLogic(LockStep::Fix64 dt);
    // The two passes of unit separation over the weight list.
    virtual void AdjustPositionPrepare();
    virtual void AdjustPositionMove();

    bool m_bKilled = false;
    LockStep::FixVector3 m_fixv3LogicPosition;
    LockStep::FixVector3 m_fixv3LastLogicPosition;
    Player* m_player = nullptr;
    UnitController* m_viewController = nullptr; // registered by the battle scene; none when headless
};

} // namespace HotFix_Common
