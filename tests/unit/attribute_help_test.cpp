// The attribute tooltips and the attribute page against the texts they must produce byte for
// byte, and against the rules of the classes they explain.

#include "board/kill_options.h"
#include "model/attribute_help.h"
#include "shell/app_shell.h"
#include "stats/class_word_table.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace helvord {
namespace {

// Converts a UTF-8 literal to GBK bytes. The catalogue, the tooltips and the page all hold GBK, so
// expectations are written in readable UTF-8 and converted before they are compared.
std::string gbk(const char* utf8)
{
    return text::fromUtf8(utf8);
}

// Each line holds a caption, the full-width colon and a value. tooltipFooter splits each line at
// that colon and wraps only the value in the blue font, as kWideFooter shows.
const TooltipFooter kFooter{gbk("官方网址：www.helvord.example"), gbk("联系邮箱：support@helvord.example")};

// The footer as the tips carry it, with full-width and with ASCII indentation.
const char* const kWideFooter = "　　官方网址：<font color=#000099>www.helvord.example</font>"
                                "　　联系邮箱：<font color=#000099>support@helvord.example</font>";
// The same footer with four ASCII blanks in place of the two full-width spaces before each line.
// The fixed help boxes and the T按钮_0头双 and T按钮_4头单 tips expect this form.
const char* const kAsciiFooter = "    官方网址：<font color=#000099>www.helvord.example</font>"
                                 "    联系邮箱：<font color=#000099>support@helvord.example</font>";

// Maps each control name to its GBK tooltip text. emplace keeps the first text when a name
// repeats, so repeats are not caught here; BindEveryControlOnceWithTheWindowsNames looks for them.
std::map<std::string, std::string> bindingsByControl()
{
    std::map<std::string, std::string> out;
    for (const TooltipBinding& b : attributeTooltips(attributeCatalogue(), kFooter)) {
        out.emplace(b.controlName, b.text);
    }
    return out;
}

// Splits an expected tip into its own text and the footer, so the footer strings are written only
// once. An empty footer is used for the navigation buttons, whose tips end without one.
struct TipCase {
    const char* control;
    const char* head; // up to the footer, UTF-8
    const char* footer;
};

class ControlTooltip : public ::testing::TestWithParam<TipCase> {};

TEST_P(ControlTooltip, IsTheBalloonTextByteForByte)
{
    // Built once and shared by every parameter instance. Otherwise each case would rebuild the
    // whole binding list.
    static const std::map<std::string, std::string> tips = bindingsByControl();
    const TipCase& c = GetParam();
    const auto it = tips.find(c.control);
    ASSERT_NE(it, tips.end()) << c.control;
    // The comparison is made in UTF-8 so that a failure prints readable text. It is exact
    // equality, so every padding blank and tag counts.
    EXPECT_EQ(text::toUtf8(it->second), std::string(c.head) + c.footer);
}

// The closing font tag, red rule and line break that end every class head before the footer.
const char* const kRule = "</font><br><hr color=red><br>";
// Wraps a head in the blue font and appends the same ending as kRule. It uses literal
// concatenation, so the result is still a string literal that can go into a TipCase field.
#define TIP(text) "<font color=#0000FF>" text "</font><br><hr color=red><br>"

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tips, ControlTooltip, ::testing::Values(
    TipCase{"A选择框_尾0", TIP("0尾：10 20 30 40     (4码)"), kWideFooter},
    TipCase{"T按钮_0尾", TIP("0尾：10 20 30 40     (4码)"), kWideFooter},
    TipCase{"A选择框_尾1", TIP("1尾：01 11 21 31 41  (5码)"), kWideFooter},
    TipCase{"T按钮_1尾", TIP("1尾：01 11 21 31 41  (5码)"), kWideFooter},
    TipCase{"A选择框_合1", TIP("01合：01 10           (2码)"), kWideFooter},
    TipCase{"T按钮_1合", TIP("01合：01 10           (2码)"), kWideFooter},
    TipCase{"A选择框_合13", TIP("13合：49             (1码)"), kWideFooter},
    TipCase{"T按钮_13合", TIP("13合：49             (1码)"), kWideFooter},
    TipCase{"A选择框_合10", TIP("10合：19 28 37 46    (4码)"), kWideFooter},
    TipCase{"A选择框_红波",
            TIP("红波： 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46   (17码)"), kWideFooter},
    TipCase{"T按钮_红波",
            TIP("红波： 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46   (17码)"), kWideFooter},
    TipCase{"T按钮_蓝波",
            TIP("蓝波： 03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48      (16码)"), kWideFooter},
    TipCase{"T按钮_龙", TIP("龙： 01 13 25 37 49 "), kWideFooter},
    TipCase{"T按钮_鼠", TIP("鼠： 05 17 29 41 "), kWideFooter},
    TipCase{"A选择框_金号", TIP("金号： 02 03 10 11 24 25 32 33 40 41   (10码)（每年一变）"), kWideFooter},
    TipCase{"T按钮_水", TIP("水号： 12 13 20 21 28 29 42 43   (8码)（每年一变）"), kWideFooter},
    TipCase{"A选择框_金肖", TIP("金肖：猴 鸡（固定不变）"), kWideFooter},
    TipCase{"A选择框_土肖", TIP("土肖：牛 龙 羊 狗（固定不变）"), kWideFooter},
    TipCase{"A选择框_单笔画生肖", TIP("单笔画生肖：鼠 龙 蛇 马 鸡 猪"), kWideFooter},
    TipCase{"A选择框_家畜", TIP("家畜：牛 马 羊 鸡 狗 猪"), kWideFooter},
    TipCase{"A选择框_0头", TIP("0头（一门）：01 02 03 04 05 06 07 08 09      (9码)"), kWideFooter},
    TipCase{"A选择框_0头双", TIP("0头双：02 04 06 08     (4码)"), kWideFooter},
    TipCase{"T按钮_0头双", TIP("0头双：02 04 06 08     (4码)"), kAsciiFooter},
    TipCase{"T按钮_4头单", TIP("4头单：41 43 45 47 49  (5码)"), kAsciiFooter},
    TipCase{"A选择框_单",
            TIP("单：01 03 05 07 09 11 13 15 17 19 21 23 25 27 29 31 33 35 37 39 41 43 45 47 49      (25码)"),
            kWideFooter},
    TipCase{"A选择框_7余0", TIP("7余0：07 14 21 28 35 42 49  (7码)"), kWideFooter},
    TipCase{"G选择框_加入统计",
            "<font color=#0000FF>查询平码或特码同时显示下一期时，<br>"
            "才会把所查询到下一期相对应的数据加入统计（加入统计前会把统计数据清空）。<br>"
            "查询完毕后，请到【统计器】查看。</font><br><hr color=red><br>", kAsciiFooter},
    TipCase{"F选择框_统计时过滤括号内容",
            "<font color=#0000FF>统计时，支持过滤括号内容。支持14种括号类型：【】（）〔〕()[]{}<>《》〖〗〈〉［］｛｝「」『』。"
            "</font><br><hr color=red><br>", kAsciiFooter},
    TipCase{"图形按钮1_首页", "<font color=#0000FF>首页</font>", ""},
    TipCase{"图形按钮7_号码属性", "<font color=#0000FF>号码属性</font>", ""}));
