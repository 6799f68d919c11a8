#pragma once
// A player without start data: the owner a map makes for units of its own
// (crystals). Energy 0, no energy clock, no hero.

#include "battle/model/player/Player.h"

namespace HotFix_Common {

class PlayerCrystal : public Player {
public:
    static constexpr std::int32_t ID = 10001;

    explicit PlayerCrystal(std::int32_t index = 0) : Player(ID, index) {}
};

} // namespace HotFix_Common
