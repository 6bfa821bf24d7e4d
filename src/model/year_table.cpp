/*
 * Computes the zodiac and 纳音 element tables of any lunar year from the two cycles, and keeps the
 * year in use as process-wide state. cyclePosition reduces every year offset to 0..modulus-1. The
 * YearTable constructor fills all twelve slot signs and all 49 elements once, and every later
 * lookup only indexes those arrays. setYearInUse changes the stored year, and yearTableInUse then
 * builds and caches one table per year through forYearInUse.
 */
#include "model/year_table.h"

namespace helvord {
namespace {

using E = Element;

// Elements of the 30 year pairs of the 60-year cycle, from 甲子/乙丑 onwards.
constexpr std::array<Element, 30> kNayinPairs = {
    E::Metal, E::Fire,  E::Wood,  E::Earth, E::Metal, E::Fire,  E::Water, E::Earth, E::Metal, E::Wood,
    E::Water, E::Earth, E::Fire,  E::Wood,  E::Water, E::Metal, E::Fire,  E::Wood,  E::Earth, E::Metal,
    E::Fire,  E::Water, E::Earth, E::Metal, E::Wood,  E::Water, E::Earth, E::Fire,  E::Wood,  E::Water,
};

constexpr int kCycleStartYear = 1984;

// Remainder taken non-negative, in 64 bits so that no year overflows.
constexpr std::size_t cyclePosition(long long value, long long modulus)
{
    // C++ % keeps the dividend's sign, so -5 % 12 is -5. Adding 12 gives 7, and the final % 12
    // leaves 7.
    return static_cast<std::size_t>(((value % modulus) + modulus) % modulus);
}

} // namespace

Zodiac zodiacOfYear(int year)
{
    // For 2024, 2024 - 4 = 2020, and 2020 mod 12 = 4 selects Dragon.
    return kZodiacs[cyclePosition(static_cast<long long>(year) - 4, kZodiacCount)];
}

Element nayinElementOfYear(int year)
{
    // For 2024, (2024 - 1984) = 40, and 40 / 2 = 20 selects pair 20, Fire.
    return kNayinPairs[cyclePosition(static_cast<long long>(year) - kCycleStartYear, 60) / 2];
}

YearTable::YearTable(int year) : year_(year)
{
    for (ZodiacSlot slot = 1; slot <= kZodiacSlotCount; ++slot) {
        // Each slot goes one year further back. For 2024, slot 2 uses 2019, and 2019 mod 12 = 3
        // gives Rabbit.
        slotSigns_[static_cast<std::size_t>(slot - 1)] =
            kZodiacs[cyclePosition(static_cast<long long>(year) - (slot - 1) - 4, kZodiacCount)];
    }
    for (int n = BallNumber::kMin; n <= BallNumber::kMax; ++n) {
        // For 2024, number 49 uses year 1976. The offset 1976 - 1984 = -8 becomes 52, and pair 26
        // gives Earth.
        elements_[static_cast<std::size_t>(n - 1)] =
            kNayinPairs[cyclePosition(static_cast<long long>(year) - n + 1 - kCycleStartYear, 60) / 2];
    }
}

Zodiac YearTable::zodiacOfSlot(ZodiacSlot slot) const
{
    if (slot < 1 || slot > kZodiacSlotCount) {
        throw std::out_of_range("zodiac slot outside 1..12");
    }
    return slotSigns_[static_cast<std::size_t>(slot - 1)];
}

ZodiacSlot YearTable::slotOf(Zodiac sign) const
{
    // The twelve slots hold the twelve signs, each once.
    for (ZodiacSlot slot = 1; slot <= kZodiacSlotCount; ++slot) {
        if (slotSigns_[static_cast<std::size_t>(slot - 1)] == sign) {
            return slot;
        }
    }
    // This line is never reached, because twelve consecutive years give twelve distinct signs.
    return 1;
}

NumberSet YearTable::numbersOf(Zodiac sign) const
{
    return numbersOfSlot(slotOf(sign));
}

NumberSet YearTable::numbersOf(Element element) const
{
    return NumberSet::matching([&](BallNumber n) { return elementOf(n) == element; });
}

std::optional<int> lunarYearOfSign(int year, BallNumber n, Zodiac sign)
{
    // Slot p holds the sign of year - (p - 1), as in YearTable.
    for (const int candidate : {year, year - 1}) {
        // For 2024, number 13 sits in slot 1. Dragon matches 2024, Rabbit matches 2023, and any
        // other sign gives none.
        if (zodiacOfYear(candidate - (n.zodiacSlot() - 1)) == sign) {
            return candidate;
        }
    }
    return std::nullopt;
}

const YearTable& builtInYearTable()
{
    static const YearTable table(kBuiltInYear);
    return table;
}

namespace {
int& yearInUseValue()
{
    static int year = kBuiltInYear;
    return year;
}
} // namespace

int yearInUse()
{
    return yearInUseValue();
}

bool setYearInUse(int year)
{
    // An unchanged year also returns false, so true always means the year changed.
    if (year < kFirstSignYear || year > kLastSignYear || year == yearInUseValue()) {
        return false;
    }
    yearInUseValue() = year;
    return true;
}

const YearTable& yearTableInUse()
{
    return forYearInUse<YearTable>([] { return YearTable(yearInUse()); });
}

Zodiac zodiacOf(BallNumber n, int year)
{
    // Only the built-in year uses the cached table; every other year builds a full table on each
    // call.
    return year == kBuiltInYear ? builtInYearTable().zodiacOf(n) : YearTable(year).zodiacOf(n);
}

Element elementOf(BallNumber n, int year)
{
    return year == kBuiltInYear ? builtInYearTable().elementOf(n) : YearTable(year).elementOf(n);
}

} // namespace helvord
