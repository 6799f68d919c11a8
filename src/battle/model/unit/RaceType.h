#pragma once
// Race of a player, a card row or a unit row. Values of the start data and
// the definition tables.

#include <cstdint>

namespace HotFix_Common {

enum class RaceType : std::int32_t {
    None = 0,
    Human = 1,
    Orc = 2,
    Demon = 3,
};

} // namespace HotFix_Common
