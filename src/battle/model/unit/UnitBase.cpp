// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/unit/UnitBase.h"

#include "battle/core/GameData.h"
#include "battle/detail/TableCell.h"
#include "battle/detail/TableCells.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillTargetBase.h"

#include "services/locale/LocaleManager.h"

#include <charconv>
#include <cmath>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;

namespace {

constexpr std::size_t kColumns = 26;

// Hit effects (node column 5) and hit attributes (node column 27) of every
// node of `skill` carry known effect ids, so that no unknown id reaches the
// kind table inside a battle.
void checkEffectIds(const SkillBase& skill)
{
    std::int32_t index = 0;
    for (const SkillTargetBase& node : skill.skillTargets()) {
        for (const auto& [nodeColumn, list] :
             {std::pair{5, &node.stHitEffects()}, std::pair{27, &node.hitAttributes()}})
            for (const HitEffect& e : *list)
                if (!UnitBase::IsKnownEffectId(e.id())) {
                    TableCellError error("hit effect id " + std::to_string(e.id()) + " is outside 0 to 44 and 99");
                    error.setSkillId(skill.skillId());
                    error.setNodeIndex(index);
                    error.setNodeId(node.stTargetId());
                    error.setColumn(nodeColumn);
                    throw error;
                }
        ++index;
    }
}

} // namespace

bool UnitBase::IsKnownEffectId(std::int32_t id) noexcept
{
    return (id >= 0 && id < GameData::kStateTypeCount) || id == 99;
}

std::string UnitBase::AtkDistanceDescription() const
{
    if (m_unitAtkDistanceDescription <= 90.0F)
        return LocaleManager::GetStringById(LocaleManager::SYSTEM, "CardInfo", "AtkDistance_jz").value_or("");
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, m_unitAtkDistanceDescription / 40.0F);
    return std::string(digits, written.ptr) +
        LocaleManager::GetStringById(LocaleManager::SYSTEM, "CardInfo", "Meter").value_or("");
}

UnitBase::UnitBase(std::string_view text)
{
    const nlohmann::json row = TableCells::parseArray(TableCells::parse(text, "unit row"), "unit row");
    std::int32_t column = -1;
    const auto cell = [&](std::int32_t c) -> const nlohmann::json& {
        column = c;
        return TableCells::at(row, static_cast<std::size_t>(c), "unit row");
    };
    const auto integer = [&](std::int32_t c) { return TableCells::integerOrText(cell(c), "cell"); };
    // A table distance: the integer divided by the distance ratio.
    const auto distance = [&](std::int32_t c) { return Fix64(integer(c)) / GameData::g_nDistanceRatio; };
    try {
        m_id = integer(0);
        if (row.size() < kColumns) {
            column = static_cast<std::int32_t>(row.size());
            throw TableCellError("unit row has " + std::to_string(row.size()) + " cells, needs " +
                                 std::to_string(kColumns));
        }
        m_unitName = TableCells::text(cell(1));
        m_unitSkin = TableCells::text(cell(2));
        m_unitType = static_cast<CardType>(integer(3));
        m_unitAtkDescription = TableCells::text(cell(4));
        // A unit without hit points would die on its first frame, one with a
        // negative reach could never attack: neither can play.
        if (const std::int32_t reach = integer(5); reach < 0)
            throw TableCellError("reach " + std::to_string(reach) + " is below 0");
        m_unitAtkDistance = distance(5);
        m_unitAtkDistanceDescription = TableCells::numberOrText(cell(5), "cell");
        m_unitHp = integer(6);
        if (m_unitHp <= 0)
            throw TableCellError("hit points " + std::to_string(m_unitHp) + " are not above 0");
        m_unitAtkSpeed = Fix64(TableCells::numberOrText(cell(7), "cell"));
        m_unitMoveSpeed = distance(8);
        m_unitLiveDuration = integer(9);
        m_unitRace = integer(11);
        m_unitArmor = integer(12);
        // The scale multiplies the body sizes, so it is read first; sizes are
        // computed in single precision as every client does. An infinite
        // float would become the most negative Fix64.
        m_unitScale = TableCells::numberOrText(cell(13), "cell") * 1.1F;
        if (!std::isfinite(m_unitScale))
            throw TableCellError("scale " + row[13].dump() + " times 1.1 is beyond single precision");
        m_unitRemoveDelay = integer(14);
        const nlohmann::json sizes = TableCells::parseArray(cell(10), "body sizes");
        static_cast<void>(TableCells::at(sizes, 4, "body sizes"));
        const auto size = [&](std::size_t i) {
            const float value = m_unitScale * (TableCells::numberOrText(sizes[i], "body size") / 75.0F);
            if (!std::isfinite(value))
                throw TableCellError("body size " + sizes[i].dump() + " times the scale is beyond single precision");
            return Fix64(value);
        };
        m_unitY = size(0);
        m_unitHeight = size(1);
        m_unitBodyWidth = size(2);
        m_unitWidth = size(3);
        m_unitWeight = TableCells::integerOrText(sizes[4], "body weight");
        m_unitInBattle = integer(17);
        m_unitVisionDistance = distance(18);
        m_unitExtraAtkDistance = distance(19);
        m_unitAntiStealth = integer(20) == 1;
        if (!TableCells::text(cell(21)).empty()) {
            for (const nlohmann::json& pair : TableCells::parseArray(row[21], "attribute list")) {
                const HitEffect& e =
                    m_unitAddAttributes.emplace_back(detail::TableCell{TableCells::parseArray(pair, "attribute")});
                if (!IsKnownEffectId(e.id()))
                    throw TableCellError("attribute effect id " + std::to_string(e.id()) +
                                         " is outside 0 to 44 and 99");
            }
        }
        m_nAICatalog = integer(22);
        m_nAISort = integer(23);
        m_bAIAvoid = integer(24);
        // A malformed skill row names the skill, its node and its own column.
        for (const nlohmann::json& skill : TableCells::parseArray(cell(25), "skill list")) {
            if (skill.is_array())
                m_unitSkills.push_back(std::make_shared<const SkillBase>(detail::TableCell{skill}));
            else
                m_unitSkills.push_back(std::make_shared<const SkillBase>(TableCells::text(skill)));
            checkEffectIds(*m_unitSkills.back());
        }
    } catch (TableCellError& e) {
        // The column of this row, unless the error lies inside a skill row.
        if (column >= 0 && !e.skillId() && !e.nodeIndex() && !e.nodeId())
            e.setColumn(column);
        if (column > 0)
            e.setRowId(m_id);
        throw;
    }
}

} // namespace HotFix_Common
