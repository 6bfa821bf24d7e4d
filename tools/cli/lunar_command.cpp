// helvord-cli lunar YYYY-MM-DD [DAYS]: the lunar date of DAYS days (default 1) from the given day,
// one line a day: the day, the Gregorian year in which its lunar year began, the lunar month, 1 for
// a leap month or 0, and the day of the month, TAB-separated with LF line ends
// ("2027-02-06\t2027\t1\t0\t1"). A day outside the lunar table's days is an error (exit code 1),
// never a guess; nothing is printed then.

#include "analysis/draw_date.h"
#include "command.h"
#include "platform/lunar_calendar.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using helvord::analysis::CalendarDate;

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli lunar YYYY-MM-DD [DAYS]\n");
    return 2;
}

std::chrono::sys_days toDays(const CalendarDate& d)
{
    return std::chrono::sys_days{std::chrono::year{d.year} / static_cast<unsigned>(d.month) /
                                 static_cast<unsigned>(d.day)};
}

std::string isoDate(std::chrono::sys_days days)
{
    const std::chrono::year_month_day d{days};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

// A count of days in ASCII digits only, 1 or more (a count too large for a long is the largest
// long: it reaches past the table all the same); nothing for anything else.
std::optional<long> parseDays(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<long>::max();
    }
    if (error != std::errc() || value < 1) {
        return std::nullopt;
    }
    return value;
}

int runLunarCommand(int argc, char** argv)
{
    using namespace helvord::platform;
    if (argc < 1 || argc > 2) {
        return usage();
    }
    const std::string_view dateText = argv[0];
    const std::optional<CalendarDate> date = helvord::analysis::parseIsoDate(dateText);
    if (!date) {
        helvord::cli::printError("helvord-cli lunar: '%.*s' is not a calendar day written as YYYY-MM-DD\n",
                     static_cast<int>(dateText.size()), dateText.data());
        return usage();
    }
    const std::optional<long> count = argc == 2 ? parseDays(argv[1]) : std::optional<long>(1);
    if (!count) {
        helvord::cli::printError("helvord-cli lunar: DAYS must be a whole number of days, 1 or more, not '%s'\n",
                     argv[1]);
        return usage();
    }
    const std::chrono::sys_days first = toDays(*date);
    const std::chrono::sys_days tableFirst = toDays(kFirstLunarDay);
    const std::chrono::sys_days tableLast = toDays(kLastLunarDay);
    // Checked before anything is printed, so the output is all the days asked for or nothing.
    if (first < tableFirst || first > tableLast || *count - 1 > (tableLast - first).count()) {
        const std::string from = isoDate(tableFirst);
        const std::string to = isoDate(tableLast);
        if (first < tableFirst || first > tableLast) {
            helvord::cli::printError("helvord-cli lunar: %s is outside the days of the lunar calendar (%s to %s)\n",
                         isoDate(first).c_str(), from.c_str(), to.c_str());
        } else {
            helvord::cli::printError("helvord-cli lunar: %s days from %s reach past the days of the lunar calendar (%s to %s)\n",
                argv[1], isoDate(first).c_str(), from.c_str(), to.c_str());
        }
        return 1;
    }
    std::string out;
    for (long i = 0; i < *count; ++i) {
        const std::chrono::sys_days day = first + std::chrono::days{i};
        const std::chrono::year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const std::optional<LunarDate> lunar = lunarDate(y, m, d);
        const std::optional<int> lunarYear = lunarYearOf(y, m, d);
        if (!lunar || !lunarYear) {
            helvord::cli::printError("helvord-cli lunar: no lunar date for %s\n", isoDate(day).c_str());
            return 1;
        }
        out += isoDate(day);
        out += '\t';
        out += std::to_string(*lunarYear);
        out += '\t';
        out += std::to_string(lunar->month);
        out += lunar->leapMonth ? "\t1\t" : "\t0\t";
        out += std::to_string(lunar->day);
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli lunar: cannot write the dates\n");
        return 1;
    }
    return 0;
}

const helvord::cli::CliCommand registration{"lunar", "lunar YYYY-MM-DD [DAYS]", runLunarCommand};

} // namespace
