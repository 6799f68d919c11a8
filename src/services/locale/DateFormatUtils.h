#pragma once
// Duration texts with localised unit words. L(key) is the text of `key` in
// the catalog "SystemText" of the system locale table, read through the text
// source, which the localisation service installs (until then a key stands
// for itself). Format texts take {0}..{3} (optionally {0:D2} or {0:00}).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class DateFormatUtils {
public:
    using TextSource = std::function<std::string(std::string_view key)>;

    // Minutes, ":" or ":0", seconds: 65 -> "1:05", 600 -> "10:00", 59.9 -> "0:59".
    // A negative or non-finite time shows as "0:00".
    [[nodiscard]] static std::string ToMinuteSeconds(float time);
    // Up to a minute: seconds; up to an hour: minutes and seconds; up to a
    // day: L("DateTimeToHMS"); after: L("DateTimeToDHMS").
    [[nodiscard]] static std::string ToDayHM(std::int64_t timespanSecond);
    // Below a day: L("DateTimeToHMS"); after: days and hours with their unit words.
    [[nodiscard]] static std::string ToDayDH(std::int64_t timespanSecond);

    // Installs the localised text lookup (main thread, at start-up); empty restores the default.
    static void SetTextSource(TextSource source);
    // Fills {n} placeholders of `format` with `args`.
    [[nodiscard]] static std::string Format(std::string_view format, std::initializer_list<std::int64_t> args);
};
