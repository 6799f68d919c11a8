#pragma once
// One relation entry of "Json/basic_ai_relation.json": when the computer
// player places `CardId`, the card `RelationCardId` follows next to its unit
// by the `distance` kind and `position` rule.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace HotFix_Common {

struct AICardRelation_Card {
    AICardRelation_Card() = default;
    // An array of 4 integers; throws TableCellError naming the column.
    explicit AICardRelation_Card(const nlohmann::json& cells);

    std::int32_t CardId = 0;
    std::int32_t RelationCardId = 0;
    std::int32_t distance = 0; // AITargetDistance
    std::int32_t position = 0; // AITargetPositionType
};

} // namespace HotFix_Common
