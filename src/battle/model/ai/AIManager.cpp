/*
 * Reads four JSON tables into memory and answers lookups on them. Init fetches each text and hands
 * it to its loader, which parses into local containers under Load; those replace the member tables
 * only when the whole text was good, and otherwise the exception becomes a returned message. An
 * error collects its location on the way out: the loop that knows the row or key adds it, and Load
 * adds the table name. The fourth loader is the one that raises the ready flag, so it has to run
 * last.
 */
#include "battle/model/ai/AIManager.h"

#include "battle/detail/TableCells.h"

#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace HotFix_Common {

namespace {

using detail::TableCellError;
using detail::TableCells;

// Runs one loader: its TableCellError gets the table's name, then every
// failure is logged and returned; `commit` runs only after a whole load.
std::optional<std::string> Load(const char* table, const std::function<void()>& build,
                                const std::function<void()>& commit)
{
    // The cell error is caught ahead of the general handler so that it can still take the table
    // name before its text is built. Other exceptions, such as those of the JSON library, carry no
    // table, so the name is put in front of their text by hand.
    try {
        build();
    } catch (TableCellError& e) {
        e.setTable(table);
        std::string error = std::string("AIManager: ") + e.what();
        EngineTools::LogError(error);
        return error;
    } catch (const std::exception& e) {
        std::string error = std::string("AIManager: \"") + table + "\" " + e.what();
        EngineTools::LogError(error);
        return error;
    }
    // Reached only when build did not throw. The commit bodies move finished local containers into
    // the members, so an early return above leaves the previous table in use.
    commit();
    return std::nullopt;
}

// Each element of a top-level array, with its index as the row.
template <class F>
void EachRow(const nlohmann::json& table, F&& f)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        try {
            f(table[i]);
        } catch (TableCellError& e) {
            // Caught by reference and rethrown with a bare throw, so the same error object travels
            // on with its row set. Rows count from 0, and an empty array calls f zero times, which
            // loads as an empty table.
            e.setRow(static_cast<std::int32_t>(i));
            throw;
        }
    }
}

nlohmann::json TopArray(std::string_view text, const char* what) { return TableCells::parseArrayText(text, what); }

nlohmann::json TopObject(std::string_view text, const char* what)
{
    // Repeats have to be looked for in the raw text: a parsed JSON object holds one value per key,
    // so after parsing a second "3" would have vanished without a trace.
    AITable::CheckNoRepeatedKeys(std::string(text), what);
    return TableCells::parseObjectText(text, what);
}

} // namespace

AIManager& AIManager::Instance()
{
    // Function-local static: made once, safely against concurrent first use.
    static AIManager instance;
    return instance;
}

std::optional<std::string> AIManager::Init()
{
    using Loader = std::optional<std::string> (AIManager::*)(std::string_view);
    // The order matters: Init4 raises the flag without looking at the other three tables, so it
    // stays at the end.
    const std::pair<const char*, Loader> steps[] = {{kSelectCardTable, &AIManager::Init1},
                                                    {kPlacementTable, &AIManager::Init2},
                                                    {kTroopTable, &AIManager::Init3},
                                                    {kRelationTable, &AIManager::Init4}};
    for (const auto& [path, loader] : steps) {
        const std::optional<std::string> text = SimpleLoader::LoadText(path, false);
        // No loader runs for a missing file, so the flag is lowered here; after a failed parse the
        // loader has already done it. Tables loaded by earlier steps are kept in both cases.
        if (!text) {
            m_bInited = false;
            std::string error = std::string("AIManager: \"") + path + "\" not found";
            EngineTools::LogError(error);
            return error;
        }
        if (std::optional<std::string> error = (this->*loader)(*text))
            return error;
    }
    return std::nullopt;
}

std::optional<std::string> AIManager::Init1(std::string_view dataJson)
{
    std::map<std::int32_t, std::vector<std::shared_ptr<AISelectCard>>> rows;
    auto error = Load(
        kSelectCardTable,
        [&] {
            EachRow(TopArray(dataJson, "card-choice table"), [&](const nlohmann::json& element) {
                // An element may be the row itself or a string that holds the row's JSON text.
                // Dumping the first kind back to text gives the row constructor a single input
                // form.
                auto row =
                    std::make_shared<AISelectCard>(element.is_string() ? element.get<std::string>() : element.dump());
                // The group is looked up through row->AI before push_back takes the pointer over,
                // so the row is still there to be read.
                rows[row->AI].push_back(std::move(row));
            });
        },
        [&] { m_dictAISelectCard = std::move(rows); });
    // A failed reload lowers the flag although the rows of an earlier load are still held and
    // still answer queries.
    if (error)
        m_bInited = false;
    return error;
}

std::optional<std::string> AIManager::Init2(std::string_view dataJson)
{
    std::vector<std::shared_ptr<const AIBase>> rows;
    auto error = Load(
        kPlacementTable,
        [&] {
            EachRow(TopArray(dataJson, "placement table"), [&](const nlohmann::json& element) {
                rows.push_back(
                    std::make_shared<const AIBase>(element.is_string() ? element.get<std::string>() : element.dump()));
            });
        },
        [&] { m_listAI = std::move(rows); });
    if (error)
        m_bInited = false;
    return error;
}

