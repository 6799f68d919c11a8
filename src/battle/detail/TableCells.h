#pragma once
// sim-float: table numbers read as single-precision floats before they become Fix64 or view values
// The one reader of the cells of the positional definition tables: card rows,
// unit rows and the skill rows inside them. Every read checks the cell's kind
// and every index read checks the array's length; a failure throws
// TableCellError saying what was expected and what was found, and the row
// constructors add the column, node, skill, row and table. Static functions,
// no state.
//
// Nested arrays and objects may be given as the JSON value itself or as a
// string holding its text. The two tables differ in what a number cell
// accepts, and each keeps its own rule:
//   card and unit rows  integerOrText, numberOrText: a JSON integer (a JSON
//                       number for floats) or a string holding one;
//   skill rows          integer, number: any JSON number (an integer cell
//                       truncates a fraction toward zero), never a string.
// Integers are signed 32-bit; floats must lie within single precision, since
// an infinite float would become the most negative Fix64. The text of a cell
// is a string's characters, an array's or object's JSON text, or the empty
// text for null.

#include "battle/detail/TableCellError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace HotFix_Common::detail {

class TableCells {
public:
    TableCells() = delete;

    // Parses text as JSON; throws, with the reader's reason, when it rejects it.
    [[nodiscard]] static nlohmann::json parse(std::string_view text, std::string_view what);
    // The array at `cell`: the cell itself, or parsed from its text.
    [[nodiscard]] static nlohmann::json parseArray(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static nlohmann::json parseArrayText(std::string_view text, std::string_view what);
    // The object at `cell`: the cell itself, or parsed from its text.
    [[nodiscard]] static nlohmann::json parseObject(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static nlohmann::json parseObjectText(std::string_view text, std::string_view what);

    [[nodiscard]] static std::string text(const nlohmann::json& cell);
    // Element `index` of an array; throws when the array is shorter.
    [[nodiscard]] static const nlohmann::json& at(const nlohmann::json& array, std::size_t index,
                                                  std::string_view what);
    // Skill rows.
    [[nodiscard]] static std::int32_t integer(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static float number(const nlohmann::json& cell, std::string_view what);
    // Card and unit rows.
    [[nodiscard]] static std::int32_t integerOrText(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static float numberOrText(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static bool boolean(const nlohmann::json& cell, std::string_view what);

    [[nodiscard]] static std::string kindName(const nlohmann::json& cell);
};

} // namespace HotFix_Common::detail
