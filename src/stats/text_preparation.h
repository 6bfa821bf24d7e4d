#pragma once
// Preparation of the statistics input before counting: the optional removal of bracketed text,
// character folding (traditional to simplified), the optional full-width to half-width conversion
// and, for the overall number count, the expansion of class words into their number lists.
// Every step works left to right on whole GBK characters and compares bytes exactly.

#include "stats/class_word_table.h"
#include "stats/folding_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace helvord::stats {

struct BracketPair {
    std::string open;  // GBK, one character
    std::string close; // GBK, one character
};

// The 14 pairs in the order the filter takes them: 【】 （） 〔〕 () [] {} <> 《》 〖〗 〈〉 ［］ ｛｝ 「」 『』.
const std::vector<BracketPair>& bracketPairs();

// For each pair in order, as long as the text holds an opening mark with a closing mark of the
// same pair after it: the span from the first opening mark to the first closing mark after it is
// deleted wherever it occurs in the text (one left-to-right pass), and the pair is looked at again.
//
// A closing mark that stands before the first opening mark of its pair closes nothing: it is
// passed over and stays in the text, as does an opening mark with no closing mark after it. This
// also covers texts that only come to have such a mark through a deletion: ((1)2)(3) first loses
// ((1) and becomes 2)(3), whose ) closes nothing, so (3) goes next and 2) is left. Each round
// deletes at least one span, so the filter always ends.
std::string filterBrackets(std::string_view text);

// The same, on the text in place.
void removeBracketedSpans(std::string& text);

// Each two-byte character replaced by its folded form; single-byte characters and characters
// without a folded form stay. The length never changes.
void foldCharacters(std::string& text, const FoldingTable& folding);

// Full-width forms made half-width: A3A1..A3FE become ASCII 0x21..0x7E ("０" becomes "0"), the
// ideographic space A1A1 a blank, A1AB "~" and the star signs A1EE and A1EF "*".
std::string toHalfWidth(std::string_view text);

// Every class word replaced by its number text, rows in table order, as if each row in turn
// replaced all its occurrences left to right: a row never matches inside a number text, and an
// occurrence that overlaps one replaced by an earlier row is not replaced (in 3余0尾 "0尾" goes
// first and 3余 stays).
std::string expandClassWords(std::string_view text, const ClassWordTable& table = classWordTable());

// The working text of one statistics group: the raw input with "\r\n\r\n" appended, then the
// bracket filter (when filter is set), character folding, the half-width conversion (when
// halfWidth is set) and the class-word expansion (when expand is set).
std::string prepareWorkingText(std::string_view raw, bool filter, bool halfWidth, bool expand,
                               const FoldingTable& folding, const ClassWordTable& table = classWordTable());

} // namespace helvord::stats
