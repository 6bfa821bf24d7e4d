#include "analysis/pairs.h"

#include "text/gbk.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <random>
#include <thread>

namespace helvord::analysis {

using namespace helvord::literals;

namespace {

// A draw of the window reduced to its numbers: bit n for each flat number n, and the special.
struct PairDraw {
    std::uint64_t flat = 0;
    int special = 0;
    int range = 49;
    bool flatWhole = false; // six readable, different flat numbers
    bool allWhole = false;  // and a readable special number besides them
};

std::vector<PairDraw> pairDraws(const OmissionIndex& index, int last)
{
    const int size = index.windowSize(last);
    const int first = index.drawCount() - size;
    std::vector<PairDraw> draws;
    draws.reserve(static_cast<std::size_t>(size));
    for (int i = first; i < index.drawCount(); ++i) {
        PairDraw& d = draws.emplace_back();
        int readable = 0;
        for (const std::uint8_t n : index.flatNumbers(i)) {
            if (n != 0 && ((d.flat >> n) & 1U) == 0) {
                d.flat |= std::uint64_t{1} << n;
                ++readable;
            }
        }
        d.special = index.specialNumber(i);
        d.range = index.numberCount(i);
        d.flatWhole = readable == 6;
        d.allWhole = d.flatWhole && d.special != 0 && ((d.flat >> d.special) & 1U) == 0;
    }
    return draws;
}

bool pairHit(const PairDraw& d, int low, int high, PairKind kind)
{
    const bool lowFlat = ((d.flat >> low) & 1U) != 0;
    const bool highFlat = ((d.flat >> high) & 1U) != 0;
    if (kind == PairKind::Flat) {
        return lowFlat && highFlat;
    }
    return (d.special == low && highFlat) || (d.special == high && lowFlat);
}

// The chance a fair draw from `range` numbers hits a pair of two of them.
double pairChance(int range, PairKind kind)
{
    const double n = range;
    // Flat: C(N − 2, 4) / C(N, 6) = 6 · 5 / (N (N − 1)); with the special: 2 · 6 / (N (N − 1)).
    return (kind == PairKind::Flat ? 30.0 : 12.0) / (n * (n - 1));
}

bool counted(const PairDraw& d, PairKind kind)
{
    return kind == PairKind::Flat ? d.flatWhole : d.allWhole;
}

// The expected count of every pair over the counted draws.
std::vector<double> expectedCounts(const std::vector<PairDraw>& draws, PairKind kind)
{
    std::array<int, BallNumber::kMax + 1> byRange{};
    for (const PairDraw& d : draws) {
        byRange.at(static_cast<std::size_t>(d.range)) += counted(d, kind) ? 1 : 0;
    }
    std::vector<double> expected(kPairCount, 0.0);
    for (int high = 2; high <= BallNumber::kMax; ++high) {
        for (int low = 1; low < high; ++low) {
            double e = 0.0;
            for (int range = high; range <= BallNumber::kMax; ++range) {
                if (byRange[static_cast<std::size_t>(range)] > 0) {
                    e += byRange[static_cast<std::size_t>(range)] * pairChance(range, kind);
                }
            }
            expected[pairIndex(low, high)] = e;
        }
    }
    return expected;
}

double statisticOf(const std::vector<int>& hits, const std::vector<double>& expected)
{
    double statistic = 0.0;
    for (std::size_t p = 0; p < expected.size(); ++p) {
        if (expected[p] > 0.0) {
            const double difference = hits[p] - expected[p];
            statistic += difference * difference / expected[p];
        }
    }
    return statistic;
}

std::string fixed(double value, int decimals)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string twoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

} // namespace

PairMatrix pairMatrix(const OmissionIndex& index, int last, PairKind kind)
{
    const std::vector<PairDraw> draws = pairDraws(index, last);
    const std::vector<double> expected = expectedCounts(draws, kind);
    PairMatrix matrix;
    matrix.kind = kind;
    matrix.draws = static_cast<int>(draws.size());
    matrix.rows.resize(kPairCount);
    std::vector<int> hits(kPairCount, 0);
    for (int high = 2; high <= BallNumber::kMax; ++high) {
        for (int low = 1; low < high; ++low) {
            PairRow& row = matrix.rows[pairIndex(low, high)];
            row.low = low;
            row.high = high;
            row.expected = expected[pairIndex(low, high)];
            int run = 0;
            for (const PairDraw& d : draws) {
                const bool hit = pairHit(d, low, high, kind);
                if (!hit && d.range < high) {
                    continue; // a draw that could not give the pair is none of its draws
                }
                if (hit) {
                    ++row.hits;
                    run = 0;
                } else {
                    row.max = std::max(row.max, ++run);
                }
            }
            row.current = run;
            hits[pairIndex(low, high)] = row.hits;
        }
    }
    matrix.statistic = statisticOf(hits, expected);
    return matrix;
}

namespace {

// How many of `histories` simulated histories (from the generator seeded with `seed`) reach each
// statistic.
std::array<int, 2> simulateChunk(const std::vector<PairDraw>& draws,
                                 const std::array<std::vector<double>, 2>& expected,
                                 const std::array<double, 2>& statistics, int histories, std::uint64_t seed)
{
    std::array<int, 2> asLarge{};
    std::mt19937_64 random(seed);
    std::array<std::uint8_t, BallNumber::kMax + 1> pool{};
    for (std::size_t n = 0; n < pool.size(); ++n) {
        pool[n] = static_cast<std::uint8_t>(n);
    }
    std::array<std::vector<int>, 2> hits = {std::vector<int>(kPairCount), std::vector<int>(kPairCount)};
    std::array<std::size_t, 7> swapped{};
    std::array<int, 7> drawn{};
    for (int h = 0; h < histories; ++h) {
        std::fill(hits[0].begin(), hits[0].end(), 0);
        std::fill(hits[1].begin(), hits[1].end(), 0);
        for (const PairDraw& d : draws) {
            if (!d.flatWhole) {
                continue;
            }
            // Seven different numbers 1 .. range: the places 1 .. range of the pool shuffled in
            // their first seven, then put back.
            const auto range = static_cast<std::uint64_t>(d.range);
            for (std::size_t k = 0; k < 7; ++k) {
                const std::size_t pick =
                    1 + k + static_cast<std::size_t>(((random() >> 32U) * (range - k)) >> 32U);
                std::swap(pool[1 + k], pool[pick]);
                swapped[k] = pick;
                drawn[k] = pool[1 + k];
            }
            for (std::size_t k = 7; k-- > 0;) {
                std::swap(pool[1 + k], pool[swapped[k]]);
            }
            for (std::size_t i = 0; i < 6; ++i) {
                for (std::size_t j = i + 1; j < 6; ++j) {
                    ++hits[0][pairIndex(std::min(drawn[i], drawn[j]), std::max(drawn[i], drawn[j]))];
                }
            }
            if (d.allWhole) {
                for (std::size_t i = 0; i < 6; ++i) {
                    ++hits[1][pairIndex(std::min(drawn[i], drawn[6]), std::max(drawn[i], drawn[6]))];
                }
            }
        }
        for (std::size_t k = 0; k < 2; ++k) {
            asLarge[k] += statisticOf(hits[k], expected[k]) >= statistics[k] ? 1 : 0;
        }
    }
    return asLarge;
}

// The simulation runs in chunks of this many histories, each from its own seed (seed + chunk), so
// the figure is the same however many threads share the chunks.
constexpr int kChunkHistories = 250;

} // namespace

std::array<PairChance, 2> simulatePairChances(const OmissionIndex& index, int last,
                                              const std::array<double, 2>& statistics, int histories,
                                              std::uint64_t seed)
{
    std::array<PairChance, 2> chances{};
    const std::vector<PairDraw> draws = pairDraws(index, last);
    if (draws.empty() || histories <= 0) {
        return chances;
    }
    const std::array<std::vector<double>, 2> expected = {expectedCounts(draws, PairKind::Flat),
                                                         expectedCounts(draws, PairKind::WithSpecial)};
    const int chunks = (histories + kChunkHistories - 1) / kChunkHistories;
    std::vector<std::array<int, 2>> results(static_cast<std::size_t>(chunks));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int c = next++; c < chunks; c = next++) {
            const int count = std::min(kChunkHistories, histories - c * kChunkHistories);
            results[static_cast<std::size_t>(c)] =
                simulateChunk(draws, expected, statistics, count, seed + static_cast<std::uint64_t>(c));
        }
    };
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(chunks, 4));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const auto& result : results) {
        for (std::size_t k = 0; k < 2; ++k) {
            chances[k].asLarge += result[k];
        }
    }
    for (PairChance& chance : chances) {
        chance.histories = histories;
    }
    return chances;
}

