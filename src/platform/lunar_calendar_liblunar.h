#pragma once
// The Chinese lunisolar calendar as the lunar-date library (liblunar-date) tells it. Its month table
// agrees with the calendar the Hong Kong Observatory publishes, including the months whose new moon
// falls within minutes of midnight in China's time, which an approximate new-moon computation puts
// on the wrong day. The table generator of the build writes the program's lunar month table from
// it, and the platform tests check that table against it; the program itself does not load it.

#include <optional>

namespace helvord::platform {

// One day of the lunar calendar, with the Gregorian year in which its lunar year began (the year
// of its 正月初一).
struct LunarDay {
    int lunarYear = 0;
    int month = 0; // 1..12
    bool leapMonth = false;
    int day = 0; // 1..30

    friend bool operator==(const LunarDay&, const LunarDay&) = default;
};

// The lunar day of a Gregorian day by liblunar-date, for any day it can tell (its lunar years
// 1900..2100 but the first day of 1900); nothing when the day does not exist or the library cannot
// tell.
std::optional<LunarDay> liblunarDay(int year, int month, int day);

} // namespace helvord::platform
