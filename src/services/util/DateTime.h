#pragma once
// A calendar date and wall-clock time with no time zone attached.

#include <cstdint>
#include <string>

struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The calendar reading of `seconds` after 1970-01-01 00:00:00 (proleptic Gregorian).
    [[nodiscard]] static DateTime fromSecondsSince1970(std::int64_t seconds) noexcept;
    // Seconds from 1970-01-01 00:00:00 to this reading.
    [[nodiscard]] std::int64_t toSecondsSince1970() const noexcept;
    // "yyyy-MM-dd HH:mm:ss".
    [[nodiscard]] std::string toString() const;

    [[nodiscard]] bool operator==(const DateTime&) const noexcept = default;
};
