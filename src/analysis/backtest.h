#pragma once
// The backtest of the date-driven prediction: for every dated draw of a history, the prediction
// for its date against its special number. 单双 and 大小 are right when the special number has the
// predicted parity or size; 杀头, 杀尾 and 杀肖 "kill" the special number when its head, tail or
// zodiac slot is one of the three struck out (a kill of the number that came is a miss of the
// prediction). Each item is set against the rate chance gives: the share of the numbers of the
// draw's range (01..45, 01..47 or 01..49) with the predicted parity or size, or with one of the
// struck-out heads, tails or slots, averaged over the tested draws.

#include "analysis/randomness.h"
#include "records/record_file.h"

#include <array>
#include <cstddef>
#include <string>

namespace helvord::analysis {

enum class BacktestItem : std::uint8_t { Parity, Size, Heads, Tails, Zodiacs };
inline constexpr std::size_t kBacktestItems = 5;

struct BacktestFigures {
    int tested = 0;    // draws with a readable date and special number 01..49
    int hits = 0;      // right (单双, 大小) or killed the special number (杀头, 杀尾, 杀肖)
    double chance = 0; // the rate chance gives, averaged over the tested draws
    double rate() const { return tested == 0 ? 0.0 : static_cast<double>(hits) / tested; }
    ShareInterval interval() const { return wilsonInterval(hits, tested); }
    // For 单双 and 大小 a higher rate is better, for the kills a lower one.
    bool betterThanChance(bool higherIsBetter) const;
    bool worseThanChance(bool higherIsBetter) const;
};

struct Backtest {
    std::array<BacktestFigures, kBacktestItems> items{};
};

Backtest backtestPrediction(const records::DrawHistory& history);

// "单双", "大小", "杀头", "杀尾", "杀肖" (GBK).
std::string backtestItemName(BacktestItem item);
// What a hit of the item is: "猜中", "杀中特码" (GBK).
std::string backtestHitName(BacktestItem item);
constexpr bool higherIsBetter(BacktestItem item)
{
    return item == BacktestItem::Parity || item == BacktestItem::Size;
}

// One line per item: "ITEM<TAB>TESTED<TAB>HITS<TAB>RATE<TAB>LOW<TAB>HIGH<TAB>CHANCE" (fractions with
// four decimals, the two ends of the rate's 95 % Wilson interval), LF, GBK.
std::string backtestText(const Backtest& backtest);
// One plain sentence (GBK): whether the prediction does better than chance on any item.
std::string backtestVerdict(const Backtest& backtest);
// The report the analysis page appends: a title, a line per item and the verdict, CR LF (GBK).
std::string backtestReport(const Backtest& backtest);

} // namespace helvord::analysis
