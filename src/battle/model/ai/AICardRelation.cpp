/*
 * Builds relation rules from JSON text: the rule constructor parses the outer array and hands each
 * inner array to the entry constructor, which reads four integers by position.
 */
#include "battle/model/ai/AICardRelation.h"

#include "battle/model/ai/AITableCells.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

AICardRelation_Card::AICardRelation_Card(const nlohmann::json& cells)
{
    const AITable::Row row(cells, 4, "relation entry");
    CardId = row.integer(0);
    RelationCardId = row.integer(1);
    distance = row.integer(2);
    position = row.integer(3);
}

AICardRelation::AICardRelation(const std::string& text)
{
    const nlohmann::json list = TableCells::parseArrayText(text, "relation entry list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The entry knows only its column, so its index is added here, as in "relation entry 1,
        // column 2: ...". One bad entry fails the whole rule.
        try {
            CardRelationList.emplace_back(TableCells::parseArray(list[i], "relation entry"));
        } catch (TableCellError& e) {
            throw TableCellError("relation entry " + std::to_string(i) +
                                 (e.column() ? ", column " + std::to_string(*e.column()) : std::string()) + ": " +
                                 e.detail());
        }
    }
}

} // namespace HotFix_Common
