// helvord-cli records [--csv] FILE: the draws of a record file as the records grid shows them,
// one line per line of the file, with all 19 columns (the detailed items always on): column 0 the
// line number, column 5 the special number's two digits where the grid shows its ball.
// Without --csv: GBK text, fields separated by TAB, lines ending in LF. With --csv: UTF-8 CSV with
// the column titles as its first row, for spreadsheets.
//
// helvord-cli records add [--replace] FILE LINE...
// helvord-cli records import [--replace] FILE TEXTFILE
// add draws to a record file as the records page's 添加开奖 does: each LINE (UTF-8), or each line
// of TEXTFILE (UTF-8 or GBK), is read as a draw and checked against the file; the result of every
// line and the summary go to standard error (UTF-8). The record file is first copied to FILE.bak
// when no such backup exists, then replaced in one step. --replace replaces the recorded draws that
// an entered one with the same key contradicts. Exit code 0 when every entered draw is in the file
// afterwards, 1 when a line could not be read or added (the others are added all the same) or a
// file could not be read or written, 2 on a usage error.

#include "analysis/number_range.h"
#include "command.h"
#include "platform/local_files.h"
#include "platform/lunar_calendar.h"
#include "records/draw_adding.h"
#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

int addingUsage()
{
    helvord::cli::printError("%s", "usage: helvord-cli records add [--replace] FILE LINE...\n"
                                   "       helvord-cli records import [--replace] FILE TEXTFILE\n");
    return 2;
}

helvord::records::AddingRules addingRules()
{
    return {helvord::platform::lunarCycleYear, [](int year, int month, int day) {
                return helvord::analysis::numberCountOn({year, month, day});
            }};
}

// records add / records import: argv holds the words after the subcommand's name.
int runAddingCommand(bool fromFile, int argc, char** argv)
{
    using namespace helvord::records;
    bool replace = false;
    int first = 0;
    if (argc > 0 && std::string_view(argv[0]) == "--replace") {
        replace = true;
        first = 1;
    }
    const int operands = argc - first;
    if (operands < 2 || (fromFile && operands != 2) || std::string_view(argv[first]).starts_with("--")) {
        return addingUsage();
    }
    const char* path = argv[first];
    const std::string backupPath = std::string(path) + ".bak";

    helvord::platform::LocalFileSystem files;
    std::string text;
    if (fromFile) {
        const auto bytes = files.readAll(argv[first + 1]);
        if (!bytes) {
            helvord::cli::printError("helvord-cli records import: cannot read '%s'\n", argv[first + 1]);
            return 1;
        }
        text = enteredText(*bytes);
    } else {
        for (int i = first + 1; i < argc; ++i) {
            text += argv[i];
            text += '\n';
        }
    }

    DrawHistory history;
    const bool exists = files.exists(path);
    std::optional<std::string> old;
    if (exists) {
        old = files.readAll(path);
        if (!old) {
            helvord::cli::printError("helvord-cli records: cannot read the record file '%s'\n", path);
            return 1;
        }
        history = parseDrawHistory(*old, defaultRecordPassword());
    }
    const AddingPlan plan = planAdding(history, parseEnteredDraws(text), addingRules());
    for (const CheckedDraw& draw : plan.draws) {
        helvord::cli::printError("%s\n", helvord::text::toUtf8(checkedDrawText(draw, replace)).c_str());
    }
    for (const UnreadLine& line : plan.unread) {
        helvord::cli::printError("%s\n", helvord::text::toUtf8(unreadLineText(line)).c_str());
    }
    if (changesHistory(plan, replace)) {
        // The same backup the records page keeps: the file as it was, unless a backup exists.
        if (exists && !files.exists(backupPath) && !files.writeAtomically(backupPath, *old)) {
            helvord::cli::printError("helvord-cli records: cannot write '%s': %s\n", backupPath.c_str(),
                                     std::strerror(errno));
            return 1;
        }
        const DrawHistory added = historyWithAdded(history, plan, replace);
        if (!files.writeAtomically(path, rc4(defaultRecordPassword(), recordTextOf(added)))) {
            helvord::cli::printError("helvord-cli records: cannot write '%s': %s\n", path, std::strerror(errno));
            return 1;
        }
    }
    helvord::cli::printError("%s\n", helvord::text::toUtf8(addingSummary(plan, replace)).c_str());
    const bool complete = plan.unread.empty() && plan.count(AddVerdict::Refused) == 0 &&
                          (replace || plan.count(AddVerdict::Conflict) == 0);
    return complete ? 0 : 1;
}

int runRecordsCommand(int argc, char** argv)
{
    if (argc > 0 && (std::string_view(argv[0]) == "add" || std::string_view(argv[0]) == "import")) {
        return runAddingCommand(std::string_view(argv[0]) == "import", argc - 1, argv + 1);
    }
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

const helvord::cli::CliCommand registration{"records",
                                            "records [--csv] FILE | records add [--replace] FILE LINE... | "
                                            "records import [--replace] FILE TEXTFILE",
                                            runRecordsCommand};

} // namespace
