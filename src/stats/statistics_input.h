#pragma once
// The input side of the statistics page: token buttons and the segment range.

#include <string>
#include <string_view>

namespace helvord::stats {

// The text a token button appends: its caption and one blank.
std::string tokenText(std::string_view caption);

struct SegmentRange {
    enum class Outcome { Appended, EmptyEndpoint, InvalidEndpoints };
    Outcome outcome;
    std::string text; // the range to append (GBK), when Appended
};

// The range between the two endpoint boxes as typed: "03 04 05 06 07 " for 3 and 7, descending
// for 7 and 3. An empty box, or endpoints that are equal or outside 1..49, append nothing.
SegmentRange buildSegmentRange(std::string_view first, std::string_view second);

// The hints shown for a rejected range (GBK).
const std::string& emptySegmentHint();
const std::string& invalidSegmentHint();

} // namespace helvord::stats
