// The randomness check: the chi-square distribution against published table values, Pearson's
// test, the Wilson score interval against published intervals, the check of each family over
// simulated fair histories (p-values spread evenly over 0..1), the two ranges of the history, and
// the figures of the published history.

#include "analysis/number_range.h"
#include "analysis/omission.h"
#include "analysis/randomness.h"
#include "model/year_table.h"
#include "records/record_csv.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::analysis;
using namespace helvord::literals;

TEST(ChiSquare, UpperTailMatchesPublishedCriticalValues)
{
    // Critical values of the chi-square distribution as printed in statistical tables (three
    // decimals, so the tail agrees to within a few parts in ten thousand).
    struct Case {
        int df;
        double value;
        double tail;
    };
    const Case cases[] = {
        {1, 3.841, 0.05},   {1, 6.635, 0.01},   {2, 5.991, 0.05},   {2, 0.103, 0.95},
        {4, 9.488, 0.05},   {9, 16.919, 0.05},  {10, 18.307, 0.05}, {10, 3.940, 0.95},
        {11, 19.675, 0.05}, {48, 65.171, 0.05}, {48, 73.683, 0.01},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(chiSquareUpperTail(c.value, c.df), c.tail, 2e-4 * std::max(1.0, c.tail / 0.05))
            << "df " << c.df << " value " << c.value;
    }
    // Two degrees of freedom: the tail is exp(-x/2) exactly.
    EXPECT_NEAR(chiSquareUpperTail(10.0, 2), std::exp(-5.0), 1e-12);
    EXPECT_EQ(chiSquareUpperTail(0.0, 5), 1.0);
    EXPECT_EQ(chiSquareUpperTail(std::numeric_limits<double>::infinity(), 5), 0.0);
}

TEST(ChiSquare, PearsonStatisticLeavesOutCellsExpectedNever)
{
    const std::vector<double> observed = {10, 20, 30, 0};
    const std::vector<double> expected = {20, 20, 20, 0};
    const ChiSquareTest test = chiSquareTest(observed, expected);
    EXPECT_DOUBLE_EQ(test.statistic, 10.0);
    EXPECT_EQ(test.degreesOfFreedom, 2);
    EXPECT_NEAR(test.pValue, std::exp(-5.0), 1e-12);
    EXPECT_DOUBLE_EQ(test.leastExpected, 20.0);
    EXPECT_TRUE(test.departs());

    // A hit where a fair draw never hits: infinitely unlikely.
    const std::vector<double> impossible = {10, 20, 29, 1};
    const ChiSquareTest never = chiSquareTest(impossible, expected);
    EXPECT_TRUE(std::isinf(never.statistic));
    EXPECT_EQ(never.pValue, 0.0);

    // One cell left: nothing to test.
    const std::vector<double> one = {5, 0};
    const std::vector<double> oneExpected = {5, 0};
    EXPECT_EQ(chiSquareTest(one, oneExpected).degreesOfFreedom, 0);
    EXPECT_EQ(chiSquareTest(one, oneExpected).pValue, 1.0);
}

TEST(Wilson, ScoreIntervalsAsPublished)
{
    // Newcombe (1998), the score method without continuity correction.
    struct Case {
        int hits;
        int trials;
        double low;
        double high;
    };
    const Case cases[] = {
        {81, 263, 0.2553, 0.3662},
        {15, 148, 0.0624, 0.1605},
        {0, 20, 0.0, 0.1611},
        {1, 29, 0.0061, 0.1718},
    };
    for (const Case& c : cases) {
        const ShareInterval interval = wilsonInterval(c.hits, c.trials);
        EXPECT_NEAR(interval.low, c.low, 5e-5) << c.hits << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 5e-5) << c.hits << "/" << c.trials;
    }
    const ShareInterval none = wilsonInterval(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

// A record line of a draw on `date` ("YYYYMMDD", after the lunar new year of its year) with the
// special number n and the sign and element its year's tables give it.
std::string fairLine(const std::string& date, int n)
{
    const YearTable year(std::stoi(date.substr(0, 4)));
    const BallNumber number(n);
    std::string special = std::to_string(n);
    special.insert(0, 2 - special.size(), '0');
    return date.substr(0, 4) + "001," + date + ",01,02,03,04,05,06," + special + "," +
           zodiacName(year.zodiacOf(number)) + "," + elementName(year.elementOf(number));
}

// `count` fair draws on `date` from the numbers 01..range.
records::DrawHistory fairHistory(std::mt19937& random, const std::string& date, int range, int count)
{
    std::uniform_int_distribution<int> number(1, range);
    records::DrawHistory history;
    history.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        history.push_back(fairLine(date, number(random)));
    }
    return history;
}

