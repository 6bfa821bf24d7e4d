#pragma once
// The numbers a draw could produce. Draws before 2002-07-04 were drawn from the 47 numbers 01..47;
// from that day on from all 49. Every expected count and share of a fair draw counts each draw
// with its own range: 1/47 for each of 01..47 and 0 for 48 and 49 before that day, 1/49 from it.

#include "analysis/draw_date.h"
#include "model/ball_number.h"
#include "records/record_file.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace helvord::analysis {

// The first day of the draws from 49 numbers.
inline constexpr CalendarDate kFortyNineNumbersFrom{2002, 7, 4};
// How many numbers a draw before kFortyNineNumbersFrom was drawn from: 01..47.
inline constexpr int kEarlyNumberCount = 47;

// How many numbers a draw of that day was drawn from: 47 before kFortyNineNumbersFrom, 49 from it.
constexpr int numberCountOn(const CalendarDate& date)
{
    return date < kFortyNineNumbersFrom ? kEarlyNumberCount : BallNumber::kMax;
}

// The numbers a draw drawn from `count` numbers could produce: 01..count.
constexpr NumberSet possibleNumbers(int count)
{
    return NumberSet::matching([count](BallNumber n) { return n.value() <= count; });
}

// The numbers a draw of that day could produce: 01..47 before kFortyNineNumbersFrom, 01..49 from it.
constexpr NumberSet possibleNumbersOn(const CalendarDate& date)
{
    return possibleNumbers(numberCountOn(date));
}

// The draw date of a record line ("YYYYPPP,YYYYMMDD,..." : bytes 9-16); nothing when those bytes
// are not eight digits naming a real day.
std::optional<CalendarDate> recordDateOf(std::string_view line);

// How many numbers each line of the history was drawn from, oldest first: by its date; a line
// without a readable date counts in the range of the line before it, or (at the start of the
// history) of the first line with one; 49 when no line has a date.
std::vector<int> numberCounts(const records::DrawHistory& history);

// The index (from 0) of the first line of the history drawn from 49 numbers: the first whose
// number count (as numberCounts gives it) is 49; history.size() when there is none.
std::size_t firstFortyNineDraw(const records::DrawHistory& history);

} // namespace helvord::analysis