// clang-format on

TEST(AttributeTooltips, RecordQueryHelpKeepsItsIndentedExampleLines)
{
    // Checks the tip in UTF-8. rfind with position 0 below is a starts-with test.
    const std::string tip = text::toUtf8(fixedHelpTooltip(FixedHelp::RecordQueryBox, kFooter));
    EXPECT_EQ(
        tip.rfind(
            "<font color=#0000FF>此处可以查询往期平码、特码、期数、日期、年份：<br><br><br>(1).查询平码：",
            0),
        0u);
    // Each example line starts after a <br> with an exact count of ASCII blanks: 14, 16 and 14
    // here. Any other count fails the find.
    EXPECT_NE(tip.find("的数据。<br>" + std::string(14, ' ') + "如‘p106’表示"), std::string::npos);
    EXPECT_NE(tip.find("数据；<br>" + std::string(16, ' ') + "‘p518’表示"), std::string::npos);
    EXPECT_NE(tip.find("数据；<br>" + std::string(14, ' ') + "注：p为小写字母"), std::string::npos);
    // The tip must end in this order: the year example, two breaks, kRule, then the ASCII-indented
    // footer.
    EXPECT_NE(tip.find("如‘1988、2014’。<br><br>" + std::string(kRule) + kAsciiFooter), std::string::npos);
    EXPECT_EQ(fixedHelpControl(FixedHelp::RecordQueryBox), "G编辑框_数据");
}

