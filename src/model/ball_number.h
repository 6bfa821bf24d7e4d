#pragma once
// The 49 lottery numbers and the attributes that follow from a number alone: head, tail, digit
// sum, zodiac slot, the yes/no properties and the fixed wave-colour table. The year-bound
// attributes (zodiac sign and element of a number) live in year_table.h.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace helvord {

// One of the numbers 1..49. Constructing it from anything else is a programming error and
// throws std::out_of_range; numbers read from text go through fromInt, which cannot fail.
class BallNumber {
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 49;

    static constexpr bool isValid(long long n) { return n >= kMin && n <= kMax; }

    static constexpr std::optional<BallNumber> fromInt(long long n)
    {
        if (!isValid(n)) {
            return std::nullopt;
        }
        return BallNumber(static_cast<int>(n));
    }

    constexpr explicit BallNumber(int n) : value_(n)
    {
        if (!isValid(n)) {
            throw std::out_of_range("ball number outside 1..49");
        }
    }

    constexpr int value() const { return value_; }

    constexpr int head() const { return value_ / 10; }                 // 0..4, also the 门 (head + 1)
    constexpr int tail() const { return value_ % 10; }                 // 0..9
    constexpr int digitSum() const { return head() + tail(); }         // 1..13, 合数
    constexpr int sumTail() const { return digitSum() % 10; }          // 0..9, 合尾
    constexpr int segment() const { return (value_ - 1) / 7 + 1; }     // 1..7, 段
    constexpr int zodiacSlot() const { return (value_ - 1) % 12 + 1; } // 1..12, fixed for ever

    constexpr bool isOdd() const { return value_ % 2 == 1; }    // 单
    constexpr bool isBig() const { return value_ >= 25; }       // 大
    constexpr bool isBigSum() const { return digitSum() >= 7; } // 合大
    constexpr bool isBigTail() const { return tail() >= 5; }    // 大尾

    constexpr auto operator<=>(const BallNumber&) const = default;

private:
    int value_;
};

// Position ((n - 1) mod 12) + 1 of a number; slot 1 holds 01 13 25 37 49, the others four numbers.
using ZodiacSlot = int;
constexpr int kZodiacSlotCount = 12;

// "07": two ASCII digits with a leading zero.
std::string twoDigitText(BallNumber n);
// "０７": the two digits in their full-width GBK form (A3 B0 .. A3 B9).
std::string fullWidthText(BallNumber n);

// A set of ball numbers, one bit per number. Iteration and every listing run in ascending order.
class NumberSet {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BallNumber;
        using difference_type = std::ptrdiff_t;
        using reference = BallNumber;
        using pointer = void;

        constexpr const_iterator() = default;
        constexpr explicit const_iterator(std::uint64_t rest) : rest_(rest) {}

        constexpr BallNumber operator*() const { return BallNumber(std::countr_zero(rest_)); }
        constexpr const_iterator& operator++()
        {
            rest_ &= rest_ - 1;
            return *this;
        }
        constexpr const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        constexpr bool operator==(const const_iterator&) const = default;

