/*
 * Turns one positional JSON row into a card and its chain of levels, and answers lookups by level,
 * unit and name. The constructor fills the fields or throws with the place of the fault attached.
 * The unit and the name are not stored but looked up by card id at each call.
 */
#include "battle/model/card/CardBase.h"

#include "battle/detail/TableCells.h"
#include "battle/model/unit/UnitManager.h"

#include "services/locale/LocaleManager.h"

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

CardBase::CardBase(std::string_view text)
{
    const nlohmann::json row = TableCells::parseArray(TableCells::parse(text, "card row"), "card row");
    std::int32_t column = -1;
    // Notes the column before the cell is read, so the catch block below can name the cell that
    // failed.
    const auto cell = [&](std::int32_t c) -> const nlohmann::json& {
        column = c;
        return TableCells::at(row, static_cast<std::size_t>(c), "card row");
    };
    const auto integer = [&](std::int32_t c) { return TableCells::integerOrText(cell(c), "cell"); };
    bool idRead = false;
    try {
        // Checked before any cell is read. The column reported is the first one absent: a row of
        // 12 cells names column 12.
        if (row.size() < 15) {
            column = static_cast<std::int32_t>(row.size());
            throw TableCellError("card row has " + std::to_string(row.size()) + " cells, needs at least 15");
        }
        m_nCardId = integer(0);
        idRead = true;
        m_cardType = static_cast<CardType>(integer(2));
        m_nCardColor = integer(3);
        m_RaceType = integer(4);
        m_nCardEnergy = integer(5);
        // A negative cost would give energy for placing the card.
        if (m_nCardEnergy < 0)
            throw TableCellError("energy cost " + std::to_string(m_nCardEnergy) + " is below 0");
        m_nCardNumber = integer(6);
        m_sCardSkillDescription = TableCells::text(cell(8));
        m_bCardInList = integer(9) == 1;
        m_nAICatalog = integer(10);
        m_nAISort = integer(11);
        const nlohmann::json levels = TableCells::parseArray(cell(12), "level list");
        // Each level is built from the one before it, so the order of the list matters. The raw
        // pointer stays valid when the vector grows, because the shared pointers own the levels.
        const CardLevel* previous = nullptr;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::string what = "level entry " + std::to_string(i);
            const nlohmann::json entry = TableCells::parseArray(levels[i], what);
            // Reading index 2 first proves that the entry has three cells; the plain indexing
            // below relies on it.
            static_cast<void>(TableCells::at(entry, 2, what));
            const std::int32_t number = TableCells::integerOrText(entry[0], what);
            try {
                auto level = std::make_shared<const CardLevel>(previous, number, TableCells::text(entry[1]),
                                                               TableCells::text(entry[2]), m_nCardId);
                previous = level.get();
                m_cardLevelList.push_back(std::move(level));
            } catch (const TableCellError& e) {
                // The level's own cells name no location: the entry is it.
                throw TableCellError(what + ": " + e.detail());
            }
        }
        m_sVoice = TableCells::text(cell(13));
        m_sBattleView = TableCells::text(cell(14));
    } catch (TableCellError& e) {
        // Caught by non-const reference, so the column and id are added to the exception that the
        // bare throw passes on. The id is added only once cell 0 was read; before that the member
        // still holds its default 0.
        if (column >= 0)
            e.setColumn(column);
        if (idRead)
            e.setRowId(m_nCardId);
        throw;
    }
}

// The upper bound compares with the number of entries, while the search compares each entry's own
// level number. With entries 1, 2 and 3, level 2 gives the second entry and level 5 the last; a
// negative level normally matches none.
std::shared_ptr<const CardLevel> CardBase::getLevelEffect(std::int32_t level) const
{
    if (level == 0 || m_cardLevelList.empty())
        return nullptr;
    if (level > static_cast<std::int32_t>(m_cardLevelList.size()))
        return m_cardLevelList.back();
    for (const auto& l : m_cardLevelList)
        if (l->m_level == level)
            return l;
    return nullptr;
}

std::shared_ptr<const UnitBase> CardBase::getUnitBase() const
{
    return UnitManager::Instance().getUnitBaseById(m_nCardId);
}

// The id in decimal is the key, so card 12 looks up "12".
std::optional<std::string> CardBase::cardName() const
{
    return LocaleManager::GetStringById("cardname", "", std::to_string(m_nCardId));
}

} // namespace HotFix_Common
