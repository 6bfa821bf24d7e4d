#include "analysis/prediction.h"

#include "text/gbk.h"

namespace helvord::analysis {

using namespace helvord::literals;

namespace {

struct Step {
    long long addend;
    long long modulus;
};

// In the order the values are drawn: parity, size, three heads, three tails, three zodiacs.
constexpr std::array<Step, kPredictionSteps> kSteps = {{
    {63, 159},
    {1, 1089},
    {200, 368},
    {314, 339},
    {15, 372},
    {83, 407},
    {177, 438},
    {67, 128},
    {302, 395},
    {19, 79},
    {99, 414},
}};

// The remainder taken towards negative infinity, so that it is never negative.
constexpr long long floorMod(long long a, long long m)
{
    const long long r = a % m;
    return r < 0 ? r + m : r;
}

std::string twoDigits(long long n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

} // namespace

Prediction predictDraw(int year, int month, int day)
{
    Prediction p;
    p.product = static_cast<long long>(year) * month * day;
    for (std::size_t i = 0; i < kPredictionSteps; ++i) {
        p.values[i] = floorMod(p.product + kSteps[i].addend, kSteps[i].modulus);
    }

    p.parity = p.values[0] % 2 == 1 ? "单"_gbk : "双"_gbk;
    p.size = p.values[1] % 49 < 25 ? "小"_gbk : "大"_gbk;
    for (std::size_t i = 2; i < 5; ++i) {
        p.heads += std::to_string(p.values[i] % 5) + ' ';
    }
    for (std::size_t i = 5; i < 8; ++i) {
        p.tails += std::to_string(p.values[i] % 10) + ' ';
    }
    for (std::size_t i = 8; i < 11; ++i) {
        const long long zodiac = p.values[i] % 12;
        p.zodiacs += (zodiac == 0 ? std::string("12") : twoDigits(zodiac)) + ' ';
    }
    return p;
}

std::string predictionReport(const CalendarDate& date, std::string_view caption,
                             std::string_view webAddressLine)
{
    const Prediction p = predictDraw(date.year, date.month, date.day);
    std::string report = "\r\n";
    report += caption;
    report += "\r\n";
    report += webAddressLine;
    report += "\r\n";
    report += "预测时间："_gbk + std::to_string(date.year) + "年"_gbk + std::to_string(date.month) +
              "月"_gbk + std::to_string(date.day) + "日"_gbk;
    report += "\r\n预测单双："_gbk + p.parity;
    report += "\r\n预测大小："_gbk + p.size;
    report += "\r\n预测杀头："_gbk + p.heads;
    report += "头\r\n预测杀尾："_gbk + p.tails;
    report += "尾\r\n预测杀肖："_gbk + p.zodiacs;
    report += "肖\r\n\r\n声明：仅供娱乐研究。\r\n\r\n"_gbk;
    return report;
}

} // namespace helvord::analysis
