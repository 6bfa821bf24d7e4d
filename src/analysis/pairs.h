#pragma once
// The pairs matrix (连码): for every pair of numbers, how often both were among the six flat
// numbers of a draw, against the count a fair draw gives (C(N − 2, 4) ÷ C(N, 6) per draw, N the 45,
// 47 or 49 numbers of the draw's range), the pair's current omission and its longest. The same
// for 二中特: a pair is hit when one of its numbers is the special number and the other one of the
// flat numbers (12 ÷ (N (N − 1)) per draw).
//
// A pair's omission counts only the draws that could give both numbers (48 and 49 only from
// 2002-07-04 on). The matrix as a whole is judged by Pearson's statistic over all pairs; the
// pairs of one draw are not independent (one draw hits 15 flat pairs at once), so its p-value is
// not read from the chi-square distribution but from fair histories simulated with the same
// ranges (Monte Carlo).

#include "analysis/omission.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace helvord::analysis {

enum class PairKind : std::uint8_t {
    Flat,        // 连码: both among the six flat numbers
    WithSpecial, // 二中特: one the special number, the other among the flat numbers
};

// The pairs 01-02 .. 48-49, in this order: (1,2), (1,3), (2,3), (1,4) .. : the pair of `low` and
// `high` (low < high) at (high − 1)(high − 2) / 2 + low − 1.
inline constexpr std::size_t kPairCount = 49 * 48 / 2;
constexpr std::size_t pairIndex(int low, int high)
{
    return static_cast<std::size_t>((high - 1) * (high - 2) / 2 + low - 1);
}

struct PairRow {
    int low = 0;  // 1..48
    int high = 0; // low + 1 .. 49
    int hits = 0;
    double expected = 0.0; // the count a fair draw gives over the window's draws
    int current = 0;       // draws (that could give the pair) since its newest hit
    int max = 0;           // its longest run without a hit, the leading and the current run included

    bool operator==(const PairRow&) const = default;
};

struct PairMatrix {
    PairKind kind = PairKind::Flat;
    int draws = 0;             // the window's draws
    std::vector<PairRow> rows; // kPairCount rows, by pairIndex
    double statistic = 0.0;    // Pearson's statistic over the pairs expected above 0

    const PairRow& at(int low, int high) const { return rows.at(pairIndex(low, high)); }
};

// The matrix over the newest `last` draws (as OmissionIndex::table takes it).
PairMatrix pairMatrix(const OmissionIndex& index, int last, PairKind kind);

// How many of `histories` fair histories gave a statistic at least as large as the real one.
struct PairChance {
    int histories = 0;
    int asLarge = 0;
    // (1 + asLarge) ÷ (1 + histories): the Monte Carlo p-value, never 0.
    double pValue() const { return (1.0 + asLarge) / (1.0 + histories); }
};

inline constexpr int kPairHistories = 1000;
inline constexpr std::uint64_t kPairSeed = 19930105;

// Simulates fair histories with the draws of the window (each draw seven different numbers of its
// own range, the first six flat) and compares their statistics with the matrices'. Both kinds
// come from the same simulated draws. Only draws with seven readable, different numbers count.
// The histories are simulated in fixed chunks, each from its own seed, shared out among up to four
// threads: the figure does not depend on the threads.
std::array<PairChance, 2> simulatePairChances(const OmissionIndex& index, int last,
                                              const std::array<double, 2>& statistics,
                                              int histories = kPairHistories, std::uint64_t seed = kPairSeed);

// One line per pair: "01<TAB>02<TAB>HITS<TAB>EXPECTED<TAB>CURRENT<TAB>MAX" and LF, the expected
// count with two decimals.
std::string pairsText(const PairMatrix& matrix);
// The same as CSV in UTF-8 with a header, records ended by CR LF.
std::string pairsCsv(const PairMatrix& matrix);
// "两两组合卡方=1234.56，1000 段公平模拟中有 123 段不小于它（蒙特卡罗 p=0.124）" (GBK).
std::string pairChanceText(const PairMatrix& matrix, const PairChance& chance);

} // namespace helvord::analysis
