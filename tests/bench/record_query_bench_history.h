#pragma once
// A generated draw history for the record query's benchmarks: 150 draws a year, six distinct flats
// and a special number drawn by a fixed generator, and every `every`-th draw's special number 08,
// so a query for 08 finds count / every draws (plus those the generator gives 08 by chance).

#include "records/record_file.h"
#include "text/gbk.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace helvord::bench {

inline records::DrawHistory generatedDrawHistory(std::size_t count, std::size_t every)
{
    using namespace helvord::literals;
    const std::string tail = " "_gbk + "龙 土"_gbk;
    std::uint32_t state = 12345;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n)) + 1;
    };
    records::DrawHistory history;
    history.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int year = 1950 + static_cast<int>(i / 150);
        const int period = static_cast<int>(i % 150) + 1;
        const int month = (period - 1) / 13 + 1;
        const int day = (period - 1) % 13 * 2 + 1;
        bool used[50] = {};
        int flats[6];
        for (int& f : flats) {
            do {
                f = next(49);
            } while (used[f]);
            used[f] = true;
        }
        const int special = every != 0 && i % every == 0 ? 8 : next(49);
        char line[64];
        std::snprintf(line, sizeof line, "%04d%03d %04d%02d%02d %02d,%02d,%02d,%02d,%02d,%02d %02d", year, period, year,
                      month, day, flats[0], flats[1], flats[2], flats[3], flats[4], flats[5], special);
        history.push_back(line + tail);
    }
    return history;
}

} // namespace helvord::bench
