// sim-float: decimal cells of the adventure table are read as single-precision floats before they become Fix64
// The adventure map table: loading and lookups.
#include "battle/modes/maps/AdventureMapManager.h"

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"

#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace HotFix_Common {

namespace {

using Cells = detail::TableCells;
using Json = nlohmann::json;

// Where a cell is read from: map, dialogue, page or unit or action, column.
struct Place {
    std::string where; // "map 101 (row 0), dialogue 3, page 1"

    // Builds messages such as "map 101 (row 0), dialogue 3, column 0 (Trigger): missing" behind
    // the table path. Being noreturn, it lets the readers below end in a catch block without a
    // return value.
    [[noreturn]] void fail(std::size_t column, const char* field, const std::string& why) const
    {
        throw std::runtime_error(std::string(AdventureMapManager::kTablePath) + ": " + where + ", column " +
                                 std::to_string(column) + " (" + field + "): " + why);
    }

    // All column reads go through this check, so a row that is too short gives a message with its
    // place. The returned reference lives only as long as the array.
    const Json& cell(const Json& array, std::size_t column, const char* field) const
    {
        if (!array.is_array() || column >= array.size())
            fail(column, field, "missing");
        return array[column];
    }

    std::int32_t integer(const Json& array, std::size_t column, const char* field) const
    {
        // Only the cell error is translated here, to add the place. A missing column already
        // throws a complete message from cell, which passes through unchanged.
        try {
            return Cells::integerOrText(cell(array, column, field), field);
        } catch (const detail::TableCellError& e) {
            fail(column, field, e.detail());
        }
    }

    LockStep::Fix64 decimal(const Json& array, std::size_t column, const char* field) const
    {
        // Goes through the float reader on purpose: a cell read as double could give a different
        // raw Fix64 value, and with it different unit positions.
        return LockStep::Fix64(number(array, column, field));
    }

    float number(const Json& array, std::size_t column, const char* field) const
    {
        try {
            return Cells::numberOrText(cell(array, column, field), field);
        } catch (const detail::TableCellError& e) {
            fail(column, field, e.detail());
        }
    }

    std::string text(const Json& array, std::size_t column, const char* field) const
    {
        return Cells::text(cell(array, column, field));
    }

    // Returns a copy, so the caller may loop over it without holding on to the parent.
    Json array(const Json& parent, std::size_t column, const char* field) const
    {
        const Json& c = cell(parent, column, field);
        if (!c.is_array())
            fail(column, field, "expected an array, found " + Cells::kindName(c));
        return c;
    }

    // Makes a new, longer place and leaves this one unchanged, so siblings in a loop each start
    // from the same prefix.
    [[nodiscard]] Place inside(const std::string& what) const { return {where + ", " + what}; }
};

// Checks the record itself, before any column is read; its message therefore names a place but no
// column.
void RequireArray(const Json& record, const Place& place)
{
    if (!record.is_array())
        throw std::runtime_error(std::string(AdventureMapManager::kTablePath) + ": " + place.where +
                                 ": expected an array, found " + Cells::kindName(record));
}

// Columns are found by position alone, so a column inserted in the table shifts all the reads
// after it. Action and Trigger are stored unchecked; UnitAction ignores an Action value it does
// not know.
AdMapDialogueUnitAction BuildAction(const Json& a, const Place& at)
{
    RequireArray(a, at);
    AdMapDialogueUnitAction action;
    action.UnitId = at.integer(a, 0, "UnitId");
    action.Action = at.integer(a, 1, "Action");
    const LockStep::Fix64 x = at.decimal(a, 2, "Position x");
    const LockStep::Fix64 z = at.decimal(a, 3, "Position z");
    // The table gives only the two ground axes; the height is always zero.
    action.Position = {x, LockStep::Fix64::Zero, z};
    action.ChangeId = at.integer(a, 4, "ChangeId");
    // Only 1 switches the animation on; other numbers count as off.
    action.ShowAnimation = at.integer(a, 5, "ShowAnimation") == 1;
    action.Delay = at.number(a, 6, "Delay");
    action.Trigger = at.integer(a, 7, "Trigger");
    return action;
}

// Dialogue_id and Sort together form the key that GetText looks up. Sort does not order the pages:
// they show in the order of the table's array.
AdMapDialogueDetail BuildPage(const Json& p, const Place& at)
{
    RequireArray(p, at);
    AdMapDialogueDetail page;
    page.Dialogue_id = at.integer(p, 0, "Dialogue_id");
    page.Sort = at.integer(p, 1, "Sort");
    page.Npc = at.text(p, 2, "Npc");
    page.Is_left = at.integer(p, 3, "Is_left");
    page.Skin_color = at.integer(p, 4, "Skin_color");
    page.Shadow = at.text(p, 5, "Shadow");
    page.Shadow_color = at.integer(p, 6, "Shadow_color");
    page.Shadow_is_left = at.integer(p, 7, "Shadow_is_left");
    page.SpeechBubble = at.integer(p, 8, "SpeechBubble");
    const Json actions = at.array(p, 9, "DialogueUnitActionList");
    // The order of the array is kept, and UnitAction runs the actions in that order.
    for (std::size_t i = 0; i < actions.size(); ++i)
        page.DialogueUnitActionList.push_back(BuildAction(actions[i], at.inside("action " + std::to_string(i))));
    return page;
}

// Fills only the table fields. Unit stays null until CreateUnit makes it.
AdMapDialogueUnit BuildUnit(const Json& u, const Place& at)
{
    RequireArray(u, at);
    AdMapDialogueUnit unit;
    unit.Id = at.integer(u, 0, "Id");
    unit.UnitId = at.integer(u, 1, "UnitId");
    unit.PlayerId = at.integer(u, 2, "PlayerId");
    unit.Skin = at.integer(u, 3, "Skin");
    unit.X = at.decimal(u, 4, "X");
    unit.Y = at.decimal(u, 5, "Y");
    unit.Level = at.integer(u, 6, "Level");
    unit.Face = at.integer(u, 7, "Face");
    unit.CreateAt = at.integer(u, 8, "CreateAt");
    return unit;
}

std::shared_ptr<AdMapDialogue> BuildDialogue(const Json& d, const Place& at)
{
    RequireArray(d, at);
    auto dialogue = std::make_shared<AdMapDialogue>();
    dialogue->Trigger = at.integer(d, 0, "Trigger");
    dialogue->DialogueId = at.integer(d, 1, "DialogueId");
    // From here on messages carry the id as well as the index, for example "dialogue 0, id 12,
    // page 1".
    const Place in = at.inside("id " + std::to_string(dialogue->DialogueId));
    const Json pages = in.array(d, 2, "m_listDialogueDetail");
    const Json units = in.array(d, 3, "m_listDialogueUnit");
    for (std::size_t i = 0; i < pages.size(); ++i)
        dialogue->m_listDialogueDetail.push_back(BuildPage(pages[i], in.inside("page " + std::to_string(i))));
    for (std::size_t i = 0; i < units.size(); ++i)
        dialogue->m_listDialogueUnit.push_back(BuildUnit(units[i], in.inside("unit " + std::to_string(i))));
    return dialogue;
}

// Reads one map with all its dialogues, pages and units. The first bad cell throws, so a row is
// either complete or not returned at all.
std::shared_ptr<AdventureMapBase> BuildRow(const Json& r, std::size_t index)
{
    // Only the row index is known at first; once MapId has been read the place is replaced by one
    // that names the map too.
    Place at{"row " + std::to_string(index)};
    RequireArray(r, at);
    auto row = std::make_shared<AdventureMapBase>();
    row->MapId = at.integer(r, 0, "MapId");
    at.where = "map " + std::to_string(row->MapId) + " (row " + std::to_string(index) + ")";
    // Columns 1, 3 and 4 are not read. The numbers here are positions in the table, not the order
    // of the fields.
    row->Catalog = at.integer(r, 2, "Catalog");
    row->Boss_id = at.integer(r, 6, "Boss_id");
    row->Loots = at.text(r, 7, "Loots");
    row->Victory = at.text(r, 5, "Victory");
    row->Recovery = at.integer(r, 8, "Recovery");
    row->Group = at.integer(r, 9, "Group");
    const Json dialogues = at.array(r, 10, "DialogueList");
    for (std::size_t i = 0; i < dialogues.size(); ++i)
        row->DialogueList.push_back(BuildDialogue(dialogues[i], at.inside("dialogue " + std::to_string(i))));
    return row;
}

} // namespace

