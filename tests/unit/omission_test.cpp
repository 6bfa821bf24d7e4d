// Omission of the special number over a window of draws: the rows, the figures of each row, the
// recorded zodiac and element of a draw, malformed lines, the series of a row and the two printed
// forms (tab lines and CSV).

#include "analysis/omission.h"
#include "model/attribute_catalogue.h"
#include "model/year_table.h"
#include "omission_row_of.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::analysis;
using namespace helvord::literals;

// A record line: key, date, flat numbers, the special number, its recorded zodiac (UTF-8) and
// element (UTF-8, the line's last two bytes).
std::string recordLine(int period, const std::string& special, const char* zodiac, const char* element)
{
    std::string p = std::to_string(period);
    p.insert(0, 3 - p.size(), '0');
    return "2024" + p + ",20240101,02,04,06,08,10,12," + special + "," + text::fromUtf8(zodiac) + "," +
           text::fromUtf8(element);
}

// Six draws, oldest first. Draw 0 is 01 recorded as 兔 and 金, as the year 2023 assigns it; the
// built-in year says 龙 and 火. No draw carries 48; only the newest carries 07; all are odd.
records::DrawHistory sixDraws()
{
    return {
        recordLine(1, "01", "兔", "金"), recordLine(2, "13", "龙", "火"), recordLine(3, "37", "龙", "木"),
        recordLine(4, "01", "龙", "火"), recordLine(5, "25", "龙", "金"), recordLine(6, "07", "狗", "木"),
    };
}

using helvord::testing::rowOf;

TEST(OmissionRows, NumbersThenEveryCatalogueClassLabelledAsInTooltips)
{
    const auto rows = omissionRows();
    const auto& classes = attributeCatalogue().classes();
    ASSERT_EQ(rows.size(), kOmissionNumberRows + classes.size());
    EXPECT_EQ(rows[0].label, "01");
    EXPECT_EQ(rows[48].label, "49");
    EXPECT_EQ(rows[49].label, "0尾"_gbk);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(rows[kOmissionNumberRows + i].label, classes[i].tooltipLabel);
        EXPECT_EQ(rows[kOmissionNumberRows + i].numbers, classes[i].numbers);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            EXPECT_NE(rows[i].label, rows[j].label) << "rows " << i << " and " << j;
        }
    }

    struct Case {
        const char* label;
        OmissionBasis basis;
        int size;
    };
    const Case cases[] = {
        {"01合", OmissionBasis::Number, 2},        {"0头（一门）", OmissionBasis::Number, 9},
        {"红波", OmissionBasis::Number, 17},       {"东　码", OmissionBasis::Number, 12},
        {"金号", OmissionBasis::Element, 10},      {"水号", OmissionBasis::Element, 8},
        {"金肖", OmissionBasis::Zodiac, 8},        {"龙", OmissionBasis::Zodiac, 5},
        {"鼠", OmissionBasis::Zodiac, 4},          {"家畜", OmissionBasis::Zodiac, 24},
        {"单笔画生肖", OmissionBasis::Zodiac, 25},
    };
    for (const Case& c : cases) {
        const OmissionRowInfo& row = rows[rowOf(c.label)];
        EXPECT_EQ(row.basis, c.basis) << c.label;
        EXPECT_EQ(row.numbers.size(), c.size) << c.label;
    }

    // In another year's tables the sign and element classes hold that year's numbers.
    for (const OmissionRowInfo& row : rows) {
        EXPECT_EQ(row.numbersIn(builtInYearTable()), row.numbers) << text::toUtf8(row.label);
    }
    const YearTable year2026(2026);
    EXPECT_EQ(rows[rowOf("龙")].numbersIn(year2026).listForm(), "03 15 27 39");
    EXPECT_EQ(rows[rowOf("马")].numbersIn(year2026).listForm(), "01 13 25 37 49");
    EXPECT_EQ(rows[rowOf("火号")].numbersIn(year2026).size(), 12);
    NumberSet domestic;
    for (const Zodiac sign :
         {Zodiac::Ox, Zodiac::Horse, Zodiac::Goat, Zodiac::Rooster, Zodiac::Dog, Zodiac::Pig}) {
        domestic |= year2026.numbersOf(sign);
    }
    EXPECT_EQ(rows[rowOf("家畜")].numbersIn(year2026), domestic);
    EXPECT_EQ(rows[rowOf("红波")].numbersIn(year2026), rows[rowOf("红波")].numbers);
}

