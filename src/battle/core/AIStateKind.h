#pragma once
// The computer player's behaviour-state classes a map offers, by name, and
// the two ordered lists a map hands to a new state machine: `builders` (the
// order in which the machine offers states) and `buildersNoTarget`. The
// computer player turns each kind into its class's shared builder; the map
// only decides which kinds and in which order.

#include <cstdint>
#include <vector>

namespace HotFix_Common {

enum class AIStateKind : std::int32_t {
    Attack_ArsenalTower,
    Attack_LongestUnit,
    Avoid_Magic,
    Avoid_Building,
    Avoid_Soldier,
    Avoid_Hurt2,
    Avoid_Hurt3,
    MoveToTreasure_Box,
    MoveToTreasure_ArsenalTower,
    MoveToTreasure_Energy,
    MoveToTreasure_BoxAT3v3Treasure,
    MoveToTreasure_BoxATPickTreasure,
    MoveToTreasure_BotPurify,
    MoveToExceedDistanceTreasure_Box,
    MoveToExceedDistanceTreasure_ArsenalTower,
    MoveToExceedDistanceTreasure_Energy,
    // A running state of a class no map lists (move-to, hold): it has no
    // builder and is only ever reported as a machine's current state.
    Other,
};

struct AIStateBuilderLists {
    std::vector<AIStateKind> builders;
    std::vector<AIStateKind> buildersNoTarget;

    friend bool operator==(const AIStateBuilderLists&, const AIStateBuilderLists&) = default;
};

} // namespace HotFix_Common
