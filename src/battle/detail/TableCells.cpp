// sim-float: table numbers read as single-precision floats before they become Fix64 or view values
#include "battle/detail/TableCells.h"

#include "battle/detail/TextNumbers.h"

#include "engine/JsonText.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace HotFix_Common::detail {

using nlohmann::json;

namespace {

// Being noreturn, it lets integer() and its siblings end in a call to it without a return value.
[[noreturn]] void fail(std::string_view what, std::string_view problem)
{
    throw TableCellError(std::string(what) + ' ' + std::string(problem));
}

// A JSON integer within 32 bits; none for other kinds.
std::optional<std::int32_t> jsonInteger(const json& cell, std::string_view what)
{
    // Unsigned has to be tested first, because is_number_integer() is true for unsigned values as
    // well. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the
    // range check below.
    if (cell.is_number_unsigned()) {
        const auto v = cell.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            fail(what, "is out of the 32-bit range: " + cell.dump());
        return static_cast<std::int32_t>(v);
    }
    if (cell.is_number_integer()) {
        const auto v = cell.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            fail(what, "is out of the 32-bit range: " + cell.dump());
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

// A JSON number of the float kind within single precision, as the double it holds.
double floatWithinRange(const json& cell, std::string_view what)
{
    const double v = cell.get<double>();
    // Written as a negated comparison so that NaN fails too. 1e39 is rejected here, as the largest
    // float is about 3.4e38; callers can then narrow the result without leaving the float range.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        fail(what, "is beyond single precision: " + cell.dump());
    return v;
}

} // namespace

json TableCells::parse(std::string_view text, std::string_view what)
{
    std::string error;
    std::optional<json> parsed = Engine::JsonText::Parse(text, error);
    if (!parsed)
        fail(what, "is not JSON text (" + error + ")");
    // Moves the tree out of the optional; returning *parsed would copy it whole.
    return std::move(*parsed);
}

// An array cell is returned as a deep copy, so the result stays valid after the row it came from
// is gone.
json TableCells::parseArray(const json& cell, std::string_view what)
{
    if (cell.is_array())
        return cell;
    if (!cell.is_string())
        fail(what, "must be an array, got " + kindName(cell));
    return parseArrayText(cell.get_ref<const std::string&>(), what);
}

json TableCells::parseArrayText(std::string_view text, std::string_view what)
{
    json parsed = parse(text, what);
    // Valid JSON may still be of the wrong kind: the text "5" parses, but is refused here.
    if (!parsed.is_array())
        fail(what, "must be an array, got " + kindName(parsed));
    return parsed;
}

json TableCells::parseObject(const json& cell, std::string_view what)
{
    if (cell.is_object())
        return cell;
    if (!cell.is_string())
        fail(what, "must be an object, got " + kindName(cell));
    return parseObjectText(cell.get_ref<const std::string&>(), what);
}

json TableCells::parseObjectText(std::string_view text, std::string_view what)
{
    json parsed = parse(text, what);
    if (!parsed.is_object())
        fail(what, "must be an object, got " + kindName(parsed));
    return parsed;
}

std::string TableCells::text(const json& cell)
{
    // Strings are handled before dump(), which would add quotes and escapes. Numbers and booleans
    // do reach dump(): 12 gives "12".
    if (cell.is_string())
        return cell.get<std::string>();
    if (cell.is_null())
        return {};
    return cell.dump();
}

const json& TableCells::at(const json& array, std::size_t index, std::string_view what)
{
    // The kind comes before the length, because size() is 1 for a number or a string and index 0
    // would pass the next check.
    if (!array.is_array())
        fail(what, "must be an array, got " + kindName(array));
    // With 3 elements and index 3 the message says "has 3 elements, needs at least 4".
    if (index >= array.size())
        fail(what, "has " + std::to_string(array.size()) + " elements, needs at least " + std::to_string(index + 1));
    // The result refers into `array`, so the array must outlive it; a temporary must not be
    // passed.
    return array[index];
}

std::int32_t TableCells::integer(const json& cell, std::string_view what)
{
    // An integer out of range throws inside jsonInteger, so an empty result means another kind of
    // cell.
    if (const auto v = jsonInteger(cell, what))
        return *v;
    if (cell.is_number_float()) {
        // The open bounds lie one beyond the 32-bit range because the cast drops the fraction:
        // 2147483647.9 still gives 2147483647, while 2147483648.0 is refused. Casting a value
        // outside them would be undefined.
        const double v = cell.get<double>();
        // The reader's conversion truncates toward zero; NaN cannot come from JSON text.
        if (!(v > -2147483649.0 && v < 2147483648.0))
            fail(what, "is out of the 32-bit range: " + cell.dump());
        return static_cast<std::int32_t>(v);
    }
    fail(what, "must be an integer, got " + kindName(cell));
}

float TableCells::number(const json& cell, std::string_view what)
{
    if (!cell.is_number())
        fail(what, "must be a number, got " + kindName(cell));
    if (cell.is_number_float())
        return static_cast<float>(floatWithinRange(cell, what));
    // Integers need no range check, since even the largest 64-bit one is far below the float
    // limit; above 16777216 they may be rounded.
    return static_cast<float>(cell.get<double>());
}

std::int32_t TableCells::integerOrText(const json& cell, std::string_view what)
{
    if (const auto v = jsonInteger(cell, what))
        return *v;
    // A float cell such as 3.0 gets past neither test and fails. Text that does not parse also
    // falls through, and the error then quotes it.
    if (cell.is_string())
        if (const auto parsed = ParseDecimalInt(cell.get_ref<const std::string&>()))
            return *parsed;
    fail(what, "must be an integer, got " + kindName(cell));
}

float TableCells::numberOrText(const json& cell, std::string_view what)
{
    if (cell.is_number_float())
        return static_cast<float>(floatWithinRange(cell, what));
    if (cell.is_number())
        return cell.get<float>();
    if (cell.is_string()) {
        const std::string& text = cell.get_ref<const std::string&>();
        // std::stof throws when it finds no number or one out of range. The exception is swallowed
        // so that the fail() at the end reports the cell in the same form as other errors.
        try {
            std::size_t used = 0;
            const float v = std::stof(text, &used);
            // The whole text must be used: "1.5x" stops after 3 of 4 characters and is refused.
            // std::stof also reads "inf" and "nan", which isfinite() turns away.
            if (used == text.size() && std::isfinite(v))
                return v;
        } catch (const std::exception&) {
        }
    }
    fail(what, "must be a number, got " + kindName(cell));
}

bool TableCells::boolean(const json& cell, std::string_view what)
{
    if (!cell.is_boolean())
        fail(what, "must be true or false, got " + kindName(cell));
    return cell.get<bool>();
}

std::string TableCells::kindName(const json& cell)
{
    switch (cell.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    case json::value_t::string:
        // Takes the characters as they are; dump() would escape them and throws on invalid UTF-8,
        // hiding the error being reported.
        return "the text \"" + cell.get<std::string>() + '"';
    case json::value_t::boolean:
        return cell.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "the number " + cell.dump();
    default:
        return "a value of another kind";
    }
}

} // namespace HotFix_Common::detail
