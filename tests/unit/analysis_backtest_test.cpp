// The backtest of the date-driven prediction: hits and chance rates worked by hand for the dates
// the prediction's own examples use and for a draw from 45 numbers, the lines left out, the
// printed lines and the verdict.

#include "analysis/backtest.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace helvord;
using namespace helvord::analysis;
using namespace helvord::literals;

std::string line(const char* date, const char* special)
{
    return std::string("2024001,") + date + ",02,04,06,08,10,12," + special + "," + text::fromUtf8("龙") +
           "," + text::fromUtf8("金");
}

TEST(Backtest, HitsAndChanceRatesWorkedByHand)
{
    // 2024-02-10: 单 大, heads 0 4 4, tails 0 1 9, slots 01 03 07; the special number 25 (odd, big,
    // head 2, tail 5, slot 1). 2024-01-18: 双 小, heads 0 4 3, tails 2 5 9, slots 10 08 03; 13 (odd,
    // small, head 1, tail 3, slot 1). 1995-06-20, from 01..45: 单 大, heads 2 1 4, tails 7 9 7,
    // slots 08 01 03; 37 (odd, big, head 3, tail 7, slot 1).
    const records::DrawHistory history = {
        line("20240210", "25"), line("20240118", "13"),
        line("19950620", "37"), line("20240212", "xx"), // no special number
        line("2024-2-1", "07"),                         // no readable date
    };
    const Backtest backtest = backtestPrediction(history);
    struct Case {
        BacktestItem item;
        int hits;
        double chance;
    };
    const Case cases[] = {
        {BacktestItem::Parity, 2, (25.0 / 49 + 24.0 / 49 + 23.0 / 45) / 3},
        {BacktestItem::Size, 3, (25.0 / 49 + 24.0 / 49 + 21.0 / 45) / 3},
        {BacktestItem::Heads, 0, (19.0 / 49 + 29.0 / 49 + 26.0 / 45) / 3},
        {BacktestItem::Tails, 1, (14.0 / 49 + 15.0 / 49 + 8.0 / 45) / 3},
        {BacktestItem::Zodiacs, 2, (13.0 / 49 + 12.0 / 49 + 12.0 / 45) / 3},
    };
    for (const Case& c : cases) {
        const BacktestFigures& f = backtest.items[static_cast<std::size_t>(c.item)];
        EXPECT_EQ(f.tested, 3);
        EXPECT_EQ(f.hits, c.hits) << backtestItemName(c.item);
        EXPECT_NEAR(f.chance, c.chance, 1e-12) << backtestItemName(c.item);
    }
    const std::string text = backtestText(backtest);
    EXPECT_TRUE(text.starts_with("单双\t3\t2\t0.6667\t"_gbk)) << text;
    EXPECT_NE(text.find("\n杀肖\t3\t2\t0.6667\t"_gbk), std::string::npos);
    // Three draws show nothing: no item lies outside chance.
    EXPECT_TRUE(backtestVerdict(backtest).starts_with("结论：按日期推算的预测没有一项比随机猜测更准"_gbk));
    EXPECT_NE(backtestReport(backtest).find("杀肖：杀中特码 2/3 = 66.67%"_gbk), std::string::npos);
}

TEST(Backtest, VerdictSaysWhereTheRateLiesOutsideChance)
{
    // 2024-02-10 kills slot 1, and its special number 25 has slot 1: every such draw is killed,
    // far above the chance 13/49; its parity and size are right every time.
    records::DrawHistory history(200, line("20240210", "25"));
    Backtest backtest = backtestPrediction(history);
    EXPECT_TRUE(backtest.items[4].worseThanChance(false));
    EXPECT_TRUE(backtest.items[0].betterThanChance(true));
    const std::string verdict = backtestVerdict(backtest);
    EXPECT_NE(verdict.find("单双、大小"_gbk), std::string::npos) << text::toUtf8(verdict);
    EXPECT_EQ(backtestVerdict(backtestPrediction({})),
              "没有可回测的开奖（需要开奖日期和 01–49 的特码）。"_gbk);
}

} // namespace
