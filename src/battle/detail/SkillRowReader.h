#pragma once
// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
// Cell readers of the positional skill rows of the unit table. Every read
// checks the cell's kind and every index read checks the array's length, and
// a failure throws SkillRowError with what was expected; the row constructors
// add the column, node and skill. Static functions, no state.
//
// Kinds: an integer cell takes any JSON number converted by the JSON reader
// (fractions truncated toward zero) within the signed 32-bit range; a float
// cell any number within single precision, as single precision; the text of a cell is a string's
// characters, an array's or object's JSON text, or the empty text for null.

#include "battle/detail/SkillRowError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace HotFix_Common {

class SkillRowReader {
public:
    SkillRowReader() = delete;

    // Parses text as JSON; throws when the reader rejects it.
    [[nodiscard]] static nlohmann::json parse(std::string_view text, std::string_view what);
    // Parses text (or takes an array cell as it is) and requires an array.
    [[nodiscard]] static nlohmann::json parseArray(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static nlohmann::json parseArrayText(std::string_view text, std::string_view what);
    // Parses text and requires an object.
    [[nodiscard]] static nlohmann::json parseObject(std::string_view text, std::string_view what);

    [[nodiscard]] static std::string text(const nlohmann::json& cell);
    // Element `index` of an array; throws when the array is shorter.
    [[nodiscard]] static const nlohmann::json& at(const nlohmann::json& array, std::size_t index,
                                                  std::string_view what);
    [[nodiscard]] static std::int32_t integer(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static float number(const nlohmann::json& cell, std::string_view what);
    [[nodiscard]] static bool boolean(const nlohmann::json& cell, std::string_view what);

    [[nodiscard]] static std::string kindName(const nlohmann::json& cell);
};

} // namespace HotFix_Common
