// libFuzzer target for the statistics engine: any bytes give a report. The first byte switches the
// bracket filter; the rest is the input. Small inputs are also checked against the slow, obvious
// algorithm, so a difference of a single byte in the report is a finding.

#include "../unit/support/literal_statistics.h"
#include "../unit/support/stats_samples.h"

#include "stats/class_word_table.h"
#include "stats/statistics_engine.h"
#include "stats/text_preparation.h"
#include "text/gbk.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace helvord;
    if (size == 0) {
        return 0;
    }
    static const stats::FoldingTable folding = stats::samples::folding();
    const bool filter = (data[0] & 1U) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string report = stats::buildReport(input, filter, folding);
    static const std::string opening = text::fromUtf8("【综合统计】(总次数:");
    if (report.compare(0, opening.size(), opening) != 0) {
        __builtin_trap();
    }
    if (input.size() <= 1024 && stats::filterBrackets(input) != stats::literal::filterBrackets(input)) {
        __builtin_trap();
    }
    if (input.size() <= 160 &&
        report != stats::literal::buildReport(input, filter, folding, stats::classWordTable())) {
        __builtin_trap();
    }
    return 0;
}
