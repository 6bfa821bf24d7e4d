// The trend chart: its columns and sections, every kind of cell over a hand-made history of twelve
// draws, the summary rows, and the chart printed as text and as CSV.

#include "analysis/omission.h"
#include "analysis/trend.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::analysis;
using namespace helvord::literals;

// A record line of 2002: key, date, flat numbers, the special number, its recorded sign and
// element (UTF-8).
std::string recordLine(int period, const char* date, const char* special, const char* zodiac,
                       const char* element)
{
    std::string p = std::to_string(period);
    p.insert(0, 3 - p.size(), '0');
    return "2002" + p + "," + date + ",02,04,06,08,10,12," + special + "," + text::fromUtf8(zodiac) + "," +
           text::fromUtf8(element);
}

// Twelve draws, oldest first, around the change to 49 numbers on 2002-07-04. Draw 4 has no
// special number (it hits nothing though it records 马); draw 6 records 猴 and 土 for 26, which
// the year's tables give 蛇: the recorded sign and element count.
records::DrawHistory twelveDraws()
{
    return {
        recordLine(1, "20020618", "01", "马", "金"),  recordLine(2, "20020620", "01", "马", "金"),
        recordLine(3, "20020622", "13", "马", "木"),  recordLine(4, "20020625", "49", "马", "水"),
        recordLine(5, "20020627", "xx", "马", "火"),  recordLine(6, "20020629", "25", "马", "火"),
        recordLine(7, "20020702", "26", "猴", "土"),  recordLine(8, "20020704", "07", "鼠", "金"),
        recordLine(9, "20020706", "07", "鼠", "金"),  recordLine(10, "20020709", "07", "鼠", "金"),
        recordLine(11, "20020711", "38", "蛇", "木"), recordLine(12, "20020713", "12", "羊", "水"),
    };
}

int columnOf(const char* utf8Label)
{
    const std::string label = text::fromUtf8(utf8Label);
    const auto columns = trendColumns();
    const auto it =
        std::find_if(columns.begin(), columns.end(), [&](const TrendColumn& c) { return c.label == label; });
    if (it == columns.end()) {
        ADD_FAILURE() << "no column " << utf8Label;
        return 0;
    }
    return static_cast<int>(it - columns.begin());
}

TEST(TrendColumns, SectionsInChartOrderEachColumnARowOfTheOmissionTable)
{
    const auto sections = trendSections();
    // clang-format off
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"号码", 49}, {"生肖", 12}, {"波色", 3},   {"五行", 5},   {"尾数", 10},  {"头数", 5},
        {"单双", 2},  {"大小", 2},  {"合单双", 2}, {"天地肖", 2}, {"前后肖", 2}, {"家野", 2},
        {"阴阳肖", 2}, {"吉凶肖", 2}, {"笔画肖", 2}, {"大小尾", 2}, {"合大小", 2}};
    // clang-format on
    std::vector<std::pair<std::string, std::size_t>> shown;
    std::size_t next = 0;
    for (const TrendSection& s : sections) {
        shown.emplace_back(text::toUtf8(s.name), s.count);
        EXPECT_EQ(s.first, next) << text::toUtf8(s.name);
        next += s.count;
    }
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(trendColumns().size(), next);

    // Titles, hit texts and the omission rows behind them.
    struct Case {
        const char* label;
        const char* hitText;
        const char* omissionRow;
    };
    // clang-format off
    const Case cases[] = {
        {"01", "01", "01"},       {"49", "49", "49"},       {"鼠", "鼠", "鼠"},       {"猪", "猪", "猪"},
        {"红波", "红", "红波"},   {"绿波", "绿", "绿波"},   {"金", "金", "金号"},     {"土", "土", "土号"},
        {"0尾", "0尾", "0尾"},    {"0头", "0头", "0头（一门）"}, {"单", "单", "单"},   {"合大", "合大", "合大"},
        {"单笔画", "单笔画", "单笔画生肖"}, {"野兽", "野兽", "野兽"},
    };
    // clang-format on
    const auto rows = omissionRows();
    for (const Case& c : cases) {
        const TrendColumn& column = trendColumns()[static_cast<std::size_t>(columnOf(c.label))];
        EXPECT_EQ(column.hitText, text::fromUtf8(c.hitText)) << c.label;
        EXPECT_EQ(rows[column.row].label, text::fromUtf8(c.omissionRow)) << c.label;
    }
    // The signs in the order of the cycle, whatever slot holds them this year.
    for (std::size_t z = 0; z < kZodiacCount; ++z) {
        EXPECT_EQ(trendColumns()[kTrendNumberColumns + z].label, zodiacName(static_cast<Zodiac>(z)));
    }
}

