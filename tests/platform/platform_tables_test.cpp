// The tables the build generates, checked whole against the libraries they come from: the folded
// form of every GBK double-byte code against OpenCC's dictionary, and the lunar date, its text and
// its year of every day of the lunar table (1901-01-01 .. 2100-02-08) against the lunar-date library
// and against a second, separately kept calendar table, Debian's python3-lunardate.

#include "platform/character_folding.h"
#include "platform/character_folding_opencc.h"
#include "platform/lunar_calendar.h"
#include "platform/lunar_calendar_liblunar.h"
#include "platform/platform_tables.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

namespace helvord::platform {
namespace {

std::chrono::sys_days toDays(const analysis::CalendarDate& d)
{
    return std::chrono::sys_days{std::chrono::year{d.year} / static_cast<unsigned>(d.month) /
                                 static_cast<unsigned>(d.day)};
}

TEST(PlatformTables, FoldingOfEveryDoubleByteCodeIsTheDictionarys)
{
    std::string error;
    const stats::FoldingTable dictionary = buildTraditionalToSimplifiedTable(&error);
    ASSERT_EQ(error, "");
    const stats::FoldingTable& generated = characterFolding();
    EXPECT_EQ(generated.size(), dictionary.size());
    int differences = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const auto l = static_cast<unsigned char>(lead);
            const auto t = static_cast<unsigned char>(trail);
            if (generated.fold(l, t) != dictionary.fold(l, t) && ++differences <= 10) {
                ADD_FAILURE() << std::hex << "code " << ((lead << 8) | trail) << ": table "
                              << generated.fold(l, t) << ", dictionary " << dictionary.fold(l, t);
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

std::string isoDate(std::chrono::sys_days d)
{
    const std::chrono::year_month_day ymd{d};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// A day of the program's table as helvord-cli lunar prints it: the day, the Gregorian year its
// lunar year began in, the month, 1 for a leap month or 0, the day of the month.
std::string tableLine(std::chrono::sys_days d)
{
    const std::chrono::year_month_day ymd{d};
    const int year = static_cast<int>(ymd.year());
    const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const auto lunar = lunarDate(year, month, day);
    const auto lunarYear = lunarYearOf(year, month, day);
    if (!lunar || !lunarYear) {
        return isoDate(d) + "\tnothing";
    }
    return isoDate(d) + '\t' + std::to_string(*lunarYear) + '\t' + std::to_string(lunar->month) + '\t' +
           (lunar->leapMonth ? '1' : '0') + '\t' + std::to_string(lunar->day);
}

TEST(PlatformTables, LunarDateOfEveryDayInRangeIsTheLibrarys)
{
    const std::chrono::sys_days first = toDays(kFirstLunarDay);
    const std::chrono::sys_days last = toDays(kLastLunarDay);
    int days = 0;
    int differences = 0;
    for (std::chrono::sys_days d = first; d <= last; d += std::chrono::days{1}) {
        const std::chrono::year_month_day ymd{d};
        const int year = static_cast<int>(ymd.year());
        const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        ++days;
        const auto library = liblunarDay(year, month, day);
        const auto table = lunarDate(year, month, day);
        const bool same =
            library.has_value() && table.has_value() && lunarYearOf(year, month, day) == library->lunarYear &&
            table->month == library->month && table->leapMonth == library->leapMonth &&
            table->day == library->day &&
            // The cycle's years run on with the Gregorian years; 1984 is 甲子.
            (library->lunarYear - 1984 - (table->cycleYear - 1)) % 60 == 0 &&
            lunarDateText(year, month, day) == lunarDateName(*table) && !lunarDateName(*table).empty();
        if (!same && ++differences <= 10) {
            ADD_FAILURE() << "table " << tableLine(d) << ", library "
                          << (library ? std::to_string(library->lunarYear) + ' ' +
                                            (library->leapMonth ? "*" : "") + std::to_string(library->month) +
                                            ' ' + std::to_string(library->day)
                                      : std::string("nothing"));
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(days, 72723); // 1901-01-01 .. 2100-02-08
}

// The months in which python3-lunardate's table disagrees with the calendar the Hong Kong
// Observatory publishes (and with liblunar-date): their new moons fall close to midnight in China's
// time, and python3-lunardate starts them a day early. The published calendar's days (九月初一 on
// 2057-09-29, 四月初一 on 2060-05-01) are checked in lunar_calendar_test.cpp.
struct KnownDeviation {
    std::chrono::sys_days first;
    std::chrono::sys_days last;
};
const KnownDeviation kLunardateDeviations[] = {
    {std::chrono::sys_days{std::chrono::year{2057} / 9 / 28},
     std::chrono::sys_days{std::chrono::year{2057} / 10 / 27}},
    {std::chrono::sys_days{std::chrono::year{2060} / 4 / 30},
     std::chrono::sys_days{std::chrono::year{2060} / 5 / 29}},
};

struct PipeCloser {
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
};

TEST(PlatformTables, LunarDateOfEveryDayAgreesWithASecondCalendarTable)
{
    const std::chrono::sys_days first = toDays(kFirstLunarDay);
    const std::chrono::sys_days last = toDays(kLastLunarDay);
    const std::string command = std::string("'") + HELVORD_SYSTEM_PYTHON + "' '" + HELVORD_LUNARDATE_DAYS +
                                "' " + isoDate(first) + ' ' + isoDate(last);
    const std::unique_ptr<std::FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, n);
    }
    std::size_t at = 0;
    int days = 0;
    int explained = 0;
    int differences = 0;
    for (std::chrono::sys_days d = first; d <= last; d += std::chrono::days{1}) {
        const std::size_t end = output.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "python3-lunardate stopped before " << isoDate(d);
        const std::string other = output.substr(at, end - at);
        at = end + 1;
        ++days;
        const std::string ours = tableLine(d);
        if (ours == other) {
            continue;
        }
        const bool known = std::any_of(std::begin(kLunardateDeviations), std::end(kLunardateDeviations),
                                       [d](const KnownDeviation& k) { return d >= k.first && d <= k.last; });
        if (known) {
            ++explained;
        } else if (++differences <= 10) {
            ADD_FAILURE() << "table " << ours << ", python3-lunardate " << other;
        }
    }
    EXPECT_EQ(at, output.size()) << "python3-lunardate printed more days than asked";
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(days, 72723);
    EXPECT_LE(explained, 60);
}

TEST(PlatformTables, DaysOutsideTheRangeHaveNoLunarDate)
{
    EXPECT_FALSE(lunarDate(1900, 12, 31).has_value());
    EXPECT_FALSE(lunarDate(2100, 2, 9).has_value());
    EXPECT_FALSE(lunarDate(1800, 1, 1).has_value());
    EXPECT_FALSE(lunarYearOf(1900, 12, 31).has_value());
    EXPECT_FALSE(lunarYearOf(2100, 2, 9).has_value());
    EXPECT_EQ(lunarDateText(2100, 2, 9), "");
    EXPECT_TRUE(lunarDate(1901, 1, 1).has_value());
    EXPECT_TRUE(lunarDate(2100, 2, 8).has_value());
    // The library itself tells those days, so the ends are the table's choice, not the library's.
    EXPECT_TRUE(liblunarDay(1900, 12, 31).has_value());
    EXPECT_TRUE(liblunarDay(2100, 2, 9).has_value());
}

} // namespace
} // namespace helvord::platform
