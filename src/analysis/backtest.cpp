/*
 * Replays the date-driven prediction over a draw history and reports how it fared. For each line
 * with a valid date and special number, it builds the set of numbers each item names. It counts a
 * hit when the special number lies in that set. It also adds the share of the draw's possible
 * numbers that the set covers. The five tallies then feed three renderers: a tab-separated table,
 * a verdict sentence and a CR LF report that ends with that verdict. Whether an item beats chance
 * comes from the Wilson interval of its hit rate set against the averaged chance rate, with the
 * direction flipped for the kill items.
 */
#include "analysis/backtest.h"

#include "analysis/number_range.h"
#include "analysis/prediction.h"
#include "model/ball_number.h"
#include "text/gbk.h"

#include <charconv>

namespace helvord::analysis {

using namespace helvord::literals;

namespace {

// The special number of a line (bytes 36-37), 0 when it is not one of "01".."49".
int specialOf(std::string_view line)
{
    // The line must reach byte 37 so that substr(35, 2) holds both digits; a shorter line gives 0,
    // which the caller treats as "not testable".
    if (line.size() < 37) {
        return 0;
    }
    const long long n = text::readNumber(line.substr(35, 2));
    return BallNumber::isValid(n) ? static_cast<int>(n) : 0;
}

// The digits of a prediction list ("0 4 4 ", "01 03 07 "), as numbers.
template <class Take> void eachItem(const std::string& list, Take take)
{
    // -1 means no run of digits is open. Each run closes at the next non-digit, so "01 03 07 "
    // yields 1, 3, 7 and "0 4 4 " yields 0, 4, 4, with the repeated 4 passed to take twice.
    int value = -1;
    for (const char c : list) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0) {
            take(value);
            value = -1;
        }
    }
    // A list that ends on a digit, such as "12", still hands over its last run.
    if (value >= 0) {
        take(value);
    }
}

// std::to_chars ignores the locale, so the text always uses a point and exactly `decimals`
// decimals; result.ptr marks where the written text ends.
std::string fixed(double value, int decimals)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

bool BacktestFigures::betterThanChance(bool higherIsBetter) const
{
    // With no tested draw the interval says nothing, so neither verdict holds.
    if (tested == 0) {
        return false;
    }
    const ShareInterval i = interval();
    // A guess must have its whole interval above chance. For a kill, fewer kills of the special
    // number is better, so the whole interval must lie below chance. An interval that touches or
    // straddles chance counts as neither.
    return higherIsBetter ? i.low > chance : i.high < chance;
}

bool BacktestFigures::worseThanChance(bool higherIsBetter) const
{
    if (tested == 0) {
        return false;
    }
    const ShareInterval i = interval();
    // This mirrors betterThanChance, so at most one of the two is true for any figures.
    return higherIsBetter ? i.high < chance : i.low > chance;
}

Backtest backtestPrediction(const records::DrawHistory& history)
{
    Backtest backtest;
    for (const std::string& line : history) {
        const std::optional<CalendarDate> date = recordDateOf(line);
        const int special = specialOf(line);
        // A skipped line counts in no item, and a counted line bumps all five items, so every item
        // ends with the same tested count.
        if (!date || special == 0) {
            continue;
        }
        const Prediction p = predictDraw(date->year, date->month, date->day);
        const BallNumber n(special);
        const int range = numberCountOn(*date);
        // Per item: which numbers the prediction names (right ones, or the ones it kills).
        std::array<NumberSet, kBacktestItems> named;
        // named sets are drawn from all the numbers NumberSet::matching walks; the draw's own
        // range is applied only when chance is added below.
        const bool odd = p.parity == "单"_gbk;
        named[0] = NumberSet::matching([odd](BallNumber m) { return (m.value() % 2 == 1) == odd; });
        const bool big = p.size == "大"_gbk;
        named[1] = NumberSet::matching([big](BallNumber m) { return m.isBig() == big; });
        // The struck-out heads, tails and slots are unioned, so a value listed twice adds nothing
        // new.
        eachItem(p.heads, [&](int head) {
            named[2] |= NumberSet::matching([head](BallNumber m) { return m.head() == head; });
        });
        eachItem(p.tails, [&](int tail) {
            named[3] |= NumberSet::matching([tail](BallNumber m) { return m.tail() == tail; });
        });
        eachItem(p.zodiacs, [&](int slot) {
            named[4] |= NumberSet::matching([slot](BallNumber m) { return m.zodiacSlot() == slot; });
        });
        const NumberSet possible = possibleNumbers(range);
        for (std::size_t i = 0; i < kBacktestItems; ++i) {
            BacktestFigures& f = backtest.items[i];
            ++f.tested;
            // For the kill items, a hit means the prediction struck out the number that actually
            // came.
            f.hits += named[i].contains(n) ? 1 : 0;
            // This adds the share of the draw's possible numbers that the item names. For example,
            // a predicted odd number covers 25 of 01..49 (25/49 ≈ 0.5102) but 23 of 01..45 (23/45
            // ≈ 0.5111).
            f.chance += static_cast<double>((named[i] & possible).size()) / range;
        }
    }
    // This turns the summed shares into their mean over the tested draws; an item with nothing
    // tested keeps 0.
    for (BacktestFigures& f : backtest.items) {
        if (f.tested > 0) {
            f.chance /= f.tested;
        }
    }
    return backtest;
}

