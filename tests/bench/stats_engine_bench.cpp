// Speed of the statistics counter: the whole report for generated input of 1 MB and 10 MB, the same
// report by the slow, obvious algorithm, and the bracket filter on texts full of brackets.
//
//   stats_engine_bench [benchmark flags]
//   stats_engine_bench --write-mixed-input FILE KILOBYTES   (writes the generated input and exits)

#include "stats_input.h"

#include "../unit/support/literal_statistics.h"

#include "platform/character_folding.h"
#include "stats/class_word_table.h"
#include "stats/statistics_engine.h"
#include "stats/text_preparation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace helvord;

const std::string& mixedInput(std::size_t kilobytes)
{
    static std::vector<std::pair<std::size_t, std::string>> cache;
    for (const auto& [size, text] : cache) {
        if (size == kilobytes) {
            return text;
        }
    }
    cache.emplace_back(kilobytes, bench::mixedStatisticsInput(kilobytes * 1024));
    return cache.back().second;
}

// range(0): kilobytes of input, range(1): bracket filter on or off.
void BM_Report(benchmark::State& state)
{
    const std::string& input = mixedInput(static_cast<std::size_t>(state.range(0)));
    const stats::FoldingTable& folding = platform::characterFolding();
    for (auto _ : state) {
        std::string report = stats::buildReport(input, state.range(1) != 0, folding);
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_Report)->ArgNames({"KB", "filter"})->Args({1024, 1})->Args({1024, 0})->Args({10240, 1})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The slow, obvious algorithm on the same input, once (it takes seconds). With the filter on it
// would take far longer: each of its rounds rewrites the whole text, for each of the 21 groups.
void BM_LiteralReport(benchmark::State& state)
{
    const std::string& input = mixedInput(static_cast<std::size_t>(state.range(0)));
    const stats::FoldingTable& folding = platform::characterFolding();
    for (auto _ : state) {
        std::string report = stats::literal::buildReport(input, state.range(1) != 0, folding, stats::classWordTable());
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_LiteralReport)->ArgNames({"KB", "filter"})->Args({1024, 0})->Args({64, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The engine against the slow algorithm in one benchmark: the slow one once, the engine's median
// of 11 runs; "speedup" is the ratio, and the check that the two reports are equal is made too.
void BM_SpeedupOverLiteral(benchmark::State& state)
{
    const std::string& input = mixedInput(static_cast<std::size_t>(state.range(0)));
    const bool filter = state.range(1) != 0;
    const stats::FoldingTable& folding = platform::characterFolding();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string slow = stats::literal::buildReport(input, filter, folding, stats::classWordTable());
        const double slowMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::vector<double> fastMs;
        std::string fast;
        for (int i = 0; i < 11; ++i) {
            const auto t1 = Clock::now();
            fast = stats::buildReport(input, filter, folding);
            fastMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
        }
        std::sort(fastMs.begin(), fastMs.end());
        if (fast != slow) {
            state.SkipWithError("the reports differ");
            return;
        }
        state.counters["literal_ms"] = slowMs;
        state.counters["engine_median_ms"] = fastMs[fastMs.size() / 2];
        state.counters["speedup"] = slowMs / fastMs[fastMs.size() / 2];
    }
}
BENCHMARK(BM_SpeedupOverLiteral)->ArgNames({"KB", "filter"})->Args({1024, 0})->Args({64, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0) different bracketed spans, each followed by 100 bytes of other text.
std::string distinctSpans(std::size_t spans)
{
    const std::string filler = text::fromUtf8("今期推荐特码平码心水资料论坛精选一肖二肖三中三火爆准确金牌木头小心合作发布。"
                                              "大家好看好本期的是在必中，");
    std::string out;
    const char* marks[][2] = {{"(", ")"}, {"【", "】"}, {"（", "）"}, {"[", "]"}, {"《", "》"}};
    for (std::size_t i = 0; i < spans; ++i) {
        const auto& m = marks[i % 5];
        out += text::fromUtf8(m[0]) + "note " + std::to_string(i) + text::fromUtf8(m[1]);
        out += filler.substr(0, 100);
    }
    return out;
}

void BM_FilterDistinctSpans(benchmark::State& state)
{
    const std::string input = distinctSpans(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = stats::filterBrackets(input);
        benchmark::DoNotOptimize(out);
    }
    state.counters["MB"] = static_cast<double>(input.size()) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_FilterDistinctSpans)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Texts shaped to make spans repeat, nest and join: range(0) is the number of units.
void BM_FilterShapes(benchmark::State& state, int shape)
{
    const auto units = static_cast<std::size_t>(state.range(0));
    std::string input;
    switch (shape) {
    case 0: // one span repeated: "(1)x" ...
        for (std::size_t i = 0; i < units; ++i) {
            input += "(1)x";
        }
        break;
    case 1: // deep nesting of one kind
        input = std::string(units, '(') + "x" + std::string(units, ')');
        break;
    case 2: // closing marks first, opening marks after
        input = std::string(units, ')') + std::string(units, '(');
        break;
    case 3: // a list of spans, a long run of opening marks, the same list again
        for (int copy = 0; copy < 2; ++copy) {
            for (std::size_t i = 0; i < units / 8; ++i) {
                input += "(" + std::to_string(i) + ")";
            }
            if (copy == 0) {
                input += std::string(units / 2, '(');
            }
        }
        break;
    default: // spans that come to match only after a join: "(a)((a)b)((b)c)((c)d)..."
        for (std::size_t i = 0; i < units / 8; ++i) {
            input += "((" + std::to_string(i) + ")" + std::to_string(i + 1) + ")";
        }
        break;
    }
    for (auto _ : state) {
        std::string out = stats::filterBrackets(input);
        benchmark::DoNotOptimize(out);
    }
    state.counters["MB"] = static_cast<double>(input.size()) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_FilterShapes, repeated, 0)->Arg(1 << 18)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterShapes, nested, 1)->Arg(1 << 19)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterShapes, closing_first, 2)->Arg(1 << 19)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterShapes, list_run_list, 3)->Arg(1 << 17)->Arg(1 << 19)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterShapes, chained_joins, 4)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write-mixed-input") == 0) {
        const std::string input = bench::mixedStatisticsInput(std::strtoull(argv[3], nullptr, 10) * 1024);
        std::FILE* f = std::fopen(argv[2], "wb");
        if (f == nullptr || std::fwrite(input.data(), 1, input.size(), f) != input.size() || std::fclose(f) != 0) {
            std::perror(argv[2]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
