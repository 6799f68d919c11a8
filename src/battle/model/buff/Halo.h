#pragma once
// A halo that a unit raises with a halo node, in the least form the skill
// code needs: its bearer and node, the update flag, and the effect value it
// lends the units it holds (the node's hit effects of that id). Which units
// it holds is decided by the halos of the battle model, which replace this
// form; here the list is kept as it is given.

#include "lockstep/Fix64.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class SkillTargetData;

class Halo {
public:
    Halo(BattleUnitObject* unit, SkillTargetData* skillTarget) noexcept : m_unit(unit), m_skillTarget(skillTarget) {}

    // The id of the halo's node row (SkillTargetBase::ID), as for buffs.
    [[nodiscard]] std::int32_t buffId() const noexcept;
    // The node's hit effects of `effectId`, summed; 0 once ended.
    [[nodiscard]] LockStep::Fix64 GetEffectValue(std::int32_t effectId) const noexcept;
    // Drops the halo's units (and the units' links to it).
    void ClearUnit() noexcept;
    // Takes a unit in (once).
    void AddUnit(BattleUnitObject* unit);
    // Re-examines one unit: this form drops it, the next update takes it anew.
    void ResetUnit(BattleUnitObject* unit);

    BattleUnitObject* m_unit;
    SkillTargetData* m_skillTarget;
    bool m_bNeedUpdate = false;
    bool m_bIsEnd = false;
    std::vector<BattleUnitObject*> m_listUnits; // the units it holds, in the order taken
};

} // namespace HotFix_Common