std::string pairsText(const PairMatrix& matrix)
{
    std::string out;
    out.reserve(matrix.rows.size() * 24);
    for (const PairRow& row : matrix.rows) {
        out += twoDigits(row.low) + '\t' + twoDigits(row.high) + '\t' + std::to_string(row.hits) + '\t' +
               fixed(row.expected, 2) + '\t' + std::to_string(row.current) + '\t' + std::to_string(row.max) +
               '\n';
    }
    return out;
}

std::string pairsCsv(const PairMatrix& matrix)
{
    std::string out = matrix.kind == PairKind::Flat ? "号码1,号码2,同开次数,理论次数,当前遗漏,最大遗漏\r\n"
                                                    : "号码1,号码2,二中特次数,理论次数,当前遗漏,最大遗漏\r\n";
    for (const PairRow& row : matrix.rows) {
        out += twoDigits(row.low) + ',' + twoDigits(row.high) + ',' + std::to_string(row.hits) + ',' +
               fixed(row.expected, 2) + ',' + std::to_string(row.current) + ',' + std::to_string(row.max) +
               "\r\n";
    }
    return out;
}

std::string pairChanceText(const PairMatrix& matrix, const PairChance& chance)
{
    return "全部组合卡方="_gbk + fixed(matrix.statistic, 2) + "，在 "_gbk + std::to_string(chance.histories) +
           " 段同样期数的公平模拟开奖中有 "_gbk + std::to_string(chance.asLarge) +
           " 段不小于它（蒙特卡罗 p="_gbk + fixed(chance.pValue(), 3) + "）"_gbk;
}

} // namespace helvord::analysis
