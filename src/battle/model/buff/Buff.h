#pragma once
// A buff of a skill-target node on one unit, in the least form the skill
// code needs: its node, its stack count, whether it has ended, and its value
// for an effect (the node's buff attributes of that id, once per stack). It
// ends when the node's duration has passed on the buff's own clock. The
// buffs of the battle model (ticks, views) replace this form.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {

class BattleUnitObject;
class SkillTargetData;

class Buff {
public:
    Buff(BattleUnitObject* unit, SkillTargetData* skillTarget) noexcept : m_unit(unit), m_skillTarget(skillTarget) {}

    // The id of the buff's node row (SkillTargetBase::ID).
    [[nodiscard]] std::int32_t buffId() const noexcept;
    // The sum of the node's buff attributes of `effectId`, times the stacks;
    // 0 once ended.
    [[nodiscard]] LockStep::Fix64 GetEffectValue(std::int32_t effectId) const noexcept;
    // One more stack; `restart` also starts the buff's clock again.
    void Overlay(bool restart) noexcept;
    // Advances the buff's clock; it ends once the node's duration has passed.
    void updateLogic(LockStep::Fix64 dt) noexcept;

    BattleUnitObject* m_unit;
    SkillTargetData* m_skillTarget;
    bool m_bIsEnd = false;
    std::int32_t m_nOverlay = 1;
    LockStep::Fix64 m_fixTime; // s since the buff started
};

} // namespace HotFix_Common
