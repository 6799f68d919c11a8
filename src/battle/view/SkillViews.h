#pragma once
// The skill view controllers of the battle scene: the scene installs its
// implementation in the view set (BattleViews), which binds each skill of a
// unit with a view to a controller on that view (SkillData::InitSkillController).
// Without it the null views bind none: the skills run whole and no controller
// exists. What hits show on the units
// themselves goes through each unit's UnitController. Main thread.

#include <string>

namespace HotFix_Common {

class SkillController;
class SkillData;

class SkillViews {
public:
    virtual ~SkillViews() = default;

    // The controller of `skill` on its unit's view: the child object
    // `objectName` ("[skill]" + id) when the view has one, else a new child
    // with the controller class `className` ("SkillController", or
    // "HotFix_BattleView." + ctrl). None when the view has no scene object.
    virtual SkillController* BindSkillController(SkillData& skill, const std::string& objectName,
                                                 const std::string& className) = 0;
};

// Binds no controller.
class NullSkillViews final : public SkillViews {
public:
    SkillController* BindSkillController(SkillData&, const std::string&, const std::string&) override
    {
        return nullptr;
    }
};

} // namespace HotFix_Common