// The expected share of a sign or element class counts every draw with the class's size in the
// tables of the draw's own lunar year; 码数 is its size in the newest draw's year.
TEST(Omission, ExpectedShareTakesEachDrawsOwnYear)
{
    const auto line = [](const char* key, const char* date, const char* special, const char* zodiac,
                         const char* element) {
        return std::string(key) + "," + date + ",02,04,06,08,10,12," + special + "," +
               text::fromUtf8(zodiac) + "," + text::fromUtf8(element);
    };
    const records::DrawHistory history = {
        line("2023001", "20230101", "07", "？", "？"), // tells no year: takes the first told, 2023
        line("2023050", "20230601", "01", "兔", "金"), // 01 is 兔 in 2023
        line("2024001", "20240101", "01", "兔", "金"), // before the new year of 2024: still 2023
        line("2024010", "20240601", "13", "龙", "水"), // 13 is 龙 in 2024
        line("2024011", "20240603", "xx", "龙", "水"), // no number: the year of the draw before, 2024
    };
    // Sizes by the rules: 龙 4 in 2023 and 5 in 2024, 兔 5 and 4, 水号 9 and 8, 火号 10 and 11;
    // 家畜 (牛 马 羊 鸡 狗 猪) 24 in both, as slot 1 holds 野兽 signs (兔, 龙) in both.
    struct Case {
        const char* label;
        int last;
        int size;        // in the newest draw's year
        double expected; // (sizes over the window's draws) / (49 × draws)
    };
    const Case cases[] = {
        {"龙", 0, 5, 22.0 / 245},    {"兔", 0, 4, 23.0 / 245},   {"水号", 0, 8, 43.0 / 245},
        {"火号", 0, 11, 52.0 / 245}, {"家畜", 0, 24, 24.0 / 49}, {"红波", 0, 17, 17.0 / 49},
        {"01", 0, 1, 1.0 / 49},      {"龙", 3, 5, 14.0 / 147},   {"龙", 2, 5, 5.0 / 49},
        {"兔", 1, 4, 4.0 / 49},
    };
    const OmissionIndex index(history);
    for (const Case& c : cases) {
        const OmissionTable table = index.table(c.last);
        const std::size_t row = rowOf(c.label);
        EXPECT_EQ(table.year, 2024) << c.label;
        EXPECT_EQ(table.size(row), c.size) << c.label << " last " << c.last;
        EXPECT_EQ(table.numbersOf(row).size(), c.size) << c.label;
        EXPECT_NEAR(table.expectedShare(row), c.expected, 1e-12) << c.label << " last " << c.last;
    }

    // The same window over draws that all belong to 2023: the sizes of 2023.
    const OmissionTable early = OmissionIndex({history[0], history[1], history[2]}).table();
    EXPECT_EQ(early.year, 2023);
    EXPECT_EQ(early.size(rowOf("龙")), 4);
    EXPECT_NEAR(early.expectedShare(rowOf("兔")), 5.0 / 49, 1e-12);

    // Without any draw: the built-in year's tables.
    const OmissionTable none = OmissionIndex(records::DrawHistory{}).table();
    EXPECT_EQ(none.year, kBuiltInYear);
    EXPECT_EQ(none.size(rowOf("龙")), 5);
    EXPECT_NEAR(none.expectedShare(rowOf("龙")), 5.0 / 49, 1e-12);
}

TEST(Omission, KnownRunsOverSixDraws)
{
    const OmissionIndex index(sixDraws());
    const OmissionTable table = index.table();
    ASSERT_EQ(table.draws, 6);
    EXPECT_EQ(index.malformedCount(), 0);

    struct Case {
        const char* label;
        OmissionFigures expected; // hits, current, max, average × 10
    };
    const Case cases[] = {
        {"48", {0, 6, 6, 60}},          // never hit: the whole window is one run
        {"07", {1, 0, 5, 25}},          // only the newest draw: the leading run is the longest
        {"单", {6, 0, 0, 0}},           // every draw
        {"01", {2, 2, 2, 13}},          // 4 / 3 = 1.33
        {"1头（二门）", {1, 4, 4, 25}}, // the current run beats the leading one
        {"3余1", {6, 0, 0, 0}},         // 01 13 37 01 25 07 all leave 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.rows[rowOf(c.label)], c.expected) << c.label;
    }
    EXPECT_DOUBLE_EQ(table.observedShare(rowOf("01")), 2.0 / 6.0);

    // At its longest absence: 48 (never hit), 01 and 1头 (current run = longest); not 07 (hit by
    // the newest draw after a longer leading run) nor 单 (hit every time).
    for (const char* label : {"48", "01", "1头（二门）"}) {
        EXPECT_TRUE(atLongestAbsence(table.rows[rowOf(label)])) << label;
    }
    for (const char* label : {"07", "单"}) {
        EXPECT_FALSE(atLongestAbsence(table.rows[rowOf(label)])) << label;
    }
}

