/*
 * Halo hooks with empty bodies: calling either one changes no state.
 */
#include "battle/model/HaloManager.h"

namespace HotFix_Common {

void HaloManager::updateLogic(LockStep::Fix64) {}

void HaloManager::ResetUnit(BattleUnitObject&) {}

} // namespace HotFix_Common
