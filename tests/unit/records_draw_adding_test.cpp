// Draws the player adds, checked against the history: new draws at their key's place, the same
// draw skipped, a conflicting one replaced only on request, dates and keys in order, the number
// range of the draw's day, the next draw day for a line without a date.

#include "records/draw_adding.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace helvord;
using namespace helvord::records;
using namespace helvord::literals;

// The cycle year of the Gregorian year itself: the tests' days lie after the lunar new year, so
// their lunar year is their Gregorian year.
std::optional<int> cycleYearOf(int year, int, int)
{
    return ((year - 1984) % 60 + 60) % 60 + 1;
}

int rangeOf(int year, int month, int day)
{
    const int date = year * 10000 + month * 100 + day;
    return date < 19960613 ? 45 : date < 20020704 ? 47 : 49;
}

const AddingRules kRules{cycleYearOf, rangeOf};

DrawHistory historyOf(const std::string& csv)
{
    std::string error;
    const auto rows = parseDrawCsv(std::string(kDrawCsvHeader) + "\n" + csv, error);
    EXPECT_TRUE(rows) << error;
    const auto text = buildRecordText(*rows, cycleYearOf, error);
    return splitRecordLines(*text);
}

const char* const kHistory = "2026-07-30,2026,82,1,2,14,17,23,35,48\n"
                             "2026-08-04,2026,84,4,11,13,16,31,33,38\n"
                             "2026-08-08,2026,86,1,3,7,31,32,49,47\n";

AddingPlan plan(const std::string& utf8, const DrawHistory& history = historyOf(kHistory))
{
    return planAdding(history, parseEnteredDraws(utf8), kRules);
}

TEST(DrawAdding, VerdictsOfEachKindOfLine)
{
    struct Case {
        const char* text;
        AddVerdict verdict;
        const char* reason; // UTF-8, a part of the reason; "" for none
    };
    const Case cases[] = {
        {"2026/087 2026-08-11 05 12 19 23 38 41 + 09", AddVerdict::Added, ""},
        // The flats in another order are the same draw.
        {"2026/086 2026-08-08 49 32 31 07 03 01 + 47", AddVerdict::Duplicate, ""},
        {"2026086期：01,03,07,31,32,49 特47", AddVerdict::Duplicate, ""},
        {"2026/086 2026-08-08 01 03 07 31 32 48 + 47", AddVerdict::Conflict, "记录：01 03 07 31 32 49 + 47 2026-08-08"},
        {"2026/086 2026-08-09 01 03 07 31 32 49 + 47", AddVerdict::Conflict, ""},
        // A missing period between two recorded ones, dated between them.
        {"2026/085 2026-08-06 13 24 29 30 42 48 + 03", AddVerdict::Added, ""},
        {"2026/085 2026-08-09 13 24 29 30 42 48 + 03", AddVerdict::Refused, "晚于下一期的 2026-08-08"},
        {"2026/087 2026-08-07 05 12 19 23 38 41 + 09", AddVerdict::Refused, "早于上一期的 2026-08-08"},
        {"2026/087 2027-01-02 05 12 19 23 38 41 + 09", AddVerdict::Refused, "不在 2026 年"},
        // The ranges of the earlier years.
        {"2001/020 2001-02-20 02 11 23 35 44 48 + 46", AddVerdict::Refused, "号码 48 超出当时的号码范围 01-47"},
        {"2001/020 2001-02-20 02 11 23 35 44 47 + 46", AddVerdict::Added, ""},
        {"1995/020 1995-02-20 02 11 23 35 44 45 + 46", AddVerdict::Refused, "号码 46 超出当时的号码范围 01-45"},
    };
    for (const Case& c : cases) {
        const AddingPlan result = plan(c.text);
        ASSERT_EQ(result.draws.size(), 1u) << c.text;
        EXPECT_EQ(result.draws[0].verdict, c.verdict) << c.text;
        EXPECT_NE(result.draws[0].reason.find(text::fromUtf8(c.reason)), std::string::npos)
            << c.text << " gave " << text::toUtf8(result.draws[0].reason);
    }
}

TEST(DrawAdding, NewLinesGoToTheirKeysPlacesAndKeepEveryOtherLine)
{
    const DrawHistory history = historyOf(kHistory);
    const AddingPlan result = plan("2026/088 2026-08-13 02 04 06 08 10 12 + 14\n"
                                   "2026/083 2026-08-01 01 07 16 22 32 37 + 23\n"
                                   "2026/087 2026-08-11 05 12 19 23 38 41 + 09\n",
                                   history);
    ASSERT_EQ(result.count(AddVerdict::Added), 3u);
    const DrawHistory added = historyWithAdded(history, result, false);
    // The whole table made at once gives the same lines: the new ones are written as the maker's.
    EXPECT_EQ(added, historyOf("2026-07-30,2026,82,1,2,14,17,23,35,48\n"
                               "2026-08-01,2026,83,1,7,16,22,32,37,23\n"
                               "2026-08-04,2026,84,4,11,13,16,31,33,38\n"
                               "2026-08-08,2026,86,1,3,7,31,32,49,47\n"
                               "2026-08-11,2026,87,5,12,19,23,38,41,9\n"
                               "2026-08-13,2026,88,2,4,6,8,10,12,14\n"));
    EXPECT_EQ(added[4], "2026087,20260811,05,12,19,23,38,41,09,"_gbk + "狗,木"_gbk);
}