TEST(TrendTable, EveryKindOfCellOverTwelveDraws)
{
    const records::DrawHistory history = twelveDraws();
    const OmissionIndex index(history);
    const TrendTable table(index, 0);
    ASSERT_EQ(table.draws(), 12);
    EXPECT_EQ(table.firstDraw(), 0);

    struct Case {
        int draw;
        const char* column;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        // Numbers: hits show the number, misses the draws since the last hit in the window.
        {0, "01", "01"}, {1, "01", "01"}, {2, "01", "1"}, {11, "01", "10"},
        {6, "07", "7"}, {7, "07", "07"}, {9, "07", "07"}, {11, "07", "2"},
        // 48 and 49 could not be drawn before 2002-07-04: those cells stay empty and do not count
        // in their omission. Draw 3 records 49 all the same, and what a line records counts.
        {0, "49", ""}, {3, "49", "49"}, {4, "49", ""}, {6, "49", ""}, {7, "49", "1"}, {11, "49", "5"},
        {6, "48", ""}, {7, "48", "1"}, {11, "48", "5"},
        // Signs by the recorded sign: 26 recorded as 猴 hits 猴, not 蛇; the line without a number
        // hits no sign.
        {6, "猴", "猴"}, {6, "蛇", "7"}, {10, "蛇", "蛇"}, {3, "马", "马"}, {4, "马", "1"}, {5, "马", "马"},
        {7, "鼠", "鼠"}, {11, "羊", "羊"},
        // Wave colours by the number.
        {0, "红波", "红"}, {3, "红波", "1"}, {4, "红波", "2"}, {3, "绿波", "绿"}, {5, "蓝波", "蓝"}, {6, "蓝波", "蓝"},
        // Elements by the recorded element.
        {6, "土", "土"}, {6, "金", "5"}, {7, "金", "金"}, {11, "水", "水"}, {4, "火", "5"},
        // Tails and heads.
        {7, "7尾", "7尾"}, {10, "8尾", "8尾"}, {11, "2尾", "2尾"}, {11, "7尾", "2"},
        {0, "0头", "0头"}, {2, "1头", "1头"}, {3, "4头", "4头"}, {4, "4头", "1"},
        // Two-way classes, by the number or by the recorded sign.
        {0, "单", "单"}, {4, "单", "1"}, {6, "双", "双"}, {5, "大", "大"}, {11, "小", "小"},
        {0, "合单", "合单"}, {6, "合双", "合双"}, {6, "天肖", "天肖"}, {7, "地肖", "地肖"}, {6, "家畜", "1"},
        {5, "家畜", "家畜"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(text::toUtf8(table.cellText(c.draw, columnOf(c.column))), c.text)
            << "draw " << c.draw << ", column " << c.column;
    }

    // The line without a special number hits no column; every other draw exactly one per section.
    for (int column = 0; column < TrendTable::columnCount(); ++column) {
        EXPECT_FALSE(table.hit(4, column));
    }
    EXPECT_EQ(table.numberColumn(4), -1);
    EXPECT_EQ(table.numberColumn(6), 25);
    for (int draw = 0; draw < table.draws(); ++draw) {
        for (const TrendSection& s : trendSections()) {
            int hits = 0;
            for (std::size_t c = s.first; c < s.first + s.count; ++c) {
                hits += table.hit(draw, static_cast<int>(c)) ? 1 : 0;
            }
            EXPECT_EQ(hits, draw == 4 ? 0 : 1) << "draw " << draw << ", " << text::toUtf8(s.name);
        }
    }
}

TEST(TrendTable, SummaryRowsAreTheOmissionFiguresAndTheLongestRun)
{
    const records::DrawHistory history = twelveDraws();
    const OmissionIndex index(history);

    struct Case {
        const char* column;
        const char* hits;
        const char* average;
        const char* max;
        const char* run;
    };
    // clang-format off
    const Case cases[] = {
        {"07", "3", "2.3", "7", "3"},   {"01", "2", "3.3", "10", "2"}, {"48", "0", "5.0", "5", "0"},
        {"49", "1", "2.5", "5", "1"},
        {"红波", "7", "0.6", "4", "3"}, {"马", "5", "1.2", "6", "4"},  {"金", "5", "1.2", "5", "3"},
    };
    // clang-format on
    const TrendTable table(index, 0);
    for (const Case& c : cases) {
        const int column = columnOf(c.column);
        EXPECT_EQ(table.summaryText(TrendSummaryRow::Hits, column), c.hits) << c.column;
        EXPECT_EQ(table.summaryText(TrendSummaryRow::AverageOmission, column), c.average) << c.column;
        EXPECT_EQ(table.summaryText(TrendSummaryRow::MaxOmission, column), c.max) << c.column;
        EXPECT_EQ(table.summaryText(TrendSummaryRow::MaxRun, column), c.run) << c.column;
    }

    // A window of the newest five draws counts only those: 07 07 07 38 12.
    const TrendTable last5(index, 5);
    EXPECT_EQ(last5.draws(), 5);
    EXPECT_EQ(last5.firstDraw(), 7);
    EXPECT_EQ(last5.cellText(0, columnOf("07")), "07");
    EXPECT_EQ(last5.cellText(0, columnOf("01")), "1");
    EXPECT_EQ(last5.maxRun(columnOf("07")), 3);
    EXPECT_EQ(last5.figures(columnOf("01")).max, 5);
    const OmissionTable omission = index.table(5);
    for (int column = 0; column < TrendTable::columnCount(); ++column) {
        EXPECT_EQ(last5.figures(column), omission.rows[trendColumns()[static_cast<std::size_t>(column)].row]);
    }
}

TEST(TrendTable, PrintedAsTabbedTextAndAsCsv)
{
    const records::DrawHistory history = twelveDraws();
    const TrendTable table(OmissionIndex(history), 2);
    const std::string out = text::toUtf8(trendText(table, history));

    std::vector<std::string> lines;
    for (std::size_t from = 0; from < out.size();) {
        const std::size_t end = out.find('\n', from);
        ASSERT_NE(end, std::string::npos) << "the last line has no LF";
        lines.push_back(out.substr(from, end - from));
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), 1U + 2U + 4U);
    EXPECT_TRUE(lines[0].starts_with("期数\t01\t02\t03\t")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("\t小尾\t大尾\t合小\t合大")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("2002011\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1"))
        << lines[1];
    EXPECT_TRUE(lines[2].starts_with("2002012\t2\t2\t2\t2\t2\t2\t2\t2\t2\t2\t2\t12\t")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("出现次数\t0\t")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("平均遗漏\t2.0\t")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("最大遗漏\t2\t")) << lines[5];
    EXPECT_TRUE(lines[6].starts_with("最大连出\t0\t")) << lines[6];
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), TrendTable::columnCount()) << line;
    }

    // The CSV holds the same fields in UTF-8, with CR LF.
    const std::string csv = trendCsv(table, history);
    std::string expected;
    for (std::string line : lines) {
        std::replace(line.begin(), line.end(), '\t', ',');
        expected += line + "\r\n";
    }
    EXPECT_EQ(csv, expected);
}

