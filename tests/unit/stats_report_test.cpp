// The statistics engine's counts and report.

#include "support/stats_samples.h"

#include "stats/stat_groups.h"
#include "stats/statistics_engine.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace helvord::stats {
namespace {

using namespace helvord::literals;

// Converts the UTF-8 input to GBK, builds the report with the sample folding table and converts
// the result back, so expected reports can be written as UTF-8 literals.
std::string report(const std::string& inputUtf8, bool filter = false)
{
    return text::toUtf8(buildReport(text::fromUtf8(inputUtf8), filter, samples::folding()));
}

// Joins times copies of s; zero or a negative count gives an empty string.
std::string repeat(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

// The total of 7 is 01 twice, 02 once and 鼠 expanded into 05 17 29 41 in the overall section. The
// zodiac section counts the word itself once. No other group's words occur, so those sections are
// left out.
TEST(StatsReport, WorkedExample)
{
    EXPECT_EQ(report("01 01 02 鼠"),
              "【综合统计】(总次数:７次)\r\n"
              "〖００次〗03 04 06 07 08 09 10 11 12 13 14 15 16 18 19 20 21 22 23 24 25 26 27 28 30 31 32 33 34 "
              "35 36 37 38 39 40 42 43 44 45 46 47 48 49  (共４３码)\r\n"
              "〖０１次〗02 05 17 29 41  (共５码)\r\n"
              "〖０２次〗01  (共１码)\r\n"
              "\r\n"
              "【生肖统计】(总次数:１次)\r\n"
              "〖００次〗牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 \r\n"
              "〖０１次〗鼠 \r\n");
}

// Empty input still prints the overall section with all 49 numbers on the zero line; every other
// section totals zero and is dropped.
TEST(StatsReport, EmptyInputGivesTheOverallSectionAlone)
{
    std::string zeroLine = "〖００次〗";
    for (int n = 1; n <= 49; ++n) {
        zeroLine += n < 10 ? "0" : "";
        zeroLine += std::to_string(n) + " ";
    }
    // Each label is followed by a space and the terminator begins with one, hence the two spaces
    // before (共.
    EXPECT_EQ(report(""), "【综合统计】(总次数:０次)\r\n" + zeroLine + " (共４９码)\r\n");
    EXPECT_EQ(report("", true), report(""));
}

struct CountCase {
    std::string text; // GBK
    std::string word;
    std::size_t count;
};

class StatsCountOccurrences : public ::testing::TestWithParam<CountCase> {};

TEST_P(StatsCountOccurrences, CountsNonOverlappingWholeCharacterMatches)
{
    EXPECT_EQ(countOccurrences(GetParam().text, GetParam().word), GetParam().count);
}

// After a match the search resumes past it, so "111" holds one "11" and "1111" holds two. A match
// may straddle neighbouring numbers, as "10" inside "0101" shows.
INSTANTIATE_TEST_SUITE_P(Cases, StatsCountOccurrences,
                         ::testing::Values(CountCase{"0101", "01", 2}, CountCase{"0101", "10", 1},
                                           CountCase{"111", "11", 1}, CountCase{"1111", "11", 2},
                                           CountCase{"149", "14", 1}, CountCase{"149", "49", 1},
                                           CountCase{"鼠鼠x鼠"_gbk, "鼠"_gbk, 3},
                                           CountCase{"\xB0\x31\x31", "11", 0}, // 0xB0 takes the first 1
                                           CountCase{"", "01", 0}));

// Element 0 of countGroups' result is the overall group, whose counts are indexed by number minus
// one.
TEST(StatsReport, DigitsCountWhereverTheyStand)
{
    // "0101": 01 twice and 10 once; "111": 11 once; "149": 14 and 49 once each.
    const auto counts = [](const std::string& input) { return countGroups(input, false, samples::folding())[0]; };
    EXPECT_EQ(counts("0101")[0], 2U);
    EXPECT_EQ(counts("0101")[9], 1U);
    EXPECT_EQ(counts("111")[10], 1U);
    EXPECT_EQ(counts("149")[13], 1U);
    EXPECT_EQ(counts("149")[48], 1U);
    // Indices 0, 3 and 8 are 01, 04 and 09, none of which occurs in "149".
    EXPECT_EQ(counts("149")[0] + counts("149")[3] + counts("149")[8], 0U);
}

// Count labels below ten get a leading full-width zero, as in ０９, while １０, １００ and the totals get
// no padding.
TEST(StatsReport, CountLabelsHaveTwoDigitsAtLeastAndTotalsNone)
{
    EXPECT_NE(report(repeat("05 ", 7)).find("(总次数:７次)\r\n"), std::string::npos);
    EXPECT_NE(report(repeat("05 ", 9)).find("〖０９次〗05  (共１码)\r\n"), std::string::npos);
    EXPECT_NE(report(repeat("05 ", 10)).find("〖１０次〗05  (共１码)\r\n"), std::string::npos);
    EXPECT_NE(report(repeat("05 ", 100)).find("〖１００次〗05  (共１码)\r\n"), std::string::npos);
    EXPECT_NE(report(repeat("05 ", 123)).find("(总次数:１２３次)"), std::string::npos);
}

TEST(StatsReport, AGroupWhoseWordsNeverOccurIsAbsent)
{
    const std::string r = report("01 02 大");
    EXPECT_EQ(r.find("【生肖统计】"), std::string::npos);
    EXPECT_EQ(r.find("【波色统计】"), std::string::npos);
    // Sections after the first begin with CR LF, which follows the previous section's final CR LF
    // and leaves a blank line.
    EXPECT_NE(r.find("\r\n\r\n【大小统计】(总次数:１次)\r\n〖００次〗小 \r\n〖０１次〗大 \r\n"), std::string::npos);
}

// Elements are listed in the group's own order, red, green, blue, not in the order of the input.
TEST(StatsReport, ColourGroupListsRedGreenBlue)
{
    const std::string r = report("蓝 绿 红 红");
    EXPECT_NE(r.find("【波色统计】(总次数:４次)\r\n〖０１次〗绿 蓝 \r\n〖０２次〗红 \r\n"), std::string::npos);
    // Every element occurs: no zero line.
    EXPECT_NE(report("蓝 绿 红").find("【波色统计】(总次数:３次)\r\n〖０１次〗红 绿 蓝 \r\n"), std::string::npos);
}

// 红单 is removed from the 波色 and 单双 groups before they count, so neither 红 nor 单 is found there.
// The overall section expands 红单 into eight numbers.
TEST(StatsReport, HalfWaveWordsCountOnlyAsHalfWaves)
{
    const std::string r = report("红单");
    EXPECT_NE(r.find("【半波统计】(总次数:１次)\r\n〖００次〗红双 蓝单 蓝双 绿单 绿双 \r\n〖０１次〗红单 \r\n"),
              std::string::npos);
    EXPECT_EQ(r.find("【波色统计】"), std::string::npos);
    EXPECT_EQ(r.find("【单双统计】"), std::string::npos);
    EXPECT_NE(r.find("〖０１次〗01 07 13 19 23 29 35 45  (共８码)"), std::string::npos);
}

// In the 合数 group, 11合 to 13合 are counted and removed before the shorter words, so 11合 is not also
// counted as 1合.
TEST(StatsReport, DigitSumElevenIsNeverAlsoOne)
{
    const std::string r = report("11合");
    EXPECT_NE(r.find("【合数统计】(总次数:１次)\r\n〖００次〗1合 2合 3合 4合 5合 6合 7合 8合 9合 10合 12合 13合 \r\n"
                     "〖０１次〗11合 \r\n"),
              std::string::npos);
    EXPECT_NE(r.find("〖０１次〗29 38 47  (共３码)"), std::string::npos);
    EXPECT_NE(report("1合").find("〖０１次〗1合 \r\n"), std::string::npos);
}

// Only the overall section turns full-width digits into ASCII before expanding, so ３余０ yields
// sixteen numbers there but matches nothing in the 模三类 section.
TEST(StatsReport, FullWidthRemainderWordCountsOnlyInTheOverallCount)
{
    const std::string r = report("３余０");
    EXPECT_EQ(r.find("【模三类统计】"), std::string::npos);
    EXPECT_NE(r.find("【综合统计】(总次数:１６次)"), std::string::npos);
    EXPECT_NE(report("3余0").find("【模三类统计】(总次数:１次)\r\n〖００次〗3余1 3余2 \r\n〖０１次〗3余0 \r\n"),
              std::string::npos);
}

// 龍 folds to 龙, which counts in the zodiac section and expands to 01 13 25 37 49; the full-width
// ０５ counts as 05.
TEST(StatsReport, TraditionalCharactersCountAsSimplified)
{
    const std::string r = report("龍 ０５");
    EXPECT_NE(r.find("【生肖统计】(总次数:１次)\r\n〖００次〗鼠 牛 虎 兔 蛇 马 羊 猴 鸡 狗 猪 \r\n〖０１次〗龙 \r\n"),
              std::string::npos);
    EXPECT_NE(r.find("〖０１次〗01 05 13 25 37 49  (共６码)"), std::string::npos);
}

// With the filter, each bracketed span is removed together with its marks, so 06 and 08 vanish;
// without it, every number counts.
TEST(StatsReport, BracketFilterOnlyWhenAsked)
{
    EXPECT_NE(report("05(06)07【08】", true).find("〖０１次〗05 07  (共２码)"), std::string::npos);
    EXPECT_NE(report("05(06)07【08】", false).find("〖０１次〗05 06 07 08  (共４码)"), std::string::npos);
}

// Every prefix of these bytes must still give a report beginning with the overall title. The bytes
// include NUL, high bytes and a lead byte cut from its trail.
TEST(StatsReport, AnyBytesGiveAReport)
{
    const std::string bytes("\0\x80\xFF\xB0\x7F\x81", 6);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const std::string r = buildReport(bytes.substr(0, cut), true, samples::folding());
        EXPECT_EQ(r.rfind("【综合统计】(总次数:"_gbk, 0), 0U);
    }
}

// The input holds a word of every group, so every section is non-empty, and joining them in table
// order must reproduce the full report.
TEST(StatsReport, SectionsFollowTheGroupTable)
{
    const auto& groups = statGroups();
    ASSERT_EQ(groups.size(), kStatGroupCount);
    const std::string input = "01 鼠 金 0尾 红 红单 单 大 大单 大尾 合单 合大 1合 1合尾 0头 0头单 1段 3余0 4余0 6余0 7余0"_gbk;
    std::string joined;
    for (const StatGroup& g : groups) {
        const std::string section = buildSection(g, input, false, samples::folding());
        EXPECT_FALSE(section.empty()) << text::toUtf8(g.title);
        joined += section;
    }
    EXPECT_EQ(buildReport(input, false, samples::folding()), joined);
}

} // namespace
} // namespace helvord::stats
