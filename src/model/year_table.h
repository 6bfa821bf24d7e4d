#pragma once
// The two attributes that change from one lunar year to the next: the zodiac sign sitting in each
// zodiac slot and the element of each number. Both are computed for any year by the rules of the
// cycles. The board, the kill options, the tooltips, the attribute page and the statistics use the
// tables of the year in use: the lunar year of today's date (or the year the player pinned), set
// by the window at its start and whenever a lunar new year passes; the built-in year until then.

#include "model/ball_number.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

namespace helvord {

constexpr int kBuiltInYear = 2024;

// Sign of a calendar year: index (year - 4) mod 12 (2020 鼠, 2024 龙).
Zodiac zodiacOfYear(int year);

// 纳音 element of a calendar year in the 60-year cycle that starts with 1984 (甲子); the 30 pairs of
// neighbouring years share one element.
Element nayinElementOfYear(int year);

class YearTable {
public:
    explicit YearTable(int year);

    int year() const { return year_; }
    Zodiac yearZodiac() const { return slotSigns_[0]; }

    // Slot p holds the sign of year - (p - 1); slots outside 1..12 throw std::out_of_range.
    Zodiac zodiacOfSlot(ZodiacSlot slot) const;
    // The slot holding the sign (1..12).
    ZodiacSlot slotOf(Zodiac sign) const;

    Zodiac zodiacOf(BallNumber n) const { return slotSigns_[static_cast<std::size_t>(n.zodiacSlot() - 1)]; }
    // Number n has the 纳音 element of the year year - n + 1.
    Element elementOf(BallNumber n) const { return elements_[static_cast<std::size_t>(n.value() - 1)]; }

    NumberSet numbersOf(Zodiac sign) const;
    NumberSet numbersOf(Element element) const;

private:
    int year_;
    std::array<Zodiac, kZodiacSlotCount> slotSigns_{};
    std::array<Element, BallNumber::kMax> elements_{};
};

// The lunar year of a draw dated in the calendar year `year` whose special number n is recorded
// with `sign`: `year` itself or, for a draw before the lunar new year, the year before, whichever
// table gives n that sign. The two years always give n different signs, so at most one fits; none
// when neither does (a sign that no table of the draw's date gives the number).
std::optional<int> lunarYearOfSign(int year, BallNumber n, Zodiac sign);

// The table of the built-in year, built once.
const YearTable& builtInYearTable();

// The first and last year the year in use can be: the years of the lunar calendar's tables.
inline constexpr int kFirstSignYear = 1901;
inline constexpr int kLastSignYear = 2099;

// The lunar year whose tables the program shows (kBuiltInYear until set).
int yearInUse();
// Makes `year` the year in use (kFirstSignYear..kLastSignYear; others are ignored); true when it
// changed. Everything built from the year's tables is built again for it on its next use; what
// was built for an earlier year stays valid (references to it do not dangle).
bool setYearInUse(int year);
// The table of the year in use.
const YearTable& yearTableInUse();

// One object per year in use, built on first use for each year (in place by T's default
// constructor, or from make()) and kept for the rest of the run.
template <class T, class Make = std::nullptr_t>
const T& forYearInUse(Make make = nullptr)
{
    static std::map<int, std::unique_ptr<const T>> built;
    std::unique_ptr<const T>& slot = built[yearInUse()];
    if (!slot) {
        if constexpr (std::is_null_pointer_v<Make>) {
            slot = std::make_unique<const T>();
        } else {
            slot = std::make_unique<const T>(make());
        }
    }
    return *slot;
}

// The sign and element of a number for a year (the built-in year unless told otherwise).
Zodiac zodiacOf(BallNumber n, int year = kBuiltInYear);
Element elementOf(BallNumber n, int year = kBuiltInYear);

} // namespace helvord
