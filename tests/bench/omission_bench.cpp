// Speed of the omission analysis: the whole table (the numbers and every class) over 10,000
// draws, with and without reducing the history to its per-draw index first, and one row's
// omission series for the chart.
//
//   omission_bench [benchmark flags]

#include "omission_bench.h"

#include "analysis/omission.h"

#include <benchmark/benchmark.h>

namespace {

using namespace helvord;

const records::DrawHistory& history(int draws)
{
    static const records::DrawHistory all = bench::omissionHistory(10'000);
    static records::DrawHistory cut;
    if (static_cast<int>(cut.size()) != draws) {
        cut.assign(all.end() - draws, all.end());
    }
    return cut;
}

// From the record lines to the table, as when a new history arrives.
void BM_OmissionTableFromLines(benchmark::State& state)
{
    const records::DrawHistory& lines = history(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const analysis::OmissionIndex index(lines);
        benchmark::DoNotOptimize(index.table());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OmissionTableFromLines)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The table from the index, as when the window size changes.
void BM_OmissionTable(benchmark::State& state)
{
    const analysis::OmissionIndex index(history(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.table());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OmissionTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// One row's series over every draw, as the chart asks for it.
void BM_OmissionSeries(benchmark::State& state)
{
    const analysis::OmissionIndex index(history(10'000));
    const std::size_t row = analysis::omissionRows().size() - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.series(row));
    }
}
BENCHMARK(BM_OmissionSeries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
