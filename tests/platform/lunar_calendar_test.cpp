// The lunar date beside the analysis page's date box and the span of a lunar year, from the table
// generated out of the lunar-date library, checked against days whose lunar date the Hong Kong
// Observatory publishes: new year's days, months whose new moon falls close to midnight in China's
// time (which an approximate new-moon computation puts on the wrong day), leap months and the ends
// of the table.

#include "platform/lunar_calendar.h"
#include "model/year_table.h"
#include "records/record_csv.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <optional>
#include <ostream>
#include <string>

namespace helvord::analysis {
// A day as gtest shows it in a failure.
void PrintTo(const CalendarDate& d, std::ostream* out)
{
    *out << d.year << '-' << d.month << '-' << d.day;
}
} // namespace helvord::analysis

namespace {

using helvord::analysis::CalendarDate;
using helvord::platform::kFirstLunarDay;
using helvord::platform::kLastLunarDay;
using helvord::platform::LunarDate;
using helvord::platform::lunarDate;
using helvord::platform::lunarDateName;
using helvord::platform::lunarDateText;
using helvord::platform::lunarNewYear;
using helvord::platform::lunarYearEnd;
using helvord::platform::lunarYearOf;
using helvord::platform::signYearFor;

std::string isoDate(const CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::chrono::sys_days toDays(const CalendarDate& d)
{
    return std::chrono::sys_days{std::chrono::year{d.year} / static_cast<unsigned>(d.month) /
                                 static_cast<unsigned>(d.day)};
}

CalendarDate fromDays(std::chrono::sys_days days)
{
    const std::chrono::year_month_day d{days};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

struct KnownDay {
    CalendarDate date;
    int lunarYear; // the Gregorian year in which the day's lunar year began
    LunarDate lunar;
    const char* name; // UTF-8
};

// clang-format off
const KnownDay kKnownDays[] = {
    {{2024, 2, 10}, 2024, {41, 1, false, 1}, "甲辰年正月初一"},
    {{2024, 2, 9}, 2023, {40, 12, false, 30}, "癸卯年腊月三十"},
    {{2024, 2, 19}, 2024, {41, 1, false, 10}, "甲辰年正月初十"},
    {{2024, 2, 29}, 2024, {41, 1, false, 20}, "甲辰年正月二十"},
    {{2024, 3, 9}, 2024, {41, 1, false, 29}, "甲辰年正月廿九"},
    {{2023, 3, 21}, 2023, {40, 2, false, 30}, "癸卯年二月三十"},
    {{2023, 3, 22}, 2023, {40, 2, true, 1}, "癸卯年闰二月初一"},
    {{2023, 4, 3}, 2023, {40, 2, true, 13}, "癸卯年闰二月十三"},
    {{2023, 4, 20}, 2023, {40, 3, false, 1}, "癸卯年三月初一"},
    {{2023, 12, 13}, 2023, {40, 11, false, 1}, "癸卯年冬月初一"},
    {{1901, 2, 19}, 1901, {38, 1, false, 1}, "辛丑年正月初一"},
    {{2048, 12, 31}, 2048, {5, 11, false, 27}, "戊辰年冬月廿七"},
    // The ends of the table.
    {{1901, 1, 1}, 1900, {37, 11, false, 11}, "庚子年冬月十一"},
    {{2100, 2, 8}, 2099, {56, 12, false, 30}, "己未年腊月三十"},
    // Months whose new moon falls within minutes of midnight in China's time.
    {{2027, 2, 5}, 2026, {43, 12, false, 29}, "丙午年腊月廿九"},
    {{2027, 2, 6}, 2027, {44, 1, false, 1}, "丁未年正月初一"},   // new moon 23:56
    {{2027, 3, 7}, 2027, {44, 1, false, 30}, "丁未年正月三十"},
    {{2030, 2, 2}, 2029, {46, 12, false, 30}, "己酉年腊月三十"},
    {{2030, 2, 3}, 2030, {47, 1, false, 1}, "庚戌年正月初一"},   // new moon 00:07
    {{2012, 8, 16}, 2012, {29, 6, false, 29}, "壬辰年六月廿九"},
    {{2012, 8, 17}, 2012, {29, 7, false, 1}, "壬辰年七月初一"},
    {{2012, 9, 15}, 2012, {29, 7, false, 30}, "壬辰年七月三十"},
    {{2012, 9, 16}, 2012, {29, 8, false, 1}, "壬辰年八月初一"},
    {{2018, 11, 7}, 2018, {35, 9, false, 30}, "戊戌年九月三十"},
    {{2018, 11, 8}, 2018, {35, 10, false, 1}, "戊戌年十月初一"},
    {{2018, 12, 6}, 2018, {35, 10, false, 29}, "戊戌年十月廿九"},
    {{2018, 12, 7}, 2018, {35, 11, false, 1}, "戊戌年冬月初一"},
    {{1999, 1, 16}, 1998, {15, 11, false, 29}, "戊寅年冬月廿九"},
    {{1999, 1, 17}, 1998, {15, 12, false, 1}, "戊寅年腊月初一"},
    {{1999, 2, 15}, 1998, {15, 12, false, 30}, "戊寅年腊月三十"},
    {{1999, 2, 16}, 1999, {16, 1, false, 1}, "己卯年正月初一"},
    {{2057, 9, 28}, 2057, {14, 8, false, 30}, "丁丑年八月三十"},
    {{2057, 9, 29}, 2057, {14, 9, false, 1}, "丁丑年九月初一"},
    {{2060, 4, 30}, 2060, {17, 3, false, 30}, "庚辰年三月三十"},
    {{2060, 5, 1}, 2060, {17, 4, false, 1}, "庚辰年四月初一"},
    // The leap sixth month of 1987 and the seventh month after it.
    {{1987, 7, 25}, 1987, {4, 6, false, 30}, "丁卯年六月三十"},
    {{1987, 7, 26}, 1987, {4, 6, true, 1}, "丁卯年闰六月初一"},
    {{1987, 8, 23}, 1987, {4, 6, true, 29}, "丁卯年闰六月廿九"},
    {{1987, 8, 24}, 1987, {4, 7, false, 1}, "丁卯年七月初一"},
    {{1987, 9, 22}, 1987, {4, 7, false, 30}, "丁卯年七月三十"},
    {{1987, 9, 23}, 1987, {4, 8, false, 1}, "丁卯年八月初一"},
};

// 正月初一 of the lunar years 2020 to 2030.
const CalendarDate kNewYears[] = {
    {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1}, {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29},
    {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3},
};
// clang-format on

TEST(LunarCalendar, KnownDays)
{
    for (const KnownDay& known : kKnownDays) {
        const CalendarDate& d = known.date;
        SCOPED_TRACE(isoDate(d));
        const auto lunar = lunarDate(d.year, d.month, d.day);
        ASSERT_TRUE(lunar.has_value());
        EXPECT_EQ(*lunar, known.lunar);
        EXPECT_EQ(lunarYearOf(d.year, d.month, d.day), known.lunarYear);
        EXPECT_EQ(lunarDateText(d.year, d.month, d.day), helvord::text::fromUtf8(known.name));
    }
}

TEST(LunarCalendar, NewYearsDaysAndTheDaysBefore)
{
    for (const CalendarDate& newYear : kNewYears) {
        SCOPED_TRACE(isoDate(newYear));
        const CalendarDate before = fromDays(toDays(newYear) - std::chrono::days{1});
        const auto first = lunarDate(newYear.year, newYear.month, newYear.day);
        const auto last = lunarDate(before.year, before.month, before.day);
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->month, 1);
        EXPECT_FALSE(first->leapMonth);
        EXPECT_EQ(first->day, 1);
        EXPECT_EQ(first->cycleYear, (newYear.year - 1984) % 60 + 1);
        EXPECT_EQ(last->month, 12);
        EXPECT_FALSE(last->leapMonth);
        EXPECT_GE(last->day, 29);
        EXPECT_EQ(lunarYearOf(newYear.year, newYear.month, newYear.day), newYear.year);
        EXPECT_EQ(lunarYearOf(before.year, before.month, before.day), newYear.year - 1);
        EXPECT_EQ(lunarNewYear(newYear.year), newYear);
        EXPECT_EQ(lunarYearEnd(newYear.year - 1), before);
        // The signs the window shows change on that day, unless the player pinned a year.
        EXPECT_EQ(signYearFor(std::nullopt, newYear.year, newYear.month, newYear.day), newYear.year);
        EXPECT_EQ(signYearFor(std::nullopt, before.year, before.month, before.day), newYear.year - 1);
        EXPECT_EQ(signYearFor(2024, newYear.year, newYear.month, newYear.day), 2024);
    }
    // Outside the table: the day's own year, within the years the tables cover.
    EXPECT_EQ(signYearFor(std::nullopt, 2150, 6, 1), 2099);
}

// The year the window takes for a day gives every draw of the published history from 2020 on the
// sign and element the maker's record file (helvord-cli encrypt-records) records for its special
// number.
TEST(LunarCalendar, TheYearOfEachDrawDateGivesTheRecordedSign)
{
    std::ifstream file(HELVORD_DRAWS_CSV, std::ios::binary);
    ASSERT_TRUE(file) << HELVORD_DRAWS_CSV;
    std::stringstream csv;
    csv << file.rdbuf();
    std::string error;
    const auto rows = helvord::records::parseDrawCsv(csv.str(), error);
    ASSERT_TRUE(rows) << error;
    const auto text = helvord::records::buildRecordText(*rows, helvord::platform::lunarCycleYear, error);
    ASSERT_TRUE(text) << error;
    std::size_t at = 0;
    int checked = 0;
    for (const helvord::records::DrawRow& row : *rows) {
        const std::size_t end = text->find("\r\n", at);
        const std::string line = text->substr(at, end - at);
        at = end + 2;
        if (row.dateYear < 2020) {
            continue;
        }
        const helvord::YearTable year(signYearFor(std::nullopt, row.dateYear, row.dateMonth, row.dateDay));
        const helvord::BallNumber special(row.special);
        EXPECT_EQ(line.substr(line.size() - 5, 2), helvord::zodiacName(year.zodiacOf(special))) << line;
        EXPECT_EQ(line.substr(line.size() - 2), helvord::elementName(year.elementOf(special))) << line;
        ++checked;
    }
    EXPECT_EQ(checked, 770); // the draws of 2020-01-02 to 2026-08-08
}

TEST(LunarCalendar, EveryLunarYearInTheTableIsWholeAndOfALawfulLength)
{
    EXPECT_EQ(lunarNewYear(1901), (CalendarDate{1901, 2, 19}));
    EXPECT_EQ(lunarNewYear(2099), (CalendarDate{2099, 1, 21}));
    EXPECT_EQ(lunarYearEnd(2099), kLastLunarDay);
    EXPECT_EQ(lunarYearEnd(1900), (CalendarDate{1901, 2, 18}));
    // The first and last days of lunar years the table does not reach.
    EXPECT_FALSE(lunarNewYear(1900).has_value());
    EXPECT_FALSE(lunarNewYear(2100).has_value());
    EXPECT_FALSE(lunarYearEnd(2100).has_value());
    EXPECT_FALSE(lunarYearEnd(1899).has_value());
    for (int year = 1901; year <= 2099; ++year) {
        SCOPED_TRACE(year);
        const auto first = lunarNewYear(year);
        const auto last = lunarYearEnd(year);
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->year, year);
        // 12 months of 29 or 30 days, or 13 with a leap month.
        const auto days = (toDays(*last) - toDays(*first)).count() + 1;
        EXPECT_TRUE((days >= 353 && days <= 355) || (days >= 383 && days <= 385)) << days << " days";
        EXPECT_EQ(lunarYearOf(first->year, first->month, first->day), year);
        EXPECT_EQ(lunarYearOf(last->year, last->month, last->day), year);
        if (year < 2099) {
            EXPECT_EQ(fromDays(toDays(*last) + std::chrono::days{1}), lunarNewYear(year + 1));
        }
    }
}

TEST(LunarCalendar, DaysThatDoNotExistOrLieOutsideTheTableHaveNoLunarDate)
{
    EXPECT_FALSE(lunarDate(2023, 2, 29).has_value());
    EXPECT_FALSE(lunarDate(2024, 13, 1).has_value());
    EXPECT_EQ(lunarDateText(2024, 4, 31), "");
    EXPECT_FALSE(lunarYearOf(2023, 2, 29).has_value());
    EXPECT_TRUE(lunarDate(2024, 2, 29).has_value());
    const CalendarDate beforeFirst = fromDays(toDays(kFirstLunarDay) - std::chrono::days{1});
    const CalendarDate afterLast = fromDays(toDays(kLastLunarDay) + std::chrono::days{1});
    for (const CalendarDate& d :
         {beforeFirst, afterLast, CalendarDate{1800, 1, 1}, CalendarDate{9999, 12, 31}}) {
        SCOPED_TRACE(isoDate(d));
        EXPECT_FALSE(lunarDate(d.year, d.month, d.day).has_value());
        EXPECT_FALSE(lunarYearOf(d.year, d.month, d.day).has_value());
        EXPECT_EQ(lunarDateText(d.year, d.month, d.day), "");
    }
}

TEST(LunarCalendar, NamesOfTheCycleEnds)
{
    EXPECT_EQ(lunarDateName({1, 12, true, 30}), helvord::text::fromUtf8("甲子年闰腊月三十"));
    EXPECT_EQ(lunarDateName({60, 10, false, 11}), helvord::text::fromUtf8("癸亥年十月十一"));
    EXPECT_EQ(lunarDateName({0, 1, false, 1}), "");
    EXPECT_EQ(lunarDateName({1, 13, false, 1}), "");
}

} // namespace
