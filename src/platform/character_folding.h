#pragma once
// The statistics counter's character folding, read from the system's traditional-to-simplified
// character dictionary: every GBK double-byte character whose simplified form is again one GBK
// double-byte character, plus the variant forms 兎 → 兔 and 鼡 → 鼠.

#include "stats/folding_table.h"

#include <string>

namespace helvord::platform {

// Builds the table; a character the dictionary does not change, or changes into something that is
// not one GBK double-byte character, keeps its form. When the dictionary cannot be opened the
// table holds the variant forms only and error (when given) receives the reason.
stats::FoldingTable buildTraditionalToSimplifiedTable(std::string* error = nullptr);

// The table built once, on first use.
const stats::FoldingTable& characterFolding();

} // namespace helvord::platform