std::optional<std::string> AIManager::Init3(std::string_view dataJson)
{
    std::map<std::int32_t, RaceMap> groups;
    auto error = Load(
        kTroopTable,
        [&] {
            // Kept in a named local because items() only refers to the object it walks; calling it
            // on a temporary would leave the loop with a dangling reference.
            const nlohmann::json table = TopObject(dataJson, "counter-card table");
            for (const auto& [groupKey, races] : table.items()) {
                try {
                    const std::int32_t group = AITable::Key(groupKey, "group");
                    // Compares the parsed numbers, not the key texts, so two spellings that read
                    // as one number are refused instead of being merged into one group.
                    if (groups.count(group) != 0)
                        throw TableCellError("group key is repeated");
                    // Creates the entry at once, so a group with an empty race map is still found
                    // later, as an empty map and not as null.
                    RaceMap& map = groups[group];
                    const nlohmann::json raceMap = AITable::Object(races, "race map");
                    for (const auto& [raceKey, value] : raceMap.items()) {
                        const auto race = static_cast<RaceType>(AITable::Key(raceKey, "opponent race"));
                        try {
                            auto change = std::make_shared<const AITroopChange>(
                                race, value.is_string() ? value.get<std::string>() : value.dump());
                            if (!map.emplace(race, std::move(change)).second)
                                throw TableCellError("opponent race key is repeated");
                        } catch (TableCellError& e) {
                            // Throws a new error with the race in front, which the handler below
                            // wraps once more with the group. A repeated race 2 in group 3 thus
                            // reads "group 3, opponent race 2, opponent race key is repeated".
                            throw TableCellError("opponent race " + raceKey + ", " + e.detail());
                        }
                    }
                } catch (TableCellError& e) {
                    throw TableCellError("group " + groupKey + ", " + e.detail());
                }
            }
        },
        [&] { m_dictAIGroupTroopChange = std::move(groups); });
    if (error)
        m_bInited = false;
    return error;
}

std::optional<std::string> AIManager::Init4(std::string_view dataJson)
{
    std::map<std::int32_t, std::shared_ptr<const AICardRelation>> rules;
    auto error = Load(
        kRelationTable,
        [&] {
            const nlohmann::json table = TopObject(dataJson, "relation table");
            for (const auto& [key, value] : table.items()) {
                try {
                    const std::int32_t id = AITable::Key(key, "relation rule");
                    auto rule = std::make_shared<const AICardRelation>(value.is_string() ? value.get<std::string>()
                                                                                         : value.dump());
                    if (!rules.emplace(id, std::move(rule)).second)
                        throw TableCellError("relation rule key is repeated");
                } catch (TableCellError& e) {
                    throw TableCellError("relation rule " + key + ", " + e.detail());
                }
            }
        },
        [&] {
            // The table and the flag change together, after the whole text has parsed.
            m_dictAICardRelation = std::move(rules);
            m_bInited = true;
        });
    if (error)
        m_bInited = false;
    return error;
}

std::vector<std::shared_ptr<AISelectCard>> AIManager::getAISelectCard(std::int32_t aiType, std::int32_t raceType) const
{
    std::vector<std::shared_ptr<AISelectCard>> out;
    auto it = m_dictAISelectCard.find(aiType);
    // The fallback depends on the type alone, not on the race. If type 5 has only rows of race 2,
    // a query for type 5 and race 3 returns an empty list and does not try type 0.
    if (it == m_dictAISelectCard.end())
        it = m_dictAISelectCard.find(0);
    if (it == m_dictAISelectCard.end())
        return out;
    for (const auto& row : it->second)
        if (row->RaceType == 0 || row->RaceType == raceType)
            out.push_back(row);
    return out;
}

std::shared_ptr<const AIBase> AIManager::getAIById(std::int32_t id) const
{
    // Repeated card ids are not refused at load, so the scan runs in file order and the first row
    // hides later ones with its id.
    for (const auto& row : m_listAI)
        if (row->m_nCardId == id)
            return row;
    return nullptr;
}

const AIManager::RaceMap* AIManager::getGroupTroopChange(std::int32_t group) const
{
    // The result points into the member map. It dangles after Clear or the next successful Init3,
    // unlike the shared pointers the other queries give out.
    const auto it = m_dictAIGroupTroopChange.find(group);
    return it == m_dictAIGroupTroopChange.end() ? nullptr : &it->second;
}

std::shared_ptr<const AICardRelation> AIManager::getCardRelation(std::int32_t relation) const
{
    const auto it = m_dictAICardRelation.find(relation);
    return it == m_dictAICardRelation.end() ? nullptr : it->second;
}

void AIManager::Clear()
{
    // The count slots that AISelectCard keeps in its statics are not touched here; rows loaded
    // again with equal condition keys find their old slots.
    m_dictAISelectCard.clear();
    m_listAI.clear();
    m_dictAIGroupTroopChange.clear();
    m_dictAICardRelation.clear();
    m_bInited = false;
}

} // namespace HotFix_Common
