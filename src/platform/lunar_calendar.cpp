/*
 * Converts Gregorian dates into lunar dates and names using a table of lunar months, each holding
 * its lunar year, its month number with a leap flag, and a start day given as an offset from
 * kFirstLunarDay. A Gregorian day becomes a std::chrono day number, then an offset within the
 * table's span, and a binary search finds the month that holds it. Year, month and day names are
 * assembled in UTF-8 and passed through text::fromUtf8. A day outside the table, or one that does
 * not exist, gives nothing.
 */
#include "platform/lunar_calendar.h"

#include "model/year_table.h"
#include "platform/platform_tables.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <span>
#include <string_view>

namespace helvord::platform {

namespace {

constexpr std::array<std::string_view, 10> kStems = {"甲", "乙", "丙", "丁", "戊",
                                                     "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                        "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<std::string_view, 12> kMonths = {"正月", "二月", "三月", "四月", "五月", "六月",
                                                      "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr std::array<std::string_view, 10> kDayUnits = {"十", "一", "二", "三", "四",
                                                        "五", "六", "七", "八", "九"};

// Day 1 gives 初一, 10 gives 初十 (unit index 0 is 十), 15 gives 十五, 20 gives 二十, 23 gives 廿三, and 30
// gives 三十.
std::string dayName(int day)
{
    const auto unit = kDayUnits[static_cast<std::size_t>(day % 10)];
    std::string name;
    if (day <= 10) {
        name = "初";
        name += unit;
    } else if (day < 20) {
        name = "十";
        name += unit;
    } else if (day == 20) {
        name = "二十";
    } else if (day < 30) {
        name = "廿";
        name += unit;
    } else {
        name = "三十";
    }
    return name;
}

// Days since 1970-01-01 of a Gregorian day; nothing for a day that does not exist.
std::optional<int> dayNumber(int year, int month, int day)
{
    // The range check comes first because std::chrono::day keeps only the low byte, so day{257}
    // would pass ok() as day 1.
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    // sys_days counts from 1970-01-01, so 1970-01-02 gives 1 and 1969-12-31 gives -1.
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

int dayNumber(const analysis::CalendarDate& date)
{
    // Dereferences without a check, so the date must exist. It is used only on kFirstLunarDay and
    // kLastLunarDay.
    return *dayNumber(date.year, date.month, date.day);
}

analysis::CalendarDate calendarDate(int number)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{number}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// The table's days as offsets from kFirstLunarDay: 0 .. lastOffset().
int lastOffset()
{
    // Computed once, on the first call.
    static const int last = dayNumber(kLastLunarDay) - dayNumber(kFirstLunarDay);
    return last;
}

// The offset from kFirstLunarDay of a Gregorian day within the table's days; nothing otherwise.
std::optional<int> tableOffset(int year, int month, int day)
{
    static const int first = dayNumber(kFirstLunarDay);
    const std::optional<int> number = dayNumber(year, month, day);
    // kFirstLunarDay itself gives 0 and kLastLunarDay gives lastOffset(); the day before or after
    // either one gives nothing.
    if (!number || *number < first || *number - first > lastOffset()) {
        return std::nullopt;
    }
    return *number - first;
}

// The month of the table holding the day at offset (0 .. lastOffset()); null when the table holds
// no month that starts on or before it.
const tables::LunarMonth* monthOf(int offset)
{
    // upper_bound needs the months sorted by ascending startDay.
    const std::span<const tables::LunarMonth> months = tables::lunarMonths();
    // The last month starting on or before the day.
    const auto after =
        std::upper_bound(months.begin(), months.end(), offset,
                         [](int value, const tables::LunarMonth& m) { return value < m.startDay; });
    // With months starting at offsets 0, 30 and 59, offset 45 stops at the third month, so the
    // second month is returned. An offset before the first start gives null.
    return after == months.begin() ? nullptr : &*(after - 1);
}

// The offset of the first day of a lunar year, wherever it lies; nothing when the table holds no
// 正月 of that year.
std::optional<int> newYearOffset(int lunarYear)
{
    const std::span<const tables::LunarMonth> months = tables::lunarMonths();
    // month is compared with the leap flag included, so a leap month never matches 1.
    const auto first = std::find_if(months.begin(), months.end(), [lunarYear](const tables::LunarMonth& m) {
        return m.lunarYear == lunarYear && m.month == 1;
    });
    return first == months.end() ? std::nullopt : std::optional<int>(first->startDay);
}

std::optional<analysis::CalendarDate> dateAtOffset(int offset)
{
    if (offset < 0 || offset > lastOffset()) {
        return std::nullopt;
    }
    return calendarDate(dayNumber(kFirstLunarDay) + offset);
}

} // namespace

std::optional<LunarDate> lunarDate(int year, int month, int day)
{
    const std::optional<int> offset = tableOffset(year, month, day);
    const tables::LunarMonth* m = offset ? monthOf(*offset) : nullptr;
    if (m == nullptr) {
        return std::nullopt;
    }
    LunarDate lunar;
    // 1984 began a cycle (甲子).
    lunar.cycleYear = ((m->lunarYear - 1984) % 60 + 60) % 60 + 1;
    // The month field carries the leap flag; masking it off leaves 1..12.
    lunar.month = m->month & ~tables::kLeapMonth;
    lunar.leapMonth = (m->month & tables::kLeapMonth) != 0;
    // The month's start day is day 1.
    lunar.day = *offset - m->startDay + 1;
    return lunar;
}

std::optional<int> lunarCycleYear(int year, int month, int day)
{
    const std::optional<LunarDate> lunar = lunarDate(year, month, day);
    return lunar ? std::optional<int>(lunar->cycleYear) : std::nullopt;
}

std::optional<int> lunarYearOf(int year, int month, int day)
{
    const std::optional<int> offset = tableOffset(year, month, day);
    const tables::LunarMonth* m = offset ? monthOf(*offset) : nullptr;
    return m != nullptr ? std::optional<int>(m->lunarYear) : std::nullopt;
}

std::optional<analysis::CalendarDate> lunarNewYear(int lunarYear)
{
    const std::optional<int> offset = newYearOffset(lunarYear);
    return offset ? dateAtOffset(*offset) : std::nullopt;
}

std::optional<analysis::CalendarDate> lunarYearEnd(int lunarYear)
{
    // newYearOffset(lunarYear + 1) would overflow for the largest int.
    if (lunarYear == std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    if (const std::optional<int> next = newYearOffset(lunarYear + 1)) {
        // A year ends the day before the next year's 正月 starts.
        return dateAtOffset(*next - 1);
    }
    // The table ends on the last day of its last lunar year.
    const std::span<const tables::LunarMonth> months = tables::lunarMonths();
    if (!months.empty() && months.back().lunarYear == lunarYear) {
        return kLastLunarDay;
    }
    return std::nullopt;
}

std::string lunarDateName(const LunarDate& date)
{
    // Out-of-range fields give an empty name instead of indexing past the arrays.
    if (date.cycleYear < 1 || date.cycleYear > 60 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > 30) {
        return {};
    }
    const auto index = static_cast<std::size_t>(date.cycleYear - 1);
    std::string name;
    // Stem and branch advance together: cycle year 1 pairs stem 0 with branch 0 (甲子), and year 11
    // pairs stem 0 with branch 10 (甲戌), giving 60 distinct pairs.
    name += kStems[index % kStems.size()];
    name += kBranches[index % kBranches.size()];
    name += "年";
    if (date.leapMonth) {
        name += "闰";
    }
    name += kMonths[static_cast<std::size_t>(date.month - 1)];
    name += dayName(date.day);
    return text::fromUtf8(name);
}

std::string lunarDateText(int year, int month, int day)
{
    const std::optional<LunarDate> lunar = lunarDate(year, month, day);
    return lunar ? lunarDateName(*lunar) : std::string();
}

int signYearFor(std::optional<int> pinned, int year, int month, int day)
{
    if (pinned) {
        return *pinned;
    }
    if (const auto lunar = lunarYearOf(year, month, day)) {
        return *lunar;
    }
    // A pinned year wins, then the lunar year of the day. Otherwise the Gregorian year is used,
    // clamped into kFirstSignYear..kLastSignYear.
    return std::clamp(year, kFirstSignYear, kLastSignYear);
}

} // namespace helvord::platform
