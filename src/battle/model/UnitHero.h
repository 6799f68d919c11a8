#pragma once
// A player's hero, in its least form: the unit that the local player must have
// alive to send operations in most modes, and whose view the camera jumps to
// when the loading screen closes.

#include "battle/model/BattleUnitObject.h"

namespace HotFix_Common {

class UnitHero : public BattleUnitObject {
};

} // namespace HotFix_Common
