// Speed of the record query over a generated history of 10,000 draws: a special-number query with
// the following draws and the statistics feed (the heaviest kind), a position query, a
// month-and-day query and a text that finds nothing.
//
//   record_query_bench [benchmark flags]

#include "record_query_bench_history.h"

#include "records/record_query.h"

#include <benchmark/benchmark.h>

namespace {

using namespace helvord;

const records::DrawHistory& history()
{
    static const records::DrawHistory h = bench::generatedDrawHistory(10'000, 5);
    return h;
}

void query(benchmark::State& state, const char* text, records::QueryOptions options)
{
    const records::DrawHistory& h = history();
    std::size_t rows = 0;
    for (auto _ : state) {
        const records::QueryResult r = records::queryDrawHistory(h, text, options);
        rows = r.rows.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK_CAPTURE(query, special_next_statistics, "08", records::QueryOptions{true, true})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(query, special_alone, "08", records::QueryOptions{false, false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(query, position_next_statistics, "p106", records::QueryOptions{true, true})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(query, month_and_day_next, "0301", records::QueryOptions{true, false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(query, year, "1990", records::QueryOptions{true, true})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(query, nothing, "P106", records::QueryOptions{true, true})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