    private:
        std::uint64_t rest_ = 0;
    };

    constexpr NumberSet() = default;

    // The listed numbers; a value outside 1..49 is a programming error (std::out_of_range).
    constexpr NumberSet(std::initializer_list<int> numbers)
    {
        for (int n : numbers) {
            insert(BallNumber(n));
        }
    }

    static constexpr NumberSet fromBits(std::uint64_t bits) { return NumberSet(bits & kAllBits); }
    static constexpr NumberSet all() { return NumberSet(kAllBits); }

    // The numbers 1..49, tested in ascending order, for which pred(BallNumber) holds.
    template <class Pred> static constexpr NumberSet matching(Pred pred)
    {
        NumberSet set;
        for (int n = BallNumber::kMin; n <= BallNumber::kMax; ++n) {
            if (pred(BallNumber(n))) {
                set.insert(BallNumber(n));
            }
        }
        return set;
    }

    constexpr bool contains(BallNumber n) const { return (bits_ >> n.value()) & 1U; }
    // False for any value outside 1..49.
    constexpr bool contains(int n) const { return BallNumber::isValid(n) && contains(BallNumber(n)); }

    constexpr void insert(BallNumber n) { bits_ |= std::uint64_t{1} << n.value(); }
    constexpr void erase(BallNumber n) { bits_ &= ~(std::uint64_t{1} << n.value()); }

    constexpr int size() const { return std::popcount(bits_); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint64_t bits() const { return bits_; }

    constexpr const_iterator begin() const { return const_iterator(bits_); }
    constexpr const_iterator end() const { return const_iterator(0); }

    // The numbers 1..49 that are not in the set.
    constexpr NumberSet complement() const { return NumberSet(~bits_ & kAllBits); }
    constexpr bool isSubsetOf(const NumberSet& other) const { return (bits_ & ~other.bits_) == 0; }

    friend constexpr NumberSet operator|(NumberSet a, NumberSet b) { return NumberSet(a.bits_ | b.bits_); }
    friend constexpr NumberSet operator&(NumberSet a, NumberSet b) { return NumberSet(a.bits_ & b.bits_); }
    friend constexpr NumberSet operator-(NumberSet a, NumberSet b) { return NumberSet(a.bits_ & ~b.bits_); }
    constexpr NumberSet& operator|=(NumberSet other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr bool operator==(const NumberSet&) const = default;

    std::vector<BallNumber> numbers() const;

    // "02 14 26 38": ascending two-digit texts separated by single blanks; empty for no numbers.
    std::string listForm() const;

private:
    static constexpr std::uint64_t kAllBits = ((std::uint64_t{1} << 50) - 1) & ~std::uint64_t{1};

    constexpr explicit NumberSet(std::uint64_t bits) : bits_(bits) {}

    std::uint64_t bits_ = 0;
};

// The numbers of a zodiac slot (1..12), ascending; empty for any other slot.
NumberSet numbersOfSlot(ZodiacSlot slot);

// The slots (ascending) whose numbers all belong to the set.
std::vector<ZodiacSlot> slotsCoveredBy(const NumberSet& set);

// 波色: a fixed table that does not change with the year.
enum class WaveColour { Red, Blue, Green };
constexpr std::array<WaveColour, 3> kWaveColours = {WaveColour::Red, WaveColour::Blue, WaveColour::Green};

WaveColour waveColour(BallNumber n);
NumberSet numbersOf(WaveColour colour);
const std::string& waveColourName(WaveColour colour); // "红" "蓝" "绿" (GBK)

// 生肖, in the order of the cycle (index 0..11).
enum class Zodiac { Rat, Ox, Tiger, Rabbit, Dragon, Snake, Horse, Goat, Monkey, Rooster, Dog, Pig };
constexpr int kZodiacCount = 12;
constexpr std::array<Zodiac, kZodiacCount> kZodiacs = {
    Zodiac::Rat,   Zodiac::Ox,   Zodiac::Tiger,  Zodiac::Rabbit,  Zodiac::Dragon, Zodiac::Snake,
    Zodiac::Horse, Zodiac::Goat, Zodiac::Monkey, Zodiac::Rooster, Zodiac::Dog,    Zodiac::Pig};

const std::string& zodiacName(Zodiac sign); // "鼠" .. "猪" (GBK)
// The sign whose GBK name is exactly the text; none otherwise.
std::optional<Zodiac> zodiacFromName(std::string_view gbk);

// 五行.
enum class Element { Metal, Wood, Water, Fire, Earth };
constexpr int kElementCount = 5;
constexpr std::array<Element, kElementCount> kElements = {Element::Metal, Element::Wood, Element::Water,
                                                          Element::Fire, Element::Earth};

const std::string& elementName(Element element); // "金" "木" "水" "火" "土" (GBK)
std::optional<Element> elementFromName(std::string_view gbk);

} // namespace helvord
