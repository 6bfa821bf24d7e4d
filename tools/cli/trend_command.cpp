// helvord-cli trend [--last N | --since-49] [--scope 特码|正码|七码] [--csv] FILE: the trend chart of
// the special number (or, with --scope, of the six flat numbers or all seven) over
// the newest N draws (all by default; --since-49 the draws from 2002-07-04 on, drawn from 49
// numbers) of the record file FILE, decrypted with the record password: a title
// line, one line per draw (its key, then per column the column's hit text on a hit, its omission
// otherwise) and the four summary lines, fields separated by TAB, in GBK with LF; with --csv the
// same table as UTF-8 CSV.

#include "analysis/omission.h"
#include "analysis/trend.h"
#include "command.h"
#include "draw_window.h"
#include "records/record_file.h"

#include <cstdio>
#include <optional>
#include <string>

// args are the words after "trend".
int runTrendCommand(int argc, char** argv)
{
    const std::optional<helvord::cli::DrawWindowOptions> options =
        helvord::cli::parseDrawWindowOptions("trend", argc, argv);
    if (!options) {
        return 2;
    }
    const std::optional<helvord::cli::IndexedHistory> read =
        helvord::cli::readIndexedHistory("trend", options->path);
    if (!read) {
        return 1;
    }
    const helvord::analysis::OmissionIndex& index = read->index;
    const helvord::records::DrawHistory& history = read->history;
    const int last = options->last;
    const bool csv = options->csv;

    const helvord::analysis::TrendTable table(index, last, options->scope);
    const std::string out =
        csv ? helvord::analysis::trendCsv(table, history) : helvord::analysis::trendText(table, history);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli trend: cannot write the table\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{
    "trend", "trend [--last N | --since-49] [--scope 特码|正码|七码] [--csv] FILE", runTrendCommand};
} // namespace
