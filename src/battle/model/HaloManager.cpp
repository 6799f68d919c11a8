#include "battle/model/HaloManager.h"

namespace HotFix_Common {

void HaloManager::updateLogic(LockStep::Fix64) {}

} // namespace HotFix_Common
