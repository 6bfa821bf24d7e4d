// The first-use cost of the character folding and the cost of one lunar date: the generated tables
// the program uses against the libraries they are generated from.

#include "platform/character_folding.h"
#include "platform/character_folding_opencc.h"
#include "platform/lunar_calendar.h"
#include "platform/lunar_calendar_liblunar.h"
#include "platform/platform_tables.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace helvord::platform;

// Building the folding table from the generated pairs, as characterFolding() does on first use.
void FoldingFromGeneratedTable(benchmark::State& state)
{
    for (auto _ : state) {
        helvord::stats::FoldingTable table;
        for (const tables::FoldingPair& pair : tables::foldingPairs()) {
            const std::string from{static_cast<char>(pair.from >> 8), static_cast<char>(pair.from & 0xFF)};
            const std::string to{static_cast<char>(pair.to >> 8), static_cast<char>(pair.to & 0xFF)};
            table.add(from, to);
        }
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(FoldingFromGeneratedTable)->Unit(benchmark::kMillisecond);

// Building it from OpenCC's dictionary, one character at a time.
void FoldingFromDictionary(benchmark::State& state)
{
    for (auto _ : state) {
        const helvord::stats::FoldingTable table = buildTraditionalToSimplifiedTable();
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(FoldingFromDictionary)->Unit(benchmark::kMillisecond);

// One lunar date from the generated month table.
void LunarDateFromGeneratedTable(benchmark::State& state)
{
    int day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lunarDate(2024, 3, 1 + day));
        day = (day + 1) % 28;
    }
}
BENCHMARK(LunarDateFromGeneratedTable)->Unit(benchmark::kMicrosecond);

// One lunar date from the lunar-date library.
void LunarDateFromLibrary(benchmark::State& state)
{
    int day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(liblunarDay(2024, 3, 1 + day));
        day = (day + 1) % 28;
    }
}
BENCHMARK(LunarDateFromLibrary)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