TEST(Omission, SignAndElementClassesTakeTheDrawsRecordedValues)
{
    const OmissionTable table = OmissionIndex(sixDraws()).table();
    struct Case {
        const char* label;
        OmissionFigures expected;
    };
    // Under the built-in year 01 would be 龙 and 火, 13 水 and 25 金: 龙 would have 5 hits, 兔 and
    // 木肖 none, 金号 one, 水号 one.
    const Case cases[] = {
        {"龙", {4, 1, 1, 4}},    {"兔", {1, 5, 5, 25}},   {"木肖", {1, 5, 5, 25}}, {"土肖", {5, 0, 1, 2}},
        {"金肖", {0, 6, 6, 60}}, {"家畜", {1, 0, 5, 25}}, {"野兽", {5, 1, 1, 2}},  {"金号", {2, 1, 3, 13}},
        {"水号", {0, 6, 6, 60}}, {"火号", {2, 2, 2, 13}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.rows[rowOf(c.label)], c.expected) << c.label;
    }
}

TEST(Omission, MalformedLinesAreDrawsThatHitNothing)
{
    records::DrawHistory history = sixDraws();
    history.push_back(recordLine(7, "xx", "龙", "金")); // no number: its sign and element do not count
    history.push_back("");
    history.push_back(recordLine(9, "50", "龙", "金"));
    history.push_back(recordLine(10, "00", "龙", "金"));
    history.push_back(recordLine(11, "07", "？", "？")); // a number, but no sign or element recorded
    const OmissionIndex index(history);
    EXPECT_EQ(index.drawCount(), 11);
    EXPECT_EQ(index.malformedCount(), 4);

    const OmissionTable table = index.table();
    EXPECT_EQ(table.rows[rowOf("单")], (OmissionFigures{7, 0, 4, 5}));
    EXPECT_EQ(table.rows[rowOf("07")], (OmissionFigures{2, 0, 5, 30}));
    EXPECT_EQ(table.rows[rowOf("龙")].current, 6);
    EXPECT_EQ(table.rows[rowOf("狗")].current, 5);
    EXPECT_EQ(table.rows[rowOf("金号")].current, 6);
}

