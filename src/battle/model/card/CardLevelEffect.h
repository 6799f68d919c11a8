#pragma once
// The effects of a card level: on the unit the card makes, on that unit's
// skills, and on the units it makes in turn (a nested effect of the same
// form). Read from a level-effect text, a JSON array of exactly three
// elements. Shared read-only once built; whoever extends one works on a copy
// (Clone, Concat).

#include "battle/detail/BlockPool.h"
#include "battle/model/card/LevelEffect_Skill.h"
#include "battle/model/card/LevelEffect_Unit.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class CardLevelEffect {
public:
    // No entries, no make-unit effect.
    CardLevelEffect() = default;
    // Empty (or "null") text: no entries. An array of another length than 3
    // logs "effects.Count != 3" and gives no entries. Malformed JSON or a
    // malformed entry throws TableCellError naming the element.
    explicit CardLevelEffect(std::string_view effectText);

    // A deep copy; a source without a make-unit effect gives a copy whose
    // make-unit effect is an effect without entries.
    [[nodiscard]] std::shared_ptr<CardLevelEffect> Clone() const;
    // A copy of `effect1` followed by copies of `effect2`'s unit and skill
    // effects; at depth 1 the make-unit effects are joined too (at depth 0).
    // None when `effect1` is none.
    [[nodiscard]] static std::shared_ptr<CardLevelEffect> Concat(const CardLevelEffect* effect1,
                                                                 const CardLevelEffect* effect2, std::int32_t depth);

    // Every unit made copies its effects: the lists take recycled blocks.
    detail::PoolList<LevelEffect_Unit> m_effectSelf;
    detail::PoolList<LevelEffect_Skill> m_effectSkill;
    std::shared_ptr<CardLevelEffect> m_effectMakeUnit; // none, or the effect given to units made by these units
};

} // namespace HotFix_Common
