#pragma once
// The load error of the skill rows of the unit table: a short row, a cell of
// the wrong kind or an array shorter than its layout. The message names the
// table, the skill, the node and the column, so a broken table is mended from
// the log line alone. The row readers fill in the location as the error
// passes out through them (column, then node, then skill).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

class SkillRowError : public std::runtime_error {
public:
    static constexpr const char* kTable = "Json/basic_cards_unit.json";

    explicit SkillRowError(std::string detail);

    [[nodiscard]] const char* what() const noexcept override { return m_message.c_str(); }
    [[nodiscard]] const std::string& detail() const noexcept { return m_detail; }
    [[nodiscard]] std::optional<std::int32_t> skillId() const noexcept { return m_skillId; }
    [[nodiscard]] std::optional<std::int32_t> nodeIndex() const noexcept { return m_nodeIndex; }
    [[nodiscard]] std::optional<std::int32_t> nodeId() const noexcept { return m_nodeId; }
    [[nodiscard]] std::optional<std::int32_t> column() const noexcept { return m_column; }

    // Each setter keeps a location already set by an inner reader.
    void setColumn(std::int32_t column);
    void setNodeId(std::int32_t nodeId);
    void setNodeIndex(std::int32_t nodeIndex);
    void setSkillId(std::int32_t skillId);

private:
    void compose();

    std::string m_detail;
    std::optional<std::int32_t> m_skillId;
    std::optional<std::int32_t> m_nodeIndex;
    std::optional<std::int32_t> m_nodeId;
    std::optional<std::int32_t> m_column;
    std::string m_message;
};

} // namespace HotFix_Common
