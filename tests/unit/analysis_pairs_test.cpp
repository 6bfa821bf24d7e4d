// The pairs matrix (连码 and 二中特): hits, expected counts over the three ranges and omissions on
// hand-made draws, the printed lines, and the Monte Carlo p-value: spread over 0..1 for fair
// histories, near 0 for a history that repeats its numbers.

#include "analysis/pairs.h"
#include "model/year_table.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace helvord;
using namespace helvord::analysis;

std::string twoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// A draw on `date` after its lunar new year; the special number with its year's sign and element.
std::string line(const std::string& date, const std::array<int, 7>& numbers)
{
    const YearTable table(std::stoi(date.substr(0, 4)));
    const BallNumber special(numbers[6]);
    std::string text = date.substr(0, 4) + "001," + date + ",";
    for (std::size_t k = 0; k < 6; ++k) {
        text += twoDigits(numbers[k]) + ",";
    }
    return text + twoDigits(numbers[6]) + "," + zodiacName(table.zodiacOf(special)) + "," +
           elementName(table.elementOf(special));
}

TEST(PairMatrix, HitsExpectedCountsAndOmissionsOnHandMadeDraws)
{
    const records::DrawHistory history = {
        line("19950620", {1, 2, 40, 41, 42, 43, 44}), // from 45 numbers
        line("20240601", {1, 2, 3, 4, 5, 6, 7}),
        line("20240603", {1, 2, 10, 11, 12, 13, 3}),
        line("20240605", {20, 21, 22, 23, 24, 25, 1}),
    };
    const OmissionIndex index(history);
    const PairMatrix flat = pairMatrix(index, 0, PairKind::Flat);
    const PairMatrix special = pairMatrix(index, 0, PairKind::WithSpecial);
    EXPECT_EQ(flat.draws, 4);
    ASSERT_EQ(flat.rows.size(), kPairCount);
    const double early = 30.0 / (45 * 44);
    const double late = 30.0 / (49 * 48);
    struct Case {
        const PairMatrix& matrix;
        int low;
        int high;
        PairRow expected;
    };
    const Case cases[] = {
        {flat, 1, 2, {1, 2, 3, early + 3 * late, 1, 1}},
        {flat, 1, 3, {1, 3, 1, early + 3 * late, 2, 2}}, // 03 is D2's special number
        {flat, 46, 47, {46, 47, 0, 3 * late, 3, 3}},     // not drawable before 1996-06-13
        {flat, 48, 49, {48, 49, 0, 3 * late, 3, 3}},
        {flat, 40, 44, {40, 44, 0, early + 3 * late, 4, 4}}, // 44 was D0's special number
        {special, 1, 3, {1, 3, 1, 12.0 / (45 * 44) + 3 * 12.0 / (49 * 48), 1, 2}},
        {special, 1, 7, {1, 7, 1, 12.0 / (45 * 44) + 3 * 12.0 / (49 * 48), 2, 2}},
        {special, 40, 44, {40, 44, 1, 12.0 / (45 * 44) + 3 * 12.0 / (49 * 48), 3, 3}},
        {special, 1, 20, {1, 20, 1, 12.0 / (45 * 44) + 3 * 12.0 / (49 * 48), 0, 3}},
    };
    for (const Case& c : cases) {
        const PairRow& row = c.matrix.at(c.low, c.high);
        EXPECT_EQ(row.hits, c.expected.hits) << c.low << "-" << c.high;
        EXPECT_EQ(row.current, c.expected.current) << c.low << "-" << c.high;
        EXPECT_EQ(row.max, c.expected.max) << c.low << "-" << c.high;
        EXPECT_NEAR(row.expected, c.expected.expected, 1e-12) << c.low << "-" << c.high;
    }
    // Every draw hits 15 flat pairs and 6 pairs with the special number.
    int flatHits = 0;
    int specialHits = 0;
    for (std::size_t p = 0; p < kPairCount; ++p) {
        flatHits += flat.rows[p].hits;
        specialHits += special.rows[p].hits;
    }
    EXPECT_EQ(flatHits, 60);
    EXPECT_EQ(specialHits, 24);
    // The newest two draws alone.
    EXPECT_EQ(pairMatrix(index, 2, PairKind::Flat).at(1, 2).hits, 1);

    const std::string text = pairsText(flat);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "01\t02\t3\t0.05\t1\t1\n"); // 0.0534 expected
    EXPECT_TRUE(pairsCsv(flat).starts_with(
        "号码1,号码2,同开次数,理论次数,当前遗漏,最大遗漏\r\n01,02,3,0.05,1,1\r\n"));
}

// Fair histories over the three ranges: the Monte Carlo p-values spread over 0..1. A history that
// draws the same seven numbers again and again: p near 0.
TEST(PairMatrix, MonteCarloPValueOfFairAndOfRepeatingHistories)
{
    std::mt19937_64 random(2002);
    const auto fairHistory = [&random](int perRange) {
        records::DrawHistory history;
        for (const auto& [date, range] :
             {std::pair{"19950620", 45}, std::pair{"20010620", 47}, std::pair{"20030620", 49}}) {
            std::array<int, 49> numbers{};
            for (int n = 0; n < 49; ++n) {
                numbers[static_cast<std::size_t>(n)] = n + 1;
            }
            for (int i = 0; i < perRange; ++i) {
                for (std::size_t k = 0; k < 7; ++k) {
                    const auto pick =
                        k + static_cast<std::size_t>(
                                ((random() >> 32U) * (static_cast<std::uint64_t>(range) - k)) >> 32U);
                    std::swap(numbers[k], numbers[pick]);
                }
                history.push_back(line(date, {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                                              numbers[5], numbers[6]}));
            }
        }
        return history;
    };
    constexpr int kHistories = 120;
    std::array<int, 2> low{};
    std::array<double, 2> mean{};
    for (int h = 0; h < kHistories; ++h) {
        const OmissionIndex index(fairHistory(40));
        const std::array<double, 2> statistics = {pairMatrix(index, 0, PairKind::Flat).statistic,
                                                  pairMatrix(index, 0, PairKind::WithSpecial).statistic};
        const auto chances = simulatePairChances(index, 0, statistics, 199, static_cast<std::uint64_t>(h));
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(chances[k].histories, 199);
            low[k] += chances[k].pValue() < 0.1 ? 1 : 0;
            mean[k] += chances[k].pValue() / kHistories;
        }
    }
    for (std::size_t k = 0; k < 2; ++k) {
        // 120 p-values: a tenth below 0.1 (12 ± 3.3), a mean of 0.5 ± 0.03.
        EXPECT_GE(low[k], 3) << k;
        EXPECT_LE(low[k], 24) << k;
        EXPECT_NEAR(mean[k], 0.5, 0.1) << k;
    }

    records::DrawHistory repeating;
    for (int i = 0; i < 100; ++i) {
        repeating.push_back(line("20240601", {1, 2, 3, 4, 5, 6, 7}));
    }
    const OmissionIndex index(repeating);
    const PairMatrix flat = pairMatrix(index, 0, PairKind::Flat);
    const auto chances = simulatePairChances(index, 0, {flat.statistic, 0.0}, 100);
    EXPECT_EQ(chances[0].asLarge, 0);
    EXPECT_NEAR(chances[0].pValue(), 1.0 / 101, 1e-12);
    EXPECT_EQ(chances[1].asLarge, 100); // every statistic is at least 0
}

} // namespace
