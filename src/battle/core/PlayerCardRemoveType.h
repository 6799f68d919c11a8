#pragma once
// How a player's hand loses a placed card: close the gap (DeleteFromList) or
// keep a fixed row of slots and empty the slot (SetCardNull). Values of the
// map rules.

#include <cstdint>

namespace HotFix_Common {

enum class PlayerCardRemoveType : std::int32_t {
    DeleteFromList = 1,
    SetCardNull = 2,
};

} // namespace HotFix_Common
