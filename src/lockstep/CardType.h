#pragma once
// CardType: the kind of a card and of the unit it makes. It lives in the
// bottom layer because the footprint rule of UnitWidthUtils depends on it;
// the battle model uses this same enum. Values are those of the definition
// tables and must not change.

#include <cstdint>

enum class CardType : std::int32_t {
    None = 0,
    Soldier = 1,
    Building = 2,
    Magic = 3,
    Hero = 4,
    Treasure = 5,
    Tower = 6,
    ArsenalTower = 7,
    Monster = 8,
    Crystal = 9,
};
