#pragma once
// Whether the special numbers look like a fair draw: Pearson's chi-square goodness-of-fit test of
// observed counts against the counts a fair draw would give, and the Wilson score interval of a
// share. The chi-square distribution comes from Boost.Math.

#include <cstddef>
#include <span>
#include <string>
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

// Pearson's test of the observed counts against the expected ones (same length). Cells expected
// 0 times are left out of the sum and of the degrees of freedom; an observed count in such a cell
// makes the statistic infinite (p 0). With fewer than two cells left there is nothing to test:
// statistic 0, 0 degrees of freedom, p 1.
ChiSquareTest chiSquareTest(std::span<const double> observed, std::span<const double> expected);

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

// "号码 χ²=52.4 自由度48 p=0.31": the figures of one family (GBK).
std::string familyCheckText(const FamilyCheck& check);

// The figures of every check (GBK), for a window: "号码 卡方=52.10 自由度48 p=0.317；生肖 …", a
// line end after every `perLine` families (0: all on one line), a family whose smallest expected
// count is below 5 marked "*" and a note on that mark at the end when any is.
std::string randomnessFigures(std::span<const FamilyCheck> checks, std::size_t perLine = 0);

// One plain sentence on the checks (GBK): no evidence against chance at the 5 % level, or which
// families depart and that, with that many families tested, chance alone shows a departure in
// about one check in four.
std::string randomnessVerdict(std::span<const FamilyCheck> checks);

} // namespace helvord::analysis
