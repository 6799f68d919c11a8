/*
 * Both parsers trim the text, demand that all of what remains matches, and report failure as an
 * empty optional, not an exception.
 */
#include "battle/detail/TextNumbers.h"

#include <charconv>

namespace HotFix_Common::detail {

namespace {

std::string_view trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    // For text of white space alone, substr() below would throw on npos.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters of `a` only, so `b` must be given in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<std::int32_t> ParseDecimalInt(std::string_view text)
{
    text = trim(text);
    // std::from_chars takes a minus but no plus, so the plus is removed here; "+-5" must then be
    // refused, or it would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // "12a" fails because parsing stops before the end, "2147483648" because ec reports the
    // overflow.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text)
{
    text = trim(text);
    if (equalsIgnoringCase(text, "true"))
        return true;
    if (equalsIgnoringCase(text, "false"))
        return false;
    return std::nullopt;
}

} // namespace HotFix_Common::detail
