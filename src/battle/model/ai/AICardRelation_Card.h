#pragma once
// One relation rule of a computer player's card: when the card is placed, the
// deck card `RelationCardId` follows it at `distance` and `position`. Least
// form of the computer player's tables.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {

struct AICardRelation_Card {
    std::int32_t CardId = 0;
    std::int32_t RelationCardId = 0;
    LockStep::Fix64 distance;
    std::int32_t position = 0;
};

} // namespace HotFix_Common
