// Omission, expected shares and the randomness check under 正码 (the six flat numbers) and 七码
// (all seven): the 平特 hit rule on hand-made draws, the flat numbers' signs from the draw's own
// year, the chance of at least one of k numbers in a class against exact binomial coefficients,
// expected shares over the three ranges, the scaled statistic, and fair histories simulated over
// the three ranges whose p-values spread evenly with the scaling and not without it.

#include "analysis/omission.h"
#include "analysis/randomness.h"
#include "analysis/trend.h"
#include "model/year_table.h"
#include "omission_row_of.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::analysis;
using namespace helvord::literals;

std::string twoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// A record line dated `date` (YYYYMMDD) with the six flat numbers, the special number and its
// recorded sign and element (UTF-8).
std::string drawLine(const std::string& date, const std::array<int, 6>& flat, int special, const char* zodiac,
                     const char* element)
{
    std::string line = date.substr(0, 4) + "001," + date + ",";
    for (const int n : flat) {
        line += twoDigits(n) + ",";
    }
    return line + twoDigits(special) + "," + text::fromUtf8(zodiac) + "," + text::fromUtf8(element);
}

// A draw on `date` (after the lunar new year of `year`) of the first seven of `numbers`, the
// seventh the special number with the sign and element the year's tables give it.
std::string fairDrawLine(const std::string& date, int year, const std::array<int, 49>& numbers)
{
    const YearTable table(year);
    const BallNumber special(numbers[6]);
    std::string line = date.substr(0, 4) + "001," + date + ",";
    for (std::size_t k = 0; k < 6; ++k) {
        line += twoDigits(numbers[k]) + ",";
    }
    return line + twoDigits(numbers[6]) + "," + zodiacName(table.zodiacOf(special)) + "," +
           elementName(table.elementOf(special));
}

using helvord::testing::rowOf;

// C(n, k) exactly as a double (small n).
double binomial(int n, int k)
{
    if (k < 0 || k > n) {
        return 0.0;
    }
    double c = 1.0;
    for (int i = 1; i <= k; ++i) {
        c = c * (n - k + i) / i;
    }
    return std::round(c);
}

TEST(DrawScope, NamesAndTheChanceOfAtLeastOneNumberInAClass)
{
    EXPECT_EQ(drawScopeFromUtf8("特码"), DrawScope::Special);
    EXPECT_EQ(drawScopeFromUtf8("正码"), DrawScope::Flat);
    EXPECT_EQ(drawScopeFromUtf8("七码"), DrawScope::All);
    EXPECT_EQ(drawScopeFromUtf8("平码"), std::nullopt);
    EXPECT_EQ(drawScopeName(DrawScope::All), "七码"_gbk);
    EXPECT_EQ(drawnNumbers(DrawScope::Special), 1);
    EXPECT_EQ(drawnNumbers(DrawScope::Flat), 6);
    EXPECT_EQ(drawnNumbers(DrawScope::All), 7);

    struct Case {
        int size;
        int count;
        int drawn;
    };
    const Case cases[] = {{1, 49, 6},  {1, 49, 7},  {4, 49, 6},  {5, 45, 7},  {12, 47, 6},
                          {24, 49, 7}, {43, 49, 7}, {44, 49, 6}, {10, 45, 1}, {49, 49, 7}};
    for (const Case& c : cases) {
        const double exact = 1.0 - binomial(c.count - c.size, c.drawn) / binomial(c.count, c.drawn);
        EXPECT_NEAR(atLeastOneChance(c.size, c.count, c.drawn), exact, 1e-12)
            << c.size << " of " << c.count << ", " << c.drawn << " drawn";
    }
    EXPECT_NEAR(atLeastOneChance(1, 49, 7), 7.0 / 49, 1e-15);
    EXPECT_EQ(atLeastOneChance(0, 49, 7), 0.0);
    EXPECT_EQ(atLeastOneChance(43, 49, 7), 1.0); // six numbers outside: seven cannot all miss
}

// Four draws of 2024 (after the lunar new year unless said): D0 on 2024-01-01, before it, so of
// the year 2023, whose tables give 02 the sign 虎 (2024 gives it 兔).
records::DrawHistory fourDraws()
{
    return {
        drawLine("20240101", {2, 20, 30, 40, 44, 45}, 1, "兔", "金"),  // D0, year 2023
        drawLine("20240601", {1, 2, 3, 4, 5, 6}, 7, "狗", "木"),       // D1
        drawLine("20240603", {11, 21, 31, 41, 8, 9}, 10, "羊", "火"),  // D2
        drawLine("20240605", {12, 13, 14, 15, 16, 17}, 1, "龙", "火"), // D3
    };
}