TEST(Omission, WindowsOfTheNewestDraws)
{
    const OmissionIndex index(sixDraws());
    EXPECT_EQ(index.table(0).rows, index.table(6).rows);
    EXPECT_EQ(index.table(100).rows, index.table().rows);
    EXPECT_EQ(index.windowSize(100), 6);
    EXPECT_EQ(index.windowSize(-3), 6);

    const OmissionTable last3 = index.table(3); // 01 25 07
    EXPECT_EQ(last3.draws, 3);
    EXPECT_EQ(last3.rows[rowOf("01")], (OmissionFigures{1, 2, 2, 10}));
    EXPECT_EQ(last3.rows[rowOf("13")], (OmissionFigures{0, 3, 3, 30}));
    EXPECT_EQ(last3.rows[rowOf("兔")], (OmissionFigures{0, 3, 3, 30}));
    const OmissionTable last1 = index.table(1);
    EXPECT_EQ(last1.rows[rowOf("07")], (OmissionFigures{1, 0, 0, 0}));
    EXPECT_EQ(last1.rows[rowOf("01")], (OmissionFigures{0, 1, 1, 10}));

    EXPECT_EQ(index.series(rowOf("01")), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(index.series(rowOf("01"), 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(index.series(rowOf("兔")), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(index.series(rowOf("48"), 2), (std::vector<int>{1, 2}));

    const OmissionTable empty = OmissionIndex(records::DrawHistory{}).table(50);
    EXPECT_EQ(empty.draws, 0);
    EXPECT_EQ(empty.rows[rowOf("01")], (OmissionFigures{0, 0, 0, 0}));
    EXPECT_EQ(empty.observedShare(rowOf("01")), 0.0);
    EXPECT_TRUE(OmissionIndex(records::DrawHistory{}).series(rowOf("01")).empty());
}

TEST(Omission, AverageRoundsHalfUpToOneDecimal)
{
    // 01 01 01 02: hits 3 of 4, (4 - 3) / 4 = 0.25.
    const OmissionIndex index({recordLine(1, "01", "龙", "火"), recordLine(2, "01", "龙", "火"),
                               recordLine(3, "01", "龙", "火"), recordLine(4, "02", "兔", "金")});
    const OmissionFigures f = index.table().rows[rowOf("01")];
    EXPECT_EQ(f.averageTenths, 3);
    EXPECT_EQ(averageText(f), "0.3");
    EXPECT_EQ(averageText(OmissionFigures{0, 0, 0, 123}), "12.3");
}

// The table, built from per-draw hit lists, agrees with each row's series, which tests the row's
// own class draw by draw: its newest value is the current omission, its peak the maximum and its
// zeros the hits.
TEST(Omission, TableAgreesWithEveryRowsSeries)
{
    const char* signs[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪", "？"};
    const char* elements[] = {"金", "木", "水", "火", "土", "？"};
    std::mt19937 random(15);
    records::DrawHistory history;
    for (int i = 0; i < 600; ++i) {
        const int n = static_cast<int>(random() % 52); // 0, 50 and 51 make malformed lines
        std::string special = n < 10 ? "0" : "";
        special += std::to_string(n);
        history.push_back(recordLine(i % 999, special, signs[random() % 13], elements[random() % 6]));
    }
    const OmissionIndex index(history);
    for (const int last : {0, 50, 1}) {
        const OmissionTable table = index.table(last);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const std::vector<int> series = index.series(r, last);
            ASSERT_EQ(static_cast<int>(series.size()), table.draws);
            const OmissionFigures& f = table.rows[r];
            EXPECT_EQ(f.current, series.back()) << r;
            EXPECT_EQ(f.max, *std::max_element(series.begin(), series.end())) << r;
            EXPECT_EQ(f.hits, std::count(series.begin(), series.end(), 0)) << r;
        }
    }
}

TEST(OmissionText, TabLinesInGbk)
{
    const std::string text = omissionText(OmissionIndex(sixDraws()).table());
    const std::string firstTwo = "01\t2\t2\t2\t1.3\n02\t0\t6\t6\t6.0\n";
    EXPECT_EQ(text.substr(0, firstTwo.size()), firstTwo);
    EXPECT_NE(text.find("\n"_gbk + "4头（五门）\t0\t6\t6\t6.0\n"_gbk), std::string::npos);
    EXPECT_NE(text.find("\n"_gbk + "龙\t4\t1\t1\t0.4\n"_gbk), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(omissionRows().size()));
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(OmissionCsv, HeaderRowsAndQuoting)
{
    const std::string csv = omissionCsv(OmissionIndex(sixDraws()).table());
    const std::string header =
        "类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏,理论出现率,实际出现率,95%区间下限,95%区间上限\r\n";
    EXPECT_EQ(csv.substr(0, header.size()), header);
    EXPECT_NE(csv.find("\r\n号码,07,1,1,0,5,2.5,0.0204,0.1667,0.0301,0.5635\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n波色,红波,17,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n码类,东　码,12,"), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(omissionRows().size() + 1));

    // Only the rows asked for, in the order asked.
    const std::vector<std::size_t> order = {rowOf("红波"), rowOf("07"), rowOf("龙")};
    const std::string some = omissionCsv(OmissionIndex(sixDraws()).table(), order);
    EXPECT_EQ(some.substr(0, header.size()), header);
    const std::string body = some.substr(header.size());
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 3);
    EXPECT_TRUE(body.starts_with("波色,红波,17,"));
    EXPECT_NE(body.find("\r\n号码,07,1,1,0,5,2.5,0.0204,0.1667,0.0301,0.5635\r\n生肖,龙,"),
              std::string::npos);

    struct Case {
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"红波", "红波"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" padded", "\" padded\""},
        {"inner blank", "inner blank"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(c.field), c.expected) << c.field;
    }
}

} // namespace
