/*
 * Computes Pearson chi-square goodness-of-fit tests and 95 % Wilson score intervals, and turns
 * family checks into GBK text. chiSquareTest sums the statistic over the cells that have a
 * positive expected count, then reads its p-value through chiSquareUpperTail, which wraps Boost's
 * complement CDF; scaledStatistic rescales a finished test and reads the tail again. The
 * per-family text and the window figures share figures() and rough(), so both mark a check the
 * same way. Numbers are written with std::to_chars, so the decimal point ignores the locale.
 */
#include "analysis/randomness.h"

#include "text/gbk.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace helvord::analysis {

using namespace helvord::literals;

double chiSquareUpperTail(double statistic, int degreesOfFreedom)
{
    // The negated comparison sends NaN, as well as 0 and negative statistics, to p 1 without
    // asking Boost.
    if (!(statistic > 0.0)) {
        return 1.0;
    }
    // An infinite statistic comes from observations in a cell expected 0 times; it gets p 0
    // directly rather than being passed to Boost.
    if (std::isinf(statistic)) {
        return 0.0;
    }
    const boost::math::chi_squared_distribution<double> distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, statistic));
}

double chiSquareCriticalValue(int degreesOfFreedom)
{
    const boost::math::chi_squared_distribution<double> distribution(degreesOfFreedom);
    // The value x with P(X > x) = 0.05; with one degree of freedom this is about 3.84.
    return boost::math::quantile(boost::math::complement(distribution, kSignificanceLevel));
}

ChiSquareTest chiSquareTest(std::span<const double> observed, std::span<const double> expected)
{
    ChiSquareTest test;
    int cells = 0;
    double statistic = 0.0;
    double least = std::numeric_limits<double>::infinity();
    // Only the shorter span's length is read, so any extra trailing cells are ignored.
    const std::size_t count = std::min(observed.size(), expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (expected[i] > 0.0) {
            const double difference = observed[i] - expected[i];
            statistic += difference * difference / expected[i];
            least = std::min(least, expected[i]);
            ++cells;
        } else if (observed[i] > 0.0) {
            statistic = std::numeric_limits<double>::infinity();
        }
    }
    // Below two counted cells the default test (statistic 0, 0 degrees, p 1) is returned, even if
    // an infinite statistic was found.
    if (cells < 2) {
        return test;
    }
    test.statistic = statistic;
    // For example, 49 numbers that are all expected a positive number of times give 48 degrees of
    // freedom.
    test.degreesOfFreedom = cells - 1;
    test.pValue = chiSquareUpperTail(statistic, test.degreesOfFreedom);
    test.leastExpected = least;
    return test;
}

ChiSquareTest scaledStatistic(ChiSquareTest test, double factor)
{
    // An untested result is returned unchanged, so Boost is never built with 0 degrees of freedom.
    if (test.degreesOfFreedom == 0) {
        return test;
    }
    // For example, a statistic of 10 with factor 0.5 becomes 5, and p is read again at the same
    // degrees.
    test.statistic *= factor;
    test.pValue = chiSquareUpperTail(test.statistic, test.degreesOfFreedom);
    return test;
}

ShareInterval wilsonInterval(int hits, int trials)
{
    if (trials <= 0) {
        return {};
    }
    constexpr double z = 1.959963984540054; // the normal quantile of 0.975
    const double n = trials;
    const double p = static_cast<double>(hits) / n;
    const double z2 = z * z;
    const double denominator = 1.0 + z2 / n;
    // Worked case: 0 hits in 10 trials gives p 0, a denominator of about 1.384, a centre of about
    // 0.139 and a half-width of about 0.139, so the interval is [0, 0.278].
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    // The clamp keeps rounding from pushing a bound outside 0..1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

namespace {

// The value with the given decimals and a point, whatever the process's locale says.
std::string fixed(double value, int decimals)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string pValueText(double p)
{
    // For example, 0.3174 becomes "p=0.317", and anything below 0.001 is shown only as a bound.
    return p < 0.001 ? "p<0.001" : "p=" + fixed(p, 3);
}

} // namespace

namespace {

// Below this expected count in some cell the chi-square distribution is a rough guide only.
constexpr double kLeastReliableExpected = 5.0;

bool rough(const FamilyCheck& check)
{
    // Untested checks keep leastExpected 0, so the degrees test keeps them from counting as rough.
    return check.test.degreesOfFreedom > 0 && check.test.leastExpected < kLeastReliableExpected;
}

// "号码 卡方=52.10 自由度48 p=0.317", or "号码 无可检验" without two classes to compare.
std::string figures(const FamilyCheck& check)
{
    if (check.test.degreesOfFreedom == 0) {
        return check.family + " 无可检验"_gbk;
    }
    // An infinite statistic is shown as a symbol instead of being passed to the number formatter.
    return check.family + " 卡方="_gbk +
           (std::isinf(check.test.statistic) ? "∞"_gbk : fixed(check.test.statistic, 2)) + " 自由度"_gbk +
           std::to_string(check.test.degreesOfFreedom) + " " + pValueText(check.test.pValue);
}

} // namespace

std::string familyCheckText(const FamilyCheck& check)
{
    return figures(check) + (rough(check) ? "（期望数不足5，仅供参考）"_gbk : "");
}

std::string randomnessFigures(std::span<const FamilyCheck> checks, std::size_t perLine)
{
    std::string text;
    bool anyRough = false;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (i > 0) {
            // With perLine 3, the separator before the fourth, seventh, … check is a line end, and
            // every other separator is a full-width semicolon.
            text += perLine != 0 && i % perLine == 0 ? "\n" : "；"_gbk;
        }
        text += figures(checks[i]) + (rough(checks[i]) ? "*" : "");
        anyRough = anyRough || rough(checks[i]);
    }
    // The note on the "*" mark appears once, after all the checks.
    if (anyRough) {
        text += "（*期望数不足5，仅供参考）"_gbk;
    }
    return text;
}

std::string randomnessVerdict(std::span<const FamilyCheck> checks,
                              const std::optional<FamilyWiseChance>& chance, std::string_view numbers)
{
    const std::string drawn = numbers.empty() ? "特码"_gbk : std::string(numbers);
    std::string departing;
    for (const FamilyCheck& check : checks) {
        // Only tested checks whose p is below the significance level are named, joined by "、".
        if (check.test.degreesOfFreedom > 0 && check.test.departs()) {
            departing += (departing.empty() ? "" : "、"_gbk) + check.family;
        }
    }
    if (departing.empty()) {
        return "按 5% 的显著性水平，各类"_gbk + drawn + "的分布都没有偏离随机的证据。"_gbk;
    }
    // What the test shows (the past counts are uneven), what it does not (an unfair draw, or a
    // number or class more likely next time), and how often fair draws look like this.
    std::string odds;
    // Requiring histories > 0 keeps a default share of 0 from being reported; for example, 27
    // departing of 100 gives "27%".
    if (chance && chance->histories > 0) {
        odds = "在 "_gbk + std::to_string(chance->histories) + " 段同样期数的公平模拟开奖中，有 "_gbk +
               fixed(std::round(chance->share() * 100.0), 0) + "% 也至少有一类显得这样偏离，"_gbk;
    } else {
        odds = "几类同时检验时，纯属偶然也常有一类显得偏离（机会正在模拟估算），"_gbk;
    }
    return "按 5% 的显著性水平，过去开出的"_gbk + drawn + "在"_gbk + departing + "上分布不均。"_gbk + odds +
           "所以这不能说明开奖不随机；过去的偏离也不会让下一期更容易开出哪个号码或类别。"_gbk;
}

} // namespace helvord::analysis
