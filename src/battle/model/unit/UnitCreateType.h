#pragma once
// How a unit came to be. Values of the battle rules.

#include <cstdint>

namespace HotFix_Common {

enum class UnitCreateType : std::int32_t {
    None = 0,
    Card = 1,
    Treasure = 2,
    Transform = 3,
    ArsenalTower = 4,
    Map = 5,
};

} // namespace HotFix_Common
