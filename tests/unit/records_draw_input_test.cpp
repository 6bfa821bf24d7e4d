// Draws typed or pasted by the player: the forms of the draw broadcasts and results pages, the
// draw table's CSV form, full-width digits and separators, and the lines that are no draw.

#include "records/draw_input.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace helvord;
using CalendarDate = helvord::records::EnteredDate;
using helvord::records::EnteredDraw;

TEST(EnteredDraws, TheFormsPlayersMeet)
{
    struct Case {
        const char* line;
        int year;
        int period;
        // std::nullopt for the forms whose line holds no date at all.
        std::optional<CalendarDate> date;
        std::array<int, 6> flats;
        int special;
    };
    const Case cases[] = {
        {"2026/087 2026-08-11 05 12 19 23 38 41 + 09",
         2026,
         87,
         CalendarDate{2026, 8, 11},
         {5, 12, 19, 23, 38, 41},
         9},
        {"2026087期：05,12,19,23,38,41 特09", 2026, 87, std::nullopt, {5, 12, 19, 23, 38, 41}, 9},
        {"2026-08-08,2026,86,1,3,7,31,32,49,47",
         2026,
         86,
         CalendarDate{2026, 8, 8},
         {1, 3, 7, 31, 32, 49},
         47},
        {"２０２６／０８７　２０２６－０８－１１　０５　１２　１９　２３　３８　４１　＋　０９",
         2026,
         87,
         CalendarDate{2026, 8, 11},
         {5, 12, 19, 23, 38, 41},
         9},
        {"第2026087期 2026年8月11日 开奖：05、12、19、23、38、41 特码：09",
         2026,
         87,
         CalendarDate{2026, 8, 11},
         {5, 12, 19, 23, 38, 41},
         9},
        // Seven numbers without a mark: the last is the special number.
        {"2026/087 05 12 19 23 38 41 09", 2026, 87, std::nullopt, {5, 12, 19, 23, 38, 41}, 9},
        // A draw of the 47-ball era reads like any other; its range is checked against the history.
        {"1999/045 1999-04-20 02 11 23 35 44 47 + 46",
         1999,
         45,
         CalendarDate{1999, 4, 20},
         {2, 11, 23, 35, 44, 47},
         46},
    };
    for (const Case& c : cases) {
        const auto read = records::parseEnteredDraws(c.line);
        // On failure the message adds the first unread reason, turned into UTF-8 so the log can be
        // read.
        ASSERT_EQ(read.draws.size(), 1U)
            << c.line << (read.unread.empty() ? "" : text::toUtf8(read.unread[0].reason));
        const EnteredDraw& d = read.draws[0];
        EXPECT_EQ(d.line, 1);
        EXPECT_EQ(d.year, c.year) << c.line;
        EXPECT_EQ(d.period, c.period) << c.line;
        EXPECT_EQ(d.date, c.date) << c.line;
        EXPECT_EQ(d.flats, c.flats) << c.line;
        EXPECT_EQ(d.special, c.special) << c.line;
    }
}

TEST(EnteredDraws, LinesThatAreNoDrawSayWhy)
{
    const std::string text = "date,year,period,n1,n2,n3,n4,n5,n6,special\r\n"
                             "2026/087 2026-08-11 05 12 19 23 38 41 + 09\r\n"
                             "\r\n"
                             "05 12 19 23 38 41 + 09\n"
                             "2026/088 2026-08-13 05 12 19 23 38 + 09\n"
                             "2026/089 2026-02-30 05 12 19 23 38 41 + 09\n"
                             "2026/090 05 12 19 23 38 50 + 09\n"
                             "2026/091 05 12 19 23 38 41 + 05\n"
                             "2026/092 05 12 19 23 38 412 + 09\n"
                             "2026000期 05 12 19 23 38 41 特09";
    const auto read = records::parseEnteredDraws(text);
    ASSERT_EQ(read.draws.size(), 1U);
    EXPECT_EQ(read.draws[0].line, 2);
    // One reason for each line, in text order: no key, only six numbers, a 30 February, a 50 out
    // of range, a special 05 that repeats a flat, a three-digit number, and period 000.
    const std::pair<int, const char*> expected[] = {
        {4, "没有年份和期数（例如 2026/087 或 2026087期）"},
        {5, "应有六个平码和一个特码，这一行有 6 个号码"},
        {6, "日期不存在"},
        {7, "号码应在 01 到 49 之间"},
        {8, "七个号码中有重复"},
        {9, "号码应为一到两位数字：412"},
        {10, "期数应为 001 到 999"},
    };
    ASSERT_EQ(read.unread.size(), std::size(expected));
    for (std::size_t i = 0; i < read.unread.size(); ++i) {
        EXPECT_EQ(read.unread[i].line, expected[i].first);
        EXPECT_EQ(text::toUtf8(read.unread[i].reason), expected[i].second) << expected[i].first;
    }
}

// enteredText turns the bytes as read into UTF-8. UTF-8 input passes through unchanged, and a
// leading UTF-8 byte-order mark is dropped. The same line in GBK comes back as the UTF-8 text,
// which then parses as one draw.
TEST(EnteredDraws, TextsInUtf8OrGbk)
{
    const std::string utf8 = "2026087期：05,12,19,23,38,41 特09";
    EXPECT_EQ(records::enteredText(utf8), utf8);
    EXPECT_EQ(records::enteredText("\xEF\xBB\xBF" + utf8), utf8);
    EXPECT_EQ(records::enteredText(text::fromUtf8(utf8)), utf8); // the same line in GBK
    EXPECT_EQ(records::parseEnteredDraws(records::enteredText(text::fromUtf8(utf8))).draws.size(), 1U);
}

} // namespace
