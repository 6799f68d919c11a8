#pragma once
// The catalog of a map (signed 32-bit): which rules an adventure map follows.

#include <cstdint>

namespace HotFix_Common {

enum class MapCatalog : std::int32_t {
    None = 0,
    AdventureBattle = 1,
    AdventureEnergyFastRecovery = 2,
    AdventureTD = 3,
    AdventurePickTreasure = 4,
    AdventureCardSelect = 5,
    // The magic adventure map: played without a hero, so the local player may
    // send operations without a living one.
    AdventureMagic = 6,
    NavHelp = 99,
};

} // namespace HotFix_Common
