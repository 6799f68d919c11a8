#pragma once
// The load error of a definition table (card rows, unit rows and the skill
// rows inside them): a short row, a cell of the wrong kind, an array shorter
// than its layout, text the JSON reader rejects. The message names the table,
// the row, the skill, the node and the column, as far as they are known, so a
// broken table is mended from the log line alone:
//   "Json/basic_cards_unit.json: row 4, skill 101, node 2 (id 3), column 5: ..."
// The readers throw it with what was expected; the row constructors and the
// table loaders fill in the location as it passes out through them (column,
// then node, then skill, then row and table).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace HotFix_Common::detail {

class TableCellError : public std::runtime_error {
public:
    explicit TableCellError(std::string detail);

    [[nodiscard]] const char* what() const noexcept override { return m_message.c_str(); }
    [[nodiscard]] const std::string& detail() const noexcept { return m_detail; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    [[nodiscard]] std::optional<std::int32_t> row() const noexcept { return m_row; }
    [[nodiscard]] std::optional<std::int32_t> skillId() const noexcept { return m_skillId; }
    [[nodiscard]] std::optional<std::int32_t> nodeIndex() const noexcept { return m_nodeIndex; }
    [[nodiscard]] std::optional<std::int32_t> nodeId() const noexcept { return m_nodeId; }
    [[nodiscard]] std::optional<std::int32_t> column() const noexcept { return m_column; }

    // Each setter keeps a location already set by an inner reader.
    void setColumn(std::int32_t column);
    void setNodeId(std::int32_t nodeId);
    void setNodeIndex(std::int32_t nodeIndex);
    void setSkillId(std::int32_t skillId);
    void setRow(std::int32_t row);
    // The id the row gives itself, once its id cell has been read.
    void setRowId(std::int32_t rowId);
    void setTable(std::string table);

private:
    void compose();

    std::string m_detail;
    std::string m_table; // empty: not known yet
    std::optional<std::int32_t> m_row;
    std::optional<std::int32_t> m_rowId;
    std::optional<std::int32_t> m_skillId;
    std::optional<std::int32_t> m_nodeIndex;
    std::optional<std::int32_t> m_nodeId;
    std::optional<std::int32_t> m_column;
    std::string m_message;
};

} // namespace HotFix_Common::detail
