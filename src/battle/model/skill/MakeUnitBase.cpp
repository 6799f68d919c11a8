/*
 * Decodes a positional table row into a make-unit record and prints it back as text. The text
 * constructor only parses and hands the result to the row constructor, where cell 0 decides which
 * further cells are read and which members they fill. Members that a layout doesn't use keep their
 * header defaults, so the other values mean something only together with the type.
 */
#include "battle/model/skill/MakeUnitBase.h"

#include "battle/detail/TableCells.h"

namespace HotFix_Common {

using detail::TableCells;

namespace {

std::int32_t cell(const nlohmann::json& row, std::size_t index, const char* name)
{
    return TableCells::integer(TableCells::at(row, index, "make-unit row"), name);
}

} // namespace

MakeUnitBase::MakeUnitBase(std::string_view text)
    : MakeUnitBase(detail::TableCell{TableCells::parseArrayText(text, "make-unit row")})
{}

MakeUnitBase::MakeUnitBase(detail::TableCell cellRow)
{
    const nlohmann::json& row = cellRow.json;
    m_type = static_cast<MakeUnitType>(cell(row, 0, "make-unit type"));
    switch (m_type) {
    case MakeUnitType::ToUnits:
        m_unitId = cell(row, 1, "make-unit unit id");
        m_nAmount = cell(row, 2, "make-unit amount");
        break;
    case MakeUnitType::ToDecks:
        m_unitId = cell(row, 1, "make-unit unit id");
        m_nAmount = cell(row, 2, "make-unit amount");
        m_nLevel = cell(row, 3, "make-unit level");
        break;
    case MakeUnitType::ToDecksRandom:
        // Cell 1 is a race here, not a unit id: [3, 2, 1, 5, 1] gives race Orc, amount 1, level 5
        // and card type Solider, while m_unitId stays 0.
        m_race = static_cast<MakeUnitRace>(cell(row, 1, "make-unit race"));
        m_nAmount = cell(row, 2, "make-unit amount");
        m_nLevel = cell(row, 3, "make-unit level");
        m_CardType = static_cast<MakeUnitCardType>(cell(row, 4, "make-unit card type"));
        break;
    case MakeUnitType::ToUnitsRandom:
        m_race = static_cast<MakeUnitRace>(cell(row, 1, "make-unit race"));
        m_nAmount = cell(row, 2, "make-unit amount");
        m_nLevel = cell(row, 3, "make-unit level");
        break;
    }
}

std::string MakeUnitBase::ToString() const
{
    // The cast lets enums and plain integers share one path, so enums print as numbers: [4, 0, 2,
    // 3] ends in "race = 0, amount = 2, level = 3".
    const auto n = [](auto v) { return std::to_string(static_cast<std::int32_t>(v)); };
    switch (m_type) {
    case MakeUnitType::ToUnits:
    case MakeUnitType::ToDecks:
        return "type = " + n(m_type) + ", unitId = " + n(m_unitId) + ", amount = " + n(m_nAmount);
    case MakeUnitType::ToDecksRandom:
        return "type = " + n(m_type) + ", race = " + n(m_race) + ", amount = " + n(m_nAmount) +
            ", level = " + n(m_nLevel) + ", cardType = " + n(m_CardType);
    case MakeUnitType::ToUnitsRandom:
        return "type = " + n(m_type) + ", race = " + n(m_race) + ", amount = " + n(m_nAmount) +
            ", level = " + n(m_nLevel);
    }
    // Reached for a type outside 1..4, which the constructor accepts.
    return "null";
}

} // namespace HotFix_Common
