/*
 * Parses a level-effect text into unit effects, skill effects and an optional nested effect, and
 * copies or joins such effects. The constructor and Clone both recurse along the nested effect.
 * Concat starts from a Clone, so neither of its sources is changed.
 */
#include "battle/model/card/CardLevelEffect.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/detail/TableCells.h"

#include "services/util/EngineTools.h"

#include <string>

namespace HotFix_Common {

namespace {

using detail::TableCells;
using LockStep::Fix64;

bool IsEmptyText(std::string_view text) { return text.empty() || text == "null"; }

} // namespace

CardLevelEffect::CardLevelEffect(std::string_view effectText)
{
    if (IsEmptyText(effectText))
        return;
    const nlohmann::json effects =
        TableCells::parseArray(TableCells::parse(effectText, "level effect"), "level effect");
    if (effects.size() != 3) {
        EngineTools::LogError("effects.Count != 3");
        return;
    }
    const nlohmann::json self = TableCells::parseArray(effects[0], "level effect unit effects");
    for (std::size_t i = 0; i < self.size(); ++i) {
        const std::string what = "level effect unit effect " + std::to_string(i);
        const nlohmann::json entry = TableCells::parseArray(self[i], what);
        LevelEffect_Unit e;
        e.m_id = TableCells::integerOrText(TableCells::at(entry, 0, what), what);
        // With a distance ratio of 100, an entry [17, 250] is stored as 2.5, while [5, 250] stays
        // 250.
        e.m_value = Fix64(TableCells::integerOrText(TableCells::at(entry, 1, what), what));
        // Distances and speeds are in table units.
        if (e.m_id == 17 || e.m_id == 18)
            e.m_value = e.m_value / GameData::g_nDistanceRatio;
        m_effectSelf.push_back(e);
    }
    const nlohmann::json skill = TableCells::parseArray(effects[1], "level effect skill effects");
    for (std::size_t i = 0; i < skill.size(); ++i) {
        const std::string what = "level effect skill effect " + std::to_string(i);
        const nlohmann::json entry = TableCells::parseArray(skill[i], what);
        LevelEffect_Skill e;
        e.m_type = TableCells::integerOrText(TableCells::at(entry, 0, what), what);
        e.m_target = TableCells::integerOrText(TableCells::at(entry, 1, what), what);
        e.m_id = TableCells::integerOrText(TableCells::at(entry, 2, what), what);
        e.m_value = TableCells::integerOrText(TableCells::at(entry, 3, what), what);
        m_effectSkill.push_back(e);
    }
    const nlohmann::json makeUnit = TableCells::parseArray(effects[2], "level effect make-unit effect");
    // Any other length, such as an empty array, leaves the nested effect null without a log line;
    // this is where the recursion ends.
    if (makeUnit.size() == 3)
        m_effectMakeUnit = std::make_shared<CardLevelEffect>(makeUnit.dump());
}

// Every unit made clones its level effects: the copies take recycled blocks.
std::shared_ptr<CardLevelEffect> CardLevelEffect::Clone() const
{
    using Pool = detail::PoolAllocator<CardLevelEffect>;
    auto copy = std::allocate_shared<CardLevelEffect>(Pool());
    copy->m_effectSelf = m_effectSelf;
    copy->m_effectSkill = m_effectSkill;
    copy->m_effectMakeUnit =
        m_effectMakeUnit ? m_effectMakeUnit->Clone() : std::allocate_shared<CardLevelEffect>(Pool());
    return copy;
}

std::shared_ptr<CardLevelEffect> CardLevelEffect::Concat(const CardLevelEffect* effect1, const CardLevelEffect* effect2,
                                                         std::int32_t depth)
{
    if (!effect1)
        return nullptr;
    std::shared_ptr<CardLevelEffect> result = effect1->Clone();
    if (!effect2)
        return result;
    // Own entries A followed by B and C from below give A, B, C. Equal ids are not merged, so a
    // reader has to go through the whole list and add them up, as CardData does for id 17.
    result->m_effectSelf.insert(result->m_effectSelf.end(), effect2->m_effectSelf.begin(), effect2->m_effectSelf.end());
    result->m_effectSkill.insert(result->m_effectSkill.end(), effect2->m_effectSkill.begin(),
                                 effect2->m_effectSkill.end());
    // At depth 0 the clone keeps the nested effect of effect1 and ignores that of effect2, so the
    // joining goes one nesting down and stops.
    if (depth == 1)
        result->m_effectMakeUnit = Concat(result->m_effectMakeUnit.get(), effect2->m_effectMakeUnit.get(), 0);
    return result;
}

} // namespace HotFix_Common
