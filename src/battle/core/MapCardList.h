#pragma once
// Timed card grants of an adventure side: the cards of one grant and when it
// is due. Value types: a copy holds its own entries.

#include "lockstep/Fix64.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class MapCard {
public:
    MapCard(std::int32_t cardId, std::int32_t level) noexcept : CardId(cardId), Level(level) {}

    std::int32_t CardId;
    std::int32_t Level;
};

class MapCardList {
public:
    MapCardList() = default;

    std::vector<MapCard> List;
    LockStep::Fix64 time;    // s of logic time at which the grant is due
    LockStep::Fix64 incTime; // s after the previous grant
};

} // namespace HotFix_Common
