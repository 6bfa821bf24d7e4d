// The segment range of the statistics page.

#include "stats/statistics_input.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

using namespace helvord;
using namespace helvord::stats;

namespace {

TEST(SegmentRange, Table)
{
    using O = SegmentRange::Outcome;
    // Each row gives two endpoint strings, the outcome expected and the resulting text: two-digit
    // numbers, each followed by a space, stepping from first to second in either direction.
    struct Case {
        const char* first;
        const char* second;
        O outcome;
        const char* text;
    };
    // Endpoints may carry a leading zero, as in "03". The number 0 falls below the accepted range,
    // 50 falls above it, and equal endpoints are rejected even when spelled "05" and "5".
    const Case cases[] = {
        {"3", "7", O::Appended, "03 04 05 06 07 "},
        {"7", "3", O::Appended, "07 06 05 04 03 "},
        {"12", "13", O::Appended, "12 13 "},
        {"13", "12", O::Appended, "13 12 "},
        {"03", "5", O::Appended, "03 04 05 "},
        {"", "5", O::EmptyEndpoint, ""},
        {"5", "", O::EmptyEndpoint, ""},
        {"", "", O::EmptyEndpoint, ""},
        {"0", "5", O::InvalidEndpoints, ""},
        {"5", "50", O::InvalidEndpoints, ""},
        {"5", "5", O::InvalidEndpoints, ""},
        {"05", "5", O::InvalidEndpoints, ""},
    };
    for (const Case& c : cases) {
        const SegmentRange range = buildSegmentRange(c.first, c.second);
        EXPECT_EQ(range.outcome, c.outcome) << c.first << " " << c.second;
        EXPECT_EQ(range.text, c.text) << c.first << " " << c.second;
    }
    // Builds 1 through 49, each padded to two digits with a space after it, for example 7 becomes
    // "07 ".
    std::string all;
    for (int n = 1; n <= 49; ++n) {
        all += n < 10 ? "0" : "";
        all += std::to_string(n) + " ";
    }
    EXPECT_EQ(buildSegmentRange("1", "49").text, all);
    EXPECT_EQ(emptySegmentHint(), text::fromUtf8("请输入段数 --->"));
}

} // namespace
