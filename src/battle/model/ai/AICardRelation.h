#pragma once
// One relation rule of "Json/basic_ai_relation.json": its relation entries
// in file order.

#include "battle/model/ai/AICardRelation_Card.h"

#include <string>
#include <vector>

namespace HotFix_Common {

class AICardRelation {
public:
    // From the JSON text of the rule's array; throws TableCellError naming
    // the entry and its column.
    explicit AICardRelation(const std::string& text);

    std::vector<AICardRelation_Card> CardRelationList;
};

} // namespace HotFix_Common