TEST(AttributeTooltips, BindEveryControlOnceWithTheWindowsNames)
{
    const std::vector<TooltipBinding> bindings = attributeTooltips(attributeCatalogue(), kFooter);
    // The total number of bindings. The loops below check which names must be among them.
    ASSERT_EQ(bindings.size(), 249u);
    std::set<std::string> names;
    for (const TooltipBinding& b : bindings) {
        // set::insert reports false for a name it already holds, so a control bound twice is named
        // in the failure.
        EXPECT_TRUE(names.insert(b.controlName).second) << "bound twice: " << b.controlName;
        EXPECT_FALSE(b.text.empty());
        // Every text is GBK of a UTF-8 literal: no character fell out as '?'.
        EXPECT_EQ(b.text.find('?'), std::string::npos) << b.controlName;
    }

    // The 120 kill check boxes of the pick board.
    std::size_t kills = 0;
    // Every option of every kill group needs a binding under its own control name. The count also
    // pins the board at 120 check boxes.
    for (const board::KillGroup& group : board::killGroups()) {
        for (const board::KillOption& option : group.options) {
            EXPECT_TRUE(names.count(option.controlName)) << option.controlName;
            ++kills;
        }
    }
    EXPECT_EQ(kills, 120u);

    // The 115 class-word buttons of the statistics page; the wave colours keep 波 in their names.
    ASSERT_EQ(stats::classWords().size(), 115u);
    for (const std::string& word : stats::classWords()) {
        // The control name is the GBK word converted back to UTF-8 and put after the button
        // prefix.
        std::string control = "T按钮_" + text::toUtf8(word);
        // Only the three colour words get 波 added. For example 红 becomes T按钮_红波, the control the
        // parameterised cases check; 红双 and the other words are left unchanged.
        if (word == gbk("红") || word == gbk("蓝") || word == gbk("绿")) {
            control += "波";
        }
        EXPECT_TRUE(names.count(control)) << control;
    }

    // The navigation buttons are numbered from 1 up to kNavButtonCount inclusive. navButtonTooltip
    // gives empty text for 0 and 11.
    for (int b = 1; b <= shell::kNavButtonCount; ++b) {
        EXPECT_TRUE(names.count(std::string(shell::navButtonName(b)))) << b;
    }
    for (FixedHelp help : {FixedHelp::RecordQueryBox, FixedHelp::QueryToStatistics, FixedHelp::RecordDetails,
                           FixedHelp::FilterBrackets}) {
        EXPECT_TRUE(names.count(std::string(fixedHelpControl(help))));
    }
}

