#pragma once
// The statistics engine: how often each number and each class word occurs in the statistics
// input, group by group, and the report built from those counts.
//
// A run is a pure function of the input text, the bracket-filter flag and the folding table: it
// reads both inputs once, at its start, keeps no state between runs and shares none with another
// run, so a second run started while one is in progress cannot disturb it. A run needs no event
// processing while it works: a megabyte of input takes milliseconds.

#include "stats/folding_table.h"
#include "stats/stat_groups.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::stats {

// Non-overlapping occurrences of word in the working text, scanning from its start over whole
// characters: "0101" holds "01" twice and "10" once, "111" holds "11" once.
std::size_t countOccurrences(std::string_view workingText, std::string_view word);

// The count of every element of every group (in the order of statGroups() and of each group's
// elements) for one input.
std::vector<std::vector<std::uint64_t>> countGroups(std::string_view input, bool filter,
                                                    const FoldingTable& folding);

// A group's section from its element counts: the header with the total, the line of elements that
// never occur, then one line per count that occurs, ascending. Empty when the group is omitted.
std::string formatSection(const StatGroup& group, std::span<const std::uint64_t> counts);

// One group's section for the input: its working text prepared, its removals and counts run.
std::string buildSection(const StatGroup& group, std::string_view input, bool filter,
                         const FoldingTable& folding);

// The whole report: the 21 sections in group order.
std::string buildReport(std::string_view input, bool filter, const FoldingTable& folding);

} // namespace helvord::stats
