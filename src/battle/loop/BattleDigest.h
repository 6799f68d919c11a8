#pragma once
// The one definition of which state of a battle counts: the digest behind the
// runner's printed state hash and every pinned determinism test. FNV-1a
// (LockStep::StateHasher) over fields written one by one little-endian, never
// a raw struct or std::hash, in id order: teams by team id, a team's players
// by player id, a player's units in its list (creation) order, bullets and
// halos in theirs. The battle is the one in the battle globals, with or
// without a map (the skill worlds run the model alone). Views never enter it.
// Main thread.

#include "lockstep/StateHasher.h"

#include <cstdint>

namespace HotFix_Common {

// The parts of a battle's state a digest covers. A test that needs a
// narrower view of the state than the whole says so by one of the named
// subsets below, never by a selection of fields of its own.
struct DigestParts {
    bool frame = true;   // logic frame, logic time, the end and pause flags
    bool random = true;  // the battle's random stream
    bool players = true; // every team and player: energy and its counters, hand, deck, placements
    bool units = true;   // every unit of every player (life, place, motion, skills, buffs, statuses,
                         // effects, kind state) and the weight list
    bool bullets = true; // the bullets in flight and the halos
    bool map = true;     // the map's rules: poison, treasures, waves, stops, dialogue, tutorial step
};

class BattleDigest {
public:
    BattleDigest() = delete;

    // Every part.
    static constexpr DigestParts kWhole{};

    // The digest of the battle's `parts`.
    [[nodiscard]] static std::uint64_t Of(DigestParts parts = kWhole);
    // Adds the battle's `parts` to `hash` (a test that adds state of its own
    // beyond the battle's, such as a computer player's decisions).
    static void Add(LockStep::StateHasher& hash, DigestParts parts = kWhole);
};

} // namespace HotFix_Common
