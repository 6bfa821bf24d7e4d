// helvord-cli query [--next] [--stats] TEXT FILE: the record query over the record file FILE
// (encrypted with the record password). TEXT is taken as UTF-8 and compared as GBK, exactly as the
// query box of the records page compares it. Prints the result rows as the query grid shows them:
// 19 TAB-separated column texts per row (GBK, LF), column 0 the running number, column 5 the
// special number's two digits, the detailed items included. --next also lists the draw after each
// draw found (显示下一期). --stats ticks both boxes and prints instead the text the query appends
// to the statistics input, byte for byte (GBK, CR LF).

#include "command.h"
#include "records/draw_record.h"
#include "records/record_file.h"
#include "records/record_query.h"
#include "text/gbk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli query [--next] [--stats] TEXT FILE\n");
    return 2;
}


} // namespace

int runQueryCommand(int argc, char** argv)
{
    using namespace helvord::records;
    QueryOptions options;
    bool stats = false;
    bool optionsEnded = false;
    std::vector<const char*> operands;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--next") {
            options.showNext = true;
        } else if (!optionsEnded && arg == "--stats") {
            stats = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.starts_with("--")) {
            return usage();
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (operands.size() != 2) {
        return usage();
    }
    if (stats) {
        options = {true, true};
    }

    std::string bytes;
    if (!helvord::cli::readWholeFile(operands[1], bytes)) {
        helvord::cli::printError("helvord-cli query: cannot read '%s': %s\n", operands[1], std::strerror(errno));
        return 1;
    }
    const DrawHistory history = parseDrawHistory(bytes, defaultRecordPassword());
    const QueryResult result = queryDrawHistory(history, helvord::text::fromUtf8(operands[0]), options);

    std::string out;
    if (stats) {
        out = result.statisticsText;
    } else {
        long long number = 0;
        for (const QueryRow& row : result.rows) {
            const auto columns = recordColumnTexts(parseDrawRecord(history[row.line]), ++number);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                out += columns[c];
                out += c + 1 < columns.size() ? '\t' : '\n';
            }
        }
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli query: cannot write the result\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{"query", "query [--next] [--stats] TEXT FILE", runQueryCommand};
} // namespace