// Every padded class line of a tooltip spans its family's width, from the label to ")".
TEST(AttributeTooltips, ClassLinesOfAFamilyAreEquallyWide)
{
    // Widths in GBK bytes, from the label up to the closing ")". Take 0尾 as an example: the label
    // is 3 bytes, the colon 2, "10 20 30 40" 11, then five blanks and "(4码)" at 5 bytes, which
    // adds up to 26.
    const std::map<AttributeFamily, std::size_t> widths = {
        {AttributeFamily::Tail, 26},       {AttributeFamily::SumTail, 28}, {AttributeFamily::HalfHead, 28},
        {AttributeFamily::HalfWave, 39},   {AttributeFamily::Parity, 90},  {AttributeFamily::Size, 90},
        {AttributeFamily::SumParity, 90},  {AttributeFamily::SumSize, 90}, {AttributeFamily::TailSize, 90},
        {AttributeFamily::SizeParity, 52}, {AttributeFamily::Head, 50},    {AttributeFamily::Wave, 66},
        {AttributeFamily::Segment, 32},    {AttributeFamily::Mod3, 64},    {AttributeFamily::Mod4, 52},
        {AttributeFamily::Mod6, 39},       {AttributeFamily::Mod7, 33},
    };
    const std::string open = "<font color=#0000FF>";
    for (const AttributeClass& c : attributeCatalogue().classes()) {
        const std::string head = classTooltipHead(c);
        // Every class head opens with the blue font tag. The line is what lies between that tag
        // and the first </font>.
        ASSERT_EQ(head.rfind(open, 0), 0u);
        const std::string line = head.substr(open.size(), head.find("</font>") - open.size());
        std::size_t width = 0;
        // GBK labels compare byte by byte, so 01合 to 09合 sort below 10合 and need 27 bytes, while
        // 10合 to 13合 need 26. For example, "13合：49" plus thirteen blanks and "(1码)" makes 26.
        if (c.family == AttributeFamily::DigitSum) {
            width = c.label < gbk("10合") ? 27 : 26;
        } else if (const auto it = widths.find(c.family); it != widths.end()) {
            width = it->second;
        } else {
            // Families in neither case, such as the element, zodiac and position families, are not
            // checked for width here.
            continue;
        }
        // A GBK double-byte character is two columns, an ASCII one: the width is the byte count.
        EXPECT_EQ(line.size(), width) << text::toUtf8(line);
        std::string size = "(";
        // The expected size suffix is built from the class size and the GBK 码, so (4码) for 0尾.
        size += std::to_string(c.size()) + gbk("码)");
        EXPECT_EQ(line.substr(line.size() - size.size()), size) << text::toUtf8(line);
        // The class numbers in list form, followed by a blank, must appear in the line. The
        // padding after the list starts with at least one blank.
        EXPECT_NE(line.find(c.numbers.listForm() + ' '), std::string::npos) << text::toUtf8(line);
    }
}

TEST(AttributeTooltips, FooterTakesItsCaptionsFromTheLines)
{
    // Without an indent argument the footer uses the full-width indent.
    EXPECT_EQ(text::toUtf8(tooltipFooter(kFooter)), kWideFooter);
    EXPECT_EQ(text::toUtf8(tooltipFooter(kFooter, FooterIndent::Ascii)), kAsciiFooter);
    // A line without the full-width colon is all value, also when two characters hold the colon's
    // bytes A3 BA across their boundary.
    const TooltipFooter bare{gbk("www.example.test"), std::string("\xB0\xA3\xBA\xA1", 4)};
    EXPECT_EQ(
        tooltipFooter(bare, FooterIndent::Ascii),
        "    <font color=#000099>www.example.test</font>    <font color=#000099>\xB0\xA3\xBA\xA1</font>");
    // Button numbers outside 1..kNavButtonCount give an empty tip.
    EXPECT_EQ(navButtonTooltip(0), "");
    EXPECT_EQ(navButtonTooltip(11), "");
}

// ---- The attribute page ----

std::vector<std::string> pageLines(const std::string& page)
{
    // Splits the page at each CRLF and drops the terminators. An empty string between two CRLFs
    // becomes an empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(page.substr(start, end - start));
    }
    // start reaches the page size only when the page ends with CRLF. Text after the last CRLF is
    // reported and left out of the result.
    EXPECT_EQ(start, page.size()) << "text after the last line end";
    return lines;
}

