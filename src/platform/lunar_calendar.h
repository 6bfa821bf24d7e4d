#pragma once
// The Chinese lunisolar calendar: which lunar day a Gregorian day is, its name as shown beside the
// analysis page's date box ("甲辰年正月初一", leap months as "闰二月"), and which Gregorian days a
// lunar year spans. The days come from the lunar month table the build generates from the
// lunar-date library (see lunar_calendar_liblunar.h), which agrees with the calendar the Hong Kong
// Observatory publishes; standard C++ only, no calendar library is loaded at run time.

#include "analysis/draw_date.h"

#include <optional>
#include <string>

namespace helvord::platform {

// The days the lunar table covers: from 1901-01-01 (the 11th day of the 11th month of the lunar
// year that began in 1900) to the last day of the lunar year that begins in 2099. Every lunar year
// from 1901 to 2099 lies whole within them.
inline constexpr analysis::CalendarDate kFirstLunarDay{1901, 1, 1};
inline constexpr analysis::CalendarDate kLastLunarDay{2100, 2, 8};

struct LunarDate {
    int cycleYear = 0; // 1..60 in the sexagenary cycle; 1 is 甲子
    int month = 0;     // 1..12
    bool leapMonth = false;
    int day = 0; // 1..30

    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// The lunar date of a Gregorian day from kFirstLunarDay to kLastLunarDay; nothing when the day does
// not exist or lies outside those days.
std::optional<LunarDate> lunarDate(int year, int month, int day);

// The position 1..60 of a Gregorian day's lunar year in the sexagenary cycle (lunarDate's
// cycleYear): the lookup that gives the record lines their zodiac and element. Nothing where
// lunarDate has nothing.
std::optional<int> lunarCycleYear(int year, int month, int day);

// The lunar year of a Gregorian day, named by the Gregorian year in which it began (the year of its
// 正月初一): 2026 for 2027-02-05, 2027 for 2027-02-06. Nothing where lunarDate has nothing.
std::optional<int> lunarYearOf(int year, int month, int day);

// The first day (正月初一) of the lunar year that begins in the Gregorian year lunarYear; nothing
// when that day lies outside kFirstLunarDay..kLastLunarDay (so for lunar years before 1901 or
// after 2099).
std::optional<analysis::CalendarDate> lunarNewYear(int lunarYear);

// The last day of that lunar year (the day before the next one's 正月初一); nothing when it lies
// outside kFirstLunarDay..kLastLunarDay.
std::optional<analysis::CalendarDate> lunarYearEnd(int lunarYear);

// The lunar year whose signs the program shows: `pinned` when the player chose one, else the lunar
// year of the day `today` (year, month, day), else (a day outside the table) that day's Gregorian
// year within 1901..2099.
int signYearFor(std::optional<int> pinned, int year, int month, int day);

// The lunar date's name in GBK: stem-branch year, month (正月..腊月, with 闰 before a leap month)
// and day (初一..三十). Empty for fields outside those ranges.
std::string lunarDateName(const LunarDate& date);

// lunarDateName of the day; empty when lunarDate has nothing.
std::string lunarDateText(int year, int month, int day);

} // namespace helvord::platform