// Over fair histories the p-values of every family are spread evenly over 0..1: about a tenth in
// each tenth of the interval, about one in twenty below 0.05.
TEST(RandomnessCheck, FairHistoriesGiveEvenlySpreadPValues)
{
    std::mt19937 random(19960613);
    constexpr int kHistories = 300;
    std::array<std::vector<double>, kCheckedFamilyCount> pValues;
    for (int h = 0; h < kHistories; ++h) {
        // A third each drawn from 45 numbers before 1996-06-13, from 47 before 2002-07-04 and
        // from 49 after it.
        static constexpr std::array<std::pair<const char*, int>, 3> eras = {
            {{"19950301", 45}, {"20010301", 47}, {"20240301", 49}}};
        const auto& [date, range] = eras[static_cast<std::size_t>(h % 3)];
        const OmissionIndex index(fairHistory(random, date, range, 400));
        const std::vector<FamilyCheck> checks = index.randomnessCheck();
        ASSERT_EQ(checks.size(), kCheckedFamilyCount);
        for (std::size_t f = 0; f < checks.size(); ++f) {
            EXPECT_EQ(checks[f].draws, 400);
            pValues[f].push_back(checks[f].test.pValue);
        }
    }
    const std::array<int, kCheckedFamilyCount> degrees = {48, 11, 2, 4, 9, 4};
    const std::array<int, kCheckedFamilyCount> earlyDegrees = {46, 11, 2, 4, 9, 4};
    const std::array<int, kCheckedFamilyCount> firstDegrees = {44, 11, 2, 4, 9, 4};
    std::mt19937 again(1);
    const OmissionIndex early(fairHistory(again, "20010301", 47, 400));
    const OmissionIndex first(fairHistory(again, "19950301", 45, 400));
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        EXPECT_EQ(
            OmissionIndex(fairHistory(again, "20240301", 49, 50)).randomnessCheck()[f].test.degreesOfFreedom,
            degrees[f]);
        EXPECT_EQ(early.randomnessCheck()[f].test.degreesOfFreedom, earlyDegrees[f]);
        EXPECT_EQ(first.randomnessCheck()[f].test.degreesOfFreedom, firstDegrees[f]);

        std::array<int, 10> tenths{};
        int below = 0;
        for (const double p : pValues[f]) {
            ++tenths[static_cast<std::size_t>(std::min(9, static_cast<int>(p * 10)))];
            below += p < 0.05 ? 1 : 0;
        }
        // 300 p-values: a tenth holds 30 ± 5.2 (one standard deviation), five percent 15 ± 3.8.
        for (std::size_t t = 0; t < tenths.size(); ++t) {
            EXPECT_GE(tenths[t], 14) << "family " << f << " tenth " << t;
            EXPECT_LE(tenths[t], 48) << "family " << f << " tenth " << t;
        }
        EXPECT_GE(below, 4) << "family " << f;
        EXPECT_LE(below, 30) << "family " << f;
    }
}

// Draws from 47 numbers judged as if drawn from 49 look far from fair: 48 and 49 never come.
TEST(RandomnessCheck, EarlyDrawsJudgedFromFortyNineNumbersLookUnfair)
{
    std::mt19937 random(47);
    int ownDeparts = 0;
    int allDeparts = 0;
    for (int h = 0; h < 20; ++h) {
        const OmissionIndex index(fairHistory(random, "20010301", 47, 1000));
        ownDeparts += index.randomnessCheck(0, ExpectedRange::OwnDraw)[0].test.departs() ? 1 : 0;
        const ChiSquareTest all = index.randomnessCheck(0, ExpectedRange::FortyNineForAll)[0].test;
        EXPECT_EQ(all.degreesOfFreedom, 48);
        allDeparts += all.departs() ? 1 : 0;
    }
    EXPECT_LE(ownDeparts, 5);
    EXPECT_EQ(allDeparts, 20);
}

