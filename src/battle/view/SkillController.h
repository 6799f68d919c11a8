#pragma once
// sim-float: skill time for the view controller, hit-skin render scale, scatter radii from the table ratio, 0.707 diagonal, view arguments
// The view controller of one running skill (its animation, sounds and effect
// objects), made by the battle scene for a unit's view. The skill calls it
// and never reads it back; a skill without a controller (headless battles,
// units without views) runs the same.

#include <span>

namespace HotFix_Common {

class BattleUnitObject;
class SkillData;
class TargetObject;
class UnitController;

class SkillController {
public:
    virtual ~SkillController() = default;

    // Once, when the unit's view binds the skill.
    virtual void Init(SkillData& skill, UnitController* unitView) = 0;
    // A run starts; `startTarget` is the unit the owner aimed it at, or none.
    virtual void OnStart(BattleUnitObject* startTarget) = 0;
    // Every logic frame of a run, with the skill time in seconds (a view value).
    virtual void OnUpdate(float skillTime) = 0;
    // The last root node fired this frame; the targets of the first node that fired.
    virtual void Attack(std::span<const TargetObject> targets) = 0;
    // The run ended.
    virtual void Stop() = 0;
    // The unit is removed: the controller lets go of its effects.
    virtual void End() = 0;
    // The skill `skill` goes: the controller reads nothing of it any more.
    virtual void SkillGone(SkillData& /*skill*/) {}
};

} // namespace HotFix_Common
