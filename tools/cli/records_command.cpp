// helvord-cli records [--csv] FILE: the draws of a record file as the records grid shows them,
// one line per line of the file, with all 19 columns (the detailed items always on): column 0 the
// line number, column 5 the special number's two digits where the grid shows its ball.
// Without --csv: GBK text, fields separated by TAB, lines ending in LF. With --csv: UTF-8 CSV with
// the column titles as its first row, for spreadsheets.

#include "command.h"
#include "platform/local_files.h"
#include "records/draw_record.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli records [--csv] FILE\n");
    return 2;
}

bool writeOut(const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

int runRecordsCommand(int argc, char** argv)
{
    bool csv = false;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--csv" && !csv) {
            csv = true;
        } else if (path == nullptr && !arg.starts_with("--")) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }

    helvord::platform::LocalFileSystem files;
    const auto bytes = files.readAll(path);
    if (!bytes) {
        helvord::cli::printError("helvord-cli records: cannot read the record file '%s'\n", path);
        return 1;
    }
    using namespace helvord::records;
    const DrawHistory history = parseDrawHistory(*bytes, defaultRecordPassword());

    bool ok = !csv || writeOut(csvHeaderLine());
    // Written line by line: a history of 100,000 draws need not be held twice in memory.
    for (std::size_t i = 0; ok && i < history.size(); ++i) {
        const auto columns = recordColumnTexts(parseDrawRecord(history[i]), static_cast<long long>(i) + 1);
        ok = writeOut(csv ? csvRecordLine(columns) : tabbedRecordLine(columns));
    }
    if (!ok || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli records: cannot write the records\n");
        return 1;
    }
    return 0;
}

const helvord::cli::CliCommand registration{"records", "records [--csv] FILE", runRecordsCommand};

} // namespace