TEST(OmissionScope, FlatNumbersAndAllSevenHitByTheOneAmongThemRule)
{
    const OmissionIndex index(fourDraws());
    struct Case {
        const char* label;
        DrawScope scope;
        OmissionFigures expected; // hits, current, max, average × 10
    };
    const Case cases[] = {
        // 01: flat in D1, the special number of D0 and D3.
        {"01", DrawScope::Special, {2, 0, 2, 7}},
        {"01", DrawScope::Flat, {1, 2, 2, 15}},
        {"01", DrawScope::All, {3, 0, 1, 3}},
        // 1尾: D1 (01), D2 (11 21 31 41: one hit however many) and the specials 01 of D0 and D3.
        {"1尾", DrawScope::Flat, {2, 1, 1, 7}},
        {"1尾", DrawScope::All, {4, 0, 0, 0}},
        // 龙 (01 13 25 37 49 in 2024): D1 by 01, D3 by 13 and its special 01 (one hit).
        {"龙", DrawScope::Flat, {2, 0, 1, 7}},
        {"龙", DrawScope::All, {2, 0, 1, 7}},
        // D0's 02 is 虎 in its year 2023; D1's 03 is 虎 in 2024. 兔 is D0's recorded special sign
        // and D1's 02; under 2024's tables D0's 02 would have been 兔 too.
        // D3's 15 is 虎 and its 14 兔.
        {"虎", DrawScope::Flat, {3, 0, 1, 3}},
        {"兔", DrawScope::Flat, {2, 0, 1, 7}},
        {"兔", DrawScope::All, {3, 0, 1, 3}},
        // 48: never; 单: every draw.
        {"48", DrawScope::All, {0, 4, 4, 40}},
        {"单", DrawScope::Flat, {4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::size_t row = rowOf(c.label);
        const OmissionTable table = index.table(0, c.scope);
        EXPECT_EQ(table.rows[row], c.expected) << c.label << " scope " << static_cast<int>(c.scope);
    }
    // Without a scope: the special number alone, as before.
    EXPECT_EQ(index.table().rows, index.table(0, DrawScope::Special).rows);
}

TEST(OmissionScope, SeriesAndTrendAgreeWithTheTableInEveryScope)
{
    // A stretch from 47 numbers and one from 49 (for the rows 48 and 49), then the four draws.
    records::DrawHistory history;
    std::mt19937 random(7);
    std::array<int, 49> numbers{};
    for (int n = 0; n < 49; ++n) {
        numbers[static_cast<std::size_t>(n)] = n + 1;
    }
    for (int i = 0; i < 30; ++i) {
        const int range = i < 15 ? 47 : 49;
        const int year = i < 15 ? 2001 : 2003;
        std::sort(numbers.begin(), numbers.end());
        std::shuffle(numbers.begin(), numbers.begin() + range, random);
        history.push_back(fairDrawLine(std::to_string(year) + "07" + twoDigits(i % 15 + 1), year, numbers));
    }
    for (const std::string& line : fourDraws()) {
        history.push_back(line);
    }
    const OmissionIndex index(history);
    for (const DrawScope scope : kDrawScopes) {
        for (const int last : {0, 20, 3}) {
            const OmissionTable table = index.table(last, scope);
            for (std::size_t r = 0; r < omissionRows().size(); ++r) {
                const std::vector<int> series = index.series(r, last, scope);
                int hits = 0;
                int run = 0;
                int max = 0;
                for (const int value : series) {
                    hits += value == 0 ? 1 : 0;
                    run = value == kNotDrawable ? run : value;
                    max = std::max(max, run);
                }
                ASSERT_EQ(hits, table.rows[r].hits) << r << " last " << last;
                ASSERT_EQ(max, table.rows[r].max) << r << " last " << last;
                ASSERT_EQ(run, table.rows[r].current) << r << " last " << last;
            }
            const TrendTable trend(index, last, scope);
            for (int c = 0; c < TrendTable::columnCount(); ++c) {
                ASSERT_EQ(trend.figures(c), table.rows[trendColumns()[static_cast<std::size_t>(c)].row]);
            }
            // Only the special number draws the chart's line through the number columns.
            EXPECT_EQ(trend.numberColumn(trend.draws() - 1) >= 0, scope == DrawScope::Special);
        }
    }
}

TEST(OmissionScope, ExpectedSharesTakeEachDrawsRangeAndK)
{
    // 1995-06-20 from 45 numbers (year 1995, 01 is 猪), 2003-06-20 from 49 (year 2003, 01 is 羊).
    const records::DrawHistory history = {
        drawLine("19950620", {2, 3, 4, 5, 6, 8}, 1, "猪", "金"),
        drawLine("20030620", {2, 3, 4, 5, 6, 8}, 1, "羊", "金"),
    };
    const OmissionIndex index(history);
    const auto chance = [](int size, int count, int drawn) {
        return 1.0 - binomial(count - size, drawn) / binomial(count, drawn);
    };
    struct Case {
        const char* label;
        int size45;
        int size49;
    };
    // 46: only the second draw can give it; 0尾 is 10 20 30 40 in both; 4头 is 40..45, then 40..49.
    const Case cases[] = {{"46", 0, 1}, {"01", 1, 1}, {"0尾", 4, 4}, {"4头（五门）", 6, 10}};
    for (const Case& c : cases) {
        for (const DrawScope scope : kDrawScopes) {
            const int k = drawnNumbers(scope);
            const double expected = (chance(c.size45, 45, k) + chance(c.size49, 49, k)) / 2;
            EXPECT_NEAR(index.table(0, scope).expectedShare(rowOf(c.label)), expected, 1e-12)
                << c.label << " k " << k;
        }
    }
    // Without draws: the class of the built-in year among 49.
    EXPECT_NEAR(OmissionIndex().table(0, DrawScope::All).expectedShare(rowOf("0尾")), chance(4, 49, 7),
                1e-12);
}

TEST(OmissionScope, RandomnessCheckCountsEveryNumberAndScalesTheStatistic)
{
    // One draw of 2024 from 49 numbers: under 正码 the number family sees 01..06 once each.
    const OmissionIndex one({drawLine("20240601", {1, 2, 3, 4, 5, 6}, 7, "狗", "木")});
    const std::vector<FamilyCheck> plain =
        one.randomnessCheck(0, ExpectedRange::OwnDraw, DrawScope::Flat, VarianceScale::Unscaled);
    const double e = 6.0 / 49;
    const double statistic = 6 * (1 - e) * (1 - e) / e + 43 * e;
    EXPECT_NEAR(plain[0].test.statistic, statistic, 1e-9);
    EXPECT_EQ(plain[0].test.degreesOfFreedom, 48);
    EXPECT_EQ(plain[0].draws, 1);
    const std::vector<FamilyCheck> scaled = one.randomnessCheck(0, ExpectedRange::OwnDraw, DrawScope::Flat);
    EXPECT_NEAR(scaled[0].test.statistic, statistic * 48 / 43, 1e-9);
    EXPECT_NEAR(scaled[0].test.pValue, chiSquareUpperTail(statistic * 48 / 43, 48), 1e-12);

    // Over draws from different ranges the factor is the ratio of the summed variances; a draw
    // with a repeated or unreadable number is left out of the check (not of the table).
    const records::DrawHistory history = {
        drawLine("19950620", {2, 3, 4, 5, 6, 8}, 1, "猪", "金"),
        drawLine("20030620", {2, 3, 4, 5, 6, 8}, 1, "羊", "金"),
        drawLine("20030622", {2, 2, 4, 5, 6, 8}, 1, "羊", "金"),
        drawLine("20030624", {2, 3, 4, 5, 6, 8}, 99, "羊", "金"),
    };
    const OmissionIndex mixed(history);
    const std::vector<FamilyCheck> unscaled =
        mixed.randomnessCheck(0, ExpectedRange::OwnDraw, DrawScope::All, VarianceScale::Unscaled);
    const std::vector<FamilyCheck> checks = mixed.randomnessCheck(0, ExpectedRange::OwnDraw, DrawScope::All);
    const double factor = 14.0 / (7.0 * 38 / 44 + 7.0 * 42 / 48);
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        EXPECT_EQ(checks[f].draws, 2) << f;
        EXPECT_NEAR(checks[f].test.statistic, unscaled[f].test.statistic * factor, 1e-9) << f;
    }
    EXPECT_EQ(mixed.table(0, DrawScope::All).rows[rowOf("02")].hits, 4);
    // The special number's check is unchanged by the scaling (one number drawn).
    const std::vector<FamilyCheck> special = mixed.randomnessCheck();
    const std::vector<FamilyCheck> specialUnscaled =
        mixed.randomnessCheck(0, ExpectedRange::OwnDraw, DrawScope::Special, VarianceScale::Unscaled);
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        EXPECT_EQ(special[f].test.statistic, specialUnscaled[f].test.statistic);
    }
}

