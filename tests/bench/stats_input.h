#pragma once
// Generated statistics input for the benchmarks: what a player might paste, at any size. Numbers
// in both digit forms, class words (some in traditional characters), traditional characters on
// their own, bracketed remarks of every kind (many of them different, some repeated), other
// Chinese text, punctuation and line breaks. The same size and seed always give the same bytes.

#include "stats/class_word_table.h"
#include "stats/text_preparation.h"
#include "text/gbk.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace helvord::bench {

inline std::string mixedStatisticsInput(std::size_t bytes, std::uint32_t seed = 2024)
{
    std::mt19937 rng(seed);
    const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const auto gbkList = [](std::initializer_list<const char*> utf8) {
        std::vector<std::string> out;
        for (const char* s : utf8) {
            out.push_back(text::fromUtf8(s));
        }
        return out;
    };
    const std::vector<std::string> traditional =
        gbkList({"龍", "馬", "雞", "豬", "紅", "藍", "綠", "單", "雙", "頭", "餘", "開獎", "號碼", "東方", "資料"});
    const std::vector<std::string> chinese = gbkList(
        {"今期", "特码", "平码", "推荐", "的", "是", "在", "必中", "大家", "好", "看好", "本期", "心水", "资料",
         "论坛", "精选", "一肖", "二肖", "三中三", "火爆", "准确", "水果", "金牌", "木头", "小心", "合作", "发布"});
    const std::vector<std::string> punctuation = gbkList({" ", " ", " ", "，", "。", "、", "：", "\r\n", ",", ".", "\t"});
    const std::vector<stats::BracketPair>& brackets = stats::bracketPairs();
    const auto number = [&] {
        const std::size_t n = 1 + pick(49);
        const std::string s{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        return pick(10) == 0 ? text::fullWidthDigits(s) : s;
    };
    std::vector<std::string> commonRemarks;
    for (int i = 0; i < 50; ++i) {
        commonRemarks.push_back(chinese[pick(chinese.size())] + number());
    }

    std::string out;
    out.reserve(bytes + 64);
    std::size_t remark = 0;
    while (out.size() < bytes) {
        const std::size_t kind = pick(100);
        if (kind < 30) {
            out += number();
        } else if (kind < 50) {
            out += stats::classWords()[pick(stats::classWords().size())];
        } else if (kind < 56) {
            out += traditional[pick(traditional.size())];
        } else if (kind < 76) {
            out += chinese[pick(chinese.size())];
        } else if (kind < 80) {
            const stats::BracketPair& pair = brackets[pick(brackets.size())];
            // Half the remarks are different from every other, half come from a small stock.
            const std::string body = pick(2) == 0 ? chinese[pick(chinese.size())] + std::to_string(remark++)
                                                  : commonRemarks[pick(commonRemarks.size())];
            out += pair.open + body + pair.close;
        } else {
            out += punctuation[pick(punctuation.size())];
        }
        out += ' ';
    }
    return out;
}

} // namespace helvord::bench
