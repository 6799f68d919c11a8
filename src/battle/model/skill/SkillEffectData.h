#pragma once
// A unit's record of one effect id that hits have applied to it: the combined
// value (a sum for additive kinds, a product of factors 1 + v/100 for
// percentage kinds) and the node rows that contributed, for the view that
// shows the effect. The unit's effect store keeps one per effect id and
// updates Value; this class only records contributors.

#include "battle/detail/BlockPool.h"

#include "lockstep/Fix64.h"

#include <vector>

namespace HotFix_Common {

class BuffView;
class SkillTargetBase;

class SkillEffectData {
public:
    struct SkillTargetWrap {
        SkillTargetWrap(const SkillTargetBase* base, LockStep::Fix64 value) noexcept
            : Base(base), PlusOrMinus(value > LockStep::Fix64::Zero)
        {}
        const SkillTargetBase* Base; // a contributing row, shared read-only
        bool PlusOrMinus;            // that contribution was above 0
    };

    // `skillTarget` may be none: then no contributor is recorded.
    SkillEffectData(LockStep::Fix64 value, const SkillTargetBase* skillTarget);

    // Records a further contributor unless one of the same skill is recorded.
    void AddSkill(LockStep::Fix64 value, const SkillTargetBase* skillTarget);
    // The contributor the view shows: the first whose sign matches Value's,
    // else the first; none without contributors.
    [[nodiscard]] const SkillTargetBase* GetActiveSkill() const noexcept;
    // Drops this entry's reference on its view and forgets the view, the
    // value and the contributors.
    void Clear();

    LockStep::Fix64 Value;
    // Recycled blocks: a unit's first effect of an id comes with a hit.
    detail::PoolList<SkillTargetWrap> SkillTargets;
    BuffView* View = nullptr; // set by the battle scene; none when headless
};

} // namespace HotFix_Common
