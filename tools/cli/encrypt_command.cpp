// helvord-cli encrypt-records CSV OUT: the maker's record file for a draw table
// (date,year,period,n1..n6,special), encrypted with the record password, ready to be published
// as /soft/kaijiangjilu.txt. Each special number carries the zodiac and element of the lunar year
// its draw falls in (the program's lunar calendar table). A table with a bad row writes nothing;
// OUT is replaced in one step (temporary file and rename), never left half written.

#include "command.h"
#include "platform/local_files.h"
#include "platform/lunar_calendar.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli encrypt-records CSV OUT\n");
    return 2;
}

int runEncryptRecordsCommand(int argc, char** argv)
{
    if (argc != 2 || std::string_view(argv[0]).starts_with("--") ||
        std::string_view(argv[1]).starts_with("--")) {
        return usage();
    }
    const char* csvPath = argv[0];
    const char* outPath = argv[1];

    helvord::platform::LocalFileSystem files;
    const auto csv = files.readAll(csvPath);
    if (!csv) {
        helvord::cli::printError("helvord-cli encrypt-records: cannot read '%s'\n", csvPath);
        return 1;
    }
    using namespace helvord::records;
    std::string error;
    const auto rows = parseDrawCsv(*csv, error);
    if (!rows) {
        helvord::cli::printError("helvord-cli encrypt-records: %s: %s\n", csvPath, error.c_str());
        return 1;
    }
    const auto text = buildRecordText(*rows, helvord::platform::lunarCycleYear, error);
    if (!text) {
        helvord::cli::printError("helvord-cli encrypt-records: %s: %s\n", csvPath, error.c_str());
        return 1;
    }
    if (!files.writeAtomically(outPath, rc4(defaultRecordPassword(), *text))) {
        helvord::cli::printError("helvord-cli encrypt-records: cannot write '%s': %s\n", outPath,
                     std::strerror(errno));
        return 1;
    }
    helvord::cli::printError("helvord-cli encrypt-records: %zu draws written to '%s'\n", rows->size(), outPath);
    return 0;
}

const helvord::cli::CliCommand registration{"encrypt-records", "encrypt-records CSV OUT",
                                            runEncryptRecordsCommand};

} // namespace
