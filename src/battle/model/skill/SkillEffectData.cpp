/*
 * Keeps the rows behind one stored effect, at most one per skill id, and picks among them by sign
 * for display; Clear gives the view back and empties the record.
 */
#include "battle/model/skill/SkillEffectData.h"

#include "battle/model/skill/SkillTargetBase.h"
#include "battle/view/BuffView.h"

namespace HotFix_Common {

using LockStep::Fix64;

SkillEffectData::SkillEffectData(Fix64 value, const SkillTargetBase* skillTarget) : Value(value)
{
    if (skillTarget)
        SkillTargets.emplace_back(skillTarget, value);
}

void SkillEffectData::AddSkill(Fix64 value, const SkillTargetBase* skillTarget)
{
    // A wrap without a row cannot be told apart by skill; none is recorded.
    if (!skillTarget)
        return;
    for (const SkillTargetWrap& w : SkillTargets)
        if (w.Base && w.Base->ID() == skillTarget->ID())
            return;
    SkillTargets.emplace_back(skillTarget, value);
}

const SkillTargetBase* SkillEffectData::GetActiveSkill() const noexcept
{
    if (SkillTargets.empty())
        return nullptr;
    // Contributions of 5 and -8 with a sum of -3 show the second row.
    const bool positive = Value > Fix64::Zero;
    for (const SkillTargetWrap& w : SkillTargets)
        if (w.PlusOrMinus == positive)
            return w.Base;
    return SkillTargets.front().Base;
}

void SkillEffectData::Clear()
{
    // View is forgotten before Remove runs, so a call back into this entry finds no view to remove
    // twice.
    if (BuffView* view = View) {
        View = nullptr;
        view->Remove(*this);
    }
    SkillTargets.clear();
    Value = Fix64::Zero;
}

} // namespace HotFix_Common
