// Preparation of the statistics input: bracket filter, folding, half-width forms, class words.

#include "support/stats_samples.h"

#include "stats/text_preparation.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace helvord::stats {
namespace {

using namespace helvord::literals;

struct FilterCase {
    const char* input; // UTF-8
    const char* expected;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.input; }
};

class StatsBracketFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(StatsBracketFilter, DeletesTheSpans)
{
    EXPECT_EQ(text::toUtf8(filterBrackets(text::fromUtf8(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsBracketFilter,
    ::testing::Values(
        FilterCase{"05(06)07【08】", "0507"},
        FilterCase{"((a)b)", "b)"},              // nesting of one kind is not balanced
        FilterCase{"(1) x (1)", " x "},          // an identical span elsewhere goes in the same round
        FilterCase{"05(06 07", "05(06 07"},      // an opening mark without a closing mark stays
        FilterCase{"05)06 07", "05)06 07"},
        FilterCase{"【(x】y)", "y)"},             // 【】 first; its span swallows the other marks
        FilterCase{"a(b【c)d】e", "a(be"},
        FilterCase{"《x》〈y〉［z］｛w｝「v」『u』〔t〕（s）{r}<q>[p]〖o〗", ""},
        // A closing mark before the first opening mark closes nothing and stays.
        FilterCase{")05(", ")05("},
        FilterCase{"】x【y】", "】x"},
        FilterCase{")(a)(a)b", ")b"},
        // ... also when it comes to stand there through a deletion.
        FilterCase{"((1)2)(3)", "2)"},
        FilterCase{"【(】)(x)", ")"},
        // A deletion joins what is left of a chunk with the next; the joined text can be a span
        // that a later round deletes.
        FilterCase{"(x)((x)y)((y)z)", ""},
        FilterCase{"(x)(y)(a(y)z(x)k)((azk)m)", ""},
        FilterCase{"(a)(a)(a", "(a"},
        // Marks left open several deep, whose tails come to match after joins.
        FilterCase{"(x)(((x)((y)(((((x)(y)", "("},
        FilterCase{"(x)((((y)(((((x)(y)", "("},
        FilterCase{"", ""}));

TEST(StatsBracketFilterBytes, MarksAreFoundOnWholeCharacters)
{
    // 0xB0 0x28 is one double-byte character, so its second byte is no "(".
    const std::string text = "\xB0(x)y";
    EXPECT_EQ(filterBrackets(text), text);
    EXPECT_EQ(filterBrackets("\xB0\xA1(x)y"), "\xB0\xA1y");
    // A lone lead byte at the end is a character of its own.
    EXPECT_EQ(filterBrackets("(x)\xB0"), "\xB0");
}

TEST(StatsPreparation, WorkingTextAlwaysEndsInTwoLineBreaks)
{
    const FoldingTable none;
    EXPECT_EQ(prepareWorkingText("", true, true, true, none), "\r\n\r\n");
    EXPECT_EQ(prepareWorkingText("(", true, true, true, none), "(\r\n\r\n");
    EXPECT_EQ(prepareWorkingText("(05)", true, false, false, none), "\r\n\r\n");
    EXPECT_EQ(prepareWorkingText("(05)", false, false, false, none), "(05)\r\n\r\n");
}

TEST(StatsPreparation, FoldsTraditionalAndVariantCharactersKeepingTheLength)
{
    const FoldingTable folding = samples::folding();
    const std::string input = "龍馬雞鷄豬紅藍綠單雙頭餘兎鼡 x"_gbk;
    const std::string working = prepareWorkingText(input, false, false, false, folding);
    EXPECT_EQ(working, "龙马鸡鸡猪红蓝绿单双头余兔鼠 x\r\n\r\n"_gbk);
    EXPECT_EQ(working.size(), input.size() + 4);
}

TEST(StatsPreparation, LoneLeadByteAtTheEndIsKept)
{
    // After "\r\n\r\n" is appended the lead byte takes the CR with it; nothing is lost.
    EXPECT_EQ(prepareWorkingText("05\xB0", true, true, true, samples::folding()), "05\xB0\r\n\r\n");
}

struct HalfWidthCase {
    std::string input; // GBK
    std::string expected;
};

class StatsHalfWidth : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(StatsHalfWidth, ConvertsFullWidthForms)
{
    EXPECT_EQ(toHalfWidth(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsHalfWidth,
                         ::testing::Values(HalfWidthCase{"０１２３４５６７８９"_gbk, "0123456789"},
                                           HalfWidthCase{"ＡＺａｚ！～"_gbk, "AZaz!~"},
                                           HalfWidthCase{"　"_gbk, " "}, HalfWidthCase{"～★☆"_gbk, "~**"},
                                           HalfWidthCase{"中０５余"_gbk, "中05余"_gbk},
                                           HalfWidthCase{"\xA3", "\xA3"}));

struct ExpansionCase {
    const char* input; // UTF-8
    const char* expected;
    friend void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.input; }
};

class StatsExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(StatsExpansion, ReplacesClassWordsByTheirNumbers)
{
    EXPECT_EQ(text::toUtf8(expandClassWords(text::fromUtf8(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsExpansion,
    ::testing::Values(ExpansionCase{"龙", " 01 13 25 37 49 "},
                      ExpansionCase{"红单", " 01 07 13 19 23 29 35 45 "}, // not also 红 and 单
                      ExpansionCase{"11合", " 29 38 47 "},                // not 1 followed by 1合
                      ExpansionCase{"10合", " 19 28 37 46 "},
                      ExpansionCase{"1合", " 01 10 "},
                      ExpansionCase{"3余0尾", "3余 10 20 30 40 "},         // 0尾 (row 18) goes first
                      ExpansionCase{"鼠05", " 05 17 29 41 05"},
                      ExpansionCase{"大小", " 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 "
                                            "47 48 49  01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 "
                                            "20 21 22 23 24 "},
                      ExpansionCase{"无", "无"}));

TEST(StatsPreparation, TraditionalAndFullWidthFormsExpandInTheOverallCount)
{
    const FoldingTable folding = samples::folding();
    EXPECT_EQ(prepareWorkingText("龍"_gbk, false, true, true, folding), " 01 13 25 37 49 \r\n\r\n");
    EXPECT_EQ(prepareWorkingText("０５"_gbk, false, true, true, folding), "05\r\n\r\n");
    EXPECT_EQ(prepareWorkingText("３余０"_gbk, false, true, true, folding),
              " 03 06 09 12 15 18 21 24 27 30 33 36 39 42 45 48 \r\n\r\n");
    EXPECT_EQ(prepareWorkingText("３余０"_gbk, false, false, false, folding), "３余０\r\n\r\n"_gbk);
}

} // namespace
} // namespace helvord::stats