std::string backtestItemName(BacktestItem item)
{
    // The order follows BacktestItem's values; at() throws for a value outside the five.
    static const std::array<std::string, kBacktestItems> names = {"单双"_gbk, "大小"_gbk, "杀头"_gbk,
                                                                  "杀尾"_gbk, "杀肖"_gbk};
    return names.at(static_cast<std::size_t>(item));
}

std::string backtestHitName(BacktestItem item)
{
    // Guesses name a right guess; kills name striking out the special number.
    return higherIsBetter(item) ? "猜中"_gbk : "杀中特码"_gbk;
}

std::string backtestText(const Backtest& backtest)
{
    std::string out;
    // Each line holds the name, tested, hits, rate, interval low, interval high and chance; rate()
    // is 0 when nothing was tested.
    for (std::size_t i = 0; i < kBacktestItems; ++i) {
        const BacktestFigures& f = backtest.items[i];
        const ShareInterval interval = f.interval();
        out += backtestItemName(static_cast<BacktestItem>(i)) + '\t' + std::to_string(f.tested) + '\t' +
               std::to_string(f.hits) + '\t' + fixed(f.rate(), 4) + '\t' + fixed(interval.low, 4) + '\t' +
               fixed(interval.high, 4) + '\t' + fixed(f.chance, 4) + '\n';
    }
    return out;
}

std::string backtestVerdict(const Backtest& backtest)
{
    // items[0].tested equals every item's tested count, so it alone tells whether any draw was
    // usable.
    if (backtest.items[0].tested == 0) {
        return "没有可回测的开奖（需要开奖日期和 01–49 的特码）。"_gbk;
    }
    std::string better;
    std::string worse;
    for (std::size_t i = 0; i < kBacktestItems; ++i) {
        const auto item = static_cast<BacktestItem>(i);
        const BacktestFigures& f = backtest.items[i];
        // Because of the else-if, an item lands in at most one list, and an item whose interval
        // straddles chance lands in neither.
        if (f.betterThanChance(higherIsBetter(item))) {
            better += (better.empty() ? "" : "、"_gbk) + backtestItemName(item);
        } else if (f.worseThanChance(higherIsBetter(item))) {
            worse += (worse.empty() ? "" : "、"_gbk) + backtestItemName(item);
        }
    }
    // With no better item, the sentence says none beat chance and names any worse items in
    // parentheses.
    if (better.empty()) {
        return "结论：按日期推算的预测没有一项比随机猜测更准——各项的 95% 区间都不在随机一侧之外"_gbk +
               (worse.empty() ? std::string() : "（"_gbk + worse + "甚至比随机更差）"_gbk) + "。"_gbk;
    }
    // Once any item is better, the worse ones go unmentioned, and the sentence warns that across
    // five items one may look better by chance alone.
    return "结论：按 95% 区间，预测在"_gbk + better +
           "上比随机猜测更准；但同时看五项时偶然也常有一项显得如此，这不能说明预测有效。"_gbk;
}

std::string backtestReport(const Backtest& backtest)
{
    // All items share one tested count, so the title takes it from the first.
    const int tested = backtest.items[0].tested;
    std::string out = "\r\n预测回测：按开奖记录中每期的开奖日期推算预测，与该期特码对照（共 "_gbk +
                      std::to_string(tested) + " 期）\r\n"_gbk;
    for (std::size_t i = 0; i < kBacktestItems; ++i) {
        const auto item = static_cast<BacktestItem>(i);
        const BacktestFigures& f = backtest.items[i];
        const ShareInterval interval = f.interval();
        // Shares are shown as percentages with two decimals, so a rate of 0.51234 prints as
        // "51.23".
        out += backtestItemName(item) + "："_gbk + backtestHitName(item) + " "_gbk + std::to_string(f.hits) +
               "/"_gbk + std::to_string(f.tested) + " = "_gbk + fixed(f.rate() * 100, 2) +
               "%（95% 区间 "_gbk + fixed(interval.low * 100, 2) + "–"_gbk + fixed(interval.high * 100, 2) +
               "%），随机为 "_gbk + fixed(f.chance * 100, 2) + "%\r\n"_gbk;
    }
    out += backtestVerdict(backtest) + "\r\n"_gbk;
    return out;
}

} // namespace helvord::analysis
