// helvord-cli trend [--last N | --since-49] [--csv] FILE: the trend chart of the special number over
// the newest N draws (all by default; --since-49 the draws from 2002-07-04 on, drawn from 49
// numbers) of the record file FILE, decrypted with the record password: a title
// line, one line per draw (its key, then per column the column's hit text on a hit, its omission
// otherwise) and the four summary lines, fields separated by TAB, in GBK with LF; with --csv the
// same table as UTF-8 CSV.

#include "analysis/omission.h"
#include "analysis/trend.h"
#include "command.h"
#include "records/record_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int usage()
{
    std::fputs("usage: helvord-cli trend [--last N | --since-49] [--csv] FILE\n", stderr);
    return 2;
}

} // namespace

// args are the words after "trend".
int runTrendCommand(int argc, char** argv)
{
    int last = 0;
    bool csv = false;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--csv" && !csv) {
            csv = true;
        } else if (arg == "--since-49" && last == 0) {
            last = helvord::analysis::kSinceFortyNine;
        } else if (arg == "--last" && last == 0 && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), last);
            if (error != std::errc() || end != value.data() + value.size() || last <= 0) {
                std::fprintf(stderr, "helvord-cli trend: --last takes a number of draws above 0, not '%s'\n",
                             argv[i]);
                return 2;
            }
        } else if (path == nullptr && !arg.empty() && arg.front() != '-') {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }

    std::string bytes;
    if (!helvord::cli::readWholeFile(path, bytes)) {
        std::fprintf(stderr, "helvord-cli trend: cannot read '%s': %s\n", path, std::strerror(errno));
        return 1;
    }
    const helvord::records::DrawHistory history =
        helvord::records::parseDrawHistory(bytes, helvord::records::defaultRecordPassword());
    if (history.empty()) {
        std::fprintf(stderr, "helvord-cli trend: '%s' holds no draws\n", path);
        return 1;
    }
    const helvord::analysis::OmissionIndex index(history);
    if (index.malformedCount() > 0) {
        std::fprintf(stderr,
                     "helvord-cli trend: %d of %d lines have no special number 01..49; each counts as a "
                     "draw that hits nothing\n",
                     index.malformedCount(), index.drawCount());
    }

    const helvord::analysis::TrendTable table(index, last);
    const std::string out =
        csv ? helvord::analysis::trendCsv(table, history) : helvord::analysis::trendText(table, history);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("helvord-cli trend: cannot write the table\n", stderr);
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{"trend", "trend [--last N | --since-49] [--csv] FILE",
                                            runTrendCommand};
} // namespace
