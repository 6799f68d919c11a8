#pragma once
// One entry of a computer player's troop-change table: deck card `CardId`
// answers an opponent's card at `distance`, `position`, placed as `type`.
// Least form of the computer player's tables.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {

struct AITroopChange_AgainstCard {
    std::int32_t CardId = 0;
    LockStep::Fix64 distance;
    std::int32_t position = 0;
    std::int32_t type = 0;
};

} // namespace HotFix_Common
