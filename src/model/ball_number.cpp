/*
 * Implements the number model's out-of-line parts: the text forms of a number, the listing of a
 * NumberSet, the zodiac slot lookups and the wave-colour and name tables. The names are
 * function-local statics converted from UTF-8 to GBK on their first call, and the name lookups
 * compare GBK text against them. The static_asserts check at compile time that the wave-colour
 * table covers 1..49 with each number exactly once.
 */
#include "model/ball_number.h"

#include "text/gbk.h"

namespace helvord {
namespace {

// Names converted to GBK once, on first use.
template <std::size_t N> std::array<std::string, N> gbkNames(const std::array<const char*, N>& utf8)
{
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = text::fromUtf8(utf8[i]);
    }
    return out;
}

const std::array<std::string, 3>& waveColourNames()
{
    static const auto names = gbkNames<3>({"红", "蓝", "绿"});
    return names;
}

const std::array<std::string, kZodiacCount>& zodiacNames()
{
    static const auto names =
        gbkNames<kZodiacCount>({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"});
    return names;
}

const std::array<std::string, kElementCount>& elementNames()
{
    static const auto names = gbkNames<kElementCount>({"金", "木", "水", "火", "土"});
    return names;
}

// The wave colours are a table of their own, not a rule.
constexpr std::array<NumberSet, 3> kWaveColourNumbers = {
    NumberSet{1, 2, 7, 8, 12, 13, 18, 19, 23, 24, 29, 30, 34, 35, 40, 45, 46},
    NumberSet{3, 4, 9, 10, 14, 15, 20, 25, 26, 31, 36, 37, 41, 42, 47, 48},
    NumberSet{5, 6, 11, 16, 17, 21, 22, 27, 28, 32, 33, 38, 39, 43, 44, 49},
};
static_assert((kWaveColourNumbers[0] | kWaveColourNumbers[1] | kWaveColourNumbers[2]) == NumberSet::all());
static_assert(kWaveColourNumbers[0].size() + kWaveColourNumbers[1].size() + kWaveColourNumbers[2].size() ==
              BallNumber::kMax);

} // namespace

std::string twoDigitText(BallNumber n)
{
    const int v = n.value();
    // For 7, v / 10 = 0 and v % 10 = 7 give "07". A value is at most 49, so two digits always
    // suffice.
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string fullWidthText(BallNumber n)
{
    return text::fullWidthDigits(twoDigitText(n));
}

std::vector<BallNumber> NumberSet::numbers() const
{
    return {begin(), end()};
}

std::string NumberSet::listForm() const
{
    std::string out;
    // Three bytes per number cover two digits and a blank, which is one byte more than the final
    // text needs.
    out.reserve(static_cast<std::size_t>(size()) * 3);
    for (BallNumber n : *this) {
        if (!out.empty()) {
            out += ' ';
        }
        out += twoDigitText(n);
    }
    return out;
}

NumberSet numbersOfSlot(ZodiacSlot slot)
{
    // Slot 1 collects 01 13 25 37 49, and each other slot collects four numbers.
    return NumberSet::matching([slot](BallNumber n) { return n.zodiacSlot() == slot; });
}

std::vector<ZodiacSlot> slotsCoveredBy(const NumberSet& set)
{
    std::vector<ZodiacSlot> slots;
    for (ZodiacSlot slot = 1; slot <= kZodiacSlotCount; ++slot) {
        // A slot counts only when the set holds all of its numbers. The set {1, 13, 25, 37} lacks
        // 49, so it does not cover slot 1.
        if (numbersOfSlot(slot).isSubsetOf(set)) {
            slots.push_back(slot);
        }
    }
    return slots;
}

WaveColour waveColour(BallNumber n)
{
    // The colours are disjoint, so at most one contains n, and together they cover 1..49, so
    // exactly one does.
    for (WaveColour colour : kWaveColours) {
        if (numbersOf(colour).contains(n)) {
            return colour;
        }
    }
    return WaveColour::Green; // not reached: the three colours cover 1..49 (checked above)
}

NumberSet numbersOf(WaveColour colour)
{
    // The enum values Red, Blue and Green are used directly as row indices 0, 1 and 2 of the
    // table.
    return kWaveColourNumbers[static_cast<std::size_t>(colour)];
}

const std::string& waveColourName(WaveColour colour)
{
    return waveColourNames()[static_cast<std::size_t>(colour)];
}

const std::string& zodiacName(Zodiac sign)
{
    return zodiacNames()[static_cast<std::size_t>(sign)];
}

std::optional<Zodiac> zodiacFromName(std::string_view gbk)
{
    // The match is a linear scan over the twelve signs with exact byte comparison, so the text
    // must be the GBK name with nothing around it.
    for (Zodiac sign : kZodiacs) {
        if (zodiacName(sign) == gbk) {
            return sign;
        }
    }
    return std::nullopt;
}

const std::string& elementName(Element element)
{
    return elementNames()[static_cast<std::size_t>(element)];
}

std::optional<Element> elementFromName(std::string_view gbk)
{
    for (Element element : kElements) {
        if (elementName(element) == gbk) {
            return element;
        }
    }
    return std::nullopt;
}

} // namespace helvord
