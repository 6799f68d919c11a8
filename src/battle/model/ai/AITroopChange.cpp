/*
 * Builds nested ordered maps from one JSON text, computer race to opponent card to counter
 * entries, and answers lookups by descending the same levels. The constructors nest: each one
 * parses its own cell, turns the keys into integers and constructs the next level in place. Text
 * is scanned for repeated keys before it is parsed, because the parsed object no longer shows
 * them. A failure at any depth surfaces as a TableCellError, to which the levels above add their
 * position.
 */
#include "battle/model/ai/AITroopChange.h"

#include "battle/detail/TextNumbers.h"
#include "battle/model/ai/AITableCells.h"

#include "engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <set>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

std::int32_t AITable::Key(const std::string& key, const char* what)
{
    const std::optional<std::int32_t> value = detail::ParseDecimalInt(key);
    if (!value)
        throw TableCellError(std::string(what) + " key \"" + key + "\" is no decimal integer");
    return *value;
}

// Keeps one key set for each object currently open, so only repeats within the same object count:
// {"1":{"1":[]}} passes, {"1":[],"1":[]} throws.
void AITable::CheckNoRepeatedKeys(const std::string& text, const char* what)
{
    std::size_t offset = 0;
    if (!Engine::JsonText::WithinDepth(text, Engine::JsonText::kMaxDepth, offset))
        return; // the parse that follows reports it
    std::vector<std::set<std::string>> open;
    std::string repeated;
    const nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start)
            open.emplace_back();
        else if (event == Event::object_end && !open.empty())
            open.pop_back();
        else if (event == Event::key && !open.empty() && repeated.empty() &&
                 !open.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        // True keeps every value; the parse is run for its events alone.
        return true;
    };
    // The last argument turns parse exceptions off: malformed text yields a discarded value here
    // and is left to the caller's own parse.
    const nlohmann::json parsed = nlohmann::json::parse(text, watch, false);
    static_cast<void>(parsed);
    if (!repeated.empty())
        throw TableCellError(std::string(what) + " repeats the key \"" + repeated + "\"");
}

nlohmann::json AITable::Object(const nlohmann::json& cell, const char* what)
{
    // Text inside a string cell is a single value to any scan of the enclosing text, so its keys
    // need a scan of their own. An inline object is already parsed and shows no repeats.
    if (cell.is_string())
        CheckNoRepeatedKeys(cell.get_ref<const std::string&>(), what);
    return TableCells::parseObject(cell, what);
}

AITroopChange_AgainstCard::AITroopChange_AgainstCard(const nlohmann::json& cells)
{
    // Cells beyond the fourth are ignored; [12, 1, 2, 3] gives CardId 12, distance 1, position 2,
    // type 3.
    const AITable::Row row(cells, 4, "counter entry");
    CardId = row.integer(0);
    distance = row.integer(1);
    position = row.integer(2);
    type = row.integer(3);
}

AITroopChange_Card::AITroopChange_Card(std::int32_t cardId, const nlohmann::json& entries) : CardId(cardId)
{
    const nlohmann::json list = TableCells::parseArray(entries, "counter entry list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            AgainstCardList.emplace_back(TableCells::parseArray(list[i], "counter entry"));
        } catch (TableCellError& e) {
            // The column moves into the message, as in "card 12, counter entry 0, column 2: ...".
            throw TableCellError("card " + std::to_string(cardId) + ", counter entry " + std::to_string(i) +
                                 (e.column() ? ", column " + std::to_string(*e.column()) : std::string()) + ": " +
                                 e.detail());
        }
    }
}

AITroopChange_AgainstRace::AITroopChange_AgainstRace(HotFix_Common::RaceType race, const nlohmann::json& cards)
    : RaceType(race)
{
    // A named local, because items() refers to the object it walks.
    const nlohmann::json map = AITable::Object(cards, "card map");
    for (const auto& [key, value] : map.items()) {
        const std::int32_t id = AITable::Key(key, "card");
        // The text scan compares spellings, this compares parsed numbers. The first id is the map
        // key, the second the constructor's cardId.
        if (!CardList.try_emplace(id, id, value).second)
            throw TableCellError("card key " + std::to_string(id) + " is repeated");
    }
}

const std::vector<AITroopChange_AgainstCard>* AITroopChange_AgainstRace::getAgainstCardList(std::int32_t cardId) const
{
    // The pointer leads into CardList and lives as long as this object; a card listed with no
    // entries gives an empty list, not null.
    const auto it = CardList.find(cardId);
    return it == CardList.end() ? nullptr : &it->second.AgainstCardList;
}

AITroopChange::AITroopChange(HotFix_Common::RaceType race, const std::string& text) : RaceType(race)
{
    AITable::CheckNoRepeatedKeys(text, "race map");
    const nlohmann::json map = TableCells::parseObjectText(text, "race map");
    for (const auto& [key, value] : map.items()) {
        const std::int32_t id = AITable::Key(key, "computer race");
        // Covers the nested constructors too, so their messages gain the race: "computer race 2,
        // card 12, ...".
        try {
            if (!RaceList.try_emplace(id, static_cast<HotFix_Common::RaceType>(id), value).second)
                throw TableCellError("computer race key " + std::to_string(id) + " is repeated");
        } catch (TableCellError& e) {
            throw TableCellError("computer race " + std::to_string(id) + ", " + e.detail());
        }
    }
}

const std::vector<AITroopChange_AgainstCard>* AITroopChange::getAgainstCardList(std::int32_t aiRaceType,
                                                                                std::int32_t cardId) const
{
    // Null means that either the race or the card is absent.
    const auto it = RaceList.find(aiRaceType);
    return it == RaceList.end() ? nullptr : it->second.getAgainstCardList(cardId);
}

} // namespace HotFix_Common