// Each draw counts with the numbers it could produce: 01..47 before 2002-07-04, 01..49 after.
TEST(RandomnessCheck, ExpectedSharesTakeEachDrawsRange)
{
    // 2002 is the year of 马: 马 holds 01 13 25 37 49 that year.
    const records::DrawHistory history = {fairLine("20020629", 13), fairLine("20020702", 47),
                                          fairLine("20020704", 48), fairLine("20020706", 49)};
    const OmissionIndex index(history);
    ASSERT_EQ(index.firstFortyNineDraw(), 2);
    struct Case {
        const char* label;
        int last;
        double expected;
    };
    const Case cases[] = {
        {"48", 0, (2 * 0.0 + 2 * (1.0 / 49)) / 4},
        {"01", 0, (2 * (1.0 / 47) + 2 * (1.0 / 49)) / 4},
        {"8尾", 0, (2 * (4.0 / 47) + 2 * (5.0 / 49)) / 4},
        {"马", 0, (2 * (4.0 / 47) + 2 * (5.0 / 49)) / 4},
        {"4头（五门）", 0, (2 * (8.0 / 47) + 2 * (10.0 / 49)) / 4},
        {"48", kSinceFortyNine, 1.0 / 49},
        {"马", kSinceFortyNine, 5.0 / 49},
        {"48", 3, (0.0 + 2 * (1.0 / 49)) / 3},
    };
    for (const Case& c : cases) {
        const auto rows = omissionRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const OmissionRowInfo& r) {
            return r.label == text::fromUtf8(c.label);
        });
        ASSERT_NE(row, rows.end()) << c.label;
        EXPECT_NEAR(index.table(c.last).expectedShare(static_cast<std::size_t>(row - rows.begin())),
                    c.expected, 1e-12)
            << c.label << " last " << c.last;
    }
    // 48 came once in the two draws that could give it: its interval leaves out 1/49. 01 never
    // came in four draws: its interval holds its expected share.
    const std::size_t row48 = 47;
    const OmissionTable since = index.table(kSinceFortyNine);
    EXPECT_NEAR(since.shareInterval(row48).low, 0.0945, 5e-5);
    EXPECT_NEAR(since.shareInterval(row48).high, 0.9055, 5e-5);
    EXPECT_FALSE(since.withinChance(row48));
    EXPECT_TRUE(index.table().withinChance(0));
    EXPECT_EQ(index.windowSize(kSinceFortyNine), 2);
    EXPECT_EQ(index.table(kSinceFortyNine).draws, 2);
    EXPECT_EQ(index.randomnessCheck(kSinceFortyNine)[0].draws, 2);

    // A history all before 2002-07-04 has no draw from 49 numbers: the window is empty.
    const OmissionIndex early({history[0], history[1]});
    EXPECT_EQ(early.windowSize(kSinceFortyNine), 0);
    EXPECT_EQ(early.table(kSinceFortyNine).draws, 0);
    EXPECT_EQ(early.randomnessCheck(kSinceFortyNine)[0].test.degreesOfFreedom, 0);
}

