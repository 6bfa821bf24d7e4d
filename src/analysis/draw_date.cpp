/*
 * Checks, bounds and parses Gregorian dates for the draw-date box; both parseIsoDate and
 * inDrawDateRange rest on isValidDate.
 */
#include "analysis/draw_date.h"

#include <chrono>

namespace helvord::analysis {

bool isValidDate(const CalendarDate& date)
{
    // The rough bounds come first so that only 1..12 and 1..31 reach the unsigned casts; ymd.ok()
    // then rejects days such as February 29 of a common year or April 31.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        return false;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    return ymd.ok();
}

bool inDrawDateRange(const CalendarDate& date)
{
    return isValidDate(date) && date >= kFirstDrawDate && date <= kLastDrawDate;
}

CalendarDate clampToDrawDateRange(const CalendarDate& date)
{
    // This compares by year, month and day only, so a date inside the range comes back exactly as
    // given.
    if (date < kFirstDrawDate) {
        return kFirstDrawDate;
    }
    if (date > kLastDrawDate) {
        return kLastDrawDate;
    }
    return date;
}

std::optional<CalendarDate> parseIsoDate(std::string_view text)
{
    // The dashes must sit at offsets 4 and 7. The loop skips them and builds the three fields
    // digit by digit, so "2024-03-05" becomes {2024, 3, 5}.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int fields[3] = {0, 0, 0};
    int field = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++field;
            continue;
        }
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        fields[field] = fields[field] * 10 + (c - '0');
    }
    const CalendarDate date{fields[0], fields[1], fields[2]};
    if (!isValidDate(date)) {
        return std::nullopt;
    }
    return date;
}

} // namespace helvord::analysis
