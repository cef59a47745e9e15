#include "profile/DateTime.h"

#include <cstdio>

namespace Profile {
namespace {
// Reads `count` digits at `at`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

std::string DateTime::ToText() const {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", Month, Day, Year, Hour, Minute, Second);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    constexpr std::string_view kShape = "00/00/0000 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    }
    DateTime d;
    d.Month = Digits(text, 0, 2);
    d.Day = Digits(text, 3, 2);
    d.Year = Digits(text, 6, 4);
    d.Hour = Digits(text, 11, 2);
    d.Minute = Digits(text, 14, 2);
    d.Second = Digits(text, 17, 2);
    const std::chrono::year_month_day date{std::chrono::year{d.Year},
                                           std::chrono::month{static_cast<unsigned>(d.Month)},
                                           std::chrono::day{static_cast<unsigned>(d.Day)}};
    if (d.Year < 1 || d.Month < 0 || d.Day < 0 || !date.ok()) return std::nullopt;
    if (d.Hour < 0 || d.Hour > 23 || d.Minute < 0 || d.Minute > 59 || d.Second < 0 || d.Second > 59) {
        return std::nullopt;
    }
    return d;
}

}  // namespace Profile
