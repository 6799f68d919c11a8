// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/detail/SkillRowReader.h"

#include <cmath>
#include <limits>

namespace HotFix_Common {

using nlohmann::json;

namespace {

// Marked noreturn because integer ends in a call to it without returning a value.
[[noreturn]] void fail(std::string_view what, std::string_view problem)
{
    throw SkillRowError(std::string(what) + ' ' + std::string(problem));
}

} // namespace

json SkillRowReader::parse(std::string_view text, std::string_view what)
{
    // With the last argument false the parser reports bad text as a discarded value instead of
    // throwing its own exception, so a syntax error leaves as SkillRowError like the other
    // failures.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        fail(what, "is not JSON text");
    return parsed;
}

json SkillRowReader::parseArray(const json& cell, std::string_view what)
{
    // An array cell is copied as it stands; a string cell is parsed as JSON and must then hold an
    // array, so "[1,2]" in quotes and the bare array read the same.
    if (cell.is_array())
        return cell;
    if (!cell.is_string())
        fail(what, "must be an array, got " + kindName(cell));
    return parseArrayText(cell.get_ref<const std::string&>(), what);
}

json SkillRowReader::parseArrayText(std::string_view text, std::string_view what)
{
    json parsed = parse(text, what);
    if (!parsed.is_array())
        fail(what, "must be an array, got " + kindName(parsed));
    return parsed;
}

json SkillRowReader::parseObject(std::string_view text, std::string_view what)
{
    json parsed = parse(text, what);
    if (!parsed.is_object())
        fail(what, "must be an object, got " + kindName(parsed));
    return parsed;
}

std::string SkillRowReader::text(const json& cell)
{
    if (cell.is_string())
        return cell.get<std::string>();
    if (cell.is_null())
        return {};
    return cell.dump();
}

const json& SkillRowReader::at(const json& array, std::size_t index, std::string_view what)
{
    // Checked before the length, because size() also answers for other kinds (an object gives its
    // member count), and indexing those by position is an error of the library's own.
    if (!array.is_array())
        fail(what, "must be an array, got " + kindName(array));
    if (index >= array.size())
        fail(what, "has " + std::to_string(array.size()) + " elements, needs at least " + std::to_string(index + 1));
    // A reference into `array`, valid only while that array lives unchanged; a temporary from
    // parseArray must be kept in a variable first.
    return array[index];
}

std::int32_t SkillRowReader::integer(const json& cell, std::string_view what)
{
    // The unsigned test comes first since is_number_integer is true for unsigned values too, and
    // one above the signed 64-bit range would turn negative when read there.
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
    if (cell.is_number_float()) {
        const double v = cell.get<double>();
        // The reader's conversion truncates toward zero; NaN cannot come from JSON text.
        if (!(v > -2147483649.0 && v < 2147483648.0))
            fail(what, "is out of the 32-bit range: " + cell.dump());
        return static_cast<std::int32_t>(v);
    }
    // Text lands here as well: "5" in quotes is refused, unlike in CellInt.
    fail(what, "must be an integer, got " + kindName(cell));
}

float SkillRowReader::number(const json& cell, std::string_view what)
{
    if (!cell.is_number())
        fail(what, "must be a number, got " + kindName(cell));
    // Beyond single precision the float would be infinite, and an infinity
    // becomes the most negative Fix64.
    const double v = cell.get<double>();
    // Tested on the double, before narrowing: 1e39 throws here, while the cast alone would lose
    // the value. Integer cells take the same path and round above 2^24.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        fail(what, "is beyond single precision: " + cell.dump());
    return static_cast<float>(v);
}

bool SkillRowReader::boolean(const json& cell, std::string_view what)
{
    // The numbers 0 and 1 are not taken as truth values.
    if (!cell.is_boolean())
        fail(what, "must be true or false, got " + kindName(cell));
    return cell.get<bool>();
}

// Completes the "got ..." part of the error texts. Scalars show their value, such as "the number
// 2.5", while arrays and objects give only their kind, so a large nested cell doesn't flood the
// message.
std::string SkillRowReader::kindName(const json& cell)
{
    switch (cell.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "the text \"" + cell.get<std::string>() + '"';
    case json::value_t::boolean: return cell.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + cell.dump();
    // Reached by the library's binary and discarded kinds.
    default: return "a value of another kind";
    }
}

} // namespace HotFix_Common
