#pragma once
// Whether the special numbers look like a fair draw: Pearson's chi-square goodness-of-fit test of
// observed counts against the counts a fair draw would give, and the Wilson score interval of a
// share. The chi-square distribution comes from Boost.Math.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::analysis {

// The significance level of the check: a p-value below it is a departure worth a look.
inline constexpr double kSignificanceLevel = 0.05;

struct ChiSquareTest {
    double statistic = 0.0;
    int degreesOfFreedom = 0;   // cells with a positive expected count, less one
    double pValue = 1.0;        // P(X ≥ statistic) for a chi-square variable X with those degrees
    double leastExpected = 0.0; // the smallest positive expected count (below 5 the test is rough)

    bool departs() const { return pValue < kSignificanceLevel; }
};

// P(X ≥ statistic) for X chi-square distributed with the degrees of freedom (above 0): 1 for a
// statistic of 0 or less, 0 for an infinite one.
double chiSquareUpperTail(double statistic, int degreesOfFreedom);

// The statistic above which a chi-square variable with the degrees of freedom (above 0) lies
// with the probability kSignificanceLevel: a test departs when its statistic exceeds it.
double chiSquareCriticalValue(int degreesOfFreedom);

// Pearson's test of the observed counts against the expected ones (same length). Cells expected
// 0 times are left out of the sum and of the degrees of freedom; an observed count in such a cell
// makes the statistic infinite (p 0). With fewer than two cells left there is nothing to test:
// statistic 0, 0 degrees of freedom, p 1.
ChiSquareTest chiSquareTest(std::span<const double> observed, std::span<const double> expected);

// The test with its statistic multiplied by `factor` (above 0) and its p-value read again: for
// counts whose variance is a known share of the one Pearson's statistic assumes.
ChiSquareTest scaledStatistic(ChiSquareTest test, double factor);

// The 95 % Wilson score interval of a share seen `hits` times in `trials`: the shares a fair
// draw of that share would make that likely. {0, 1} for no trials.
struct ShareInterval {
    double low = 0.0;
    double high = 1.0;
};
ShareInterval wilsonInterval(int hits, int trials);

// The check of one family of classes (the numbers, the signs, the waves ...), over the draws of
// a window that name a value of that family (a draw without a readable sign counts for no sign).
struct FamilyCheck {
    std::string family; // GBK: "号码", "生肖", "波色", "五行", "尾数", "头数"
    int draws = 0;
    ChiSquareTest test;
};

// Of `histories` fair histories simulated like the one checked, how many had at least one family
// departing at the significance level.
struct FamilyWiseChance {
    int histories = 0;
    int departing = 0;
    double share() const { return histories == 0 ? 0.0 : static_cast<double>(departing) / histories; }
};

// "号码 χ²=52.4 自由度48 p=0.31": the figures of one family (GBK).
std::string familyCheckText(const FamilyCheck& check);

// The figures of every check (GBK), for a window: "号码 卡方=52.10 自由度48 p=0.317；生肖 …", a
// line end after every `perLine` families (0: all on one line), a family whose smallest expected
// count is below 5 marked "*" and a note on that mark at the end when any is.
std::string randomnessFigures(std::span<const FamilyCheck> checks, std::size_t perLine = 0);

// A plain verdict on the checks (GBK): no evidence against chance at the 5 % level; or which
// families depart, how often fair histories of the same length show a departure in at least one
// family (`chance`, when simulated; without it, that chance is being estimated), and that a
// departure in past draws is no advantage for the next draw.
// `numbers` names what was checked (GBK: "正码", "七码"); empty for the special number ("特码").
std::string randomnessVerdict(std::span<const FamilyCheck> checks,
                              const std::optional<FamilyWiseChance>& chance = std::nullopt,
                              std::string_view numbers = {});

} // namespace helvord::analysis