// " 金：02 03" -> {"金", "02 03", {2, 3}}; a class line cut at its colon, its numbers and its size
// ("(25码)") read when it lists numbers.
struct ClassLine {
    std::string label;
    std::string rest;
    NumberSet numbers;
    int size = -1;
};
// The label runs from byte 1, which skips the leading blank every page line has, up to the first
// full-width colon. rest is everything after that colon.
ClassLine splitClassLine(const std::string& line)
{
    ClassLine out;
    const std::string colon = gbk("：");
    const std::size_t at = text::find(line, colon);
    out.label = line.substr(1, at - 1);
    out.rest = line.substr(at + colon.size());
    return out;
}
// Reads rest word by word at ASCII blanks. For "(17码)", stoi reads "17码" as 17 and stops at the
// first non-digit. Every other word must be a number such as "01", and a word that is not one
// makes stoi throw, which fails the test.
ClassLine parseClassLine(const std::string& line)
{
    ClassLine out = splitClassLine(line);
    std::istringstream in(out.rest);
    for (std::string word; in >> word;) {
        if (word[0] == '(') {
            out.size = std::stoi(word.substr(1));
        } else {
            out.numbers.insert(BallNumber(std::stoi(word)));
        }
    }
    return out;
}

TEST(AttributePage, HasTheLayoutsSizeAndLineForm)
{
    const std::string page = attributePageText();
    // The page length is pinned to the exact byte count.
    EXPECT_EQ(page.size(), 10166u);
    ASSERT_EQ(page.substr(0, 2), "\r\n");
    // Together with the next check, every LF and every CR must belong to a CRLF pair.
    EXPECT_EQ(text::count(page, "\n"), text::count(page, "\r\n"));
    EXPECT_EQ(text::count(page, "\r"), text::count(page, "\r\n"));
    EXPECT_EQ(page.find('?'), std::string::npos);
    for (const std::string& line : pageLines(page)) {
        if (!line.empty()) {
            // Every non-empty line starts with a blank. splitClassLine relies on this when it
            // starts the label at byte 1.
            EXPECT_EQ(line[0], ' ') << text::toUtf8(line);
        }
    }
}

