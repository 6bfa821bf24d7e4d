// The maker's kit: the draw table read and checked, record lines built in the record file's byte
// layout and read back by the program's own parser, the lunar year of a draw, CSV and TAB output.

#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace {

using namespace helvord::records;
using namespace helvord::literals;

constexpr std::string_view kHeader = "date,year,period,n1,n2,n3,n4,n5,n6,special\n";

TEST(DrawCsv, ReadsRowsWithEitherLineEnd)
{
    std::string error;
    const auto rows = parseDrawCsv("\xEF\xBB\xBF" + std::string(kHeader) +
                                       "2024-02-08,2024,16,5,7,9,20,22,25,13\r\n"
                                       "\r\n"
                                       "2024-02-14,2024,017,10,12,13,24,25,48,15",
                                   error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (DrawRow{2024, 16, 2024, 2, 8, {5, 7, 9, 20, 22, 25}, 13}));
    EXPECT_EQ((*rows)[1], (DrawRow{2024, 17, 2024, 2, 14, {10, 12, 13, 24, 25, 48}, 15}));

    const auto headerOnly = parseDrawCsv(kHeader, error);
    ASSERT_TRUE(headerOnly) << error;
    EXPECT_TRUE(headerOnly->empty());
}

TEST(DrawCsv, RefusesBadTablesNamingTheLine)
{
    const std::string good = "2024-02-08,2024,16,5,7,9,20,22,25,13\n";
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"", "the table is empty"},
        {"date,year,period\n" + good, "line 1: expected the header"},
        {std::string(kHeader) + "2024-02-08,2024,16,5,7,9,20,22,25\n", "line 2: expected 10 fields, found 9"},
        {std::string(kHeader) + "2024-02-08,2024,16,5,7,9,20,22,25,13,1\n", "line 2: expected 10 fields, found 11"},
        {std::string(kHeader) + "2023-02-29,2023,16,5,7,9,20,22,25,13\n", "line 2: the date '2023-02-29'"},
        {std::string(kHeader) + "2024/02/08,2024,16,5,7,9,20,22,25,13\n", "line 2: the date"},
        {std::string(kHeader) + "2024-13-01,2024,16,5,7,9,20,22,25,13\n", "line 2: the date"},
        {std::string(kHeader) + "2024-02-08,24,16,5,7,9,20,22,25,13\n", "line 2: the year '24'"},
        {std::string(kHeader) + "2024-02-08,2024,0,5,7,9,20,22,25,13\n", "line 2: the period '0'"},
        {std::string(kHeader) + "2024-02-08,2024,1000,5,7,9,20,22,25,13\n", "line 2: the period '1000'"},
        {std::string(kHeader) + "2024-02-08,2024,16,0,7,9,20,22,25,13\n", "line 2: the number '0'"},
        {std::string(kHeader) + "2024-02-08,2024,16,5,7,9,20,22,25,50\n", "line 2: the number '50'"},
        {std::string(kHeader) + "2024-02-08,2024,16, 5,7,9,20,22,25,13\n", "line 2: the number ' 5'"},
        {std::string(kHeader) + "2024-02-08,2024,16,5,7,9,20,22,25,-1\n", "line 2: the number '-1'"},
        {std::string(kHeader) + "2024-02-08,2024,16,5,7,9,20,22,25,25\n", "line 2: a number appears twice"},
        {std::string(kHeader) + good + "2024-02-06,2024,17,5,7,9,20,22,25,13\n", "line 3: the date 2024-02-06"},
        {std::string(kHeader) + good + "2024-02-14,2024,16,5,7,9,20,22,25,13\n", "line 3: the year and period"},
    };
    for (const auto& [csv, expected] : cases) {
        std::string error;
        EXPECT_FALSE(parseDrawCsv(csv, error)) << csv;
        EXPECT_TRUE(error.starts_with(expected)) << csv << "\n -> " << error;
    }
}

TEST(RecordLine, LaysOutTheFieldsWhereTheProgramReadsThem)
{
    const DrawRow row{2024, 18, 2024, 1, 15, {5, 12, 34, 1, 45, 23}, 49};
    const std::string line = recordLineOf(row, 2024);
    EXPECT_EQ(line, "2024018,20240115,05,12,34,01,45,23,49,龙,土"_gbk);

    const DrawRecord record = parseDrawRecord(line);
    EXPECT_EQ(record.key, "2024018");
    EXPECT_EQ(record.date, "20240115");
    EXPECT_EQ(record.flatText, "05,12,34,01,45,23");
    EXPECT_EQ(record.flats, (std::array<int, 6>{5, 12, 34, 1, 45, 23}));
    EXPECT_EQ(record.special, "49");
    EXPECT_EQ(record.zodiacText, "龙"_gbk);
    EXPECT_EQ(record.elementText, "土"_gbk);
}