TEST(TrendTable, BoundaryIsTheFirstDrawFromFortyNineNumbers)
{
    const records::DrawHistory history = twelveDraws();
    const OmissionIndex index(history);
    EXPECT_EQ(TrendTable(index, 0).boundaryDraw(), 7);
    EXPECT_EQ(TrendTable(index, 6).boundaryDraw(), 1);
    EXPECT_EQ(TrendTable(index, 4).boundaryDraw(), -1); // before the window
    // From 2002-07-04 on: that draw and the four after it, the first one marked.
    const TrendTable since(index, kSinceFortyNine);
    EXPECT_EQ(since.draws(), 5);
    EXPECT_EQ(since.firstDraw(), 7);
    EXPECT_EQ(since.boundaryDraw(), 0);
    EXPECT_EQ(since.cellText(0, columnOf("07")), "07");
    EXPECT_EQ(since.cellText(0, columnOf("01")), "1");

    // A history of one range has no boundary.
    const records::DrawHistory later(history.begin() + 7, history.end());
    EXPECT_EQ(TrendTable(OmissionIndex(later), 0).boundaryDraw(), -1);
    EXPECT_EQ(TrendTable(OmissionIndex(later), kSinceFortyNine).draws(), 5);
    const records::DrawHistory earlier(history.begin(), history.begin() + 7);
    EXPECT_EQ(TrendTable(OmissionIndex(earlier), 0).boundaryDraw(), -1);
    EXPECT_EQ(TrendTable(OmissionIndex(earlier), kSinceFortyNine).draws(), 0);
}

// Both widenings of the range are marked, and 46 counts only from the draws from 47 numbers on.
TEST(TrendTable, EveryRangeStartIsMarked)
{
    records::DrawHistory history = {
        recordLine(1, "19960606", "45", "马", "金"), recordLine(2, "19960611", "01", "马", "金"),
        recordLine(3, "19960613", "01", "马", "金"), recordLine(4, "19960615", "46", "马", "金")};
    const records::DrawHistory later = twelveDraws();
    history.insert(history.end(), later.end() - 2, later.end());
    const OmissionIndex index(history);
    const TrendTable table(index, 0);
    EXPECT_EQ(table.eraStart(2).count, 47);
    EXPECT_EQ(table.eraStart(2).previous, 45);
    EXPECT_EQ(table.eraStart(4).count, 49);
    EXPECT_EQ(table.eraStart(4).previous, 47);
    EXPECT_EQ(table.eraStart(0).count, 0);
    EXPECT_EQ(table.eraStart(3).count, 0);
    EXPECT_EQ(table.numberCount(1), 45);
    EXPECT_EQ(table.numberCount(3), 47);
    EXPECT_EQ(table.numberCount(5), 49);
    for (const auto& [draw, text] : {std::pair{0, ""}, {1, ""}, {2, "1"}, {3, "46"}, {5, "2"}}) {
        EXPECT_EQ(table.cellText(draw, columnOf("46")), text) << draw;
    }
    EXPECT_EQ(table.figures(columnOf("46")).max, 2);     // the two draws after its hit
    EXPECT_EQ(table.figures(columnOf("48")).current, 2); // only the two draws from 49 numbers
    // A window that starts after a widening marks nothing before it.
    EXPECT_EQ(TrendTable(index, 3).eraStart(1).count, 49);
    EXPECT_EQ(TrendTable(index, 3).eraStart(0).count, 0);
}

} // namespace
