// The date-driven prediction: the worked dates value by value, the edges of each reduction and
// the report byte for byte.

#include "analysis/prediction.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace helvord::analysis {
namespace {

using namespace helvord::literals;

TEST(PredictDraw, WorkedDateValueByValue)
{
    // The product is year × month × day: 2024 × 2 × 10 = 40480.
    const Prediction p = predictDraw(2024, 2, 10);
    EXPECT_EQ(p.product, 40480);
    // The whole array is compared, which fixes every one of the kPredictionSteps intermediate
    // values and not only the printed items.
    const std::array<long long, kPredictionSteps> values = {157, 188, 200, 114, 319, 270, 361, 99, 97, 51, 7};
    EXPECT_EQ(p.values, values);
    EXPECT_EQ(p.parity, "单"_gbk);
    EXPECT_EQ(p.size, "大"_gbk);
    // Each item is followed by one space. Heads and tails print as single digits, and zodiac slots
    // print as two zero-padded digits.
    EXPECT_EQ(p.heads, "0 4 4 ");
    EXPECT_EQ(p.tails, "0 1 9 ");
    EXPECT_EQ(p.zodiacs, "01 03 07 ");
}

struct PredictionCase {
    const char* label;
    int year, month, day;
    long long product;
    // Parity and size come back from the prediction as GBK, so the UTF-8 expectations are
    // converted before comparing. The other three fields are ASCII and are compared as they stand.
    const char* parity; // UTF-8
    const char* size;
    const char* heads;
    const char* tails;
    const char* zodiacs;
};

// 2024-01-18: the second worked date; its size value 496 needs ten subtractions of 49.
// 2024-01-24 / 2024-03-29: size values 24 and 25, the two sides of 小 and 大.
// 2024-01-13 / 2024-01-09: zodiac values 24 and 348 print as 12, never 00; items may repeat.
const PredictionCase kPredictionCases[] = {
    {"2024-01-18", 2024, 1, 18, 36432, "双", "小", "0 4 3 ", "2 5 9 ", "10 08 03 "},
    {"size 24", 2024, 1, 24, 48576, "双", "小", "0 4 1 ", "6 5 3 ", "05 10 09 "},
    {"size 25", 2024, 3, 29, 176088, "双", "大", "1 2 2 ", "7 9 7 ", "04 04 09 "},
    {"zodiac 24, repeated item", 2024, 1, 13, 26312, "双", "大", "1 4 2 ", "7 9 1 ", "05 12 05 "},
    {"zodiac 348", 2024, 1, 9, 18216, "单", "小", "1 4 3 ", "1 5 7 ", "12 05 03 "},
};

TEST(PredictDraw, Cases)
{
    for (const PredictionCase& c : kPredictionCases) {
        SCOPED_TRACE(c.label);
        const Prediction p = predictDraw(c.year, c.month, c.day);
        // Each case's product also follows year × month × day, for example 2024 × 3 × 29 = 176088.
        EXPECT_EQ(p.product, c.product);
        EXPECT_EQ(p.parity, text::fromUtf8(c.parity));
        EXPECT_EQ(p.size, text::fromUtf8(c.size));
        EXPECT_EQ(p.heads, c.heads);
        EXPECT_EQ(p.tails, c.tails);
        EXPECT_EQ(p.zodiacs, c.zodiacs);
    }
}

TEST(PredictionReport, ByteForByte)
{
    const std::string caption = "Helvord2024 build 20240210";
    const std::string webLine = "官方网址：www.helvord.example"_gbk;
    // The expected report is written in UTF-8 and converted to GBK, with every line ending in CR
    // LF. It opens and closes with an empty line, and an empty line separates the items from the
    // statement. Each killed item carries its unit character after its trailing space.
    const std::string expected = text::fromUtf8("\r\n"
                                                "Helvord2024 build 20240210\r\n"
                                                "官方网址：www.helvord.example\r\n"
                                                "预测时间：2024年2月10日\r\n"
                                                "预测单双：单\r\n"
                                                "预测大小：大\r\n"
                                                "预测杀头：0 4 4 头\r\n"
                                                "预测杀尾：0 1 9 尾\r\n"
                                                "预测杀肖：01 03 07 肖\r\n"
                                                "\r\n"
                                                "声明：仅供娱乐研究。\r\n"
                                                "\r\n");
    EXPECT_EQ(predictionReport({2024, 2, 10}, caption, webLine), expected);
}

TEST(PredictionReport, DateWithoutLeadingZeros)
{
    // The empty caption and web line still produce their own CR LF lines, which is why three CR
    // LFs come before the date. The date 1901-12-3 prints its month and day without zero padding.
    const std::string report = predictionReport({1901, 12, 3}, "", "");
    EXPECT_TRUE(text::contains(report, "\r\n\r\n\r\n预测时间：1901年12月3日\r\n预测单双："_gbk));
}

} // namespace
} // namespace helvord::analysis
