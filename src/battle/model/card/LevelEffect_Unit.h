#pragma once
// One unit effect of a card level: [effect id, value]. Ids 17 and 18
// (distance and speed in table units) are divided by the distance ratio.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {

struct LevelEffect_Unit {
    std::int32_t m_id = 0;
    LockStep::Fix64 m_value;
};

} // namespace HotFix_Common
