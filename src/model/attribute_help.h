#pragma once
// The two explanations of the attribute classes: the tooltips of the kill check boxes, the
// statistics token buttons, a few help boxes and the navigation buttons, and the text of the
// attribute page. Both are generated from the attribute catalogue and the year rules; all texts
// are GBK.
//
// A tooltip is the small HTML subset of the balloon tips: "<font color=...>", "<br>" and the red
// rule "<hr color=red>". Blanks pad a class line so that every line of a family has the same width
// in columns (a GBK double-byte character counts two columns, an ASCII character one, so a width is
// simply a count of GBK bytes).

#include "model/attribute_catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace helvord {

// The two texts of the tooltip footer, each written "caption：value" ("官方网址：www.example"). The
// caption stays plain and the value is set in the footer's font tag; a text without the
// full-width colon is all value.
struct TooltipFooter {
    std::string webAddressLine; // GBK
    std::string contactLine;    // GBK
};

// How the footer is indented: two full-width spaces before each part, or four ASCII blanks.
enum class FooterIndent { FullWidth, Ascii };

// "　　官方网址：<font color=#000099>www.example</font>　　联系邮箱：<font color=#000099>...</font>"
std::string tooltipFooter(const TooltipFooter& footer, FooterIndent indent = FooterIndent::FullWidth);

// The head of a class tooltip, up to and including the red rule and the "<br>" after it:
// "<font color=#0000FF>0尾：10 20 30 40     (4码)</font><br><hr color=red><br>". The slot classes
// (01肖 .. 12肖) give the form of the statistics sign buttons: "<font color=#0000FF>龙： 01 13 25 37 49 ...".
std::string classTooltipHead(const AttributeClass& c);

// A class tooltip: its head and the footer.
std::string classTooltip(const AttributeClass& c, const TooltipFooter& footer,
                         FooterIndent indent = FooterIndent::FullWidth);

// The tooltip of navigation button b (1..10): "<font color=#0000FF>首页</font>"; empty outside 1..10.
std::string navButtonTooltip(int button);

// The help boxes of other pages that carry a fixed tooltip.
enum class FixedHelp { RecordQueryBox, QueryToStatistics, RecordDetails, FilterBrackets };

// objectName of the box (UTF-8) and its tooltip with the ASCII-indented footer.
std::string_view fixedHelpControl(FixedHelp help);
std::string fixedHelpTooltip(FixedHelp help, const TooltipFooter& footer);

// One tooltip bound to one control.
struct TooltipBinding {
    std::string controlName; // objectName, UTF-8
    std::string text;        // GBK
};

// Every tooltip of the window, 249 in all: the 120 kill check boxes ("A选择框_" + name), the 115
// statistics token buttons ("T按钮_" + token; the wave colours "T按钮_红波" ..), the four fixed
// help boxes and the ten navigation buttons. Kill boxes and token buttons follow catalogue order.
std::vector<TooltipBinding> attributeTooltips(const AttributeCatalogue& catalogue,
                                              const TooltipFooter& footer);

// The text of the attribute page, CR LF line ends: every class of the catalogue section by
// section, and the number-element tables of the years firstYear .. the catalogue's year.
std::string attributePageText(const AttributeCatalogue& catalogue = attributeCatalogue(),
                              int firstElementYear = 2004);

} // namespace helvord
