#pragma once
// The character folding and lunar calendar tables the build generates from the system's character
// dictionary and lunar calendar library (tools/tables writes their definitions into the build
// folder), so that the program answers both without those libraries at run time.

#include "platform/lunar_calendar.h"

#include <cstdint>
#include <span>

namespace helvord::platform::tables {

// One GBK double-byte character and its folded form, each as (lead << 8) | trail. Sorted by `from`.
struct FoldingPair {
    std::uint16_t from;
    std::uint16_t to;
};

// One lunar month: the day it starts on, counted from kFirstLunarDay (the first month starts on or
// before it, so its start may be negative), the Gregorian year in which its lunar year began, and
// its number 1..12 with kLeapMonth set for a leap month. A month lasts until the next one starts;
// the last one ends on kLastLunarDay, the day before a lunar new year. Sorted by startDay.
struct LunarMonth {
    std::int32_t startDay;
    std::int16_t lunarYear;
    std::uint8_t month;
};
inline constexpr std::uint8_t kLeapMonth = 0x80;

std::span<const FoldingPair> foldingPairs();
std::span<const LunarMonth> lunarMonths();

} // namespace helvord::platform::tables