// A fair history over the three ranges: `perRange` draws each in 1995 (from 45 numbers), 2001
// (47) and 2003 (49), every draw seven different numbers of its range, the special number with
// the sign and element of its year.
records::DrawHistory fairHistory(std::mt19937_64& random, int perRange)
{
    using namespace std::chrono;
    records::DrawHistory history;
    const std::array<std::pair<int, int>, 3> ranges = {{{1995, 45}, {2001, 47}, {2003, 49}}};
    for (const auto& [year, range] : ranges) {
        std::array<int, 49> numbers{};
        for (int n = 0; n < 49; ++n) {
            numbers[static_cast<std::size_t>(n)] = n + 1;
        }
        sys_days day = sys_days{std::chrono::year{year} / June / 1};
        for (int i = 0; i < perRange; ++i, day += days{1}) {
            for (std::size_t k = 0; k < 7; ++k) {
                const auto pick =
                    k + static_cast<std::size_t>(
                            ((random() >> 32U) * (static_cast<std::uint64_t>(range) - k)) >> 32U);
                std::swap(numbers[k], numbers[pick]);
            }
            const year_month_day date(day);
            const std::string text = std::to_string(year) +
                                     twoDigits(static_cast<int>(unsigned(date.month()))) +
                                     twoDigits(static_cast<int>(unsigned(date.day())));
            history.push_back(fairDrawLine(text, year, numbers));
        }
    }
    return history;
}

