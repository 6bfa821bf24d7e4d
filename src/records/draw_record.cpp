/*
 * Cuts a record line into a DrawRecord by fixed byte positions, derives the grid's texts from its
 * special number, and gives the records grid its column titles, widths, cell texts and background
 * colours. parseDrawRecord fills every derived field from the special's two digits and the wave
 * table. recordColumnTexts lays those fields out in title order. recordCellBackground compares the
 * same fields with the shared GBK texts, so Texts must stay the one source for both setting and
 * comparing them. Texts and the wave table are each built once, on first use.
 */
#include "records/draw_record.h"

#include "text/gbk.h"

#include <algorithm>

namespace helvord::records {

using namespace helvord::literals;

namespace {

// n as two digits ("07"), appended; wider numbers as they are.
void appendTwoDigits(std::string& out, int n)
{
    // Only 0..9 get a leading zero; 10..49 and negative numbers go through to_string, so -3 stays
    // "-3".
    if (n >= 0 && n < 10) {
        out += '0';
        out += static_cast<char>('0' + n);
    } else {
        out += std::to_string(n);
    }
}

// These are the labels the derived fields are set from. recordCellBackground compares fields with
// these same strings, so changing a label here changes both what is shown and which colour it
// gets.
struct Texts {
    std::string dan = "单"_gbk, shuang = "双"_gbk, da = "大"_gbk, xiao = "小"_gbk;
    std::string tou = "头"_gbk, wei = "尾"_gbk, he = "合"_gbk;
    std::string red = "红"_gbk, green = "绿"_gbk, blue = "蓝"_gbk;
    std::string heDan = "合单"_gbk, heShuang = "合双"_gbk, heDa = "合大"_gbk, heXiao = "合小"_gbk;
    std::string daWei = "大尾"_gbk, xiaoWei = "小尾"_gbk;
    std::string domestic = "家畜"_gbk, wild = "野兽"_gbk, domesticSigns = "牛马羊鸡狗猪"_gbk;
};

const Texts& texts()
{
    // Built on the first call and then shared; a function-local static is initialised once, even
    // when several threads call it.
    static const Texts t;
    return t;
}

// A blank before and after every entry lets waveOf search for " 12 " without matching part of a
// neighbouring number.
constexpr std::string_view kRedSet = " 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46 ";
constexpr std::string_view kGreenSet = " 05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49 ";
constexpr std::string_view kBlueSet = " 03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48 ";

// The wave colour of the numbers 1..49, looked up once from the three colour sets: each set is
// searched for the number's two digits between blanks, red first, then green, then blue.
const std::string& waveOf(int number)
{
    // Index 0 and any number missing from all three sets keep an empty string. For 37 the needle
    // is " 37 ", which is absent from red and green and found in blue. number must lie in 0..49;
    // parseDrawRecord calls this only after hasBall.
    static const std::array<std::string, 50> colours = [] {
        const Texts& t = texts();
        std::array<std::string, 50> table;
        for (int n = 1; n <= 49; ++n) {
            std::string needle = " ";
            appendTwoDigits(needle, n);
            needle += ' ';
            if (kRedSet.find(needle) != std::string_view::npos) {
                table[static_cast<std::size_t>(n)] = t.red;
            } else if (kGreenSet.find(needle) != std::string_view::npos) {
                table[static_cast<std::size_t>(n)] = t.green;
            } else if (kBlueSet.find(needle) != std::string_view::npos) {
                table[static_cast<std::size_t>(n)] = t.blue;
            }
        }
        return table;
    }();
    return colours[static_cast<std::size_t>(number)];
}

constexpr Rgb kDarkGrey{192, 192, 192};
constexpr Rgb kLightGrey{236, 236, 236};

} // namespace

std::string_view recordField(std::string_view line, std::size_t from, std::size_t length)
{
    // from counts from 1, so field (9, 8) starts at index 8. A start at or past the end gives an
    // empty field, and substr shortens a field that the line ends inside.
    const std::size_t start = from - 1;
    if (start >= line.size()) {
        return {};
    }
    return line.substr(start, length);
}

std::string_view lineKey(std::string_view line)
{
    return line.substr(0, std::min<std::size_t>(7, line.size()));
}

DrawRecord parseDrawRecord(std::string_view line)
{
    const Texts& t = texts();
    DrawRecord r;
    // The key is at bytes 1-7 and the date at 9-16. The flats start at byte 18, three bytes apart
    // (18, 21, ..., 33). The special is at 36-37 and the zodiac at 39-40. The separator bytes
    // between the fields are never read.
    r.key = recordField(line, 1, 7);
    r.date = recordField(line, 9, 8);
    r.flatText = recordField(line, 18, 17);
    for (std::size_t i = 0; i < r.flats.size(); ++i) {
        r.flats[i] = static_cast<int>(text::readNumber(recordField(line, 18 + 3 * i, 2)));
    }
    r.special = recordField(line, 36, 2);
    r.zodiacText = recordField(line, 39, 2);
    // The element is taken from the line's end rather than from a position, so a line of one byte
    // or none keeps what it has.
    r.elementText = line.size() >= 2 ? line.substr(line.size() - 2) : line;

    r.specialNumber = static_cast<int>(text::readNumber(r.special));
    // sortedFlats and total come from a sorted copy, so flatText keeps the drawing order. For
    // flats 12 5 45 1 34 23 and special 7, sortedFlats is "01 05 12 23 34 45 " and total is 127.
    auto sorted = r.flats;
    std::sort(sorted.begin(), sorted.end());
    long long total = r.specialNumber;
    r.sortedFlats.reserve(3 * sorted.size());
    for (const int n : sorted) {
        appendTwoDigits(r.sortedFlats, n);
        r.sortedFlats += ' ';
        total += n;
    }
    r.total = std::to_string(total);

    // Head and tail are the special's two digit characters, read one at a time. For "37" the head
    // is "3头", the tail "7尾" and the digit sum "10合"; the parity is 单 (odd), the size 大 (above
    // 24), then 合双, 合大 (10 is above 6) and 大尾 (7 is above 4).
    const int a = static_cast<int>(text::readNumber(recordField(r.special, 1, 1)));
    const int b = static_cast<int>(text::readNumber(recordField(r.special, 2, 1)));
    const int s = r.specialNumber;
    r.head = std::to_string(a);
    r.head += t.tou;
    r.tail = std::to_string(b);
    r.tail += t.wei;
    r.digitSum = std::to_string(a + b);
    r.digitSum += t.he;
    r.parity = s % 2 != 0 ? t.dan : t.shuang;
    r.size = s > 24 ? t.da : t.xiao;
    // Only a two-digit special 01..49 gets a wave colour; otherwise wave stays empty and column 14
    // gets no background.
    if (r.hasBall()) {
        r.wave = waveOf(s);
    }
    r.digitSumParity = (a + b) % 2 != 0 ? t.heDan : t.heShuang;
    r.digitSumSize = a + b > 6 ? t.heDa : t.heXiao;
    r.tailSize = b > 4 ? t.daWei : t.xiaoWei;
    // An empty zodiac gives 野兽 without any lookup in the domestic signs.
    r.domesticOrWild = !r.zodiacText.empty() && text::contains(t.domesticSigns, r.zodiacText) ? t.domestic : t.wild;
    return r;
}

const std::array<std::string, kRecordColumnCount>& recordColumnTitles()
{
    static const std::array<std::string, kRecordColumnCount> titles{
        "序号"_gbk,   "年份/期数"_gbk, "开奖日期"_gbk, "大小序平码"_gbk, "落球序平码"_gbk,
        "特别号码"_gbk, "特肖"_gbk,     "五行"_gbk,     "总和"_gbk,       "特头"_gbk,
        "特尾"_gbk,   "特合"_gbk,      "特单双"_gbk,   "特大小"_gbk,     "特波色"_gbk,
        "特合单双"_gbk, "特合大小"_gbk, "特尾大小"_gbk, "家野"_gbk,
    };
    return titles;
}

const std::array<int, kRecordColumnCount>& recordColumnWidths()
{
    // The widths follow the same column order as recordColumnTitles.
    static constexpr std::array<int, kRecordColumnCount> widths{
        60, 100, 100, 160, 160, 70, 60, 60, 60, 60, 60, 60, 60, 60, 60, 70, 70, 70, 70,
    };
    return widths;
}

std::array<std::string, kRecordColumnCount> recordColumnTexts(const DrawRecord& r, long long number)
{
    // This order must match recordColumnTitles and the column numbers that recordCellBackground
    // switches on: column 12 is parity and column 18 is domestic or wild.
    return {
        std::to_string(number), r.key,  r.date,     r.sortedFlats, r.flatText,        r.special,
        r.zodiacText,           r.elementText, r.total, r.head,    r.tail,            r.digitSum,
        r.parity,               r.size, r.wave,     r.digitSumParity, r.digitSumSize, r.tailSize,
        r.domesticOrWild,
    };
}

std::optional<Rgb> recordCellBackground(const DrawRecord& r, int column)
{
    const Texts& t = texts();
    // The first label of each pair (单, 大, 合单, 合大, 大尾, 家畜) gets the dark grey and the other label
    // gets the light grey.
    const auto pair = [](bool first) { return first ? kDarkGrey : kLightGrey; };
    switch (column) {
    case 12: return pair(r.parity == t.dan);
    case 13: return pair(r.size == t.da);
    case 14:
        if (r.wave == t.red) return Rgb{255, 128, 192};
        if (r.wave == t.green) return Rgb{0, 224, 128};
        if (r.wave == t.blue) return Rgb{0, 136, 255};
        return std::nullopt;
    case 15: return pair(r.digitSumParity == t.heDan);
    case 16: return pair(r.digitSumSize == t.heDa);
    case 17: return pair(r.tailSize == t.daWei);
    case 18: return pair(r.domesticOrWild == t.domestic);
    default: return std::nullopt;
    }
}

} // namespace helvord::records
