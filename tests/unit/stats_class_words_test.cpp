// The class-word table of the statistics counter, checked against its printed rows and rules.

#include "stats/class_word_table.h"
#include "support/printed_class_words.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace helvord::stats {
namespace {

using namespace helvord::literals;

// Splits on whitespace and passes each word through text::fromUtf8, the form in which the table's
// words are compared.
std::vector<std::string> split(const std::string& utf8)
{
    std::istringstream in(utf8);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(text::fromUtf8(w));
    }
    return out;
}

// A linear search by word; throwing out_of_range makes a missing word fail the test instead of
// returning a reference to nothing.
const ClassWordRow& row(const std::string& wordUtf8)
{
    const std::string word = text::fromUtf8(wordUtf8);
    for (const ClassWordRow& r : classWordTable().rows()) {
        if (r.word == word) {
            return r;
        }
    }
    throw std::out_of_range("no row " + wordUtf8);
}

TEST(StatsClassWords, RowsAreTheButtonCaptionsInTableOrder)
{
    const std::vector<std::string> expected = split(
        "鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 金 木 水 火 土 0尾 1尾 2尾 3尾 4尾 5尾 6尾 7尾 8尾 9尾 "
        "红双 红单 蓝双 蓝单 绿双 绿单 红 绿 蓝 大单 小单 大双 小双 大尾 小尾 合单 合双 合大 合小 大 小 "
        "0合尾 1合尾 2合尾 3合尾 4合尾 5合尾 6合尾 7合尾 8合尾 9合尾 11合 12合 13合 "
        "1合 2合 3合 4合 5合 6合 7合 8合 9合 10合 0头单 1头单 2头单 3头单 4头单 0头双 1头双 2头双 3头双 4头双 "
        "0头 1头 2头 3头 4头 单 双 1段 2段 3段 4段 5段 6段 7段 3余0 3余1 3余2 4余0 4余1 4余2 4余3 "
        "6余0 6余1 6余2 6余3 6余4 6余5 7余0 7余1 7余2 7余3 7余4 7余5 7余6");
    // Guards the literal itself: 12 zodiac words, 5 elements, 3 colours and 95 rule words add up
    // to 115.
    ASSERT_EQ(expected.size(), 115U);
    EXPECT_EQ(classWords(), expected);
    ASSERT_EQ(classWordTable().size(), 115U);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The message counts rows from 1.
        EXPECT_EQ(classWordTable()[i].word, expected[i]) << "row " << i + 1;
    }
}

TEST(StatsClassWords, FixedRowsAreThePrintedNumberTexts)
{
    // Starts from the printed rows, then adds four more rows to check; map insert never overwrites
    // a word already present.
    std::map<std::string, std::string> printed(helvord::testing::printedClassWordRows().begin(),
                                               helvord::testing::printedClassWordRows().end());
    printed.insert({
        {"13合", " 49 "},
        {"0头双", " 02 04 06 08 "},
        {"1段", " 01 02 03 04 05 06 07 "},
        {"7段", " 43 44 45 46 47 48 49 "},
    });
    for (const auto& [word, numbers] : printed) {
        EXPECT_EQ(row(word).numberText, numbers) << word;
    }
}