// How evenly p-values spread over the tenths: the p-value of the chi-square of their counts in
// the ten tenths against an even spread.
double evenness(const std::vector<double>& pValues)
{
    std::vector<double> tenths(10, 0.0);
    for (const double p : pValues) {
        tenths[static_cast<std::size_t>(std::min(9, static_cast<int>(p * 10)))] += 1.0;
    }
    const std::vector<double> even(10, static_cast<double>(pValues.size()) / 10);
    return chiSquareTest(tenths, even).pValue;
}

// 300 fair histories over the three ranges: with the scaling the p-values of every family and
// scope spread evenly over the tenths; without it those of 正码 and 七码 crowd towards 1.
TEST(OmissionScope, FairHistoriesOverTheThreeRangesGiveEvenPValuesOnlyWhenScaled)
{
    constexpr int kHistories = 300;
    std::mt19937_64 random(20020704);
    std::array<std::array<std::vector<double>, kCheckedFamilyCount>, 3> scaled;
    std::array<std::array<std::vector<double>, kCheckedFamilyCount>, 3> unscaled;
    for (int h = 0; h < kHistories; ++h) {
        const OmissionIndex index(fairHistory(random, 150));
        for (std::size_t s = 0; s < kDrawScopes.size(); ++s) {
            const DrawScope scope = kDrawScopes[s];
            const auto checks = index.randomnessCheck(0, ExpectedRange::OwnDraw, scope);
            const auto plain =
                index.randomnessCheck(0, ExpectedRange::OwnDraw, scope, VarianceScale::Unscaled);
            for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
                ASSERT_EQ(checks[f].draws, 450) << f;
                scaled[s][f].push_back(checks[f].test.pValue);
                unscaled[s][f].push_back(plain[f].test.pValue);
            }
        }
    }
    for (std::size_t s = 0; s < kDrawScopes.size(); ++s) {
        for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
            EXPECT_GT(evenness(scaled[s][f]), 0.001) << "scope " << s << " family " << f;
        }
    }
    // Unscaled, the statistic is too small by (N − k) ÷ (N − 1): the numbers (48 degrees of
    // freedom) show it plainly, and the p-values average well above one half.
    for (const std::size_t s : {std::size_t{1}, std::size_t{2}}) {
        EXPECT_LT(evenness(unscaled[s][0]), 1e-6) << "scope " << s;
        double mean = 0.0;
        for (const double p : unscaled[s][0]) {
            mean += p / kHistories;
        }
        EXPECT_GT(mean, 0.6) << "scope " << s;
    }
}

// The family-wise chance simulated under a scope agrees with checking fair histories one by one.
TEST(OmissionScope, SimulatedFamilyWiseChanceMatchesCheckingFairHistories)
{
    std::mt19937_64 random(1996);
    const OmissionIndex index(fairHistory(random, 60));
    for (const DrawScope scope : {DrawScope::Flat, DrawScope::All}) {
        const FamilyWiseChance simulated = index.simulateFamilyWiseChance(0, 3000, kFamilyWiseSeed, scope);
        constexpr int kChecked = 500;
        int departing = 0;
        for (int h = 0; h < kChecked; ++h) {
            const auto checks =
                OmissionIndex(fairHistory(random, 60)).randomnessCheck(0, ExpectedRange::OwnDraw, scope);
            departing += std::any_of(checks.begin(), checks.end(),
                                     [](const FamilyCheck& c) { return c.test.departs(); })
                             ? 1
                             : 0;
        }
        // Standard errors: 0.016 for the 500 checked, 0.007 for the 3000 simulated.
        EXPECT_NEAR(simulated.share(), static_cast<double>(departing) / kChecked, 0.055)
            << "scope " << static_cast<int>(scope);
        EXPECT_GT(simulated.share(), 0.08);
        EXPECT_LT(simulated.share(), 0.34);
    }
}

} // namespace
