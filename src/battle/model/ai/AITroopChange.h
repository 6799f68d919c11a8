#pragma once
// The counter-card tables of "Json/basic_ai_troop.json", levels 2 to 4: for
// one opponent race (AITroopChange), the computer player's race
// (AITroopChange_AgainstRace), and the opponent's card (AITroopChange_Card),
// the counter entries in file order. Read once by AIManager; keys in
// ascending order (every client walks them alike).

#include "battle/model/ai/AITroopChange_AgainstCard.h"
#include "battle/model/unit/RaceType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HotFix_Common {

class AITroopChange_Card {
public:
    AITroopChange_Card(std::int32_t cardId, const nlohmann::json& entries);

    std::int32_t CardId;
    std::vector<AITroopChange_AgainstCard> AgainstCardList;
};

class AITroopChange_AgainstRace {
public:
    AITroopChange_AgainstRace(HotFix_Common::RaceType race, const nlohmann::json& cards);

    // The counter entries of the opponent's card, or none.
    [[nodiscard]] const std::vector<AITroopChange_AgainstCard>* getAgainstCardList(std::int32_t cardId) const;

    HotFix_Common::RaceType RaceType;
    std::map<std::int32_t, AITroopChange_Card> CardList;
};

class AITroopChange {
public:
    // From the JSON text of one level-2 value; a repeated or non-integer key
    // throws TableCellError.
    AITroopChange(HotFix_Common::RaceType race, const std::string& text);

    [[nodiscard]] const std::vector<AITroopChange_AgainstCard>* getAgainstCardList(std::int32_t aiRaceType,
                                                                                   std::int32_t cardId) const;

    HotFix_Common::RaceType RaceType;
    std::map<std::int32_t, AITroopChange_AgainstRace> RaceList;
};

namespace AITable {
// A decimal key of the nested tables; throws TableCellError otherwise.
[[nodiscard]] std::int32_t Key(const std::string& key, const char* what);
// The object at `cell` (inline, or parsed from its text); a key repeated in
// one object of that text throws TableCellError.
[[nodiscard]] nlohmann::json Object(const nlohmann::json& cell, const char* what);
// Throws TableCellError naming the key when an object of `text` repeats one
// (the JSON reader would keep the last silently).
void CheckNoRepeatedKeys(const std::string& text, const char* what);
} // namespace AITable

} // namespace HotFix_Common
