// helvord-cli stats [--filter] [--year YEAR] [FILE]: the statistics counter's report for the GBK
// text in FILE (standard input when no file is named), written to standard output in GBK, exactly as
// the statistics page writes it into its result box. --filter removes bracketed text first, as the
// settings option "统计时过滤括号内容" does. The signs and elements are those of the lunar year YEAR
// (1901..2099), or without --year of today's lunar year, as the window takes them.

#include "command.h"
#include "model/year_table.h"
#include "platform/character_folding.h"
#include "platform/lunar_calendar.h"
#include "platform/system_clock.h"
#include "settings/settings_file.h"
#include "stats/statistics_engine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli stats [--filter] [--year YEAR] [FILE]\n");
    return 2;
}

// The whole stream as bytes; false when it cannot be read.
bool readAll(std::FILE* in, std::string& out)
{
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
        out.append(buffer, got);
        if (got < sizeof buffer) {
            return std::ferror(in) == 0;
        }
    }
}

} // namespace

// args are the words after "stats".
int runStatsCommand(int argc, char** argv)
{
    bool filter = false;
    std::optional<int> year;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--filter" && !filter) {
            filter = true;
        } else if (arg == "--year" && !year && i + 1 < argc) {
            year = helvord::settings::pinnedSignYear(argv[++i]);
            if (!year) {
                return usage();
            }
        } else if (path == nullptr && (arg == "-" || arg.empty() || arg.front() != '-')) {
            path = argv[i];
        } else {
            return usage();
        }
    }

    std::string input;
    if (path == nullptr || std::string_view(path) == "-") {
        if (!readAll(stdin, input)) {
            helvord::cli::printError("helvord-cli stats: cannot read standard input: %s\n", std::strerror(errno));
            return 1;
        }
    } else {
        std::FILE* file = helvord::cli::openForReading(path);
        if (file == nullptr) {
            helvord::cli::printError("helvord-cli stats: cannot open '%s': %s\n", path, std::strerror(errno));
            return 1;
        }
        const bool ok = readAll(file, input);
        const int readErrno = errno;
        std::fclose(file);
        if (!ok) {
            helvord::cli::printError("helvord-cli stats: cannot read '%s': %s\n", path, std::strerror(readErrno));
            return 1;
        }
    }

    const helvord::shell::LocalDateTime today = helvord::platform::SystemClock().now();
    helvord::setYearInUse(helvord::platform::signYearFor(year, today.year, today.month, today.day));
    const std::string report = helvord::stats::buildReport(input, filter, helvord::platform::characterFolding());
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli stats: cannot write the report\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{"stats", "stats [--filter] [--year YEAR] [FILE]", runStatsCommand};
} // namespace
