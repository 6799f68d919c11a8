#pragma once
// The catalog of a map (signed 32-bit): which rules an adventure map follows.
// Only the values the battle core tests are named here.

#include <cstdint>

namespace HotFix_Common {

enum class MapCatalog : std::int32_t {
    None = 0,
    // The magic adventure map: played without a hero, so the local player may
    // send operations without a living one.
    AdventureMagic = 6,
};

} // namespace HotFix_Common
