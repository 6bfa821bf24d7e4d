// helvord-cli predict YYYY-MM-DD: prints the analysis page's prediction report for a draw date,
// in GBK, exactly as the page appends it to its result box.

#include "command.h"
#include "analysis/draw_date.h"
#include "analysis/prediction.h"
#include "build_config.h"
#include "shell/app_config.h"
#include "text/gbk.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {


int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli predict YYYY-MM-DD\n");
    return 2;
}

} // namespace

// args are the words after "predict".
int runPredictCommand(int argc, char** argv)
{
    using namespace helvord::analysis;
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
const helvord::cli::CliCommand registration{"predict", "predict YYYY-MM-DD", runPredictCommand};
} // namespace
