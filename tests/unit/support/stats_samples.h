#pragma once
// Small fixed data for the statistics tests: a folding table holding the traditional and variant
// forms the tests use, and a generator of random statistics input that mixes every kind of token.

#include "stats/class_word_table.h"
#include "stats/folding_table.h"
#include "text/gbk.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace helvord::stats::samples {

// Traditional and variant characters with their folded forms (UTF-8).
inline const std::vector<std::pair<const char*, const char*>>& foldedPairs()
{
    static const std::vector<std::pair<const char*, const char*>> pairs = {
        {"龍", "龙"}, {"馬", "马"}, {"雞", "鸡"}, {"鷄", "鸡"}, {"豬", "猪"}, {"紅", "红"}, {"藍", "蓝"},
        {"綠", "绿"}, {"單", "单"}, {"雙", "双"}, {"頭", "头"}, {"餘", "余"}, {"兎", "兔"}, {"鼡", "鼠"},
        {"們", "们"}, {"這", "这"}};
    return pairs;
}

inline FoldingTable folding()
{
    FoldingTable table;
    for (const auto& [from, to] : foldedPairs()) {
        table.add(text::fromUtf8(from), text::fromUtf8(to));
    }
    return table;
}

// Random input: numbers in both digit forms, class words (some typed in traditional characters or
// with full-width digits), bracket marks of all 14 pairs, repeated bracketed snippets, other text,
// line breaks, and bytes that are no proper GBK: lone lead bytes, invalid pairs, NUL, 0x80, 0xFF.
class InputGenerator {
public:
    explicit InputGenerator(std::uint32_t seed) : rng_(seed)
    {
        for (const char* m : {"【", "】", "（", "）", "〔", "〕", "(", ")", "[", "]", "{", "}", "<", ">", "《",
                              "》", "〖", "〗", "〈", "〉", "［", "］", "｛", "｝", "「", "」", "『", "』"}) {
            marks_.push_back(text::fromUtf8(m));
        }
        for (const char* w : {"的", "是", "在", "期", "码", "特", "平", "肖", "今", "开", "合数", "头数", "　", "～",
                              "★", "☆", "ａ", "！", "，", "。", "x", "y", " ", "  ", ",", ".", "\r\n", "\n", "\t"}) {
            others_.push_back(text::fromUtf8(w));
        }
        for (const auto& [from, to] : foldedPairs()) {
            traditional_.push_back(text::fromUtf8(from));
        }
        for (int i = 0; i < 6; ++i) {
            snippets_.push_back(smallText(3));
        }
    }

    std::string next(std::size_t maxTokens)
    {
        std::string out;
        const std::size_t tokens = pick(maxTokens + 1);
        for (std::size_t i = 0; i < tokens; ++i) {
            out += token();
        }
        return out;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string number()
    {
        const std::size_t n = 1 + pick(49);
        std::string s{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        return pick(4) == 0 ? text::fullWidthDigits(s) : s;
    }

    std::string classWord()
    {
        std::string w = classWords()[pick(classWords().size())];
        switch (pick(6)) {
        case 0: // one character in its traditional form, where it has one
            for (const auto& [from, to] : foldedPairs()) {
                const std::string simple = text::fromUtf8(to);
                const std::size_t at = text::find(w, simple);
                if (at != std::string::npos) {
                    w.replace(at, simple.size(), text::fromUtf8(from));
                    break;
                }
            }
            break;
        case 1:
            w = text::fullWidthDigits(w);
            break;
        default:
            break;
        }
        return w;
    }

    std::string smallText(std::size_t n)
    {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) {
            s += pick(2) == 0 ? number() : classWord();
        }
        return s;
    }

    std::string token()
    {
        switch (pick(16)) {
        case 0:
        case 1:
        case 2:
            return number() + (pick(2) == 0 ? " " : "");
        case 3:
        case 4:
        case 5:
            return classWord() + (pick(2) == 0 ? " " : "");
        case 6:
        case 7:
            return marks_[pick(marks_.size())];
        case 8: { // a bracketed snippet of one pair, often repeated
            const std::size_t p = pick(14);
            return marks_[2 * p] + snippets_[pick(snippets_.size())] + marks_[2 * p + 1];
        }
        case 9:
            return traditional_[pick(traditional_.size())];
        case 10:
        case 11:
            return others_[pick(others_.size())];
        case 12:
            return std::string(1, static_cast<char>('0' + pick(10)));
        case 13: { // a lead byte alone, before ASCII, before a mark, or a broken pair
            const char lead = static_cast<char>(0x81 + pick(0x7E));
            switch (pick(4)) {
            case 0:
                return std::string(1, lead);
            case 1:
                return std::string{lead, static_cast<char>('0' + pick(10))};
            case 2:
                return std::string{lead, '('};
            default:
                return std::string{lead, static_cast<char>(0x7F)};
            }
        }
        case 14: {
            static const char odd[] = {'\0', static_cast<char>(0x80), static_cast<char>(0xFF)};
            return std::string(1, odd[pick(3)]);
        }
        default:
            return smallText(1 + pick(3));
        }
    }

    std::mt19937 rng_;
    std::vector<std::string> marks_;
    std::vector<std::string> others_;
    std::vector<std::string> traditional_;
    std::vector<std::string> snippets_;
};

} // namespace helvord::stats::samples
