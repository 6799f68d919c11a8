#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// Reading cells of the positional definition tables. A nested array or
// object may be given as the JSON value itself or as a string holding its
// text; numbers are 32-bit integers. Every failure throws std::runtime_error
// whose message names the position, so the loader can name the row too.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace HotFix_Common::detail {

// Parses `text` as JSON; the error names `what`.
[[nodiscard]] nlohmann::json ParseJson(std::string_view text, std::string_view what);
// The array at `cell` (itself, or parsed from its string).
[[nodiscard]] nlohmann::json CellArray(const nlohmann::json& cell, std::string_view what);
// The object at `cell` (itself, or parsed from its string).
[[nodiscard]] nlohmann::json CellObject(const nlohmann::json& cell, std::string_view what);
// A JSON integer in the 32-bit range, or a string holding a decimal integer.
[[nodiscard]] std::int32_t CellInt(const nlohmann::json& cell, std::string_view what);
// A JSON number (or a string holding one) as a finite single-precision float.
[[nodiscard]] float CellFloat(const nlohmann::json& cell, std::string_view what);
// The text of a cell: a string as it stands, null as "", anything else its JSON text.
[[nodiscard]] std::string CellText(const nlohmann::json& cell);
// Element `index` of `row`; throws when the row is shorter.
[[nodiscard]] const nlohmann::json& At(const nlohmann::json& row, std::size_t index, std::string_view what);
// "position N" for error texts.
[[nodiscard]] std::string Position(std::size_t index);

} // namespace HotFix_Common::detail