TEST(AttributePage, SectionsFollowTheCatalogueAndTheRules)
{
    const std::vector<std::string> lines = pageLines(attributePageText());
    const std::string head = gbk(" 〓〓【");
    std::vector<std::string> headers;
    std::map<std::string, std::size_t> widths; // header -> width of its sized lines (0: none)
    std::string section;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A section header starts with " 〓〓【". The name is what lies between that start and the
        // closing "】〓〓", kept in UTF-8 so it can be compared with the expected list.
        if (line.rfind(head, 0) == 0) {
            // A new section follows an empty line.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(lines[i - 1], "") << text::toUtf8(line);
            section =
                text::toUtf8(line.substr(head.size(), line.size() - head.size() - gbk("】〓〓").size()));
            headers.push_back(section);
            continue;
        }
        // Lines that end in the full-width colon introduce a sub-list, as " 号码（每年一变）：" does, and
        // are not class lines.
        const bool explains = line.size() >= 2 && line.substr(line.size() - 2) == gbk("：");
        if (line.empty() || section == "五行类" || explains) {
            continue; // the year tables are checked below
        }
        const ClassLine split = splitClassLine(line);
        // The label is looked up by its page form. The next checks require each class to appear
        // only once and its pageLabel to be exactly what the line shows.
        const AttributeClass* c = attributeCatalogue().find(split.label);
        ASSERT_NE(c, nullptr) << text::toUtf8(line);
        EXPECT_TRUE(seen.insert(c->label).second) << text::toUtf8(line);
        EXPECT_EQ(split.label, c->pageLabel);
        // Zodiac-based classes show their sign names joined by single blanks, in the class's
        // order. Slot classes such as 01肖 are excluded and go on to show numbers instead.
        if (!c->signs.empty() && c->family != AttributeFamily::Slot) {
            // A zodiac class lists its signs in their order.
            std::string signs;
            for (Zodiac sign : c->signs) {
                signs += (signs.empty() ? "" : " ") + zodiacName(sign);
            }
            EXPECT_EQ(split.rest, signs) << text::toUtf8(line);
            continue;
        }
        const ClassLine cl = parseClassLine(line);
        EXPECT_EQ(cl.numbers, c->numbers) << text::toUtf8(line);
        if (section == "码　类") {
            EXPECT_EQ(line.size(), c->label.find(gbk("　")) != std::string::npos ? 55u : 91u)
                << text::toUtf8(line);
        } else if (cl.size >= 0) {
            EXPECT_EQ(cl.size, c->size());
            // In the other sections, the first sized line of a section sets its width, because
            // emplace keeps the first value. Every later sized line of that section must match it.
            const std::size_t width = widths.emplace(section, line.size()).first->second;
            EXPECT_EQ(line.size(), width) << text::toUtf8(line);
        } else {
            // A line without a size is exactly a blank, the page label, the colon and the number
            // list, with no trailing padding.
            EXPECT_EQ(line, ' ' + c->pageLabel + gbk("：") + c->numbers.listForm());
        }
    }
    const std::vector<std::string> expected = {
        "尾数类", "合尾类", "合数类", "五行类", "生肖类", "段数类", "头数（门数）类",
        "半头类", "波色类", "半波类", "半单双", "模三类", "模四类", "模六类",
        "模七类", "单双类", "合单双", "大小类", "大小尾", "合大小", "码　类"};
    EXPECT_EQ(headers, expected);
    // Every class of the catalogue but the number elements (shown per year) is on the page.
    EXPECT_EQ(seen.size() + 5 + 5, attributeCatalogue().classes().size()); // 五行 and 五行肖 not parsed above

    const std::map<std::string, std::size_t> expectedWidths = {
        {"波色类", 63}, {"半波类", 40}, {"半单双", 53}, {"模三类", 65}, {"模四类", 53}, {"模六类", 40},
        {"模七类", 34}, {"单双类", 91}, {"合单双", 91}, {"大小类", 91}, {"大小尾", 91}, {"合大小", 91}};
    // widths[name] inserts 0 for a section that had no sized line, so a missing section fails
    // against its expected width.
    for (const auto& [name, width] : expectedWidths) {
        EXPECT_EQ(widths[name], width) << name;
    }
}

