/*
 * Loads the card table from JSON, groups its rows by kind, and answers lookups and random draws.
 * Init fetches the text and hands it to InitAsync, which works on local containers and moves them
 * into the members at the very end, so a failed load leaves the former table in use. The draws
 * pick by position in m_listCard and advance the battle's random stream, so both the order of the
 * table and the number of draws must be the same on every client.
 */
#include "battle/model/card/CardManager.h"

#include "battle/detail/TableCells.h"

#include "lockstep/SRandom.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

constexpr const char* kTablePath = "Json/basic_cards.json";

// Zero switches off the race, type or catalog filter, and a row of race 0 passes for whatever race
// is asked. Type 4 accepts kinds 2 and 3 in addition to kind 4 itself.
bool Passes(const CardBase& row, std::int32_t race, std::int32_t type, std::int32_t catalog, std::int32_t minEnergy,
            std::int32_t maxEnergy)
{
    if (!row.m_bCardInList)
        return false;
    if (race != 0 && row.m_RaceType != 0 && row.m_RaceType != race)
        return false;
    const auto kind = static_cast<std::int32_t>(row.m_cardType);
    if (type != 0 && type != kind && !(type == 4 && (kind == 2 || kind == 3)))
        return false;
    // A catalog of 6 passes a row value of 7 but not one of 2, where only one of the two bits is
    // set.
    if (catalog != 0 && (row.m_nAICatalog & catalog) != catalog)
        return false;
    return minEnergy <= row.m_nCardEnergy && row.m_nCardEnergy <= maxEnergy;
}

} // namespace

CardManager& CardManager::Instance()
{
    // Function-local static: made once, safely against concurrent first use.
    static CardManager instance;
    return instance;
}

std::optional<std::string> CardManager::Init()
{
    const std::optional<std::string> text = SimpleLoader::LoadText(kTablePath, false);
    if (!text) {
        std::string error = std::string("CardManager: \"") + kTablePath + "\" not found";
        EngineTools::LogError(error);
        return error;
    }
    return InitAsync(*text);
}

std::optional<std::string> CardManager::InitAsync(std::string_view dataJson)
{
    std::array<std::vector<std::shared_ptr<const CardBase>>, 4> sorted;
    std::size_t index = 0;
    using detail::TableCellError;
    using detail::TableCells;
    try {
        const nlohmann::json table = TableCells::parse(dataJson, "card table");
        if (!table.is_array())
            throw TableCellError("card table must be an array of rows, got " + TableCells::kindName(table));
        for (; index < table.size(); ++index) {
            try {
                // The first element is read as a plain value and discarded.
                const nlohmann::json row = TableCells::parseArray(table[index], "card row");
                if (!row.empty())
                    static_cast<void>(row[0].dump());
                auto card = std::make_shared<const CardBase>(row.dump());
                const auto kind = static_cast<std::int32_t>(card->m_cardType);
                // Must come before kind - 1 is used as an index into the four groups.
                if (kind < 1 || kind > 4) {
                    TableCellError e("kind " + std::to_string(kind) + " is not 1 to 4");
                    e.setColumn(2);
                    e.setRowId(card->m_nCardId);
                    throw e;
                }
                sorted[static_cast<std::size_t>(kind - 1)].push_back(std::move(card));
            } catch (TableCellError& e) {
                // Adds the row number and rethrows the same exception object; the outer handler
                // adds the table name before it reads the message.
                e.setRow(static_cast<std::int32_t>(index));
                throw;
            }
        }
    } catch (TableCellError& e) {
        e.setTable(kTablePath);
        std::string error = std::string("CardManager: ") + e.what();
        EngineTools::LogError(error);
        return error;
    } catch (const std::exception& e) {
        // Other exceptions, such as a failed allocation, get the table path but no row number.
        std::string error = std::string("CardManager: \"") + kTablePath + "\" " + e.what();
        EngineTools::LogError(error);
        return error;
    }
    // Stable: rows of equal cost keep their file order on every client.
    for (auto& kind : sorted)
        std::stable_sort(kind.begin(), kind.end(),
                         [](const auto& a, const auto& b) { return a->m_nCardEnergy < b->m_nCardEnergy; });
    std::vector<std::shared_ptr<const CardBase>> listed;
    // The indices are kind - 1, so the list runs through kinds 1, 3, 2 and 4. Changing this order
    // changes which row a given random number selects.
    for (const std::size_t k : {0U, 2U, 1U, 3U})
        listed.insert(listed.end(), sorted[k].begin(), sorted[k].end());
    m_listSort = std::move(sorted);
    m_listCard = std::move(listed);
    m_bInited = true;
    return std::nullopt;
}

std::shared_ptr<const CardBase> CardManager::getCardById(std::int32_t cardId) const
{
    // With a duplicate id, the row that comes first in the list wins, so one of kind 3 is found
    // before one of kind 2.
    for (const auto& row : m_listCard)
        if (row->m_nCardId == cardId)
            return row;
    return nullptr;
}

std::shared_ptr<const CardBase> CardManager::GetRandomCard(std::int32_t race, std::int32_t type, std::int32_t catalog,
                                                           std::int32_t minEnergy, std::int32_t maxEnergy) const
{
    // Counted, then found by position: no candidate list is built.
    std::int32_t count = 0;
    for (const auto& row : m_listCard)
        if (Passes(*row, race, type, catalog, minEnergy, maxEnergy))
            ++count;
    if (count == 0)
        return nullptr;
    std::int32_t pick = LockStep::SRandom::Next(count);
    // The short circuit lowers pick for passing rows only. With passing rows at positions 1, 4 and
    // 6 and a pick of 2, the row at 6 is returned. Both passes must use the same filter, or the
    // count and the position would not match.
    for (const auto& row : m_listCard)
        if (Passes(*row, race, type, catalog, minEnergy, maxEnergy) && pick-- == 0)
            return row;
    return nullptr;
}

std::shared_ptr<const CardBase> CardManager::GetRandomCard() const
{
    const auto fits = [](const CardBase& row) { return row.m_cardType != CardType::Hero; };
    // Makes sure the loop below can end: it rejects position 0 and Hero cards, so at least one
    // other row has to exist. For an empty list the range starts at begin() itself, as begin() + 1
    // would be out of bounds.
    const bool any = std::any_of(m_listCard.begin() + (m_listCard.empty() ? 0 : 1), m_listCard.end(),
                                 [&](const auto& row) { return fits(*row); });
    if (!any)
        return nullptr;
    const auto count = static_cast<std::int32_t>(m_listCard.size());
    // Each rejected position costs another draw, so the random stream advances by a varying number
    // of steps. Unlike the filtered overload, this one does not look at m_bCardInList.
    for (;;) {
        const std::int32_t at = LockStep::SRandom::Next(count);
        if (at > 0 && fits(*m_listCard[static_cast<std::size_t>(at)]))
            return m_listCard[static_cast<std::size_t>(at)];
    }
}

} // namespace HotFix_Common
