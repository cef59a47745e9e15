#pragma once
// The calendar date and clock time the profile stores, and the time span (a count of
// 100-nanosecond ticks).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Profile {

using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const DateTime&) const = default;

    // "MM/dd/yyyy HH:mm:ss" (24-hour clock), whatever the device's language.
    [[nodiscard]] std::string ToText() const;
    // Reads exactly that form; empty for any other text or for a date that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);
};

}  // namespace Profile
