// helvord-cli pairs [--last N | --since-49] [--with-special] [--csv] FILE: the pairs matrix (连码)
// over the newest N draws (all by default; --since-49 the draws from 2002-07-04 on) of the record
// file FILE, decrypted with the record password: one line per pair of numbers, "LOW TAB HIGH TAB
// HITS TAB EXPECTED TAB CURRENT TAB MAX" (how often both were among the six flat numbers, the
// count a fair draw gives, the pair's current and longest omission), then a blank line and the
// matrix's chi-square with its Monte Carlo p-value (GBK, LF). With --with-special the pairs of
// 二中特: one number the special number, the other a flat number. With --csv the pairs as UTF-8
// CSV with a header, without the p-value.

#include "analysis/pairs.h"
#include "command.h"
#include "draw_window.h"
#include "text/gbk.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// args are the words after "pairs".
int runPairsCommand(int argc, char** argv)
{
    using namespace helvord::analysis;
    // --with-special is this command's own; the other words are those of every draw window.
    std::vector<char*> words;
    bool withSpecial = false;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--with-special" && !withSpecial) {
            withSpecial = true;
        } else {
            words.push_back(argv[i]);
        }
    }
    const std::optional<helvord::cli::DrawWindowOptions> options =
        helvord::cli::parseDrawWindowOptions("pairs", static_cast<int>(words.size()), words.data(), false);
    if (!options) {
        helvord::cli::printError("%s", "       (pairs also takes --with-special)\n");
        return 2;
    }
    const std::optional<helvord::cli::IndexedHistory> read =
        helvord::cli::readIndexedHistory("pairs", options->path);
    if (!read) {
        return 1;
    }
    const PairKind kind = withSpecial ? PairKind::WithSpecial : PairKind::Flat;
    const PairMatrix matrix = pairMatrix(read->index, options->last, kind);
    std::string out = options->csv ? pairsCsv(matrix) : pairsText(matrix);
    if (!options->csv) {
        std::array<double, 2> statistics{};
        statistics[static_cast<std::size_t>(kind)] = matrix.statistic;
        const auto chances = simulatePairChances(read->index, options->last, statistics);
        out += "\n";
        out += pairChanceText(matrix, chances[static_cast<std::size_t>(kind)]);
        out += "\n";
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli pairs: cannot write the table\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{
    "pairs", "pairs [--last N | --since-49] [--with-special] [--csv] FILE", runPairsCommand};
} // namespace
