/*
 * Turns durations in seconds into display text. The day functions split the time into units and
 * either join numbers with words from L or pass them to Format, which fills a localised pattern.
 * The text source is shared by the whole process, and each call reads it afresh, so a newly
 * installed source applies to the next text.
 */
#include "services/locale/DateFormatUtils.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

DateFormatUtils::TextSource& textSource()
{
    static DateFormatUtils::TextSource s_source;
    return s_source;
}

// Without a source the key itself is returned; a pattern key such as "DateTimeToHMS" has no
// placeholders, so Format then returns it unchanged.
std::string L(std::string_view key)
{
    const auto& source = textSource();
    return source ? source(key) : std::string(key);
}

// The sign is not counted in the width: -5 with width 2 gives "-05".
std::string padded(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

} // namespace

void DateFormatUtils::SetTextSource(TextSource source) { textSource() = std::move(source); }

std::string DateFormatUtils::Format(std::string_view format, std::initializer_list<std::int64_t> args)
{
    const std::vector<std::int64_t> values(args);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A doubled brace stands for one literal brace, so "{{0}}" comes out as "{0}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        // A lone '}' or a '{' that is never closed is written out as an ordinary character.
        const std::size_t close = c == '{' ? format.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view indexText = inside.substr(0, colon);
        const std::string_view pattern =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The whole index text must be a number within the arguments, so "{}", "{0x}" and, with
        // three arguments, "{3}" are kept.
        if (ec != std::errc() || end != indexText.data() + indexText.size() || index >= values.size()) {
            out.append(format.substr(i, close - i + 1)); // not a placeholder we can fill: kept as written
            i = close;
            continue;
        }
        // "{0:D2}" and "{0:00}" both give width 2, so 7 becomes "07". Other patterns leave the
        // width at 0, which means no padding.
        std::size_t width = 0;
        if (!pattern.empty() && (pattern[0] == 'D' || pattern[0] == 'd'))
            std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), width);
        else if (!pattern.empty() && pattern.find_first_not_of('0') == std::string_view::npos)
            width = pattern.size();
        out += padded(values[index], width);
        i = close;
    }
    return out;
}

std::string DateFormatUtils::ToMinuteSeconds(float time)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // becomes 0.
    if (!(time > 0.0f) || !std::isfinite(time))
        time = 0.0f;
    const auto minutes = static_cast<std::int64_t>(std::floor(time / 60.0f));
    const auto seconds = static_cast<std::int64_t>(std::floor(std::fmod(time, 60.0f)));
    // Minutes are not split into hours: 3661 gives "61:01".
    return std::to_string(minutes) + (seconds > 9 ? ":" : ":0") + std::to_string(seconds);
}

std::string DateFormatUtils::ToDayHM(std::int64_t t)
{
    if (t <= 0)
        return "0   " + L("Second");
    if (t < 60)
        return std::to_string(t) + L("Second");
    if (t < 3600)
        return std::to_string(t / 60) + L("Minute") + std::to_string(t % 60) + L("Second");
    if (t < 86400)
        return Format(L("DateTimeToHMS"), {t / 3600, t % 3600 / 60, t % 60});
    // 90061 seconds gives 1, 1, 1, 1: one day, then the remainders for hours, minutes and seconds.
    return Format(L("DateTimeToDHMS"), {t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60});
}

std::string DateFormatUtils::ToDayDH(std::int64_t t)
{
    // Negative times count as 0 and go through the hours pattern with three zeros.
    if (t < 0)
        t = 0;
    if (t < 86400)
        return Format(L("DateTimeToHMS"), {t / 3600, t % 3600 / 60, t % 60});
    const std::int64_t days = t / 86400;
    const std::int64_t hours = t % 86400 / 3600;
    // 93600 seconds is 1 day and 2 hours, "1Day 2Hours" while keys stand for themselves.
    return std::to_string(days) + L(days == 1 ? "Day" : "Days") + " " + std::to_string(hours) +
        L(hours == 1 ? "Hour" : "Hours");
}
