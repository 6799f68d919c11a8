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

#include <functional>

namespace HotFix_Common {

class LaserBeamEffect;

// What both beams share: the beam, loaded once under the unit and aimed at
// nothing until an attack aims it.
class LaserBeamController : public SkillControllerBase {
public:
    [[nodiscard]] LaserBeamEffect* Laser() const noexcept { return m_laser.get(); }

protected:
    // The base's Init, then the beam's target cleared or, the first time,
    // the template `name` loaded: `place` sets its object under the unit,
    // `ready` (when given) readies the beam found in it.
    void InitBeam(SkillData& skill, UnitController* unitView, const char* name,
                  std::function<void(Engine::GameObject&)> place, std::function<void(LaserBeamEffect&)> ready);

    Engine::Handle<LaserBeamEffect> m_laser;

private:
    bool m_bLoading = false;
};

class BartizanAttackController : public LaserBeamController {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void Attack(std::span<const TargetObject> targets) override;
    void End() override;

private:
    // Aims the beam at `target` with the skill's reach plus the target's width.
    void OnInitCompleted(BattleUnitObject* target);
};

class DHJSAttackController : public LaserBeamController {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void Attack(std::span<const TargetObject> targets) override;
    void OnUpdate(float skillTime) override;
};

} // namespace HotFix_Common
