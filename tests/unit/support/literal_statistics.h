/*
 * Builds the statistics report from raw GBK input as a reference for the engine, one group at a
 * time. For each group, prepareWorkingText applies these steps in order: the optional bracket
 * filter, character folding, half-width conversion when the group asks for it, and class-word
 * expansion for the overall group alone. buildSection then deletes the group's removed words and
 * counts each element. It prints a title with the full-width total, a zero line and one line per
 * count value. buildReport joins the sections in the order of the static table from groups(),
 * where indices 0 and 12 get special handling.
 */
#pragma once
// The statistics counter done the slow, obvious way: every step on the whole text, one group at a
// time, each group preparing its own working text, 115 replacement passes for the class words, one
// scan per element and the count lines found by trying every count value up to the text's length.
// The engine must give exactly the same bytes; tests and the benchmark compare the two.
//
// The one rule added to the steps as described: in the bracket filter a closing mark before the
// first opening mark of its pair closes nothing, so the span runs to the first closing mark after
// the opening mark, and the pair is done when there is none.

#include "stats/class_word_table.h"
#include "stats/folding_table.h"
#include "text/gbk.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace helvord::stats::literal {

// Works through the 14 pairs in table order. For each pair it cuts the span from the opening mark
// to its closing mark and deletes every copy of that span text at once, then repeats until a mark
// of the pair is missing. For example, "05(06)07(06)" loses both "(06)" in one pass, giving
// "0507". Spans removed for an earlier pair can take marks of a later pair with them.
inline std::string filterBrackets(std::string text)
{
    // Built once on first use and held in GBK, the encoding the text is searched in.
    static const std::vector<std::pair<std::string, std::string>> pairs = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [o, c] : std::vector<std::pair<const char*, const char*>>{
                 {"【", "】"}, {"（", "）"}, {"〔", "〕"}, {"(", ")"}, {"[", "]"}, {"{", "}"}, {"<", ">"},
                 {"《", "》"}, {"〖", "〗"}, {"〈", "〉"}, {"［", "］"}, {"｛", "｝"}, {"「", "」"}, {"『", "』"}}) {
            out.emplace_back(text::fromUtf8(o), text::fromUtf8(c));
        }
        return out;
    }();
    for (const auto& [open, close] : pairs) {
        for (;;) {
            const std::size_t a = text::find(text, open);
            std::size_t b = text::find(text, close);
            if (a == std::string::npos || b == std::string::npos) {
                break;
            }
            if (b < a) {
                b = text::find(text, close, a + open.size());
                if (b == std::string::npos) {
                    break;
                }
            }
            const std::string span = text.substr(a, b + close.size() - a);
            text = text::replaceAll(text, span, "");
        }
    }
    return text;
}

// Overwrites every two-byte character in place with the table's folded code, high byte first;
// single bytes are left alone and the text keeps its length.
inline std::string fold(std::string text, const FoldingTable& folding)
{
    for (std::size_t i = 0; i < text.size(); i += text::charLength(text, i)) {
        if (text::charLength(text, i) == 2) {
            const auto to = folding.fold(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
            text[i] = static_cast<char>(to >> 8);
            text[i + 1] = static_cast<char>(to & 0xFF);
        }
    }
    return text;
}

// Maps the full-width row, lead 0xA3 with trails 0xA1 to 0xFE, onto ASCII 0x21 to 0x7E. So the ３
// that fullWidth writes as A3 B3 becomes 0x21 + 0x12 = '3'. Four codes in row 0xA1 become a space,
// '~' or '*', and any other character is copied unchanged.
inline std::string halfWidth(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += text::charLength(text, i)) {
        if (text::charLength(text, i) == 1) {
            out += text[i];
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            out += static_cast<char>(0x21 + (trail - 0xA1));
        } else if (lead == 0xA1 && trail == 0xA1) {
            out += ' ';
        } else if (lead == 0xA1 && trail == 0xAB) {
            out += '~';
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            out += '*';
        } else {
            out += text.substr(i, 2);
        }
    }
    return out;
}

// Replaces each row's word, in row order, by its numbers as two-digit text with a space on each
// side, e.g. " 05 17 29 41 ". The spaces keep numbers apart from neighbouring digits: "41"
// directly followed by "01" would read "4101", which holds a false 10.
inline std::string expandClassWords(std::string text, const ClassWordTable& table)
{
    for (const ClassWordRow& row : table.rows()) {
        std::string numbers = " ";
        for (BallNumber n : row.numbers) {
            numbers += twoDigitText(n) + " ";
        }
        text = text::replaceAll(text, row.word, numbers);
    }
    return text;
}