TEST(DrawAdding, ConflictsAreReplacedOnlyWhenAsked)
{
    const DrawHistory history = historyOf(kHistory);
    const AddingPlan result = plan("2026/084 2026-08-04 04 11 13 16 31 33 + 39", history);
    ASSERT_EQ(result.count(AddVerdict::Conflict), 1u);
    EXPECT_FALSE(changesHistory(result, false));
    EXPECT_EQ(historyWithAdded(history, result, false), history);
    const DrawHistory replaced = historyWithAdded(history, result, true);
    EXPECT_EQ(replaced[0], history[0]);
    EXPECT_EQ(replaced[1].substr(0, 37), "2026084,20260804,04,11,13,16,31,33,39");
    EXPECT_EQ(replaced[2], history[2]);
}

TEST(DrawAdding, LinesWithoutDateTakeTheNextDrawDay)
{
    const AddingPlan result = plan("2026087期：05,12,19,23,38,41 特09\n2026088期：02,04,06,08,10,12 特14\n");
    ASSERT_EQ(result.count(AddVerdict::Added), 2u);
    EXPECT_EQ(result.draws[0].draw.date, (EnteredDate{2026, 8, 11})); // Saturday → Tuesday
    EXPECT_EQ(result.draws[1].draw.date, (EnteredDate{2026, 8, 13})); // Tuesday → Thursday
    EXPECT_TRUE(result.draws[0].dateAssumed);

    // No draw before it to count from.
    EXPECT_EQ(plan("2026087期：05,12,19,23,38,41 特09", {}).draws[0].verdict, AddVerdict::Refused);
}

TEST(DrawAdding, LinesOfOneTextAmongThemselves)
{
    const AddingPlan result = plan("2026/087 2026-08-11 05 12 19 23 38 41 + 09\n"
                                   "2026/087 2026-08-11 41 38 23 19 12 05 + 09\n"
                                   "2026/087 2026-08-11 05 12 19 23 38 42 + 09\n"
                                   // Keys in order, dates not: the later key is refused.
                                   "2026/088 2026-08-10 02 04 06 08 10 12 + 14\n"
                                   "not a draw\n");
    ASSERT_EQ(result.draws.size(), 4u);
    EXPECT_EQ(result.draws[0].verdict, AddVerdict::Added);
    EXPECT_EQ(result.draws[1].verdict, AddVerdict::Duplicate);
    EXPECT_EQ(result.draws[2].verdict, AddVerdict::Refused);
    EXPECT_EQ(result.draws[3].verdict, AddVerdict::Refused);
    EXPECT_EQ(text::toUtf8(addingSummary(result, false)),
              "添加了 1 期开奖记录；1 期已在开奖记录中，跳过；2 期不能添加；1 行无法读取。");
    EXPECT_EQ(text::toUtf8(checkedDrawText(result.draws[1], false)),
              "第 2 行 2026/087 2026-08-11：与第 1 行相同，跳过");
    EXPECT_EQ(text::toUtf8(unreadLineText(result.unread[0])).substr(0, 27), "第 5 行：无法读取：");
}

TEST(DrawAdding, SummaryWhenNothingIsWritten)
{
    const AddingPlan conflict = plan("2026/084 2026-08-04 04 11 13 16 31 33 + 39");
    EXPECT_EQ(text::toUtf8(addingSummary(conflict, false)), "没有添加开奖记录：1 期与开奖记录不同，未替换。");
    EXPECT_EQ(text::toUtf8(addingSummary(conflict, true)), "替换了 1 期开奖记录。");
    EXPECT_EQ(text::toUtf8(addingSummary(plan(""), false)), "没有添加开奖记录：没有输入开奖号码。");
}

TEST(DrawAdding, TheFormStartsAfterTheNewestDraw)
{
    struct Case {
        const char* csv;
        NextDraw expected;
    };
    const Case cases[] = {
        {"2026-08-08,2026,86,1,3,7,31,32,49,47\n", {{2026, 8, 11}, 2026, 87}},     // Sat → Tue
        {"2026-08-11,2026,87,1,3,7,31,32,49,47\n", {{2026, 8, 13}, 2026, 88}},     // Tue → Thu
        {"2026-06-14,2026,64,1,3,7,31,32,49,47\n", {{2026, 6, 16}, 2026, 65}},     // Sun → Tue
        {"2026-12-31,2026,150,1,3,7,31,32,49,47\n", {{2027, 1, 2}, 2027, 1}},      // a new year
    };
    for (const Case& c : cases) {
        const NextDraw next = nextDrawAfter(historyOf(c.csv), {2030, 1, 1});
        EXPECT_EQ(next.date, c.expected.date) << c.csv;
        EXPECT_EQ(next.year, c.expected.year) << c.csv;
        EXPECT_EQ(next.period, c.expected.period) << c.csv;
    }
    const NextDraw empty = nextDrawAfter(DrawHistory{}, {2026, 12, 14});
    EXPECT_EQ(empty.date, (EnteredDate{2026, 12, 14}));
    EXPECT_EQ(empty.period, 1);
}

} // namespace
