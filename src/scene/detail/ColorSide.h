#pragma once
// The side colour of skins and effects: Blue is the local player's side (or
// team 1 in a replay); every other team, the treasure team included, is Red.
// Components that recolour treat every value but Blue as red.

namespace HotFix_Common {

enum class ColorSide : int { None = 0, Blue = 1, Red = 2 };

} // namespace HotFix_Common