// The first dialogue with the trigger wins, so a second one with the same value in this map is
// never returned. The row keeps ownership of the result.
AdMapDialogue* AdventureMapBase::GetDialogueByTrigger(std::int32_t trigger) const
{
    for (const auto& d : DialogueList)
        if (d->Trigger == trigger)
            return d.get();
    return nullptr;
}

AdventureMapManager& AdventureMapManager::Instance()
{
    // Made on first use; only that creation is guarded (the language's
    // once-only initialisation). Lives to the end of the process.
    static AdventureMapManager* const instance = new AdventureMapManager();
    return *instance;
}

// Loads the table from its text asset and throws when that is missing; in that case InitAsync is
// not reached and the present list stays as it was.
void AdventureMapManager::Init()
{
    const std::optional<std::string> text = SimpleLoader::LoadText(kTablePath, false);
    if (!text)
        throw std::runtime_error(std::string(kTablePath) + ": the text asset is missing");
    InitAsync(*text);
}

// Does all its work before it returns. Errors are logged here and then thrown on, so a caller has
// to expect an exception.
void AdventureMapManager::InitAsync(std::string_view dataJson)
{
    // Cleared first, so a load that throws leaves it false. This flag, not the presence of a list,
    // tells whether the last load finished.
    m_bInited = false;
    Json rows;
    try {
        rows = Cells::parse(dataJson, kTablePath);
    } catch (const std::exception& e) {
        EngineTools::LogError(e.what());
        throw;
    }
    if (!rows.is_array()) {
        const std::string message =
            std::string(kTablePath) + ": expected an array of rows, found " + Cells::kindName(rows);
        EngineTools::LogError(message);
        throw std::runtime_error(message);
    }
    // The list is replaced only after the text has parsed as an array. Rows are then added one by
    // one, so an error in row 5 leaves rows 0 to 4 in the new list.
    AdMapBaseList = std::make_shared<std::vector<std::shared_ptr<AdventureMapBase>>>();
    try {
        for (std::size_t i = 0; i < rows.size(); ++i)
            AdMapBaseList->push_back(BuildRow(rows[i], i));
    } catch (const std::exception& e) {
        EngineTools::LogError(e.what());
        throw;
    }
    m_bInited = true;
}

// Searches in table order, so the first row with a repeated MapId wins. Returns null for an
// unknown id and before any list exists; m_bInited is not consulted.
AdventureMapBase* AdventureMapManager::GetAdMapBaseByMapId(std::int32_t mapId) const
{
    if (!AdMapBaseList)
        return nullptr;
    for (const auto& row : *AdMapBaseList)
        if (row->MapId == mapId)
            return row.get();
    return nullptr;
}

// Drops this manager's hold on the rows. Plain pointers obtained from the lookups, dialogues
// included, must not be used afterwards unless another shared pointer keeps their owner alive.
void AdventureMapManager::Reset()
{
    AdMapBaseList = nullptr;
    m_bInited = false;
}

} // namespace HotFix_Common
