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
    if (!(statistic > 0.0)) {
        return 1.0;
    }
    if (std::isinf(statistic)) {
        return 0.0;
    }
    const boost::math::chi_squared_distribution<double> distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, statistic));
}

ChiSquareTest chiSquareTest(std::span<const double> observed, std::span<const double> expected)
{
    ChiSquareTest test;
    int cells = 0;
    double statistic = 0.0;
    double least = std::numeric_limits<double>::infinity();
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
    if (cells < 2) {
        return test;
    }
    test.statistic = statistic;
    test.degreesOfFreedom = cells - 1;
    test.pValue = chiSquareUpperTail(statistic, test.degreesOfFreedom);
    test.leastExpected = least;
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
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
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
    return p < 0.001 ? "p<0.001" : "p=" + fixed(p, 3);
}

} // namespace

namespace {

// Below this expected count in some cell the chi-square distribution is a rough guide only.
constexpr double kLeastReliableExpected = 5.0;

bool rough(const FamilyCheck& check)
{
    return check.test.degreesOfFreedom > 0 && check.test.leastExpected < kLeastReliableExpected;
}

// "号码 卡方=52.10 自由度48 p=0.317", or "号码 无可检验" without two classes to compare.
std::string figures(const FamilyCheck& check)
{
    if (check.test.degreesOfFreedom == 0) {
        return check.family + " 无可检验"_gbk;
    }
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
            text += perLine != 0 && i % perLine == 0 ? "\n" : "；"_gbk;
        }
        text += figures(checks[i]) + (rough(checks[i]) ? "*" : "");
        anyRough = anyRough || rough(checks[i]);
    }
    if (anyRough) {
        text += "（*期望数不足5，仅供参考）"_gbk;
    }
    return text;
}

std::string randomnessVerdict(std::span<const FamilyCheck> checks)
{
    std::string departing;
    for (const FamilyCheck& check : checks) {
        if (check.test.degreesOfFreedom > 0 && check.test.departs()) {
            departing += (departing.empty() ? "" : "、"_gbk) + check.family;
        }
    }
    if (departing.empty()) {
        return "按 5% 的显著性水平，各类特码的分布都没有偏离随机的证据。"_gbk;
    }
    // The chance that at least one of the families departs at the level by chance alone.
    const double chance = 1.0 - std::pow(1.0 - kSignificanceLevel, static_cast<double>(checks.size()));
    const std::string percent = fixed(std::round(chance * 100.0), 0) + "%";
    const std::string share =
        checks.size() == 6 ? "约四分之一（"_gbk + percent + "）"_gbk : "约 "_gbk + percent;
    return "按 5% 的显著性水平，"_gbk + departing + "的特码分布偏离随机，值得一看；但同时检验 "_gbk +
           std::to_string(checks.size()) + " 类时，纯属偶然也有"_gbk + share + "的机会至少一类显得偏离。"_gbk;
}

} // namespace helvord::analysis
