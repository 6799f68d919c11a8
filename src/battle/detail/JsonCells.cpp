// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/detail/JsonCells.h"

#include "battle/detail/TextNumbers.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace HotFix_Common::detail {

namespace {

std::runtime_error Error(std::string_view what, std::string_view problem)
{
    return std::runtime_error(std::string(what) + ": " + std::string(problem));
}

nlohmann::json Nested(const nlohmann::json& cell, std::string_view what)
{
    // Only one layer of text is unwrapped: the string "[1,2]" gives the array [1,2], but text that
    // itself holds a quoted string yields a string again, which the kind checks of CellArray and
    // CellObject then refuse.
    if (cell.is_string())
        return ParseJson(cell.get_ref<const std::string&>(), what);
    return cell;
}

} // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view what)
{
    // The library's exceptions don't derive from std::runtime_error, so they are turned into one
    // here; a caller catching that type gets syntax errors along with the kind and range errors.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw Error(what, std::string("malformed JSON (") + e.what() + ")");
    }
}

nlohmann::json CellArray(const nlohmann::json& cell, std::string_view what)
{
    // The result is a copy in both cases, so it stays valid after `cell` is gone.
    nlohmann::json value = Nested(cell, what);
    if (!value.is_array())
        throw Error(what, "not an array");
    return value;
}

nlohmann::json CellObject(const nlohmann::json& cell, std::string_view what)
{
    nlohmann::json value = Nested(cell, what);
    if (!value.is_object())
        throw Error(what, "not an object");
    return value;
}

std::int32_t CellInt(const nlohmann::json& cell, std::string_view what)
{
    if (cell.is_number_integer()) {
        // is_number_integer holds for signed and unsigned storage alike, so the two are told apart
        // before reading. Read as signed, 18446744073709551615 would wrap to -1 and pass the range
        // test. A number written as 3.0 is stored as a float and ends at "not an integer".
        if (cell.is_number_unsigned()) {
            const auto v = cell.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(v);
        } else {
            const auto v = cell.get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(v);
        }
        throw Error(what, "integer out of the 32-bit range");
    }
    if (cell.is_string()) {
        if (const auto parsed = ParseDecimalInt(cell.get_ref<const std::string&>()))
            return *parsed;
    }
    throw Error(what, "not an integer");
}

float CellFloat(const nlohmann::json& cell, std::string_view what)
{
    if (cell.is_number_float()) {
        // Beyond single precision the float would be infinite, and an
        // infinity becomes the most negative Fix64.
        const double v = cell.get<double>();
        // Written as a negated "within range" so that NaN, which fails every comparison, is
        // refused too. 1e39 throws, 3.4e38 passes.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            throw Error(what, "number " + cell.dump() + " is beyond single precision");
        return static_cast<float>(v);
    }
    // Integers need no range check, as even the largest 64-bit one is far below the float limit,
    // but they round above 2^24: 16777217 reads as 16777216.
    if (cell.is_number())
        return cell.get<float>();
    if (cell.is_string()) {
        const std::string& text = cell.get_ref<const std::string&>();
        // std::stof throws on empty or non-numeric text and on overflow such as "1e39"; the empty
        // handler lets those end in the same "not a number" error. Text that is only partly a
        // number, such as "1.5x" (3 of 4 characters used), and the words "inf" and "nan", which
        // stof accepts, fail the test below instead.
        try {
            std::size_t used = 0;
            const float v = std::stof(text, &used);
            if (used == text.size() && std::isfinite(v))
                return v;
        } catch (const std::exception&) {
        }
    }
    throw Error(what, "not a number");
}

std::string CellText(const nlohmann::json& cell)
{
    if (cell.is_string())
        return cell.get<std::string>();
    if (cell.is_null())
        return {};
    return cell.dump();
}

const nlohmann::json& At(const nlohmann::json& row, std::size_t index, std::string_view what)
{
    if (!row.is_array() || index >= row.size())
        throw Error(what, "missing " + Position(index));
    // The check above is needed because indexing a const array past its end is undefined in the
    // library. The reference points into `row` and lives only as long as it does.
    return row[index];
}

std::string Position(std::size_t index) { return "position " + std::to_string(index); }

} // namespace HotFix_Common::detail
