// helvord-cli predict YYYY-MM-DD: prints the analysis page's prediction report for a draw date,
// in GBK, exactly as the page appends it to its result box.
// helvord-cli predict --backtest FILE: the prediction for the date of every draw of the record
// file FILE (decrypted with the record password) against its special number: one line per item
// (单双, 大小, 杀头, 杀尾, 杀肖) with the draws tested, the hits, the rate, the two ends of its 95 %
// Wilson interval and the rate chance gives, TAB-separated, then the verdict; GBK with LF.

#include "analysis/backtest.h"
#include "analysis/draw_date.h"
#include "analysis/prediction.h"
#include "build_config.h"
#include "command.h"
#include "records/record_file.h"
#include "shell/app_config.h"
#include "text/gbk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {


int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli predict YYYY-MM-DD | --backtest FILE\n");
    return 2;
}

int runBacktest(const char* path)
{
    std::string bytes;
    if (!helvord::cli::readWholeFile(path, bytes)) {
        helvord::cli::printError("helvord-cli predict: cannot read '%s': %s\n", path, std::strerror(errno));
        return 1;
    }
    const helvord::records::DrawHistory history =
        helvord::records::parseDrawHistory(bytes, helvord::records::defaultRecordPassword());
    if (history.empty()) {
        helvord::cli::printError("helvord-cli predict: '%s' holds no draws\n", path);
        return 1;
    }
    const helvord::analysis::Backtest backtest = helvord::analysis::backtestPrediction(history);
    const std::string out =
        helvord::analysis::backtestText(backtest) + helvord::analysis::backtestVerdict(backtest) + "\n";
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli predict: cannot write the backtest\n");
        return 1;
    }
    return 0;
}

} // namespace

// args are the words after "predict".
int runPredictCommand(int argc, char** argv)
{
    using namespace helvord::analysis;
    if (argc == 2 && std::string_view(argv[0]) == "--backtest") {
        return runBacktest(argv[1]);
    }
    if (argc != 1) {
        return usage();
    }
    const std::string_view text = argv[0];
    const std::optional<CalendarDate> date = parseIsoDate(text);
    if (!date) {
        helvord::cli::printError("helvord-cli predict: '%.*s' is not a calendar day written as YYYY-MM-DD\n",
                     static_cast<int>(text.size()), text.data());
        return 2;
    }
    if (!inDrawDateRange(*date)) {
        helvord::cli::printError("helvord-cli predict: %.*s is outside the dates the program accepts (1901-02-19 to "
                     "2048-12-31)\n",
                     static_cast<int>(text.size()), text.data());
        return 2;
    }
    const std::string report =
        predictionReport(*date, helvord::text::fromUtf8(helvord::shell::kWindowCaption),
                         helvord::text::fromUtf8(HELVORD_WEB_ADDRESS_LINE));
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli predict: cannot write the report\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{"predict", "predict YYYY-MM-DD | --backtest FILE",
                                            runPredictCommand};
} // namespace
