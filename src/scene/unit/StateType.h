#pragma once
// The animation states of a unit view, requested through
// UnitController::FSMControlSetState (the model's kViewIdle, kViewMove and
// kViewStun are IDLE, MOVE and STUN).

#include <cstdint>

namespace HotFix_Common {

enum class StateType : std::int32_t { NONE = 0, IDLE = 1, MOVE = 2, ATTACK = 3, SKILL = 4, STUN = 5, DEAD = 6 };

} // namespace HotFix_Common
