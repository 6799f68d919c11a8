/*
 * Loads the shared victory table and answers lookups by id or by bit mask. Init() starts the load,
 * whose callback hands the text to Load(); that parses the rows and replaces the list only when
 * all of them are good. Until a load has succeeded the lookups find nothing. List and flag are
 * static, and lookups return copies, so rows already handed out do not change with a later load.
 */
#include "battle/core/VictoryManager.h"

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"

#include "services/assets/SimpleLoader.h"
#include "services/locale/LocaleManager.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace HotFix_Common {

std::string VictoryManager::Condition::desc() const
{
    return LocaleManager::GetStringById(LocaleManager::ADVICTORY_DESC, "", std::to_string(id)).value_or("");
}

VictoryManager& VictoryManager::Instance()
{
    static VictoryManager instance; // thread-safe creation on first use
    return instance;
}

bool VictoryManager::Init()
{
    // Read before the load starts, so the answer cannot include the result of this very call. A
    // new load is started even when the table is already there.
    const bool inited = m_bInited;
    // Capturing `this` is sound because the one instance is a static that lives until the program
    // ends. The returned error can be dropped, as Load() has logged it.
    SimpleLoader::LoadTextAsync(kTablePath, [this](const std::string& text) { static_cast<void>(Load(text)); });
    return inited;
}

std::optional<std::string> VictoryManager::Load(std::string_view text)
{
    using detail::TableCellError;
    using detail::TableCells;
    // Rows are gathered aside, so an error in the last row still leaves the earlier table whole.
    std::vector<Condition> rows;
    std::size_t index = 0;
    try {
        const nlohmann::json table = TableCells::parse(text, "victory table");
        if (!table.is_array())
            throw TableCellError("victory table must be an array of rows, got " + TableCells::kindName(table));
        for (; index < table.size(); ++index) {
            try {
                const nlohmann::json row = TableCells::parseArray(table[index], "victory row");
                Condition c;
                const auto cell = [&](std::int32_t column) -> const nlohmann::json& {
                    try {
                        return TableCells::at(row, static_cast<std::size_t>(column), "victory row");
                    } catch (TableCellError& e) {
                        // An error collects its position as it travels outward: the column here,
                        // then the row, then the table path.
                        e.setColumn(column);
                        throw;
                    }
                };
                const auto integer = [&](std::int32_t column) {
                    try {
                        return TableCells::integerOrText(cell(column), "victory cell");
                    } catch (TableCellError& e) {
                        e.setColumn(column);
                        throw;
                    }
                };
                c.id = integer(0);
                c.type = integer(1);
                c.time = LockStep::Fix64(integer(2));
                c.m_sDesc = {TableCells::text(cell(3)), TableCells::text(cell(4))};
                rows.push_back(std::move(c));
            } catch (TableCellError& e) {
                e.setRow(static_cast<std::int32_t>(index));
                throw;
            }
        }
    } catch (TableCellError& e) {
        e.setTable(kTablePath);
        std::string error = std::string("VictoryManager: ") + e.what();
        EngineTools::LogError(error);
        return error;
    } catch (const std::exception& e) {
        // Other exceptions carry no row or column, so the message names just the table.
        std::string error = std::string("VictoryManager: \"") + kTablePath + "\" " + e.what();
        EngineTools::LogError(error);
        return error;
    }
    m_listVictory = std::move(rows);
    m_bInited = true;
    return std::nullopt;
}

std::optional<VictoryManager::Condition> VictoryManager::GetCondition(std::int32_t id) const
{
    for (const Condition& c : m_listVictory)
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::vector<VictoryManager::Condition> VictoryManager::GetConditions(std::int32_t ids) const
{
    std::vector<Condition> out;
    // The whole id must lie inside the mask, not just one shared bit. Mask 5 selects ids 1 and 4
    // but not 6, since 6 & 5 is 4.
    for (const Condition& c : m_listVictory)
        if ((ids & c.id) == c.id)
            out.push_back(c);
    return out;
}

} // namespace HotFix_Common
