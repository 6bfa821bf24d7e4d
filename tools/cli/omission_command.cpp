// helvord-cli omission [--last N | --since-49] [--csv] FILE: the omission of the special number for
// the numbers 01..49 and every attribute class over the newest N draws (all by default; with
// --since-49 the draws from 2002-07-04 on, drawn from 49 numbers) of the record file FILE,
// decrypted with the record password. One line per row, LABEL TAB HITS TAB CURRENT TAB MAX TAB
// AVERAGE, then a blank line and the randomness check: a title, one line per checked family
// (chi-square, degrees of freedom, p-value) and the verdict; GBK with LF. With --csv the whole
// table as UTF-8 CSV with a header, without the check.

#include "analysis/omission.h"
#include "command.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: helvord-cli omission [--last N | --since-49] [--csv] FILE\n", stderr);
    return 2;
}

} // namespace

// args are the words after "omission".
int runOmissionCommand(int argc, char** argv)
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
                std::fprintf(stderr,
                             "helvord-cli omission: --last takes a number of draws above 0, not '%s'\n",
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
        std::fprintf(stderr, "helvord-cli omission: cannot read '%s': %s\n", path, std::strerror(errno));
        return 1;
    }
    const helvord::records::DrawHistory history =
        helvord::records::parseDrawHistory(bytes, helvord::records::defaultRecordPassword());
    if (history.empty()) {
        std::fprintf(stderr, "helvord-cli omission: '%s' holds no draws\n", path);
        return 1;
    }
    const helvord::analysis::OmissionIndex index(history);
    if (index.malformedCount() > 0) {
        std::fprintf(stderr,
                     "helvord-cli omission: %d of %d lines have no special number 01..49; each counts as a "
                     "draw that hits nothing\n",
                     index.malformedCount(), index.drawCount());
    }

    const helvord::analysis::OmissionTable table = index.table(last);
    std::string out = csv ? helvord::analysis::omissionCsv(table) : helvord::analysis::omissionText(table);
    if (!csv) {
        const std::vector<helvord::analysis::FamilyCheck> checks = index.randomnessCheck(last);
        out += "\n";
        out +=
            helvord::text::fromUtf8("随机性检验（卡方拟合优度，" + std::to_string(table.draws) + " 期）\n");
        for (const helvord::analysis::FamilyCheck& check : checks) {
            out += helvord::analysis::familyCheckText(check);
            out += '\n';
        }
        out += helvord::analysis::randomnessVerdict(checks);
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("helvord-cli omission: cannot write the table\n", stderr);
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{"omission", "omission [--last N | --since-49] [--csv] FILE",
                                            runOmissionCommand};
} // namespace
