#include "battle/model/unit/UnitManager.h"

#include "battle/detail/TableCells.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/unit/UnitBase.h"

#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <vector>

namespace HotFix_Common {

namespace {

using detail::TableCellError;
using Rows = std::map<std::int32_t, std::shared_ptr<const UnitBase>>;

// The table's rows in file order, each with its index in the file; a row
// replaced by a later one of its id is no longer in the table.
using Placed = std::vector<std::pair<std::size_t, const UnitBase*>>;

// One make-unit row of a skill node that names a unit.
struct Make {
    std::int32_t unitId = 0;
    std::int32_t skillId = 0;
    std::int32_t nodeIndex = 0;
    std::int32_t nodeId = 0;
    bool onCreate = false; // in a skill that starts when its unit is made
};

std::vector<Make> makesOf(const UnitBase& row)
{
    std::vector<Make> makes;
    for (const auto& skill : row.m_unitSkills) {
        std::int32_t index = 0;
        for (const SkillTargetBase& node : skill->skillTargets()) {
            // Rows of other kinds carry no unit id; 0 makes nothing.
            for (const MakeUnitBase& make : node.stMakeUnits())
                if (make.UnitId() != 0)
                    makes.push_back(Make{make.UnitId(), skill->skillId(), index, node.stTargetId(),
                                         skill->skillTrigger() == SkillTriggerType::OnCreate});
            ++index;
        }
    }
    return makes;
}

TableCellError errorAt(std::size_t index, const UnitBase& row, const Make& make, std::string detail)
{
    TableCellError e(std::move(detail));
    e.setColumn(6);
    e.setNodeId(make.nodeId);
    e.setNodeIndex(make.nodeIndex);
    e.setSkillId(make.skillId);
    e.setRow(static_cast<std::int32_t>(index));
    e.setRowId(row.m_id);
    return e;
}

// Every unit a skill makes has a row: a missing one would stop the world step
// of every frame in which the skill fires.
void checkMadeUnitsExist(const Placed& placed, const Rows& rows)
{
    for (const auto& [index, row] : placed)
        for (const Make& make : makesOf(*row))
            if (!rows.contains(make.unitId))
                throw errorAt(index, *row, make, "made unit " + std::to_string(make.unitId) + " has no row");
}

// A unit's on-create skill starts inside the creation of the unit, so rows
// whose on-create skills make each other (or a row that makes itself) would
// create units without end in one call. Depth first from each row in file
// order; the first loop found is refused, named at its first row.
void checkOnCreateLoops(const Placed& placed)
{
    std::map<std::int32_t, std::pair<std::size_t, const UnitBase*>> rowOf;
    std::map<std::int32_t, std::vector<Make>> edges;
    for (const auto& [index, row] : placed) {
        rowOf[row->m_id] = {index, row};
        std::vector<Make>& out = edges[row->m_id];
        for (const Make& make : makesOf(*row))
            if (make.onCreate)
                out.push_back(make);
    }
    enum class Mark : std::uint8_t { New, OnPath, Done };
    std::map<std::int32_t, Mark> marks;
    struct Frame {
        std::int32_t id;
        std::size_t next; // the next edge to follow
    };
    for (const auto& [startIndex, start] : placed) {
        if (marks[start->m_id] != Mark::New)
            continue;
        std::vector<Frame> path{{start->m_id, 0}};
        marks[start->m_id] = Mark::OnPath;
        while (!path.empty()) {
            Frame& top = path.back();
            const std::vector<Make>& out = edges[top.id];
            if (top.next == out.size()) {
                marks[top.id] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::int32_t to = out[top.next++].unitId;
            const Mark mark = marks[to];
            if (mark == Mark::Done)
                continue;
            if (mark == Mark::New) {
                marks[to] = Mark::OnPath;
                path.push_back({to, 0});
                continue;
            }
            // A loop: from the frame of `to` along the path and back to it.
            std::size_t first = 0;
            while (path[first].id != to)
                ++first;
            std::string chain;
            for (std::size_t i = first; i < path.size(); ++i)
                chain +=
                    "unit " + std::to_string(path[i].id) + " (row " + std::to_string(rowOf[path[i].id].first) + ") -> ";
            chain += "unit " + std::to_string(to);
            const Frame& head = path[first];
            const auto& [headIndex, headRow] = rowOf[head.id];
            throw errorAt(headIndex, *headRow, edges[head.id][head.next - 1],
                          "on-create skills make units without end: " + chain);
        }
    }
}

} // namespace

UnitManager& UnitManager::Instance()
{
    static UnitManager instance;
    return instance;
}

std::optional<std::string> UnitManager::Init()
{
    const std::optional<std::string> text = SimpleLoader::LoadText("Json/basic_cards_unit.json", false);
    if (!text) {
        std::string error = "UnitManager: \"Json/basic_cards_unit.json\" not found";
        EngineTools::LogError(error);
        return error;
    }
    return InitAsync(*text);
}

std::optional<std::string> UnitManager::InitAsync(std::string_view dataJson)
{
    Rows rows;
    std::map<std::int32_t, std::size_t> rowIndex; // the index of each id's row in the file
    std::size_t index = 0;
    using detail::TableCells;
    bool inRows = false;
    try {
        const nlohmann::json table = TableCells::parseArray(TableCells::parse(dataJson, "unit table"), "unit table");
        inRows = true;
        for (; index < table.size(); ++index) {
            auto row = std::make_shared<UnitBase>(TableCells::text(table[index]));
            row->m_cardBase = CardManager::Instance().getCardById(row->m_id);
            const std::int32_t id = row->m_id;
            rows.insert_or_assign(id, std::move(row));
            rowIndex.insert_or_assign(id, index);
        }
        // The rows against each other, once all are read.
        Placed placed;
        for (const auto& [id, at] : rowIndex)
            placed.emplace_back(at, rows.at(id).get());
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        checkMadeUnitsExist(placed, rows);
        checkOnCreateLoops(placed);
    } catch (TableCellError& e) {
        if (inRows)
            e.setRow(static_cast<std::int32_t>(index));
        e.setTable("Json/basic_cards_unit.json");
        std::string error = e.what();
        EngineTools::LogError(error);
        return error;
    } catch (const std::exception& e) {
        std::string error = "\"Json/basic_cards_unit.json\" row " + std::to_string(index) + ": " + e.what();
        EngineTools::LogError(error);
        return error;
    }
    m_listUnit = std::move(rows);
    m_bInited = true;
    return std::nullopt;
}

std::shared_ptr<const UnitBase> UnitManager::getUnitBaseById(std::int32_t unitId) const
{
    const auto it = m_listUnit.find(unitId);
    return it == m_listUnit.end() ? nullptr : it->second;
}

} // namespace HotFix_Common
