#pragma once
// The roles a unit takes in the first separation pass, both read from its
// fields at once: the team manager's snapshot of the pass asks them of every
// unit each frame. Main thread.

namespace HotFix_Common {

class BattleUnitObject;

struct SeparationRoles {
    bool earlier; // BattleUnitObject::SeparatesAsEarlier
    bool later;   // SeparatesAsLater, and neither a building nor a crystal: it looks for overlaps
};

// Defined beside SeparatesAsEarlier and SeparatesAsLater, and answering as they do.
[[nodiscard]] SeparationRoles SeparationRolesOf(const BattleUnitObject& unit);

} // namespace HotFix_Common
