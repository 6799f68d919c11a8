#pragma once
// One counter entry of "Json/basic_ai_troop.json": the computer player's
// card `CardId` answers an opponent's card, placed next to the opponent's
// unit by the `distance` kind and `position` rule, in the manner `type`.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace HotFix_Common {

struct AITroopChange_AgainstCard {
    // How the answer is placed.
    enum class AIPlaceType : std::int32_t { None = 0, MovePlaceOrAIPlace = 1, MovePlaceOrClearCard = 2, AIPlace = 3 };

    AITroopChange_AgainstCard() = default;
    // An array of 4 integers; throws TableCellError naming the column.
    explicit AITroopChange_AgainstCard(const nlohmann::json& cells);

    std::int32_t CardId = 0;
    std::int32_t distance = 0; // AITargetDistance
    std::int32_t position = 0; // AITargetPositionType
    std::int32_t type = 0;     // AIPlaceType
};

} // namespace HotFix_Common
