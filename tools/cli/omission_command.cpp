// helvord-cli omission [--last N | --since-49] [--scope 特码|正码|七码] [--csv] FILE: the omission of
// the special number (or, with --scope, of the six flat numbers or all seven) for the numbers
// 01..49 and every attribute class over the newest N draws (all by default; with --since-49 the
// draws from 2002-07-04 on, drawn from 49 numbers) of the record file FILE,
// decrypted with the record password. One line per row, LABEL TAB HITS TAB CURRENT TAB MAX TAB
// AVERAGE, then a blank line and the randomness check: a title, one line per checked family
// (chi-square, degrees of freedom, p-value) and the verdict; GBK with LF. With --csv the whole
// table as UTF-8 CSV with a header, without the check.

#include "analysis/omission.h"
#include "command.h"
#include "draw_window.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// args are the words after "omission".
int runOmissionCommand(int argc, char** argv)
{
    const std::optional<helvord::cli::DrawWindowOptions> options =
        helvord::cli::parseDrawWindowOptions("omission", argc, argv);
    if (!options) {
        return 2;
    }
    const std::optional<helvord::cli::IndexedHistory> read =
        helvord::cli::readIndexedHistory("omission", options->path);
    if (!read) {
        return 1;
    }
    const helvord::analysis::OmissionIndex& index = read->index;
    const int last = options->last;
    const bool csv = options->csv;
    const helvord::analysis::DrawScope scope = options->scope;

    const helvord::analysis::OmissionTable table = index.table(last, scope);
    std::string out = csv ? helvord::analysis::omissionCsv(table) : helvord::analysis::omissionText(table);
    if (!csv) {
        const std::vector<helvord::analysis::FamilyCheck> checks =
            index.randomnessCheck(last, helvord::analysis::ExpectedRange::OwnDraw, scope);
        out += "\n";
        // Under 正码 and 七码 the title says which numbers were counted and how the statistic is read.
        const std::string counted = scope == helvord::analysis::DrawScope::Special
                                        ? std::string()
                                        : "，" +
                                              helvord::text::toUtf8(helvord::analysis::drawScopeName(scope)) +
                                              "每个号码计入所属类别，" + "卡方按不放回摇出校正";
        out += helvord::text::fromUtf8("随机性检验（卡方拟合优度，" + std::to_string(table.draws) + " 期" +
                                       counted + "）\n");
        for (const helvord::analysis::FamilyCheck& check : checks) {
            out += helvord::analysis::familyCheckText(check);
            out += '\n';
        }
        out += helvord::analysis::randomnessVerdict(
            checks,
            index.simulateFamilyWiseChance(last, helvord::analysis::kFamilyWiseHistories,
                                           helvord::analysis::kFamilyWiseSeed, scope),
            scope == helvord::analysis::DrawScope::Special ? std::string()
                                                           : helvord::analysis::drawScopeName(scope));
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        helvord::cli::printError("%s", "helvord-cli omission: cannot write the table\n");
        return 1;
    }
    return 0;
}

namespace {
const helvord::cli::CliCommand registration{
    "omission", "omission [--last N | --since-49] [--scope 特码|正码|七码] [--csv] FILE", runOmissionCommand};
} // namespace
