// Reading the record file: from the file on disk to every line parsed into its record, for 10,000
// and 100,000 draws (goals: 10 ms and 100 ms). The stages are also measured alone.
//
//   build/tests/records_bench --benchmark_filter=Records

#include "platform/local_files.h"
#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace helvord::records;

// A record file of `draws` draws as the maker's kit writes it: 150 draws a year from 1900 on, seven
// different numbers each.
std::string recordFileBytes(int draws)
{
    std::mt19937 random(static_cast<unsigned>(draws));
    std::vector<DrawRow> rows;
    rows.reserve(static_cast<std::size_t>(draws));
    for (int i = 0; i < draws; ++i) {
        DrawRow row;
        row.year = 1900 + i / 150;
        row.period = i % 150 + 1;
        row.dateYear = row.year;
        row.dateMonth = (i % 150) / 13 + 1;
        row.dateDay = i % 13 * 2 + 1;
        std::vector<int> pool(49);
        for (int n = 0; n < 49; ++n) {
            pool[static_cast<std::size_t>(n)] = n + 1;
        }
        std::shuffle(pool.begin(), pool.end(), random);
        std::copy_n(pool.begin(), 6, row.flats.begin());
        row.special = pool[6];
        rows.push_back(row);
    }
    const LunarCycleYearLookup sameYear = [](int year, int, int) -> std::optional<int> {
        return ((year - 1984) % 60 + 60) % 60 + 1;
    };
    std::string error;
    const auto text = buildRecordText(rows, sameYear, error);
    return rc4(defaultRecordPassword(), text.value_or(std::string()));
}

// The record file of n draws in a folder of its own, written once per size.
const std::string& recordFilePath(int draws)
{
    static std::map<int, std::string> paths;
    auto& path = paths[draws];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("helvord-records-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / ("records-" + std::to_string(draws) + ".Vyx")).string();
        if (!helvord::platform::LocalFileSystem().writeAtomically(path, recordFileBytes(draws))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

void RecordsLoadDecryptParse(benchmark::State& state)
{
    const std::string& path = recordFilePath(static_cast<int>(state.range(0)));
    helvord::platform::LocalFileSystem files;
    for (auto _ : state) {
        const DrawHistory lines = loadDrawHistory(files, path, defaultRecordPassword());
        long long specials = 0;
        for (const std::string& line : lines) {
            specials += parseDrawRecord(line).specialNumber;
        }
        benchmark::DoNotOptimize(specials);
        if (lines.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("wrong number of lines");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RecordsLoadDecryptParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void RecordsLoadAndDecryptOnly(benchmark::State& state)
{
    const std::string& path = recordFilePath(static_cast<int>(state.range(0)));
    helvord::platform::LocalFileSystem files;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadDrawHistory(files, path, defaultRecordPassword()));
    }
}
BENCHMARK(RecordsLoadAndDecryptOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void RecordsParseOnly(benchmark::State& state)
{
    helvord::platform::LocalFileSystem files;
    const DrawHistory lines =
        loadDrawHistory(files, recordFilePath(static_cast<int>(state.range(0))), defaultRecordPassword());
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(parseDrawRecord(line));
        }
    }
}
BENCHMARK(RecordsParseOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("helvord-records-bench-" + std::to_string(::getpid())),
                                ignored);
    return 0;
}
