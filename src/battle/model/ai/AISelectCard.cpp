#include "battle/model/ai/AISelectCard.h"

#include "battle/model/ai/AITableCells.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

AISelectCard::AISelectCondition::AISelectCondition(const nlohmann::json& cells)
{
    const AITable::Row row(cells, 10, "condition");
    Type = static_cast<AIIncludeType>(row.integer(0));
    Side = static_cast<AISelectSide>(row.integer(1));
    aISelectRange = static_cast<AISelectRange>(row.integer(2));
    Catalog = row.integer(3);
    Sort = row.integer(4);
    OwnId = row.integer(5);
    NumberSign = static_cast<AISelectSign>(row.integer(6));
    Number = row.read(7, [](const nlohmann::json& c) { return AITable::Number(c, "cell"); });
    PointSign = static_cast<AISelectSign>(row.integer(8));
    Point = row.read(9, [](const nlohmann::json& c) { return AITable::Number(c, "cell"); });
    if ((row.size() - 10) % 2 != 0) {
        TableCellError e("condition has " + std::to_string(row.size()) +
                         " cells: its effect cells after the tenth must come in pairs");
        e.setColumn(static_cast<std::int32_t>(row.size() - 1));
        throw e;
    }
    for (std::size_t c = 10; c < row.size(); c += 2)
        Effects.emplace_back(static_cast<AIEffectSign>(row.integer(c)), row.integer(c + 1));
}

AISelectCard::AISelectCard(const std::string& text)
{
    const nlohmann::json cells = TableCells::parseArrayText(text, "card-choice row");
    const AITable::Row row(cells, 12, "card-choice row");
    AI = row.integer(0);
    Id = row.integer(1);
    row.read(2, [this](const nlohmann::json& c) {
        const nlohmann::json list = TableCells::parseArray(c, "condition list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            try {
                aISelectConditions.emplace_back(TableCells::parseArray(list[i], "condition"));
            } catch (TableCellError& e) {
                // The location inside the condition goes into the text; the row's column stays 2.
                TableCellError outer("condition " + std::to_string(i) +
                                     (e.column() ? ", its column " + std::to_string(*e.column()) : std::string()) +
                                     ": " + e.detail());
                throw outer;
            }
        }
        return 0;
    });
    CardCatalog = row.integer(3);
    CardSort = row.integer(4);
    for (const std::int32_t id :
         row.read(5, [](const nlohmann::json& c) { return AITable::IntegerList(c, "card id list"); }))
        if (id != 0)
            CardIds.push_back(id);
    Orders = row.read(6, [](const nlohmann::json& c) { return AITable::IntegerList(c, "order list"); });
    Position = row.integer(7);
    ChangeCard = row.integer(8);
    Energy = row.integer(9);
    RaceType = row.integer(10);
    Desc = row.read(11, [](const nlohmann::json& c) { return TableCells::text(c); });
}

bool AISelectCard::Check(Player&)
{
    TargetPosition = LockStep::FixVector3::Infinity;
    for (const AISelectCondition& condition : aISelectConditions)
        if (condition.aISelectRange != AISelectRange::None)
            return false;
    return true;
}

std::string AISelectCard::ToString() const { return "AISelectCard " + std::to_string(Id) + " " + Desc; }

} // namespace HotFix_Common
