// The two ranges of the draw history: 47 numbers before 2002-07-04, 49 from that day on.

#include "analysis/number_range.h"
#include "analysis/omission.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace helvord;
using namespace helvord::analysis;

// A record line of that date ("YYYYMMDD", or any eight bytes) with the special number 08.
std::string lineOn(const std::string& date)
{
    return "2002001," + date + ",01,02,03,04,05,06,08," + text::fromUtf8("狗") + "," + text::fromUtf8("金");
}

TEST(NumberRange, DrawsBeforeTheFourthOfJulyTwoThousandTwoHaveFortySevenNumbers)
{
    EXPECT_EQ(numberCountOn({1993, 1, 5}), 47);
    EXPECT_EQ(numberCountOn({2002, 7, 3}), 47);
    EXPECT_EQ(numberCountOn({2002, 7, 4}), 49);
    EXPECT_EQ(numberCountOn({2026, 1, 1}), 49);

    const NumberSet early = possibleNumbersOn({2002, 7, 2});
    EXPECT_EQ(early.size(), 47);
    EXPECT_TRUE(early.contains(47));
    EXPECT_FALSE(early.contains(48));
    EXPECT_FALSE(early.contains(49));
    EXPECT_EQ(possibleNumbersOn(kFortyNineNumbersFrom), NumberSet::all());
}

TEST(NumberRange, LineDatesAndTheFirstFortyNineNumberDraw)
{
    EXPECT_EQ(recordDateOf(lineOn("20020704")), (CalendarDate{2002, 7, 4}));
    EXPECT_EQ(recordDateOf(lineOn("20020231")), std::nullopt);
    EXPECT_EQ(recordDateOf(lineOn("2002x704")), std::nullopt);
    EXPECT_EQ(recordDateOf("2002001,2002"), std::nullopt);

    // An undated line counts in the range of the line before it; undated lines at the start in
    // that of the first dated line.
    const records::DrawHistory history = {
        lineOn("        "), lineOn("20020629"), lineOn("20020702"), "", lineOn("20020704"), "",
        lineOn("20020706")};
    EXPECT_EQ(numberCounts(history), (std::vector<int>{47, 47, 47, 47, 49, 49, 49}));
    EXPECT_EQ(firstFortyNineDraw(history), 4U);
    EXPECT_EQ(OmissionIndex(history).firstFortyNineDraw(), 4);

    const records::DrawHistory early = {lineOn("20020629"), lineOn("20020702")};
    EXPECT_EQ(firstFortyNineDraw(early), 2U);
    EXPECT_EQ(OmissionIndex(early).firstFortyNineDraw(), 2);
    EXPECT_EQ(firstFortyNineDraw({"", ""}), 0U);
    EXPECT_EQ(firstFortyNineDraw({}), 0U);
}

} // namespace
