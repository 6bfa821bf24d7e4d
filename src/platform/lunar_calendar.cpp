#include "platform/lunar_calendar.h"

#include "text/gbk.h"

#include <unicode/ucal.h>

#include <array>
#include <memory>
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

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};
using Calendar = std::unique_ptr<UCalendar, CalendarCloser>;

// Both calendars count days in UTC, so that one instant is the same civil day in both; the
// Chinese calendar places its new moons and solar terms in China's time of its own accord.
Calendar openCalendar(const char* locale, UCalendarType type, UErrorCode& status)
{
    static const UChar kUtc[] = {u'U', u'T', u'C', 0};
    return Calendar(ucal_open(kUtc, -1, locale, type, &status));
}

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

} // namespace

std::optional<LunarDate> lunarDate(int year, int month, int day)
{
    UErrorCode status = U_ZERO_ERROR;
    const Calendar gregorian = openCalendar("en@calendar=gregorian", UCAL_GREGORIAN, status);
    const Calendar chinese = openCalendar("zh@calendar=chinese", UCAL_DEFAULT, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Strict fields: 2023-02-29 is an error, not 1 March.
    ucal_setAttribute(gregorian.get(), UCAL_LENIENT, 0);
    ucal_clear(gregorian.get());
    ucal_setDateTime(gregorian.get(), year, month - 1, day, 12, 0, 0, &status);
    const UDate noon = ucal_getMillis(gregorian.get(), &status);
    ucal_setMillis(chinese.get(), noon, &status);
    LunarDate lunar;
    lunar.cycleYear = ucal_get(chinese.get(), UCAL_YEAR, &status);
    lunar.month = ucal_get(chinese.get(), UCAL_MONTH, &status) + 1;
    lunar.leapMonth = ucal_get(chinese.get(), UCAL_IS_LEAP_MONTH, &status) != 0;
    lunar.day = ucal_get(chinese.get(), UCAL_DATE, &status);
    if (U_FAILURE(status) || lunar.cycleYear < 1 || lunar.cycleYear > 60 || lunar.month < 1 ||
        lunar.month > 12 || lunar.day < 1 || lunar.day > 30) {
        return std::nullopt;
    }
    return lunar;
}

std::string lunarDateName(const LunarDate& date)
{
    if (date.cycleYear < 1 || date.cycleYear > 60 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > 30) {
        return {};
    }
    const auto index = static_cast<std::size_t>(date.cycleYear - 1);
    std::string name;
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

} // namespace helvord::platform
