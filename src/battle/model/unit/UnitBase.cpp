// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/unit/UnitBase.h"

#include "battle/core/GameData.h"
#include "battle/detail/JsonCells.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/detail/SkillRowCell.h"

#include <cmath>
#include <stdexcept>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;

std::string Column(std::size_t index) { return "column " + std::to_string(index); }

std::int32_t IntAt(const nlohmann::json& row, std::size_t index)
{
    return detail::CellInt(detail::At(row, index, Column(index)), Column(index));
}

// A table distance: the integer divided by the distance ratio.
Fix64 DistanceAt(const nlohmann::json& row, std::size_t index)
{
    return Fix64(IntAt(row, index)) / GameData::g_nDistanceRatio;
}

} // namespace

UnitBase::UnitBase(std::string_view text)
{
    const nlohmann::json row = detail::CellArray(detail::ParseJson(text, "unit row"), "unit row");
    if (row.size() < 21)
        throw std::runtime_error("unit row: " + std::to_string(row.size()) + " columns, at least 21 expected");
    m_id = IntAt(row, 0);
    m_unitName = detail::CellText(row[1]);
    m_unitSkin = detail::CellText(row[2]);
    m_unitType = static_cast<CardType>(IntAt(row, 3));
    m_unitAtkDistance = DistanceAt(row, 5);
    m_unitHp = IntAt(row, 6);
    m_unitMoveSpeed = DistanceAt(row, 8);
    m_unitLiveDuration = IntAt(row, 9);
    m_unitRace = IntAt(row, 11);
    m_unitArmor = IntAt(row, 12);
    // The scale multiplies the body sizes, so it is read first; sizes are
    // computed in single precision as every client does.
    // An infinite float would become the most negative Fix64.
    m_unitScale = detail::CellFloat(row[13], Column(13)) * 1.1F;
    if (!std::isfinite(m_unitScale))
        throw std::runtime_error(Column(13) + ": scale " + row[13].dump() + " times 1.1 is beyond single precision");
    const nlohmann::json sizes = detail::CellArray(row[10], Column(10));
    if (sizes.size() < 5)
        throw std::runtime_error(Column(10) + ": fewer than 5 body sizes");
    const auto size = [&](std::size_t i) {
        const float value = m_unitScale * (detail::CellFloat(sizes[i], Column(10)) / 75.0F);
        if (!std::isfinite(value))
            throw std::runtime_error(Column(10) + ": size " + sizes[i].dump() +
                                     " times the scale is beyond single precision");
        return Fix64(value);
    };
    m_unitY = size(0);
    m_unitHeight = size(1);
    m_unitBodyWidth = size(2);
    m_unitWidth = size(3);
    m_unitWeight = detail::CellInt(sizes[4], Column(10));
    m_unitVisionDistance = DistanceAt(row, 18);
    m_unitExtraAtkDistance = DistanceAt(row, 19);
    m_unitAntiStealth = IntAt(row, 20) == 1;
    if (row.size() > 22)
        m_nAICatalog = IntAt(row, 22);
    if (row.size() > 23)
        m_nAISort = IntAt(row, 23);
    if (row.size() > 24)
        m_bAIAvoid = IntAt(row, 24);
    if (row.size() > 21 && !detail::CellText(row[21]).empty()) {
        for (const nlohmann::json& pair : detail::CellArray(row[21], Column(21)))
            m_unitAddAttributes.emplace_back(SkillRowCell{detail::CellArray(pair, Column(21))});
    }
    // A malformed skill row throws SkillRowError naming the skill, node and column.
    if (row.size() > 25) {
        for (const nlohmann::json& skill : detail::CellArray(row[25], Column(25))) {
            if (skill.is_array())
                m_unitSkills.push_back(std::make_shared<const SkillBase>(SkillRowCell{skill}));
            else
                m_unitSkills.push_back(std::make_shared<const SkillBase>(detail::CellText(skill)));
        }
    }
}

} // namespace HotFix_Common
