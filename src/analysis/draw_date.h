#pragma once
// The draw date a prediction is made for: a day of the Gregorian calendar, limited to the range
// the analysis page's date box accepts (the days its lunar-calendar display covers).

#include <optional>
#include <string_view>

namespace helvord::analysis {

struct CalendarDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    friend constexpr bool operator==(const CalendarDate&, const CalendarDate&) = default;
    // Ordered by year, then month, then day.
    friend constexpr bool operator<(const CalendarDate& a, const CalendarDate& b)
    {
        return a.key() < b.key();
    }
    friend constexpr bool operator>(const CalendarDate& a, const CalendarDate& b) { return b < a; }
    friend constexpr bool operator<=(const CalendarDate& a, const CalendarDate& b) { return !(b < a); }
    friend constexpr bool operator>=(const CalendarDate& a, const CalendarDate& b) { return !(a < b); }

private:
    constexpr long long key() const { return (static_cast<long long>(year) * 100 + month) * 100 + day; }
};

inline constexpr CalendarDate kFirstDrawDate{1901, 2, 19};
inline constexpr CalendarDate kLastDrawDate{2048, 12, 31};

// True when the date names a real day of the Gregorian calendar.
bool isValidDate(const CalendarDate& date);

// True for a real day from kFirstDrawDate to kLastDrawDate.
bool inDrawDateRange(const CalendarDate& date);

// A real day held within kFirstDrawDate..kLastDrawDate.
CalendarDate clampToDrawDateRange(const CalendarDate& date);

// "YYYY-MM-DD" with exactly four, two and two ASCII digits; nothing when the text has any other
// form or names no real day.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

} // namespace helvord::analysis
