#include "model/attribute_help.h"

#include "text/gbk.h"

#include <array>
#include <optional>
#include <span>

namespace helvord {
namespace {

using namespace helvord::literals;
using F = AttributeFamily;

// UTF-8 literals of this file, converted once.
struct Texts {
    std::string colon = "："_gbk;
    std::string fullWidthSpace = "　"_gbk;
    std::string sizeWord = "码)"_gbk;
    std::string yearly = "（每年一变）"_gbk;
    std::string fixed = "（固定不变）"_gbk;
};

const Texts& texts()
{
    static const Texts t;
    return t;
}

constexpr const char* kHeadFont = "<font color=#0000FF>";
constexpr const char* kFooterFont = "<font color=#000099>";
constexpr const char* kHeadEnd = "</font><br><hr color=red><br>";
constexpr const char* kCrLf = "\r\n";

// "(25码)"
std::string sizeText(const AttributeClass& c)
{
    std::string text = "(";
    text += std::to_string(c.size());
    text += texts().sizeWord;
    return text;
}

// Blanks that bring a line of `used` columns, followed by the size text, to `width` columns; at
// least one blank.
std::string padTo(std::size_t width, std::size_t used, const std::string& size)
{
    const std::size_t taken = used + size.size();
    return std::string(width > taken ? width - taken : 1, ' ');
}

// The signs of a zodiac class separated by single blanks ("猴 鸡").
std::string signList(const AttributeClass& c)
{
    std::string out;
    for (Zodiac sign : c.signs) {
        if (!out.empty()) {
            out += ' ';
        }
        out += zodiacName(sign);
    }
    return out;
}

bool isZodiacClassFamily(F family)
{
    switch (family) {
    case F::ZodiacElement:
    case F::HeavenEarth:
    case F::FrontBack:
    case F::DomesticWild:
    case F::YinYang:
    case F::Fortune:
    case F::Strokes:
        return true;
    default:
        return false;
    }
}

// Width of a tooltip line from the label to the closing bracket of its size; none for the families
// without a size or with a fixed padding.
std::optional<std::size_t> tooltipWidth(const AttributeClass& c)
{
    switch (c.family) {
    case F::Tail:
        return 26;
    case F::SumTail:
        return 28;
    case F::DigitSum: // 01合 .. 09合 one column wider than 10合 .. 13合
        return !c.numbers.empty() && (*c.numbers.begin()).digitSum() >= 10 ? 26 : 27;
    case F::HalfHead:
        return 28;
    case F::HalfWave:
        return 39;
    case F::Parity:
    case F::Size:
    case F::SumParity:
    case F::SumSize:
    case F::TailSize:
        return 90;
    case F::SizeParity:
        return 52;
    case F::Head:
        return 50;
    case F::Wave:
        return 66;
    case F::Segment:
        return 32;
    case F::Mod3:
        return 64;
    case F::Mod4:
        return 52;
    case F::Mod6:
        return 39;
    case F::Mod7:
        return 33;
    default:
        return std::nullopt;
    }
}

// Splits "caption：value" after its first full-width colon.
std::pair<std::string, std::string> splitCaption(const std::string& line)
{
    const std::size_t colon = text::find(line, texts().colon);
    if (colon == std::string::npos) {
        return {std::string(), line};
    }
    const std::size_t valueStart = colon + texts().colon.size();
    return {line.substr(0, valueStart), line.substr(valueStart)};
}

struct FixedHelpDef {
    FixedHelp id;
    const char* control;
    const char* body; // after the opening font tag, UTF-8
};

// clang-format off
const std::array<FixedHelpDef, 4> kFixedHelp = {{
    {FixedHelp::RecordQueryBox, "G编辑框_数据",
     "此处可以查询往期平码、特码、期数、日期、年份：<br><br><br>"
     "(1).查询平码：输入四位数数据，即可查询落球序6个平码开某号的数据。<br>"
     "              如‘p106’表示查询第1个平码是开06号的往期数据；<br>"
     "                ‘p518’表示查询第5个平码是开18号的往期数据；<br>"
     "              注：p为小写字母，p1为第1平码，p2为第2平码，以此类推。<br><br>"
     "(2).查询特码：输入两位数特码，如‘08’；<br><br>"
     "(3).查询期数：输入三位数期数，如‘018、118’；<br><br>"
     "(4).查询日期：输入四位数日期，如1月8日输入‘0108’；<br><br>"
     "(5).查询年份：输入四位数年份，如‘1988、2014’。<br><br>"},
    {FixedHelp::QueryToStatistics, "G选择框_加入统计",
     "查询平码或特码同时显示下一期时，<br>才会把所查询到下一期相对应的数据加入统计（加入统计前会把统计数据清空）。<br>"
     "查询完毕后，请到【统计器】查看。"},
    {FixedHelp::RecordDetails, "F选择框_开奖记录显示详细项目",
     "开奖记录增加显示项目：总和、特头、特尾、特合、特单双、特大小、特波色、特合单双、特合大小、特尾大小、家野。"},
    {FixedHelp::FilterBrackets, "F选择框_统计时过滤括号内容",
     "统计时，支持过滤括号内容。支持14种括号类型：【】（）〔〕()[]{}<>《》〖〗〈〉［］｛｝「」『』。"},
}};

// The navigation buttons: the name in the control name, and the tooltip text.
struct NavButtonDef {
    const char* name;
    const char* tooltip;
};
const std::array<NavButtonDef, 10> kNavButtons = {{
    {"首页", "首页"}, {"统计器", "统计器"}, {"分析预测", "分析预测"}, {"开奖直播", "开奖直播"},
    {"备忘录", "备忘录"}, {"开奖记录", "开奖记录"}, {"号码属性", "号码属性"}, {"软件设置", "软件设置"},
    {"帮助", "帮助"}, {"报单", "随身报单（手机版）"},
}};
// clang-format on

const FixedHelpDef& fixedHelpDef(FixedHelp help)
{
    return kFixedHelp[static_cast<std::size_t>(help)];
}

// The statistics token button of a class: "T按钮_" + token; the wave colours keep their 波 form.
std::string tokenButtonName(const AttributeClass& c)
{
    const std::string& word = c.family == F::Wave ? c.label : *c.statsToken;
    return "T按钮_" + text::toUtf8(word);
}

} // namespace

std::string tooltipFooter(const TooltipFooter& footer, FooterIndent indent)
{
    const std::string gap = indent == FooterIndent::FullWidth
                                ? texts().fullWidthSpace + texts().fullWidthSpace
                                : std::string(4, ' ');
    std::string out;
    for (const std::string* line : {&footer.webAddressLine, &footer.contactLine}) {
        const auto [caption, value] = splitCaption(*line);
        out += gap + caption + kFooterFont + value + "</font>";
    }
    return out;
}

std::string classTooltipHead(const AttributeClass& c)
{
    const Texts& t = texts();
    std::string line;
    if (c.family == F::Slot) {
        // The statistics sign buttons: "龙： 01 13 25 37 49 ", every number followed by a blank.
        line = c.tooltipLabel + t.colon + ' ';
        for (BallNumber n : c.numbers) {
            line += twoDigitText(n) + ' ';
        }
    } else if (isZodiacClassFamily(c.family)) {
        line = c.tooltipLabel + t.colon + signList(c);
        if (c.family == F::ZodiacElement) {
            line += t.fixed;
        }
    } else {
        const bool blankAfterColon = c.family == F::Wave || c.family == F::NumberElement;
        line = c.tooltipLabel + t.colon + (blankAfterColon ? " " : "") + c.numbers.listForm();
        const std::string size = sizeText(c);
        if (c.family == F::NumberElement) {
            line += "   " + size + t.yearly;
        } else {
            line += padTo(tooltipWidth(c).value_or(0), line.size(), size) + size;
        }
    }
    return kHeadFont + line + kHeadEnd;
}

std::string classTooltip(const AttributeClass& c, const TooltipFooter& footer, FooterIndent indent)
{
    return classTooltipHead(c) + tooltipFooter(footer, indent);
}

std::string navButtonTooltip(int button)
{
    if (button < 1 || button > static_cast<int>(kNavButtons.size())) {
        return {};
    }
    return kHeadFont + text::fromUtf8(kNavButtons[static_cast<std::size_t>(button - 1)].tooltip) + "</font>";
}

std::string_view fixedHelpControl(FixedHelp help)
{
    return fixedHelpDef(help).control;
}

std::string fixedHelpTooltip(FixedHelp help, const TooltipFooter& footer)
{
    return kHeadFont + text::fromUtf8(fixedHelpDef(help).body) + kHeadEnd +
           tooltipFooter(footer, FooterIndent::Ascii);
}

std::vector<TooltipBinding> attributeTooltips(const AttributeCatalogue& catalogue,
                                              const TooltipFooter& footer)
{
    std::vector<TooltipBinding> out;
    for (const AttributeClass& c : catalogue.classes()) {
        if (c.kill) {
            out.push_back({"A选择框_" + text::toUtf8(c.kill->name), classTooltip(c, footer)});
        }
    }
    for (const AttributeClass& c : catalogue.classes()) {
        if (c.statsToken) {
            // The half-head buttons of the statistics page indent their footer with ASCII blanks.
            const FooterIndent indent =
                c.family == F::HalfHead ? FooterIndent::Ascii : FooterIndent::FullWidth;
            out.push_back({tokenButtonName(c), classTooltip(c, footer, indent)});
        }
    }
    for (const FixedHelpDef& def : kFixedHelp) {
        out.push_back({def.control, fixedHelpTooltip(def.id, footer)});
    }
    for (std::size_t b = 1; b <= kNavButtons.size(); ++b) {
        out.push_back({"图形按钮" + std::to_string(b) + "_" + kNavButtons[b - 1].name,
                       navButtonTooltip(static_cast<int>(b))});
    }
    return out;
}

namespace {

// A section of the attribute page: its header and the family it lists.
enum class PageLines {
    Plain,    // " 0尾：10 20 30 40"
    Sized,    // " 红：01 02 ... 46  (17码)", padded to the section's width
    Elements, // the number-element tables of the years, then the 五行肖 classes
    Zodiac,   // the slots, then the zodiac classes in pairs
    Position, // 码类: the four directions, then pairs
};

struct PageSection {
    const char* header;
    F family;
    PageLines lines;
    std::size_t width = 0; // Sized: columns of a line, its leading blank included
};

// clang-format off
const std::array<PageSection, 21> kPageSections = {{
    {"尾数类", F::Tail, PageLines::Plain},
    {"合尾类", F::SumTail, PageLines::Plain},
    {"合数类", F::DigitSum, PageLines::Plain},
    {"五行类", F::NumberElement, PageLines::Elements},
    {"生肖类", F::Slot, PageLines::Zodiac},
    {"段数类", F::Segment, PageLines::Plain},
    {"头数（门数）类", F::Head, PageLines::Plain},
    {"半头类", F::HalfHead, PageLines::Plain},
    {"波色类", F::Wave, PageLines::Sized, 63},
    {"半波类", F::HalfWave, PageLines::Sized, 40},
    {"半单双", F::SizeParity, PageLines::Sized, 53},
    {"模三类", F::Mod3, PageLines::Sized, 65},
    {"模四类", F::Mod4, PageLines::Sized, 53},
    {"模六类", F::Mod6, PageLines::Sized, 40},
    {"模七类", F::Mod7, PageLines::Sized, 34},
    {"单双类", F::Parity, PageLines::Sized, 91},
    {"合单双", F::SumParity, PageLines::Sized, 91},
    {"大小类", F::Size, PageLines::Sized, 91},
    {"大小尾", F::TailSize, PageLines::Sized, 91},
    {"合大小", F::SumSize, PageLines::Sized, 91},
    {"码　类", F::Position, PageLines::Position},
}};
// clang-format on

// The page's zodiac classes, in pairs.
constexpr std::array<F, 6> kZodiacPairFamilies = {F::HeavenEarth, F::FrontBack, F::DomesticWild,
                                                  F::YinYang,     F::Fortune,   F::Strokes};

// 码类: the four directions come first, then pairs; the widths of the two groups.
constexpr std::size_t kDirectionCount = 4;
constexpr std::size_t kDirectionWidth = 55;
constexpr std::size_t kPositionPairWidth = 91;

class PageWriter {
public:
    void line(const std::string& content) { text_ += content + kCrLf; }
    void blank() { text_ += kCrLf; }

