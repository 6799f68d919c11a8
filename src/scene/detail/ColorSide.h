#pragma once
// The side colour of skins and effects: Blue for the local player's side (or
// team 1 in a replay), Red for every other team, the treasure team included.

namespace HotFix_Common {

enum class ColorSide : int { None = 0, Blue = 1, Red = 2 };

} // namespace HotFix_Common
