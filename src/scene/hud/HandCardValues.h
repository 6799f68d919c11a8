#pragma once
// The values a hand card shows and checks, apart from the component so that
// they can be read and tested on their own: the cooldown fill toward the
// card's cost, the names of the face's sprites, the glow colour by card type,
// the range check of a drop (radius around the hero with its tolerance and
// clamp, or the placement band of the magic adventure maps) and the scatter
// of a tapped card. Reads the model only.

#include "engine/Color.h"
#include "engine/PresentationRandom.h"
#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"

#include <cstdint>
#include <string>

namespace HotFix_Common {

class CardData;
class Player;

// The fill of the cooldown overlay ("cd") and of the second image ("bgCd").
struct CooldownFill {
    float cd = 0.0F;
    float bgCd = 1.0F;
};

// c = (E x f + (f - (n - t))) / (C x f), clamped to [0, 1]: how far energy `energy`
// with period `freq`, next point at `nextAdd` and logic time `now` is toward
// `cost`. A card that costs nothing, or a period of zero, counts as charged.
[[nodiscard]] CooldownFill ComputeCooldownFill(std::int32_t energy, LockStep::Fix64 freq, LockStep::Fix64 nextAdd,
                                               LockStep::Fix64 now, std::int32_t cost);

[[nodiscard]] std::string EnergySpriteName(std::int32_t cost);                  // "card_energy_<cost>"
[[nodiscard]] std::string LevelSpriteName(std::int32_t level);                  // "card_level_di_<level>"
[[nodiscard]] std::string BackgroundSpriteName(CardType type);                  // "card_bg_<type>"
[[nodiscard]] std::string PictureSpriteName(std::int32_t cardId, bool compact); // "<id>" or "<id>_cd"
// Entry (type - 1) of the glow list; white for a type outside it.
[[nodiscard]] Engine::Color GlowColour(CardType type);

// The answer of the range check: `ok` and the position to use.
struct RangeCheck {
    bool ok = false;
    LockStep::Fix64 x;
    LockStep::Fix64 z;
};

// Whether `card` of `player` may land at (px, pz). Maps of catalog 6: the
// map's band, the vision limit of team 1 and a walkable, buildable cell.
// Other maps: within the player's radius of its hero; a unit card 0 to 0.5
// beyond it is clamped onto the circle. Without a hero (other maps) refused.
[[nodiscard]] RangeCheck CheckPositionInRange(const Player& player, const CardData& card, LockStep::Fix64 px,
                                              LockStep::Fix64 pz);

// The offset of a tapped unit card from its reference unit: a direction from
// two draws in [0, 2) less one (normalised, zero when shorter than 0.00001)
// times a draw between 1.5 and half of `magicSize`. Engine random only.
struct TapOffset {
    float x = 0.0F;
    float z = 0.0F;
};
[[nodiscard]] TapOffset DrawTapOffset(Engine::PresentationRandom& random, LockStep::Fix64 magicSize);

} // namespace HotFix_Common
