#pragma once
// The views that skills, hurt objects and the unit-changing effects drive on
// the units they touch: skill controllers, hit skins and sounds, scale
// changes, knock-off shows and cached animations. The battle scene registers
// its implementation, which forwards to each unit's view; the model calls it
// only for units that have a view (m_viewController set) and runs whole
// without it. Every operation defaults to nothing so a test double records
// only what it cares about. Main thread, inside or between logic frames.

#include "lockstep/FixVector3.h"

#include <string>
#include <string_view>

namespace HotFix_Common {

class BattleUnitObject;
class SkillController;
class SkillData;
class SkillEffectData;
class SkillTargetData;

class SkillViews {
public:
    virtual ~SkillViews() = default;

    // The controller of `skill` on the unit's view: the child object
    // `objectName` ("[skill]" + id) when it has one, else a new child with the
    // controller class `className` ("SkillController", or "HotFix_BattleView."
    // + ctrl). None when the unit has no view object.
    virtual SkillController* BindSkillController(SkillData& /*skill*/, const std::string& /*objectName*/,
                                                 const std::string& /*className*/)
    {
        return nullptr;
    }

    // UnitController::CheckViewAnimationIsNull: the view has no animation loaded.
    [[nodiscard]] virtual bool CheckViewAnimationIsNull(const BattleUnitObject& /*unit*/) { return false; }
    // The node's hit skins on the unit's view (UnitController::ShowHitSkin).
    virtual void ShowHitSkin(BattleUnitObject& /*unit*/, const SkillTargetData& /*node*/) {}
    // The hit skins of type Hit of a buff node at the view's hit point (scale 0.5).
    virtual void ShowBuffHitSkin(BattleUnitObject& /*unit*/, const SkillTargetData& /*node*/) {}
    virtual void PlaySound(BattleUnitObject& /*unit*/, std::string_view /*name*/) {}
    // The unit's render scale changed: the view's local scale on all axes
    // and its health bar placed again.
    virtual void SetLocalScale(BattleUnitObject& /*unit*/, float /*scale*/) {}
    virtual void ShowKnockOff(BattleUnitObject& /*unit*/) {}
    // UnitController::ShowCachedAnimation on the caster's view (effect 29).
    virtual void ShowCachedAnimation(BattleUnitObject& /*unit*/, std::string_view /*bundle*/,
                                     std::string_view /*name*/, LockStep::FixVector3 /*position*/,
                                     std::string_view /*animation*/, float /*scale*/, bool /*parented*/,
                                     float /*xScale*/)
    {
    }
    // A stored effect of the unit changed (reckonEffect).
    virtual void ShowAttributeChange(BattleUnitObject& /*unit*/, SkillEffectData& /*effect*/, int /*effectId*/) {}
    // The unit gained HP (DoAddHp) or lost it (DoDecHp); the whole amount.
    virtual void ShowHpChange(BattleUnitObject& /*unit*/, LockStep::Fix64 /*amount*/) {}

    // Main thread. Registering none removes the views.
    static void Register(SkillViews* views) noexcept { s_views = views; }
    [[nodiscard]] static SkillViews* Registered() noexcept { return s_views; }

private:
    static inline SkillViews* s_views = nullptr;
};

} // namespace HotFix_Common
