/*
 * Builds the text of a table load error step by step. The constructor starts from the bare detail,
 * and each setter adds one location as the exception travels outward. A setter that stores a value
 * rebuilds the message through compose(), so what() has a finished string to return.
 */
#include "battle/detail/TableCellError.h"

namespace HotFix_Common::detail {

namespace {

void keep(std::optional<std::int32_t>& slot, std::int32_t value)
{
    // The first value wins: a column 5 set close to the bad cell survives an outer setColumn(2).
    if (!slot)
        slot = value;
}

} // namespace

// The base class is initialised first and copies the text, so the later move into m_detail takes
// nothing from it.
TableCellError::TableCellError(std::string detail) : std::runtime_error(detail), m_detail(std::move(detail))
{
    compose();
}

void TableCellError::setColumn(std::int32_t column)
{
    keep(m_column, column);
    compose();
}

void TableCellError::setNodeId(std::int32_t nodeId)
{
    keep(m_nodeId, nodeId);
    compose();
}

void TableCellError::setNodeIndex(std::int32_t nodeIndex)
{
    keep(m_nodeIndex, nodeIndex);
    compose();
}

void TableCellError::setSkillId(std::int32_t skillId)
{
    keep(m_skillId, skillId);
    compose();
}

void TableCellError::setRow(std::int32_t row)
{
    keep(m_row, row);
    compose();
}

void TableCellError::setRowId(std::int32_t rowId)
{
    keep(m_rowId, rowId);
    compose();
}

void TableCellError::setTable(std::string table)
{
    if (m_table.empty()) {
        m_table = std::move(table);
        compose();
    }
}

void TableCellError::compose()
{
    // "<table>: row 4 (id 101), skill 101, node 2 (id 3), column 5: <detail>"
    std::string where;
    const auto part = [&](const std::string& text) { where += (where.empty() ? "" : ", ") + text; };
    // Row 4 with id 101 reads "row 4 (id 101)"; an id alone reads "row id 101".
    if (m_row)
        part("row " + std::to_string(*m_row) + (m_rowId ? " (id " + std::to_string(*m_rowId) + ')' : std::string()));
    else if (m_rowId)
        part("row id " + std::to_string(*m_rowId));
    if (m_skillId)
        part("skill " + std::to_string(*m_skillId));
    if (m_nodeIndex || m_nodeId) {
        std::string node = "node";
        if (m_nodeIndex)
            node += ' ' + std::to_string(*m_nodeIndex);
        if (m_nodeId)
            node += " (id " + std::to_string(*m_nodeId) + ')';
        part(node);
    }
    if (m_column)
        part("column " + std::to_string(*m_column));
    if (!m_table.empty())
        where = where.empty() ? m_table : m_table + ": " + where;
    m_message = where.empty() ? m_detail : where + ": " + m_detail;
}

} // namespace HotFix_Common::detail
