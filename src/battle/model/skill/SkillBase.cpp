// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/skill/SkillBase.h"

#include "battle/core/GameData.h"
#include "battle/detail/TableCells.h"

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;
using nlohmann::json;

namespace {

json rowOf(std::string_view text)
{
    try {
        return TableCells::parseArrayText(text, "skill row");
    } catch (TableCellError& e) {
        e.setTable(SkillBase::kTable);
        throw;
    }
}

} // namespace

SkillBase::SkillBase(std::string_view text) : SkillBase(detail::TableCell{rowOf(text)}) {}

SkillBase::SkillBase(detail::TableCell cellRow)
{
    const json& row = cellRow.json;
    std::int32_t column = -1;
    const auto cell = [&](std::int32_t c) -> const json& {
        column = c;
        return TableCells::at(row, static_cast<std::size_t>(c), "skill row");
    };
    const auto integer = [&](std::int32_t c) { return TableCells::integer(cell(c), "cell"); };
    bool idRead = false;
    try {
        if (!row.is_array() || row.size() < kCells) {
            column = row.is_array() ? static_cast<std::int32_t>(row.size()) : -1;
            throw TableCellError(row.is_array() ? "skill row has " + std::to_string(row.size()) + " cells, needs 13"
                                                : "skill row must be an array, got " + TableCells::kindName(row));
        }
        m_skillId = integer(0);
        idRead = true;
        m_skillName = TableCells::text(cell(1));
        m_skillCatalog = integer(2);
        m_skillTrigger = static_cast<SkillTriggerType>(integer(3));
        m_skillControllerData = SkillControllerData(TableCells::text(cell(4)));
        m_skillTotalFrames = Fix64(TableCells::number(cell(5), "cell"));
        if (const std::string audio = TableCells::text(cell(6)); !audio.empty())
            m_skillAudio.emplace(audio);
        m_skillCoolDown = integer(7);
        m_skillCDType = static_cast<CDType>(integer(8));
        // 0 means the unit's reach; below 0 the skill could never be released.
        if (const std::int32_t reach = integer(9); reach < 0)
            throw TableCellError("reach " + std::to_string(reach) + " is below 0");
        m_skillAtkDistance = Fix64(integer(9)) / Fix64(GameData::g_nDistanceRatio);
        m_skillBreakType = integer(10);
        m_skillBreakCD = static_cast<BreakCD>(integer(11));
        const json nodes = TableCells::parseArray(cell(12), "node list");
        m_skillTargets.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            try {
                // A string holding the row's JSON text serves as well as the array.
                if (nodes[i].is_array())
                    m_skillTargets.emplace_back(m_skillId, detail::TableCell{nodes[i]});
                else
                    m_skillTargets.emplace_back(m_skillId, TableCells::text(nodes[i]));
            } catch (TableCellError& e) {
                e.setNodeIndex(static_cast<std::int32_t>(i));
                throw;
            }
        }
        // The tree: a parent must come before its children, as the runtime
        // builds the tree in row order.
        for (std::size_t i = 0; i < m_skillTargets.size(); ++i) {
            const SkillTargetBase& node = m_skillTargets[i];
            if (node.stParentId() == 0)
                continue;
            bool found = false;
            for (std::size_t j = 0; j < i && !found; ++j)
                found = m_skillTargets[j].stTargetId() == node.stParentId();
            if (!found) {
                TableCellError e("parent " + std::to_string(node.stParentId()) + " is no earlier node of the skill");
                e.setColumn(21);
                e.setNodeId(node.stTargetId());
                e.setNodeIndex(static_cast<std::int32_t>(i));
                throw e;
            }
        }
    } catch (TableCellError& e) {
        // Errors from a node carry their own column; the skill's column is set
        // only for its own cells.
        if (!e.nodeIndex() && column >= 0)
            e.setColumn(column);
        if (idRead)
            e.setSkillId(m_skillId);
        e.setTable(kTable);
        throw;
    }
}

} // namespace HotFix_Common
