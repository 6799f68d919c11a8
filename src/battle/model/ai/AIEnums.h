#pragma once
// The enumerations of the computer-player tables, with the values the tables
// store. A cell is kept as its number even when it names no value here, so
// that a rule reading it sees what the table says.

#include <cstdint>

namespace HotFix_Common {

// Which units or cards count, by their counter link.
enum class AIIncludeType : std::int32_t { All = 0, OnlyInTarget = 1, OnlyNotInTarget = 2 };
// Whose units or cards count.
enum class AISelectSide : std::int32_t { Friend = 1, Enemy = 2, All = 3 };
// What a condition counts; None makes it hold.
enum class AISelectRange : std::int32_t {
    None = 0,
    Unit = 1,
    InVision = 2,
    InPlaceCardSize = 3,
    InCards = 4,
    InDecks = 5
};
enum class AISelectSign : std::int32_t { None = 0, Equal = 1, GreaterEqual = 2, LessEqual = 3 };
enum class AIEffectSign : std::int32_t { NotExists = 0, Exists = 1 };
// The candidate state filter of a placement rule.
enum class AITargetState : std::int32_t {
    None = 0,
    HP_Decrease_Max = 1,
    HP_Min = 2,
    HP_Max = 3,
    Energy_Min = 4,
    Energy_Max = 5,
    Hero = 6,
};
// The offset distance kind around a candidate.
enum class AITargetDistance : std::int32_t {
    Center = 0,
    Body_Width = 1,
    Attack_Distance = 2,
    Fixed_Distance1 = 3,
    Fixed_Distance2 = 4,
    Fixed_Distance3 = 5,
};
// How one point is chosen among the candidate points.
enum class AITargetPositionType : std::int32_t {
    None = 0,
    Random = 1,
    Max_Enemy = 2,
    Max_Friend = 3,
    Max_Enemy_Building = 4,
    Max_Friend_Building = 5,
    Max_Enemy_Unit = 6,
    Max_Friend_Unit = 7,
    Min_Enemy = 8,
    Min_Friend = 9,
    Min_Distance_To_Center = 10,
};

// AI mask bits the rules themselves read; every other bit only meets the
// masks of the table rows.
namespace AIMask {
inline constexpr std::int32_t CardCatalogFirstDeckCard = 128;     // card m_nAICatalog
inline constexpr std::int32_t CardSortHandsOnPairing = 4;         // card m_nAISort: a spell passes its pairing on
inline constexpr std::int32_t CardSortKeepInHand1 = 64;           // card m_nAISort: a hand change keeps one
inline constexpr std::int32_t CardSortKeepInHand2 = 128;          // card m_nAISort: a hand change keeps one
inline constexpr std::int32_t UnitCatalogPairingFirst = 0x8000;   // unit m_nAICatalog: pairing order
inline constexpr std::int32_t UnitCatalogPairingSecond = 0x10000; // unit m_nAICatalog: pairing order
} // namespace AIMask

} // namespace HotFix_Common
