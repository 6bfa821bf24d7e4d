/*
 * Reads the draw date out of a record line and maps each line of a history to how many numbers its
 * draw came from. numberCounts carries each dated line's count forward over undated lines, then
 * backfills the leading undated lines. firstFortyNineDraw searches that result.
 */
#include "analysis/number_range.h"

#include <algorithm>

namespace helvord::analysis {

std::optional<CalendarDate> recordDateOf(std::string_view line)
{
    if (line.size() < 16) {
        return std::nullopt;
    }
    // The date sits at offset 8, so "2024001,20240105,..." gives 2024, 1 and 5.
    const std::string_view digits = line.substr(8, 8);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto read = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (const char c : digits.substr(from, count)) {
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const CalendarDate date{read(0, 4), read(4, 2), read(6, 2)};
    return isValidDate(date) ? std::optional(date) : std::nullopt;
}

std::vector<int> numberCounts(const records::DrawHistory& history)
{
    std::vector<int> counts(history.size(), 0);
    // numberCountOn only ever gives 45, 47 or 49, so a 0 left in counts marks an undated line
    // before the first dated one.
    int carried = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (const auto date = recordDateOf(history[i])) {
            carried = numberCountOn(*date);
        }
        counts[i] = carried;
    }
    // Lines before the first dated one take its range; with no dated line at all, 49.
    const auto dated = std::find_if(counts.begin(), counts.end(), [](int c) { return c != 0; });
    const int first = dated == counts.end() ? BallNumber::kMax : *dated;
    std::fill(counts.begin(), dated, first);
    return counts;
}

std::size_t firstFortyNineDraw(const records::DrawHistory& history)
{
    const std::vector<int> counts = numberCounts(history);
    // When no count is 49, find returns end, so the index equals history.size().
    return static_cast<std::size_t>(std::find(counts.begin(), counts.end(), BallNumber::kMax) -
                                    counts.begin());
}

} // namespace helvord::analysis