    // " 0尾：10 20 30 40"
    void plain(const AttributeClass& c) { line(' ' + c.pageLabel + texts().colon + c.numbers.listForm()); }

    // " 红：01 02 ... 46  (17码)" in `width` columns.
    void sized(const AttributeClass& c, std::size_t width)
    {
        const std::string start = ' ' + c.pageLabel + texts().colon + c.numbers.listForm();
        const std::string size = sizeText(c);
        line(start + padTo(width, start.size(), size) + size);
    }

    // " 金肖：猴 鸡"
    void signs(const AttributeClass& c) { line(' ' + c.pageLabel + texts().colon + signList(c)); }

    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

void writeElementTables(PageWriter& page, const AttributeCatalogue& catalogue, int firstYear)
{
    const Texts& t = texts();
    page.line(" 号码（每年一变）："_gbk);
    page.blank();
    for (int year = firstYear; year <= catalogue.year(); ++year) {
        const YearTable table(year);
        page.line(" [" + std::to_string(year) + "年五行]"_gbk);
        for (Element element : kElements) {
            std::string line = ' ' + elementName(element) + t.colon + table.numbersOf(element).listForm();
            // The page has always carried one trailing blank on this line.
            if (year == 2023 && element == Element::Water) {
                line += ' ';
            }
            page.line(line);
        }
        page.blank();
    }
    page.line(" 生肖（固定不变）："_gbk);
    for (const AttributeClass& c : catalogue.classesOf(F::ZodiacElement)) {
        page.signs(c);
    }
}

void writeZodiac(PageWriter& page, const AttributeCatalogue& catalogue)
{
    page.line(" 生肖（01、02、03……肖。固定不变）："_gbk);
    for (const AttributeClass& c : catalogue.classesOf(F::Slot)) {
        page.plain(c);
    }
    page.blank();
    for (F family : kZodiacPairFamilies) {
        for (const AttributeClass& c : catalogue.classesOf(family)) {
            page.signs(c);
        }
        page.blank();
    }
}

void writePositions(PageWriter& page, const AttributeCatalogue& catalogue)
{
    const std::span<const AttributeClass> classes = catalogue.classesOf(F::Position);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (i < kDirectionCount) {
            page.sized(classes[i], kDirectionWidth);
            continue;
        }
        if ((i - kDirectionCount) % 2 == 0) {
            page.blank();
        }
        page.sized(classes[i], kPositionPairWidth);
    }
}

} // namespace

std::string attributePageText(const AttributeCatalogue& catalogue, int firstElementYear)
{
    PageWriter page;
    page.blank();
    for (const PageSection& section : kPageSections) {
        page.line(" 〓〓【"_gbk + text::fromUtf8(section.header) + "】〓〓"_gbk);
        switch (section.lines) {
        case PageLines::Plain:
            for (const AttributeClass& c : catalogue.classesOf(section.family)) {
                page.plain(c);
            }
            page.blank();
            break;
        case PageLines::Sized:
            for (const AttributeClass& c : catalogue.classesOf(section.family)) {
                page.sized(c, section.width);
            }
            page.blank();
            break;
        case PageLines::Elements:
            writeElementTables(page, catalogue, firstElementYear);
            page.blank();
            break;
        case PageLines::Zodiac:
            // Each pair of zodiac classes already ends with its empty line.
            writeZodiac(page, catalogue);
            break;
        case PageLines::Position:
            // The last section ends with its last line.
            writePositions(page, catalogue);
            break;
        }
    }
    return page.take();
}

} // namespace helvord
