// Writes the program's character folding and lunar month tables as a C++ source, from the system's
// traditional-to-simplified character dictionary (OpenCC) and the lunar-date library's calendar
// (liblunar-date). The build runs it on the build machine; the program then needs neither library
// at run time.
//
// usage: make_platform_tables OUT.cpp

#include "platform/character_folding_opencc.h"
#include "platform/lunar_calendar_liblunar.h"
#include "platform/platform_tables.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace helvord::platform;

std::chrono::sys_days toDays(const helvord::analysis::CalendarDate& d)
{
    return std::chrono::sys_days{std::chrono::year{d.year} / static_cast<unsigned>(d.month) /
                                 static_cast<unsigned>(d.day)};
}

bool writeFolding(std::ostringstream& out)
{
    std::string error;
    const helvord::stats::FoldingTable table = buildTraditionalToSimplifiedTable(&error);
    if (!error.empty()) {
        std::fprintf(stderr, "make_platform_tables: character dictionary: %s\n", error.c_str());
        return false;
    }
    out << "constexpr FoldingPair kFolding[] = {\n";
    std::size_t count = 0;
    char line[32];
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const unsigned from = (lead << 8) | trail;
            const unsigned to =
                table.fold(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            if (to != from) {
                std::snprintf(line, sizeof line, "{0x%04X,0x%04X},", from, to);
                out << line << (++count % 6 == 0 ? "\n" : "");
            }
        }
    }
    out << "\n};\n";
    return count > 0;
}

std::optional<LunarDay> lunarDayAt(std::chrono::sys_days d)
{
    const std::chrono::year_month_day ymd{d};
    return liblunarDay(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())));
}

void complain(const char* what, std::chrono::sys_days d)
{
    const std::chrono::year_month_day ymd{d};
    std::fprintf(stderr, "make_platform_tables: %d-%02u-%02u %s\n", static_cast<int>(ymd.year()),
                 static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), what);
}

// Every month from the one holding kFirstLunarDay to the one holding kLastLunarDay, which must be
// the last day of a lunar year.
bool writeLunarMonths(std::ostringstream& out)
{
    const std::chrono::sys_days first = toDays(kFirstLunarDay);
    const std::chrono::sys_days last = toDays(kLastLunarDay);
    const std::optional<LunarDay> firstLunar = lunarDayAt(first);
    if (!firstLunar) {
        complain("has no lunar date", first);
        return false;
    }
    const std::chrono::sys_days firstMonthStart = first - std::chrono::days{firstLunar->day - 1};
    out << "constexpr LunarMonth kMonths[] = {\n";
    std::optional<LunarDay> previous;
    std::size_t count = 0;
    for (std::chrono::sys_days d = firstMonthStart; d <= last; d += std::chrono::days{1}) {
        const std::optional<LunarDay> lunar = lunarDayAt(d);
        if (!lunar) {
            complain("has no lunar date", d);
            return false;
        }
        const bool sameMonth = previous && lunar->lunarYear == previous->lunarYear &&
                               lunar->month == previous->month && lunar->leapMonth == previous->leapMonth;
        if (sameMonth ? lunar->day != previous->day + 1 : lunar->day != 1) {
            // The table holds only month starts: every other day must follow the day before.
            complain("does not continue the lunar month", d);
            return false;
        }
        if (!sameMonth) {
            out << '{' << (d - first).count() << ',' << lunar->lunarYear << ',' << lunar->month
                << (lunar->leapMonth ? "|kLeapMonth" : "") << "},";
            out << (++count % 6 == 0 ? "\n" : "");
        }
        previous = lunar;
    }
    // The last month ends with its lunar year, so that every year the table reaches is whole.
    const std::optional<LunarDay> after = lunarDayAt(last + std::chrono::days{1});
    if (!after || after->month != 1 || after->leapMonth || after->day != 1 ||
        after->lunarYear != previous->lunarYear + 1) {
        complain("is not the last day of a lunar year", last);
        return false;
    }
    out << "\n};\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_platform_tables OUT.cpp\n", stderr);
        return 2;
    }
    std::ostringstream out;
    out << "// Generated at build time by make_platform_tables from the system's character dictionary\n"
           "// and the lunar-date library's calendar. Do not edit.\n\n"
           "#include \"platform/platform_tables.h\"\n\n"
           "namespace helvord::platform::tables {\nnamespace {\n\n";
    if (!writeFolding(out) || !writeLunarMonths(out)) {
        return 1;
    }
    out << "\n} // namespace\n\n"
           "std::span<const FoldingPair> foldingPairs() { return kFolding; }\n"
           "std::span<const LunarMonth> lunarMonths() { return kMonths; }\n\n"
           "} // namespace helvord::platform::tables\n";
    // Written whole or not at all, so that a failed run leaves no half table for the next build.
    const std::string path = argv[1];
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::fprintf(stderr, "make_platform_tables: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "make_platform_tables: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
