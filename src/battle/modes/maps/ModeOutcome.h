#pragma once
// What a battle of a mode came to, read from its map once it has run: the
// waves or rounds the map sent, the crystals and lane towers that fell to
// damage (not to a life timer), and the units the battle-entry dialogue made.
// The headless runner reports it beside the state hash, so that its tests
// see the rules play, not only the same numbers twice.

#include <cstdint>

namespace HotFix_Common {

class MapObject;

struct ModeOutcome {
    // Three-against-three waves spent with their lanes, tower-defence rounds
    // of every base, the enemy waves of the tower-defence adventure, the waves
    // of both face-to-face sides; 0 on maps without waves.
    std::int32_t waves = 0;
    // The map's crystals that are killed with no hit points left.
    std::int32_t crystalsKilledByDamage = 0;
    // Three-against-three lane towers killed with no hit points left.
    std::int32_t towersKilledByDamage = 0;
    // Units the map's battle-entry dialogue made (adventure maps).
    std::int32_t dialogueUnits = 0;

    // The outcome of `map` as it stands now.
    [[nodiscard]] static ModeOutcome Of(const MapObject& map);
};

} // namespace HotFix_Common