TEST(AttributePage, WritesTheElementTablesOfTwentyOneYears)
{
    const std::string page = attributePageText();
    const std::vector<std::string> lines = pageLines(page);
    // Returns the index of the " [YYYY年五行]" header. If none is found, it records a failure and
    // returns lines.size(), which the ASSERT_LT in the loop rejects, ending the test before any
    // out-of-range read.
    const auto yearAt = [&](int year) {
        const std::string header = " [" + std::to_string(year) + gbk("年五行]");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == header) {
                return i;
            }
        }
        ADD_FAILURE() << "no table of " << year;
        return lines.size();
    };
    // 2004 to 2024 inclusive makes the 21 tables.
    for (int year = 2004; year <= 2024; ++year) {
        const std::size_t at = yearAt(year);
        // The header needs five element lines after it and then a blank line at index at + 6.
        ASSERT_LT(at + 6, lines.size());
        const YearTable table(year);
        for (std::size_t e = 0; e < kElements.size(); ++e) {
            // The element lines follow the order of kElements.
            const std::string& line = lines[at + 1 + e];
            const ClassLine cl = parseClassLine(line);
            EXPECT_EQ(cl.label, elementName(kElements[e]));
            EXPECT_EQ(cl.numbers, table.numbersOf(kElements[e])) << year;
            // Only the 2023 water line ends in a blank. Every other element line must end without
            // one.
            const bool extraBlank = year == 2023 && kElements[e] == Element::Water;
            EXPECT_EQ(line.back() == ' ', extraBlank) << year << text::toUtf8(line);
        }
        EXPECT_EQ(lines[at + 6], "");
    }
    EXPECT_EQ(page.find(gbk("[2003年")), std::string::npos);
    EXPECT_EQ(page.find(gbk("[2025年")), std::string::npos);
    // These two whole lines, bounded by CRLF, match the 金号 and 水 lists of the 2023 catalogue,
    // including the blank after 49.
    EXPECT_NE(page.find(gbk("\r\n 金：01 02 09 10 23 24 31 32 39 40\r\n")), std::string::npos);
    EXPECT_NE(page.find(gbk("\r\n 水：11 12 19 20 27 28 41 42 49 \r\n")), std::string::npos);

    // The 2024 table is what the kill options 金号 .. 土号 strike.
    const std::size_t at2024 = yearAt(2024);
    // Collects the number-element kill options in board order. The comparison below pairs the e-th
    // option with the e-th line of the table, so the board's option order must follow kElements.
    std::vector<NumberSet> struck;
    for (const board::KillGroup& group : board::killGroups()) {
        for (const board::KillOption& option : group.options) {
            if (option.attribute->family == AttributeFamily::NumberElement) {
                struck.push_back(option.attribute->numbers);
            }
        }
    }
    ASSERT_EQ(struck.size(), 5u);
    for (std::size_t e = 0; e < 5; ++e) {
        EXPECT_EQ(parseClassLine(lines[at2024 + 1 + e]).numbers, struck[e]);
    }
    // Index at + 3 is the third element line, water, and it is pinned to its exact 2024 text.
    EXPECT_EQ(lines[at2024 + 3], gbk(" 水：12 13 20 21 28 29 42 43"));
}

TEST(AttributePage, QuotesTheExamplesLines)
{
    const std::string page = attributePageText();
    for (const char* line : {
             "\r\n 01合：01 10\r\n",
             "\r\n 红：01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46  (17码)\r\n",
             "\r\n 号码（每年一变）：\r\n\r\n [2004年五行]\r\n",
             "\r\n 生肖（固定不变）：\r\n 金肖：猴 鸡\r\n 木肖：虎 兔\r\n 水肖：鼠 猪\r\n 火肖：蛇 马\r\n "
             "土肖：牛 龙 羊 狗\r\n\r\n",
             "\r\n 生肖（01、02、03……肖。固定不变）：\r\n 01肖：01 13 25 37 49\r\n",
             "\r\n 12肖：12 24 36 48\r\n\r\n 天肖：牛 兔 龙 马 猴 猪\r\n 地肖：鼠 虎 蛇 羊 鸡 狗\r\n\r\n",
             "\r\n 单笔画生肖：鼠 龙 蛇 马 鸡 猪\r\n 双笔画生肖：牛 虎 兔 羊 猴 狗\r\n\r\n "
             "〓〓【段数类】〓〓\r\n",
             "\r\n 0头（一门）：01 02 03 04 05 06 07 08 09\r\n",
             "\r\n 北　码：01 02 03 04 05 06 43 44 45 46 47 48 49  (13码)\r\n\r\n 前落码：",
             "\r\n 右边码：05 06 07 12 13 14 19 20 21 25 26 27 28 32 33 34 35 39 40 41 42 46 47 48 49  "
             "(25码)\r\n",
         }) {
        // Each snippet starts and ends at a line break, so it only matches whole lines in that
        // exact order.
        EXPECT_NE(page.find(gbk(line)), std::string::npos) << line;
    }
    // The page starts with CRLF and then the 尾数类 header, since rfind with position 0 tests for a
    // prefix.
    EXPECT_EQ(page.rfind(gbk("\r\n 〓〓【尾数类】〓〓\r\n 0尾：10 20 30 40\r\n"), 0), 0u);
    // The page ends on a sized line and a CRLF.
    EXPECT_EQ(page.substr(page.size() - 8), gbk("(25码)\r\n"));
}

} // namespace
} // namespace helvord
