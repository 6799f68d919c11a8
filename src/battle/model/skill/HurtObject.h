#pragma once
// One hit of a skill-target node on one unit: the signed amount (below 0
// harms, above 0 heals), who made it, whom it hits, the node it comes from,
// the kinds of damage, a splash radius and the node's remaining effects.
// Built by SkillFix::makeHurtObject; started for targets hit at once, copied
// and started by bullets when they arrive, applied by buffs on their ticks.
// A value type: copy and move copy every field. Copy() is the hurt object's
// own copy rule (no splash, no buff removal) that splashes hand out.

#include "battle/detail/BlockPool.h"
#include "battle/model/skill/HitEffect.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class SkillTargetData;
class TargetObject;

class HurtObject {
public:
    // Damage 0, no effects, everything else none, 0 or false.
    HurtObject();
    // Damage, maker, target, node, hurt type, the same effect list and the
    // sound name of `other`; splash radius 0 and no buff removal.
    [[nodiscard]] static HurtObject Copy(const HurtObject& other);

    // The target becomes the target object's unit, then start().
    void start(const TargetObject& targetObject);
    // Applies the hit, shows it, splashes it and makes the node's units at the target.
    void start();
    // The node's hit sound and scale change on the target's view.
    void ShowHurtAnimation();
    // With the remove-debuff flag: the target's removable buffs go.
    void RemoveDebuff();
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] LockStep::Fix64 Damage() const noexcept { return m_fixDamage; }
    void Damage(LockStep::Fix64 v) noexcept { m_fixDamage = v; }
    [[nodiscard]] BattleUnitObject* Maker() const noexcept { return m_maker; }
    void Maker(BattleUnitObject* v) noexcept { m_maker = v; }
    [[nodiscard]] BattleUnitObject* Target() const noexcept { return m_target; }
    void Target(BattleUnitObject* v) noexcept { m_target = v; }
    [[nodiscard]] SkillTargetData* SkillTarget() const noexcept { return m_skillTarget; }
    void SkillTarget(SkillTargetData* v) noexcept { m_skillTarget = v; }
    [[nodiscard]] std::int32_t hurtType() const noexcept { return m_hurtType; }
    void hurtType(std::int32_t v) noexcept { m_hurtType = v; }
    [[nodiscard]] LockStep::Fix64 Explode() const noexcept { return m_nExplode; }
    void Explode(LockStep::Fix64 v) noexcept { m_nExplode = v; }
    [[nodiscard]] const std::optional<std::string>& Audio() const noexcept { return m_strAudio; }
    void Audio(std::optional<std::string> v) { m_strAudio = std::move(v); }
    [[nodiscard]] bool CanRemoveDebuff() const noexcept { return m_bCanRemoveDebuff; }
    void CanRemoveDebuff(bool v) noexcept { m_bCanRemoveDebuff = v; }
    [[nodiscard]] std::span<const HitEffect> listEffect() const noexcept;
    // Appends to the list this hurt object shares with its copies made after
    // the first effect (the builder adds every effect before any copy).
    void AddEffect(const HitEffect& effect);

private:
    LockStep::Fix64 m_fixDamage;
    BattleUnitObject* m_maker = nullptr;
    BattleUnitObject* m_target = nullptr;
    SkillTargetData* m_skillTarget = nullptr;
    std::int32_t m_hurtType = 0;
    LockStep::Fix64 m_nExplode; // world units
    // Shared with every copy; nothing changes it once the hurt object is built.
    // Made by the first AddEffect: most hits carry no effect, and a hit is
    // built every time a skill lands, so an empty list costs no allocation.
    // The record and its buffer take recycled blocks (detail::BlockPool).
    std::shared_ptr<detail::PoolList<HitEffect>> m_listEffect;
    std::optional<std::string> m_strAudio;
    bool m_bCanRemoveDebuff = false;
};

} // namespace HotFix_Common
