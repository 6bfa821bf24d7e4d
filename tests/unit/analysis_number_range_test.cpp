// The three ranges of the draw history: 45 numbers before 1996-06-13, 47 before 2002-07-04, 49 from
// that day on.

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

TEST(NumberRange, FortyFiveThenFortySevenThenFortyNineNumbers)
{
    EXPECT_EQ(numberCountOn({1993, 1, 5}), 45);
    EXPECT_EQ(numberCountOn({1996, 6, 11}), 45);
    EXPECT_EQ(numberCountOn({1996, 6, 13}), 47);
    EXPECT_EQ(numberCountOn({2002, 7, 3}), 47);
    EXPECT_EQ(numberCountOn({2002, 7, 4}), 49);
    EXPECT_EQ(numberCountOn({2026, 1, 1}), 49);

    const NumberSet early = possibleNumbersOn({2002, 7, 2});
    EXPECT_EQ(early.size(), 47);
    EXPECT_TRUE(early.contains(47));
    EXPECT_FALSE(early.contains(48));
    EXPECT_FALSE(early.contains(49));
    EXPECT_EQ(possibleNumbersOn(kFortyNineNumbersFrom), NumberSet::all());
    const NumberSet first = possibleNumbersOn({1996, 6, 11});
    EXPECT_EQ(first.size(), 45);
    EXPECT_TRUE(first.contains(45));
    EXPECT_FALSE(first.contains(46));
}

TEST(NumberRange, LineDatesAndTheFirstFortyNineNumberDraw)
{
    EXPECT_EQ(recordDateOf(lineOn("20020704")), (CalendarDate{2002, 7, 4}));
    EXPECT_EQ(recordDateOf(lineOn("20020231")), std::nullopt);
    EXPECT_EQ(recordDateOf(lineOn("2002x704")), std::nullopt);
    EXPECT_EQ(recordDateOf("2002001,2002"), std::nullopt);

    // An undated line counts in the range of the line before it; undated lines at the start in
    // that of the first dated line.
    const records::DrawHistory history = {lineOn("        "), lineOn("19960611"),
                                          lineOn("19960613"), lineOn("20020629"),
                                          lineOn("20020702"), "",
                                          lineOn("20020704"), "",
                                          lineOn("20020706")};
    EXPECT_EQ(numberCounts(history), (std::vector<int>{45, 45, 47, 47, 47, 47, 49, 49, 49}));
    EXPECT_EQ(firstFortyNineDraw(history), 6U);
    const OmissionIndex index(history);
    EXPECT_EQ(index.firstFortyNineDraw(), 6);
    EXPECT_EQ(index.numberCount(0), 45);
    EXPECT_EQ(index.numberCount(5), 47);

    const records::DrawHistory early = {lineOn("20020629"), lineOn("20020702")};
    EXPECT_EQ(firstFortyNineDraw(early), 2U);
    EXPECT_EQ(OmissionIndex(early).firstFortyNineDraw(), 2);
    EXPECT_EQ(firstFortyNineDraw({"", ""}), 0U);
    EXPECT_EQ(firstFortyNineDraw({}), 0U);
}

} // namespace
