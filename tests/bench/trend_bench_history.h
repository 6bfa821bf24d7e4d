#pragma once
// The draw histories of the trend chart benchmarks: the published history of data/draws.csv as
// the maker's record file holds it (each draw with the sign and element of its lunar year), or a
// generated history of any length.

#include "omission_bench.h"

#include "platform/lunar_calendar.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace helvord::bench {

// The published history; empty (with a message) when the table cannot be read.
inline records::DrawHistory publishedHistory(const char* csvPath)
{
    std::ifstream in(csvPath, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto rows = records::parseDrawCsv(csv, error);
    const auto text = rows ? records::buildRecordText(*rows, platform::lunarCycleYear, error) : std::nullopt;
    if (!text) {
        std::fprintf(stderr, "cannot read the draw table %s: %s\n", csvPath, error.c_str());
        return {};
    }
    return records::splitRecordLines(*text);
}

// The published history when draws is 0, else a generated one of that many draws.
inline records::DrawHistory trendBenchHistory(int draws)
{
    return draws == 0 ? publishedHistory(HELVORD_DRAWS_CSV) : omissionHistory(draws);
}

} // namespace helvord::bench
