#pragma once
// The numbers a draw could produce. The draws were made from three ranges in turn: from the 45
// numbers 01..45 until 1996-06-11, from the 47 numbers 01..47 from 1996-06-13 (46 and 47 first
// appear in that day's draw, and none of the 349 draws before it holds either), and from all 49
// from 2002-07-04 on. Every expected count and share of a fair draw counts each draw with its own
// range: 1/45 of each of 01..45 in the first, 1/47 of each of 01..47 in the second, 1/49 from
// then on, and 0 for the numbers the draw could not produce. The omission of a number (or a
// class) counts only the draws that could produce it.

#include "analysis/draw_date.h"
#include "model/ball_number.h"
#include "records/record_file.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace helvord::analysis {

// The first day of the draws from 47 numbers.
inline constexpr CalendarDate kFortySevenNumbersFrom{1996, 6, 13};
// The first day of the draws from 49 numbers.
inline constexpr CalendarDate kFortyNineNumbersFrom{2002, 7, 4};
// How many numbers a draw before kFortySevenNumbersFrom was drawn from: 01..45.
inline constexpr int kFirstNumberCount = 45;
// How many numbers a draw from kFortySevenNumbersFrom to before kFortyNineNumbersFrom was drawn
// from: 01..47.
inline constexpr int kSecondNumberCount = 47;

// One range of the history: its first day and how many numbers its draws were drawn from.
struct NumberEra {
    CalendarDate from;
    int count = 0;
};
// The ranges in order; the first one holds from the first draw of the history.
inline constexpr std::array<NumberEra, 3> kNumberEras = {{
    {{1993, 1, 1}, kFirstNumberCount},
    {kFortySevenNumbersFrom, kSecondNumberCount},
    {kFortyNineNumbersFrom, BallNumber::kMax},
}};

// How many numbers a draw of that day was drawn from: 45, 47 or 49 (the range the day falls in;
// a day before the first range counts in it).
constexpr int numberCountOn(const CalendarDate& date)
{
    int count = kNumberEras.front().count;
    for (const NumberEra& era : kNumberEras) {
        if (!(date < era.from)) {
            count = era.count;
        }
    }
    return count;
}

// The numbers a draw drawn from `count` numbers could produce: 01..count.
constexpr NumberSet possibleNumbers(int count)
{
    return NumberSet::matching([count](BallNumber n) { return n.value() <= count; });
}

// The numbers a draw of that day could produce: 01..45, 01..47 or 01..49.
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
