// Draw dates: real Gregorian days, the date box's range and the command line's date form.

#include "analysis/draw_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace helvord::analysis {
namespace {

// The cases test both ends of the range: 1901-02-19 and 2048-12-31 are accepted, and the day on
// either side of them is rejected. They also test leap years: 2024 and 2000 have a 29 February,
// while 2023 and 1900 do not. Every invalid date is also expected to be out of range, so
// inDrawDateRange must reject whatever isValidDate rejects.
TEST(DrawDate, RealDaysAndRange)
{
    struct Case {
        CalendarDate date;
        bool valid;
        bool inRange;
    };
    const Case cases[] = {
        {{1901, 2, 18}, true, false},  {{1901, 2, 19}, true, true},  {{2048, 12, 31}, true, true},
        {{2049, 1, 1}, true, false},   {{2024, 2, 29}, true, true},  {{2023, 2, 29}, false, false},
        {{1900, 2, 29}, false, false}, {{2000, 2, 29}, true, true},  {{2024, 4, 31}, false, false},
        {{2024, 13, 1}, false, false}, {{2024, 0, 1}, false, false}, {{2024, 1, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                     std::to_string(c.date.day));
        EXPECT_EQ(isValidDate(c.date), c.valid);
        EXPECT_EQ(inDrawDateRange(c.date), c.inRange);
    }
}

TEST(DrawDate, ClampedToRange)
{
    // A date before the range clamps to kFirstDrawDate, a date after it clamps to kLastDrawDate,
    // and a date inside it comes back unchanged.
    EXPECT_EQ(clampToDrawDateRange({1900, 6, 1}), kFirstDrawDate);
    EXPECT_EQ(clampToDrawDateRange({2100, 1, 1}), kLastDrawDate);
    EXPECT_EQ(clampToDrawDateRange({2024, 2, 10}), (CalendarDate{2024, 2, 10}));
}

TEST(DrawDate, ParseIsoDate)
{
    // Year 999 parses although it lies outside the draw range, so parsing does not apply the
    // range. Only exact four-two-two digits joined by hyphens are accepted, with no spaces, sign
    // or full-width digits, and only real days.
    EXPECT_EQ(parseIsoDate("2024-02-10"), (CalendarDate{2024, 2, 10}));
    EXPECT_EQ(parseIsoDate("0999-12-31"), (CalendarDate{999, 12, 31}));
    for (const char* bad :
         {"2024-2-10", "2024-02-1", "2024/02/10", "2024-02-10 ", " 2024-02-10", "2024-02-30", "2023-02-29",
          "2024-13-01", "2024-00-10", "２０２４-02-10", "+024-02-10", ""}) {
        EXPECT_EQ(parseIsoDate(bad), std::nullopt) << bad;
    }
}

} // namespace
} // namespace helvord::analysis