TEST(RandomnessCheck, VerdictNamesTheDepartingFamiliesAndTheOddsOfChance)
{
    std::vector<FamilyCheck> checks(6);
    const char* names[] = {"号码", "生肖", "波色", "五行", "尾数", "头数"};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        checks[i].family = text::fromUtf8(names[i]);
        checks[i].draws = 100;
        checks[i].test = ChiSquareTest{5.0, 4, 0.2873, 20.0};
    }
    EXPECT_EQ(text::toUtf8(randomnessVerdict(checks)),
              "按 5% 的显著性水平，各类特码的分布都没有偏离随机的证据。");
    checks[4].test.pValue = 0.01;
    checks[2].test.pValue = 0.049;
    // What the test shows, how often fair histories show as much (once simulated), and what it
    // does not show.
    EXPECT_EQ(text::toUtf8(randomnessVerdict(checks, FamilyWiseChance{2000, 493})),
              "按 5% 的显著性水平，过去开出的特码在波色、尾数上分布不均。在 2000 段同样期数的公平模拟开奖中，"
              "有 25% 也至少有一类显得这样偏离，所以这不能说明开奖不随机；"
              "过去的偏离也不会让下一期更容易开出哪个号码或类别。");
    EXPECT_EQ(text::toUtf8(randomnessVerdict(checks)),
              "按 5% 的显著性水平，过去开出的特码在波色、尾数上分布不均。几类同时检验时，纯属偶然也常有一类"
              "显得偏离（机会正在模拟估算），所以这不能说明开奖不随机；"
              "过去的偏离也不会让下一期更容易开出哪个号码或类别。");
    checks[2].test.pValue = 0.2873;
    EXPECT_EQ(text::toUtf8(familyCheckText(checks[0])), "号码 卡方=5.00 自由度4 p=0.287");
    checks[0].test.leastExpected = 2.0;
    checks[0].test.pValue = 0.0001;
    EXPECT_EQ(text::toUtf8(familyCheckText(checks[0])),
              "号码 卡方=5.00 自由度4 p<0.001（期望数不足5，仅供参考）");

    // All on one line, or three families a line; a rough family marked and the mark explained.
    const std::vector<FamilyCheck> two = {checks[0], checks[4]};
    EXPECT_EQ(text::toUtf8(randomnessFigures(two)),
              "号码 卡方=5.00 自由度4 p<0.001*；尾数 卡方=5.00 自由度4 p=0.010（*期望数不足5，仅供参考）");
    EXPECT_EQ(text::toUtf8(randomnessFigures(std::span(two).subspan(1))), "尾数 卡方=5.00 自由度4 p=0.010");
    EXPECT_EQ(
        text::toUtf8(randomnessFigures(checks, 3)),
        "号码 卡方=5.00 自由度4 p<0.001*；生肖 卡方=5.00 自由度4 p=0.287；波色 卡方=5.00 自由度4 p=0.287\n"
        "五行 卡方=5.00 自由度4 p=0.287；尾数 卡方=5.00 自由度4 p=0.010；头数 卡方=5.00 自由度4 p=0.287"
        "（*期望数不足5，仅供参考）");
}

// The share of fair histories in which some family departs, simulated quickly from the index,
// agrees with checking whole fair histories one by one as the window checks the real one: over
// draws of all three ranges and of three lunar years.
TEST(RandomnessCheck, SimulatedFamilyWiseChanceMatchesCheckingFairHistories)
{
    std::mt19937 random(1996);
    const auto mixedHistory = [&random] {
        records::DrawHistory history = fairHistory(random, "19950301", 45, 100);
        for (const auto& [date, range] : {std::pair{"20010301", 47}, std::pair{"20240301", 49}}) {
            const records::DrawHistory part = fairHistory(random, date, range, 100);
            history.insert(history.end(), part.begin(), part.end());
        }
        return history;
    };
    const OmissionIndex index(mixedHistory());
    const FamilyWiseChance simulated = index.simulateFamilyWiseChance(0, 4000);
    EXPECT_EQ(simulated.histories, 4000);
    // The same seed gives the same figure; another one a close one.
    EXPECT_EQ(index.simulateFamilyWiseChance(0, 4000).departing, simulated.departing);
    EXPECT_NEAR(index.simulateFamilyWiseChance(0, 4000, 7).share(), simulated.share(), 0.04);

    constexpr int kChecked = 600;
    int departing = 0;
    for (int h = 0; h < kChecked; ++h) {
        const std::vector<FamilyCheck> checks = OmissionIndex(mixedHistory()).randomnessCheck();
        departing +=
            std::any_of(checks.begin(), checks.end(), [](const FamilyCheck& c) { return c.test.departs(); })
                ? 1
                : 0;
    }
    // Standard errors: 0.018 for the 600 checked, 0.007 for the 4000 simulated.
    EXPECT_NEAR(simulated.share(), static_cast<double>(departing) / kChecked, 0.06);
    // Six related tests at 5 %: more than one alone, at most all six as if unrelated.
    EXPECT_GT(simulated.share(), 0.08);
    EXPECT_LT(simulated.share(), 0.34);

    // A window of the newest 50 draws simulates those alone; an empty window nothing.
    EXPECT_EQ(index.simulateFamilyWiseChance(50, 10).histories, 10);
    EXPECT_EQ(OmissionIndex().simulateFamilyWiseChance().histories, 0);
}