// Every row's numbers by the rule of its word, written out independently of the catalogue.
TEST(StatsClassWords, RuleRowsHoldTheNumbersOfTheirRules)
{
    const auto colour = [](const std::string& c) { return row(c).numbers; };
    // Digit sum: 49 gives 4 + 9 = 13, the largest sum in the range, which is why the 合 rules stop
    // at 13.
    const auto sum = [](int n) { return n / 10 + n % 10; };
    std::vector<std::pair<std::string, std::function<bool(int)>>> rules;
    for (int d = 0; d <= 9; ++d) {
        rules.emplace_back(std::to_string(d) + "尾", [d](int n) { return n % 10 == d; });
        rules.emplace_back(std::to_string(d) + "合尾", [d, sum](int n) { return sum(n) % 10 == d; });
    }
    for (int s = 1; s <= 13; ++s) {
        rules.emplace_back(std::to_string(s) + "合", [s, sum](int n) { return sum(n) == s; });
    }
    for (int h = 0; h <= 4; ++h) {
        rules.emplace_back(std::to_string(h) + "头", [h](int n) { return n / 10 == h; });
        rules.emplace_back(std::to_string(h) + "头单", [h](int n) { return n / 10 == h && n % 2 == 1; });
        rules.emplace_back(std::to_string(h) + "头双", [h](int n) { return n / 10 == h && n % 2 == 0; });
    }
    for (int k = 1; k <= 7; ++k) {
        // Segment k covers 7k-6 through 7k, so k=1 gives 1 to 7 and k=7 gives 43 to 49.
        rules.emplace_back(std::to_string(k) + "段", [k](int n) { return n >= 7 * k - 6 && n <= 7 * k; });
    }
    for (int m : {3, 4, 6, 7}) {
        for (int r = 0; r < m; ++r) {
            rules.emplace_back(std::to_string(m) + "余" + std::to_string(r), [m, r](int n) { return n % m == r; });
        }
    }
    for (const char* c : {"红", "蓝", "绿"}) {
        // Colour rows are read from the table rather than written out, so the colour-parity rules
        // only check agreement with those rows, not the colours themselves.
        const NumberSet set = colour(c);
        rules.emplace_back(std::string(c) + "单", [set](int n) { return set.contains(n) && n % 2 == 1; });
        rules.emplace_back(std::string(c) + "双", [set](int n) { return set.contains(n) && n % 2 == 0; });
    }
    rules.emplace_back("大单", [](int n) { return n >= 25 && n % 2 == 1; });
    rules.emplace_back("小单", [](int n) { return n <= 24 && n % 2 == 1; });
    rules.emplace_back("大双", [](int n) { return n >= 25 && n % 2 == 0; });
    rules.emplace_back("小双", [](int n) { return n <= 24 && n % 2 == 0; });
    rules.emplace_back("大尾", [](int n) { return n % 10 >= 5; });
    rules.emplace_back("小尾", [](int n) { return n % 10 <= 4; });
    rules.emplace_back("合单", [sum](int n) { return sum(n) % 2 == 1; });
    rules.emplace_back("合双", [sum](int n) { return sum(n) % 2 == 0; });
    rules.emplace_back("合大", [sum](int n) { return sum(n) >= 7; });
    rules.emplace_back("合小", [sum](int n) { return sum(n) <= 6; });
    rules.emplace_back("大", [](int n) { return n >= 25; });
    rules.emplace_back("小", [](int n) { return n <= 24; });
    rules.emplace_back("单", [](int n) { return n % 2 == 1; });
    rules.emplace_back("双", [](int n) { return n % 2 == 0; });
    // 95 rules: 10 + 10 + 13 + 15 + 7 + 20 + 6 + 14.
    ASSERT_EQ(rules.size(), 115U - 20U); // all rows but the zodiac, element and colour rows
    for (const auto& entry : rules) {
        const std::function<bool(int)>& rule = entry.second;
        // Rows are compared as number sets built by NumberSet::matching, independently of their
        // number text.
        EXPECT_EQ(row(entry.first).numbers, NumberSet::matching([&rule](BallNumber n) { return rule(n.value()); }))
            << entry.first;
    }
}

TEST(StatsClassWords, FortyNineIsInExactlyTwentyWords)
{
    std::vector<std::string> holding;
    for (const ClassWordRow& r : classWordTable().rows()) {
        // Searching for " 49 " with a space on both sides relies on number texts setting a space
        // before and after each number, so a number such as 149 cannot match.
        if (r.numberText.find(" 49 ") != std::string::npos) {
            holding.push_back(r.word);
        }
    }
    // The words are listed in table order, since rows are visited in that order.
    EXPECT_EQ(holding, split("龙 土 9尾 绿单 绿 大单 大尾 合单 合大 大 3合尾 13合 4头单 4头 单 7段 3余1 4余1 6余1 7余0"));
}

TEST(StatsClassWords, ALongerWordStandsBeforeEveryShorterWordItContains)
{
    const auto& rows = classWordTable().rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            // If a shorter word inside a longer one came first, expansion would replace it within
            // the longer word; for example 红单 must stand before both 红 and 单, and 11合 before 1合.
            if (i != j && text::contains(rows[i].word, rows[j].word)) {
                EXPECT_LT(i, j) << text::toUtf8(rows[i].word) << " contains " << text::toUtf8(rows[j].word);
            }
        }
    }
}

} // namespace
} // namespace helvord::stats