// Appends two CR LF pairs, then filters, folds, converts and expands in that order. Folding comes
// before expansion, so a traditional form such as 龍 is expanded as 龙. Half-width conversion also
// comes first, so the full-width digits in a word such as ３余０ are matched as ASCII.
inline std::string prepareWorkingText(const std::string& raw, bool filter, bool half, bool expand,
                                      const FoldingTable& folding, const ClassWordTable& table)
{
    std::string w = raw + "\r\n\r\n";
    if (filter) {
        w = filterBrackets(w);
    }
    w = fold(w, folding);
    if (half) {
        w = halfWidth(w);
    }
    if (expand) {
        w = expandClassWords(w, table);
    }
    return w;
}

// One report section. title already carries the CR LF that leaves a blank line before it, and half
// selects half-width conversion. removed lists longer words deleted before counting, so that 红单 is
// not counted as 红. elements are printed in this order.
struct Group {
    std::string title;
    bool half;
    std::vector<std::string> removed;
    std::vector<std::string> elements;
};

inline std::vector<std::string> words(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> out;
    for (const char* w : utf8) {
        out.push_back(text::fromUtf8(w));
    }
    return out;
}

// Builds before + d + after for each d from from to to inclusive, e.g. range("", 1, 3, "合") gives
// 1合 2合 3合.
inline std::vector<std::string> range(const std::string& before, int from, int to, const std::string& after)
{
    std::vector<std::string> out;
    for (int d = from; d <= to; ++d) {
        out.push_back(text::fromUtf8(before + std::to_string(d) + after));
    }
    return out;
}

