#pragma once
// The 21 statistics groups of the counter's report, in report order: the overall number count
// first, then the zodiac signs, elements, tails, colours and the other class words.

#include <cstddef>
#include <string>
#include <vector>

namespace helvord::stats {

// One counting step of a group: delete every occurrence of each removed word (in this order) from
// the working text, then count the listed elements on what is left.
struct CountStage {
    std::vector<std::string> removed;  // GBK words
    std::vector<std::size_t> counted;  // indices into StatGroup::elements
};

enum class LineEnd {
    LabelCount, // " (共" + the number of labels on the line + "码)\r\n"
    LineBreak,  // "\r\n" alone
};

struct StatGroup {
    std::string title;     // GBK; opens the section and ends in "(总次数:"
    bool halfWidth;        // the working text has its full-width forms made half-width
    bool expandClassWords; // class words in the working text become their number lists
    std::vector<std::string> elements; // GBK words, in display order
    std::vector<CountStage> stages;    // run in order on one working text
    LineEnd lineEnd;
    bool omitWhenEmpty; // the section is empty when no element occurs
};

constexpr std::size_t kStatGroupCount = 21;

// The group table in report order.
const std::vector<StatGroup>& statGroups();

} // namespace helvord::stats
