#pragma once
// The answer of a walk request (BattleUnitObject::MoveToTarget,
// MoveToPosition, FollowPath): a blocked step, walking (or nothing to do),
// or arrived.

#include <cstdint>

namespace HotFix_Common {

enum class MoveResult : std::int32_t { FAILURE = 0, SUCCESS = 1, ARRIVED = 2 };

} // namespace HotFix_Common
