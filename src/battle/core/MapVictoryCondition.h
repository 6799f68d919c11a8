#pragma once
// A map's selection of victory conditions: the rows of the victory table that
// its descriptor's mask selects, in table order, taken when it is made (a
// selection made before the table loaded is empty and stays so).

#include "battle/core/VictoryManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class MapVictoryCondition {
public:
    using Condition = VictoryManager::Condition;

    explicit MapVictoryCondition(std::int32_t mask);

    // The battle screen's text of the selection: "WinCondition" of the
    // "system" table (catalog "AdventureMap"), "：\n", then "  " + desc + "\n"
    // per row. None for an empty selection (the text is hidden).
    [[nodiscard]] std::optional<std::string> ShowText() const;

    std::vector<Condition> list;
};

} // namespace HotFix_Common