// Positions are fixed: buildSection treats index 0, the overall group, and index 12, the 合数 group,
// specially, so inserting a group before them shifts that handling.
inline const std::vector<Group>& groups()
{
    static const std::vector<Group> table = [] {
        std::vector<std::string> numbers;
        for (int n = 1; n <= 49; ++n) {
            std::string number = n < 10 ? "0" : "";
            number += std::to_string(n);
            numbers.push_back(number);
        }
        const auto t = [](const char* s) { return text::fromUtf8(s); };
        std::vector<Group> g;
        g.push_back({t("【综合统计】(总次数:"), true, {}, numbers});
        g.push_back({t("\r\n【生肖统计】(总次数:"), false, {},
                     words({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"})});
        g.push_back({t("\r\n【五行统计】(总次数:"), false, {}, words({"金", "木", "水", "火", "土"})});
        g.push_back({t("\r\n【尾数统计】(总次数:"), true, {}, range("", 0, 9, "尾")});
        g.push_back({t("\r\n【波色统计】(总次数:"), false, words({"红单", "红双", "蓝单", "蓝双", "绿单", "绿双"}),
                     words({"红", "绿", "蓝"})});
        g.push_back({t("\r\n【半波统计】(总次数:"), false, {}, words({"红单", "红双", "蓝单", "蓝双", "绿单", "绿双"})});
        g.push_back({t("\r\n【单双统计】(总次数:"), false,
                     words({"红单", "红双", "蓝单", "蓝双", "绿单", "绿双", "大单", "大双", "小单", "小双", "合单",
                            "合双", "0头单", "1头单", "2头单", "3头单", "4头单", "0头双", "1头双", "2头双", "3头双",
                            "4头双"}),
                     words({"单", "双"})});
        g.push_back({t("\r\n【大小统计】(总次数:"), false,
                     words({"大单", "大双", "小单", "小双", "大尾", "小尾", "合大", "合小"}), words({"大", "小"})});
        g.push_back({t("\r\n【半单双统计】(总次数:"), false, {}, words({"大单", "小单", "大双", "小双"})});
        g.push_back({t("\r\n【尾数大小统计】(总次数:"), false, {}, words({"大尾", "小尾"})});
        g.push_back({t("\r\n【合数单双统计】(总次数:"), false, {}, words({"合单", "合双"})});
        g.push_back({t("\r\n【合数大小统计】(总次数:"), false, {}, words({"合大", "合小"})});
        // Removing 0合尾 to 9合尾 first keeps a word such as 1合尾 from also counting as 1合.
        g.push_back({t("\r\n【合数统计】(总次数:"), true, range("", 0, 9, "合尾"), range("", 1, 13, "合")});
        g.push_back({t("\r\n【合尾统计】(总次数:"), true, {}, range("", 0, 9, "合尾")});
        g.push_back({t("\r\n【头数统计】(总次数:"), true,
                     words({"0头单", "1头单", "2头单", "3头单", "4头单", "0头双", "1头双", "2头双", "3头双", "4头双"}),
                     range("", 0, 4, "头")});
        g.push_back({t("\r\n【半头统计】(总次数:"), true, {},
                     words({"0头单", "0头双", "1头单", "1头双", "2头单", "2头双", "3头单", "3头双", "4头单", "4头双"})});
        g.push_back({t("\r\n【段数统计】(总次数:"), true, {}, range("", 1, 7, "段")});
        g.push_back({t("\r\n【模三类统计】(总次数:"), false, {}, range("3余", 0, 2, "")});
        g.push_back({t("\r\n【模四类统计】(总次数:"), false, {}, range("4余", 0, 3, "")});
        g.push_back({t("\r\n【模六类统计】(总次数:"), false, {}, range("6余", 0, 5, "")});
        g.push_back({t("\r\n【模七类统计】(总次数:"), false, {}, range("7余", 0, 6, "")});
        return g;
    }();
    return table;
}

// Each decimal digit becomes the two bytes 0xA3, 0xB0 + digit, so 12 gives １２ and 0 gives ０.
inline std::string fullWidth(std::size_t value)
{
    std::string out;
    for (char c : std::to_string(value)) {
        out += static_cast<char>(0xA3);
        out += static_cast<char>(0xB0 + (c - '0'));
    }
    return out;
}

inline std::string buildSection(std::size_t index, const std::string& input, bool filter,
                                const FoldingTable& folding, const ClassWordTable& table)
{
    const Group& g = groups()[index];
    // Only group 0 expands class words, so in every other section a word counts only as itself.
    std::string w = prepareWorkingText(input, filter, g.half, index == 0, folding, table);
    for (const std::string& r : g.removed) {
        w = text::replaceAll(w, r, "");
    }
    std::vector<std::size_t> counts(g.elements.size(), 0);
    // In the 合数 group, 11合, 12合 and 13合 are counted and then deleted before 1合 to 10合 are counted,
    // so 11合 is not also found as 1合.
    if (index == 12) {
        for (std::size_t e = 10; e < 13; ++e) {
            counts[e] = text::count(w, g.elements[e]);
        }
        for (std::size_t e = 10; e < 13; ++e) {
            w = text::replaceAll(w, g.elements[e], "");
        }
        for (std::size_t e = 0; e < 10; ++e) {
            counts[e] = text::count(w, g.elements[e]);
        }
    } else {
        for (std::size_t e = 0; e < g.elements.size(); ++e) {
            counts[e] = text::count(w, g.elements[e]);
        }
    }
    std::size_t total = 0;
    for (std::size_t c : counts) {
        total += c;
    }
    // A section other than the overall one is omitted when nothing counted; the overall section is
    // always printed, even for empty input.
    if (index != 0 && total == 0) {
        return "";
    }
    // Overall lines end with the number of labels in full-width digits, e.g. " (共５码)" after the
    // label's own trailing space; other sections end their lines with CR LF alone.
    const auto terminator = [&](std::size_t labels) {
        return index == 0 ? text::fromUtf8(" (共") + fullWidth(labels) + text::fromUtf8("码)\r\n") : std::string("\r\n");
    };
    std::string out = g.title + fullWidth(total) + text::fromUtf8("次)\r\n");
    std::string line;
    std::size_t labels = 0;
    for (std::size_t e = 0; e < counts.size(); ++e) {
        if (counts[e] == 0) {
            line += g.elements[e] + " ";
            ++labels;
        }
    }
    if (labels > 0) {
        out += text::fromUtf8("〖００次〗") + line + terminator(labels);
    }
    // Lines come from trying every count k from 1 upwards, so they appear in rising order. The
    // bound is the raw input length for the overall group and the working text length otherwise.
    const std::size_t limit = index == 0 ? input.size() : w.size();
    for (std::size_t k = 1; k <= limit; ++k) {
        line.clear();
        labels = 0;
        for (std::size_t e = 0; e < counts.size(); ++e) {
            if (counts[e] == k) {
                line += g.elements[e] + " ";
                ++labels;
            }
        }
        if (labels > 0) {
            // Counts below ten get a leading full-width zero: 9 gives ０９ and 10 gives １０, while
            // the total in the title is never padded.
            out += text::fromUtf8("〖") + (k < 10 ? fullWidth(0) : std::string()) + fullWidth(k) +
                   text::fromUtf8("次〗") + line + terminator(labels);
        }
    }
    return out;
}

// Concatenates every group's section in table order; empty sections add nothing, and the others
// bring their own leading CR LF.
inline std::string buildReport(const std::string& input, bool filter, const FoldingTable& folding,
                               const ClassWordTable& table)
{
    std::string report;
    for (std::size_t g = 0; g < groups().size(); ++g) {
        report += buildSection(g, input, filter, folding, table);
    }
    return report;
}

} // namespace helvord::stats::literal