// The special numbers of the published history (data/draws.csv): 349 draws from 45 numbers
// before 1996-06-13, 662 from 47 before 2002-07-04, 3,363 from 49 since.
TEST(RandomnessCheck, PublishedHistoryAcrossTheThreeRanges)
{
    std::ifstream file(HELVORD_DRAWS_CSV, std::ios::binary);
    ASSERT_TRUE(file) << HELVORD_DRAWS_CSV;
    std::stringstream csv;
    csv << file.rdbuf();
    std::string error;
    const auto rows = records::parseDrawCsv(csv.str(), error);
    ASSERT_TRUE(rows) << error;
    records::DrawHistory history;
    for (const records::DrawRow& row : *rows) {
        // The year only decides the recorded sign and element, which the numbers do not use.
        history.push_back(records::recordLineOf(row, row.dateYear));
    }
    const OmissionIndex index(history);
    ASSERT_EQ(index.drawCount(), 4374);
    EXPECT_EQ(index.firstFortyNineDraw(), 1011);

    struct Case {
        int last;
        ExpectedRange range;
        double statistic;
        int df;
        double p;
    };
    const Case cases[] = {
        {0, ExpectedRange::FortyNineForAll, 70.347, 48, 0.0194}, // the false alarm of ignoring the range
        {0, ExpectedRange::OwnDraw, 51.531, 48, 0.3374},
        {kSinceFortyNine, ExpectedRange::OwnDraw, 52.415, 48, 0.3067},
    };
    for (const Case& c : cases) {
        const FamilyCheck numbers = index.randomnessCheck(c.last, c.range).front();
        EXPECT_EQ(text::toUtf8(numbers.family), "号码");
        EXPECT_NEAR(numbers.test.statistic, c.statistic, 5e-4) << c.last;
        EXPECT_EQ(numbers.test.degreesOfFreedom, c.df);
        EXPECT_NEAR(numbers.test.pValue, c.p, 5e-4) << c.last;
    }
    EXPECT_EQ(index.randomnessCheck(kSinceFortyNine).front().draws, 3363);

    // The families judged by the number over the whole history (this history's signs and
    // elements follow the calendar year, not the lunar one).
    const std::vector<FamilyCheck> checks = index.randomnessCheck();
    for (const auto& [f, statistic] : {std::pair{0, 51.531}, {2, 8.962}, {4, 13.541}, {5, 5.160}}) {
        const FamilyCheck& check = checks.at(static_cast<std::size_t>(f));
        EXPECT_NEAR(check.test.statistic, statistic, 5e-3) << text::toUtf8(check.family);
    }

    // Omission counts only the draws that could produce the number: 46 and 47 from 1996-06-13 on,
    // 48 and 49 from 2002-07-04 on.
    const OmissionTable all = index.table();
    struct Figures {
        int number;
        int max;
        const char* average;
    };
    for (const Figures& f : {Figures{46, 227, "48.1"}, Figures{47, 218, "43.2"}, Figures{48, 233, "55.1"},
                             Figures{49, 392, "53.3"}}) {
        const OmissionFigures& row = all.rows[static_cast<std::size_t>(f.number - 1)];
        EXPECT_EQ(row.max, f.max) << f.number;
        EXPECT_EQ(averageText(row), f.average) << f.number;
    }
}

} // namespace