TEST(RecordLine, ZodiacAndElementFollowTheLunarYear)
{
    // Special number 13 (slot 1) carries the sign of the lunar year itself; the elements are the
    // year tables' (2023: 13 is 木; 2024: 13 is 水).
    const DrawRow row{2024, 16, 2024, 2, 8, {5, 7, 9, 20, 22, 25}, 13};
    EXPECT_TRUE(recordLineOf(row, 2023).ends_with(",兔,木"_gbk));
    EXPECT_TRUE(recordLineOf(row, 2024).ends_with(",龙,水"_gbk));
    // Slot 12 in 2024 is 蛇, and 24 is a 金 number of 2024.
    const DrawRow late{2024, 100, 2024, 9, 1, {1, 2, 3, 4, 5, 6}, 24};
    EXPECT_TRUE(recordLineOf(late, 2024).ends_with(",蛇,金"_gbk));
}

TEST(LunarYear, DayBelongsToTheYearWhoseCycleYearMatches)
{
    // 2024 is cycle year 41 (甲辰), 2023 is 40, 1984 is 1 (甲子), 1983 is 60.
    EXPECT_EQ(lunarYearOfDay(2024, 41), 2024);
    EXPECT_EQ(lunarYearOfDay(2024, 40), 2023);
    EXPECT_EQ(lunarYearOfDay(1984, 60), 1983);
    EXPECT_EQ(lunarYearOfDay(1984, 1), 1984);
    EXPECT_EQ(lunarYearOfDay(2024, 39), std::nullopt);
    EXPECT_EQ(lunarYearOfDay(2024, 0), std::nullopt);
    EXPECT_EQ(lunarYearOfDay(2024, 61), std::nullopt);
}

TEST(RecordText, UsesTheLookupPerDrawAndEndsEveryLineWithCrLf)
{
    std::string error;
    const auto rows = parseDrawCsv(std::string(kHeader) +
                                       "2024-02-08,2024,16,5,7,9,20,22,25,13\n"
                                       "2024-02-14,2024,17,10,12,13,24,25,48,15\n",
                                   error);
    ASSERT_TRUE(rows) << error;
    // The lunar new year of 2024 fell on 10 February.
    const LunarCycleYearLookup lookup = [](int year, int month, int day) -> std::optional<int> {
        EXPECT_EQ(year, 2024);
        return month == 2 && day < 10 ? 40 : 41;
    };
    const auto text = buildRecordText(*rows, lookup, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, "2024016,20240208,05,07,09,20,22,25,13,兔,木\r\n"
                     "2024017,20240214,10,12,13,24,25,48,15,虎,木\r\n"_gbk);
    EXPECT_EQ(splitRecordLines(*text).size(), 2u);

    const LunarCycleYearLookup unknown = [](int, int, int) { return std::optional<int>(); };
    EXPECT_FALSE(buildRecordText(*rows, unknown, error));
    EXPECT_EQ(error, "no lunar year for the draw of 2024-02-08");
}

TEST(RecordExport, CsvQuotesOnlyWhatNeedsIt)
{
    const std::map<std::string, std::string> cases = {
        {"", ""},
        {"01 05 12 ", "01 05 12 "},
        {"05,12", "\"05,12\""},
        {"a\"b", "\"a\"\"b\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"\n", "\"\n\""},
    };
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(csvField(field), expected) << field;
    }
    EXPECT_TRUE(csvHeaderLine().starts_with("序号,年份/期数,开奖日期,"));
    EXPECT_TRUE(csvHeaderLine().ends_with(",家野\r\n"));
}

TEST(RecordExport, OneLinePerRecordInBothForms)
{
    const DrawRecord record = parseDrawRecord("2024018,20240115,05,12,34,01,45,23,49,龙,土"_gbk);
    auto columns = recordColumnTexts(record, 7);
    EXPECT_EQ(csvRecordLine(columns), "7,2024018,20240115,01 05 12 23 34 45 ,\"05,12,34,01,45,23\",49,龙,土,169,"
                                      "4头,9尾,13合,单,大,绿,合单,合大,大尾,野兽\r\n");
    EXPECT_EQ(tabbedRecordLine(columns), "7\t2024018\t20240115\t01 05 12 23 34 45 \t05,12,34,01,45,23\t49\t龙\t土\t169\t"
                                         "4头\t9尾\t13合\t单\t大\t绿\t合单\t合大\t大尾\t野兽\n"_gbk);
    columns[4] = "a\tb\r\nc";
    const std::string tabbed = tabbedRecordLine(columns);
    EXPECT_NE(tabbed.find("\ta b  c\t"), std::string::npos);
    EXPECT_EQ(std::count(tabbed.begin(), tabbed.end(), '\t'), 18);
    EXPECT_EQ(std::count(tabbed.begin(), tabbed.end(), '\n'), 1);
}

} // namespace
