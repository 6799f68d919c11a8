#pragma once
// sim-float: table numbers read as single-precision floats before they become Fix64
// The cell rules of the four computer-player tables, on the one table-cell
// reader: "integer" cells are JSON integers (a fraction or a string is the
// wrong kind), "number" cells JSON numbers taken as single precision and
// turned into Fix64 by truncating value x 4096 toward zero, "text" cells a
// string's characters or another value's JSON text; a nested array or object
// may be written inline or as a string holding its text. Every failure throws
// TableCellError; the row readers add the column, the loaders row and table.

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"

#include "lockstep/Fix64.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common::AITable {

[[nodiscard]] inline std::int32_t Integer(const nlohmann::json& cell, std::string_view what)
{
    if (!cell.is_number_integer())
        throw detail::TableCellError(std::string(what) + " must be an integer, got " +
                                     detail::TableCells::kindName(cell));
    return detail::TableCells::integer(cell, what);
}

[[nodiscard]] inline LockStep::Fix64 Number(const nlohmann::json& cell, std::string_view what)
{
    return LockStep::Fix64(detail::TableCells::number(cell, what));
}

[[nodiscard]] inline std::vector<std::int32_t> IntegerList(const nlohmann::json& cell, std::string_view what)
{
    const nlohmann::json list = detail::TableCells::parseArray(cell, what);
    std::vector<std::int32_t> out;
    out.reserve(list.size());
    for (const nlohmann::json& v : list)
        out.push_back(Integer(v, what));
    return out;
}

// Runs `read` over the cells of a positional row of at least `columns`
// cells; a failure inside gets the column it happened in.
class Row {
public:
    Row(const nlohmann::json& row, std::size_t columns, std::string_view what) : m_row(row)
    {
        if (!row.is_array())
            throw detail::TableCellError(std::string(what) + " must be an array, got " +
                                         detail::TableCells::kindName(row));
        if (row.size() < columns) {
            detail::TableCellError e(std::string(what) + " has " + std::to_string(row.size()) + " cells, needs " +
                                     std::to_string(columns));
            e.setColumn(static_cast<std::int32_t>(row.size()));
            throw e;
        }
    }
    template <class F>
    auto read(std::size_t column, F&& f) const
    {
        try {
            return f(m_row[column]);
        } catch (detail::TableCellError& e) {
            e.setColumn(static_cast<std::int32_t>(column));
            throw;
        }
    }
    [[nodiscard]] std::int32_t integer(std::size_t column) const
    {
        return read(column, [](const nlohmann::json& c) { return Integer(c, "cell"); });
    }
    [[nodiscard]] std::size_t size() const noexcept { return m_row.size(); }
    [[nodiscard]] const nlohmann::json& json() const noexcept { return m_row; }

private:
    const nlohmann::json& m_row;
};

} // namespace HotFix_Common::AITable
