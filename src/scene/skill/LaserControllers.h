#pragma once
// The skill view controllers that aim a LaserBeamEffect: the tower's beam
// ("bantizan_attack"), which follows each attacked target within the skill's
// reach while the tower can attack, and the healer's beam
// ("medicine_attack"), which never cuts off by distance and lets go of its
// target once the skill time passes 0.6 s. Both templates come from
// "prefab/battle"; a pooled view's next Init only clears the beam's target.
// Main thread.

#include "scene/skill/SkillControllerBase.h"

#include "engine/Handle.h"

namespace HotFix_Common {

class LaserBeamEffect;

class BartizanAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void Attack(const std::vector<TargetObject>& targets) override;
    void End() override;

    [[nodiscard]] LaserBeamEffect* Laser() const noexcept { return m_laser.get(); }

private:
    // Aims the beam at `target` with the skill's reach plus the target's width.
    void OnInitCompleted(BattleUnitObject* target);

    Engine::Handle<LaserBeamEffect> m_laser;
    bool m_bLoading = false;
};

class DHJSAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void Attack(const std::vector<TargetObject>& targets) override;
    void OnUpdate(float skillTime) override;

    [[nodiscard]] LaserBeamEffect* Laser() const noexcept { return m_laser.get(); }

private:
    Engine::Handle<LaserBeamEffect> m_laser;
    bool m_bLoading = false;
};

} // namespace HotFix_Common
