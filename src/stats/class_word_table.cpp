/*
 * Builds the class-word table: an ordered list of class words written in UTF-8 and converted to
 * GBK, each matched to a catalogue class by its statistics token, with a number text written for
 * each row. The word list is built once on first use. The table for the built-in catalogue is
 * obtained through forYearInUse.
 */
#include "stats/class_word_table.h"

#include "text/gbk.h"

#include <stdexcept>
#include <utility>

namespace helvord::stats {
namespace {

std::vector<std::string> buildClassWords()
{
    // The counts add up to 115 words: 17 + 10 + 21 + 10 + 13 + 15 + 2 + 7 + 20.
    std::vector<std::string> utf8 = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪",
                                     "金", "木", "水", "火", "土"};
    for (int d = 0; d <= 9; ++d) {
        utf8.push_back(std::to_string(d) + "尾");
    }
    for (const char* w : {"红双", "红单", "蓝双", "蓝单", "绿双", "绿单", "红", "绿", "蓝", "大单", "小单",
                          "大双", "小双", "大尾", "小尾", "合单", "合双", "合大", "合小", "大", "小"}) {
        utf8.emplace_back(w);
    }
    for (int d = 0; d <= 9; ++d) {
        utf8.push_back(std::to_string(d) + "合尾");
    }
    // Longer sums first, so that "11合" is replaced before "1合" could take part of it.
    for (int s : {11, 12, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        utf8.push_back(std::to_string(s) + "合");
    }
    // The parity loop is outermost, so all "h头单" and "h头双" rows come before the bare "h头" rows
    // they contain, e.g. "3头单" before "3头".
    for (const char* parity : {"单", "双", ""}) {
        for (int h = 0; h <= 4; ++h) {
            utf8.push_back(std::to_string(h) + "头" + parity);
        }
    }
    // These come after every longer word that contains them, such as "红单", "合双" and "0头单".
    utf8.emplace_back("单");
    utf8.emplace_back("双");
    for (int k = 1; k <= 7; ++k) {
        utf8.push_back(std::to_string(k) + "段");
    }
    // Each modulus m gives m rows, "m余0" to "m余(m-1)": 3 + 4 + 6 + 7 = 20 rows.
    for (int m : {3, 4, 6, 7}) {
        for (int r = 0; r < m; ++r) {
            utf8.push_back(std::to_string(m) + "余" + std::to_string(r));
        }
    }
    std::vector<std::string> words;
    words.reserve(utf8.size());
    for (const std::string& w : utf8) {
        // The rows hold GBK bytes, so each word is converted from UTF-8 here.
        words.push_back(text::fromUtf8(w));
    }
    return words;
}

} // namespace

std::string numberText(const NumberSet& numbers)
{
    // For {5, 17} this gives " 05 17 "; an empty set gives " ".
    std::string out = " ";
    for (BallNumber n : numbers) {
        out += twoDigitText(n);
        out += ' ';
    }
    return out;
}

ClassWordTable::ClassWordTable(std::vector<ClassWordRow> rows) : rows_(std::move(rows))
{
    for (ClassWordRow& row : rows_) {
        row.numberText = numberText(row.numbers);
    }
}

const std::vector<std::string>& classWords()
{
    static const std::vector<std::string> words = buildClassWords();
    return words;
}

ClassWordTable makeClassWordTable(const AttributeCatalogue& catalogue)
{
    std::vector<ClassWordRow> rows;
    rows.reserve(classWords().size());
    for (const std::string& word : classWords()) {
        // The first class whose statistics token equals the word wins.
        const AttributeClass* found = nullptr;
        for (const AttributeClass& c : catalogue.classes()) {
            if (c.statsToken && *c.statsToken == word) {
                found = &c;
                break;
            }
        }
        if (found == nullptr) {
            throw std::logic_error("class word without a catalogue class: " + text::toUtf8(word));
        }
        // The number text is left empty here; the constructor fills it in.
        rows.push_back({word, found->numbers, {}});
    }
    return ClassWordTable(std::move(rows));
}

const ClassWordTable& classWordTable()
{
    return forYearInUse<ClassWordTable>([] { return makeClassWordTable(attributeCatalogue()); });
}

} // namespace helvord::stats
